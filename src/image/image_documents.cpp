#include "image/image_documents.h"
#include "common/xml_io.h"
#include "lang/language_table.h"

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

} // namespace sw
