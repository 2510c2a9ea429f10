#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace sw::fuzz {

QString Folder() {
    // In memory where the system offers it: a disk file system may wait for
    // the disk on each rewrite. Removed when the process ends normally.
    static const QString base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/sw52l07-fuzz-XXXXXX"));
    if (!dir.isValid()) Fail("temporary folder", __FILE__, __LINE__, dir.errorString());
    return dir.path();
}

QString Write_File(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(Folder()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail("write input file", __FILE__, __LINE__, f.errorString());
    return path;
}

void Fail(const char* check, const char* file, int line, const QString& detail) {
    std::fprintf(stderr, "\n==property== %s:%d: %s\n%s\n", file, line, check, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace sw::fuzz
