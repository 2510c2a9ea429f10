#include "image/image_documents.h"
#include "common/xml_io.h"
#include "lang/language_table.h"
#include "rules/rule_schemas.h"

#include <QFileInfo>

namespace sw {

QString Load_Image_Document(pugi::xml_document& doc, const QString& path, pugi::xml_node& root) {
    root = pugi::xml_node();
    // The failure becomes text here, as every message of the image compiler
    // still is.
    if (const Status loaded = Load_Xml_File(doc, path); !loaded)
        return Default_Language_Table().Message(loaded.Failure());
    const pugi::xml_node first = First_Node(doc);
    if (first.type() != pugi::node_element) {
        return QStringLiteral("%1: the document does not begin with its root element (something such as an "
                              "XML declaration or a comment comes first); the image is not built from it")
            .arg(QFileInfo(path).fileName());
    }
    root = first;
    return {};
}

bool Image_Document_Present(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString Load_LoRaWAN_Sections(pugi::xml_document& doc, const QString& path, pugi::xml_node& uplink,
                              pugi::xml_node& downlink) {
    pugi::xml_node root;
    if (QString error = Load_Image_Document(doc, path, root); !error.isEmpty()) return error;
    uplink = root.child(LoRa_Access_Schema::Uplink);
    downlink = root.child(LoRa_Access_Schema::Downlink);
    for (const char* name : {LoRa_Access_Schema::Uplink, LoRa_Access_Schema::Downlink}) {
        if (!root.child(name)) {
            return QStringLiteral("%1: the document has no %2 element")
                .arg(QFileInfo(path).fileName(), QLatin1String(name));
        }
    }
    return {};
}

} // namespace sw
