/*
 * Finds the root element and the LoRaWAN sections of loaded configuration documents. Document_Root
 * separates three outcomes: a missing document (success, null root), one that failed to load (its
 * load status), and one whose first node is not an element (an error). The section and ParGen
 * readers call it first, so they inherit those outcomes before looking at any content.
 */
#include "image/image_documents.h"
#include "comm_params/par_gen_document.h"
#include "comm_params/par_gen_schema.h"
#include "common/xml_io.h"
#include "image/image_texts.h"
#include "rules/rule_schemas.h"

#include <QFileInfo>

namespace sw {

namespace {

// The document's first top-level node as its root; anything else first (an
// XML declaration or a comment added by hand) is refused.
Status Root_Of(const pugi::xml_document& doc, const QString& path, pugi::xml_node& root) {
    // The first top-level node is taken as it is, so a declaration or comment ahead of the root
    // makes the document fail rather than being skipped.
    const pugi::xml_node first = First_Node(doc);
    if (first.type() != pugi::node_element)
        return Make_Error(Image_Entry::No_Root_First, QFileInfo(path).fileName());
    root = first;
    return {};
}

// The two sections of the rule document under its root; both must be there.
Status Sections_Of(const pugi::xml_node& root, const QString& path, pugi::xml_node& uplink,
                   pugi::xml_node& downlink) {
    uplink = root.child(LoRa_Access_Schema::Uplink);
    downlink = root.child(LoRa_Access_Schema::Downlink);
    // Both sections are looked up before checking, so with both missing the uplink is the one
    // reported.
    for (const char* name : {LoRa_Access_Schema::Uplink, LoRa_Access_Schema::Downlink}) {
        if (!root.child(name))
            return Make_Error(Image_Entry::No_Section, QFileInfo(path).fileName(), QLatin1String(name));
    }
    return {};
}

} // namespace

Status Document_Root(const Configuration_Document& document, pugi::xml_node& root) {
    // Cleared first so a caller sees a null root on every path that does not reach Root_Of.
    root = pugi::xml_node();
    // A missing document is not an error: success with a null root.
    if (!document.present) return {};
    // The load status carries the read or parse reason back to the caller unchanged.
    if (!document.loaded) return document.loaded;
    return Root_Of(document.doc, document.path, root);
}

Status LoRaWAN_Sections(const Configuration_Document& document, pugi::xml_node& uplink,
                        pugi::xml_node& downlink) {
    uplink = downlink = pugi::xml_node();
    pugi::xml_node root;
    // A failure passes on its reason; a missing document returns success with both sections null.
    if (Status s = Document_Root(document, root); !s || !root) return s;
    return Sections_Of(root, document.path, uplink, downlink);
}

std::optional<Par_Gen_Values> Par_Gen_Values_Of(const Configuration_Document& par_gen) {
    pugi::xml_node root;
    // Any failure becomes nullopt and its reason is dropped, while a missing document still yields
    // the defaults.
    if (!Document_Root(par_gen, root)) return std::nullopt;
    Par_Gen_Values values = Par_Gen_Defaults();
    if (root) Apply_Par_Gen_Root(root, values);
    return values;
}

std::optional<QString> Stored_Data_Rate(const Configuration_Document& par_gen) {
    pugi::xml_node root;
    // Unlike Par_Gen_Values_Of, a missing document also gives nullopt here.
    if (!Document_Root(par_gen, root) || !root) return std::nullopt;
    return Child_Text(root, Par_Gen_Schema::DataRate);
}

} // namespace sw
