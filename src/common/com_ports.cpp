/*
 * Collects the serial devices found in `device_dir`, each name group sorted so that trailing
 * numbers compare by value. Each device that opens, or is refused as held or forbidden, is
 * reported by its position in that list, counting from 1.
 */
#include "common/com_ports.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sw {

namespace {

// Names like ttyS10 sort after ttyS9.
bool Numeric_Less(const QString& a, const QString& b) {
    // Splits a name into its text before the trailing digits and their value: ttyS10 gives (ttyS,
    // 10), so it sorts after (ttyS, 9).
    auto split = [](const QString& s) {
        qsizetype i = s.size();
        while (i > 0 && s[i - 1].isDigit())
            --i;
        return std::make_pair(s.left(i), s.mid(i).toLongLong());
    };
    return split(a) < split(b);
}

} // namespace

QStringList List_COM_Ports(const QString& device_dir) {
    QStringList devices;
    const QDir dir(device_dir);
    for (const char* pattern : {"ttyS*", "ttyUSB*", "ttyACM*"}) {
        QStringList names = dir.entryList({QString::fromLatin1(pattern)}, QDir::System | QDir::Files);
        std::sort(names.begin(), names.end(), Numeric_Less);
        for (const QString& n : names)
            devices << dir.filePath(n);
    }
    QStringList ports;
    // A device that cannot be opened still keeps its position, so later ports keep their numbers.
    for (qsizetype i = 0; i < devices.size() && i < 256; ++i) {
        const QByteArray path = QFile::encodeName(devices[i]);
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            ports << QString::number(i + 1);
        } else if (errno == EACCES || errno == EBUSY) {
            ports << QString::number(i + 1);
        }
    }
    return ports;
}

} // namespace sw
