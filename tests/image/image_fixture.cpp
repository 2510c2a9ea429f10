/*
 * Builds the document texts the image tests write, and writes them to their files. Each XML helper
 * joins raw text with no escaping, so rows and values land exactly as given. Image_Project makes a
 * project and then writes or deletes its four configuration files.
 */
#include "image_fixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace sw::test {

QByteArray Par_Gen_Xml(const Elements& children) {
    QByteArray xml = "<Par_Gen>";
    for (const auto& [name, text] : children)
        xml += QByteArray("<") + name + ">" + text + "</" + name + ">";
    // The version comment follows the root element, as the editors save it.
    return xml + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

QByteArray Rows_Xml(const char* root, const std::vector<const char*>& rows) {
    QByteArray xml = QByteArray("<") + root + ">";
    for (const char* row : rows)
        xml += QByteArray("<row ") + row + "/>";
    return xml + "</" + root + "><!--SW_VERSION = 1.000-->";
}

QByteArray Access_Xml(const std::vector<const char*>& uplink, const std::vector<const char*>& downlink) {
    QByteArray xml = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    for (const char* row : uplink)
        xml += QByteArray("<row ") + row + "/>";
    xml += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    for (const char* row : downlink)
        xml += QByteArray("<row ") + row + "/>";
    return xml + "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
}

QByteArray Hex(const char* spaced) {
    // Spaces are removed first, so "01 00 FF 98" gives four bytes.
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

Image_Project::Image_Project() {
    ws.Make_Project(QStringLiteral("Plant"));
}

QString Image_Project::Bin(const QString& name) const {
    return QDir(ws.state.Project_Dir).filePath(QStringLiteral("bin/") + name);
}

void Image_Project::Put(const QString& path, const std::optional<QByteArray>& xml) {
    // A missing document is modeled by deleting its file; the result of the removal is not
    // checked.
    if (!xml) {
        QFile::remove(path);
        return;
    }
    QFile f(path);
    // A failed or short write throws, so a case never builds from a partial document.
    if (!f.open(QIODevice::WriteOnly) || f.write(*xml) != xml->size())
        throw std::runtime_error("cannot write test document");
}

} // namespace sw::test
