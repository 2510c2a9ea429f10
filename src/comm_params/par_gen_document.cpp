/*
 * Reads and writes ParGen.xml for the Set Communication values, where list fields are positions
 * and the file holds the item texts. Open_Par_Gen reads the file within a size bound and parses
 * it, Found records how it went, and Apply_Document then sets each field from its own element or
 * fallback, the band first because the data-rate list depends on it, and the payload size last.
 * Writing builds the root with its elements in a fixed order, then the version comment, and saves
 * the bytes readable by the owner only.
 */
#include "comm_params/par_gen_document.h"
#include "comm_params/par_gen_schema.h"
#include "common/atomic_file.h"
#include "common/int_text.h"
#include "common/read_file.h"
#include "common/xml_io.h"
#include "lang/language_table.h"

#include <QDir>
#include <QFileInfo>

namespace sw {

namespace {

namespace E = Par_Gen_Schema;

constexpr int Unusable_Entry = 10010; // "The general parameters file "%1" could not be used. %2"

// Text of item `index` of `items`; empty outside the list.
QString Item_Text(const QStringList& items, int index) {
    // An index out of range, -1 (no selection) included, gives an empty text, so an unselected
    // list is written as an empty element.
    return index >= 0 && index < items.size() ? items[index] : QString();
}

// Position of the item equal to `text` without regard to letter case (nothing
// else is normalised); -1 when none matches.
int Find_Item(const QStringList& items, const QString& text) {
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Flag_Text(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads one element at a time; a missing element leaves the field at its
// fallback, a present one (even empty) is applied as it stands.
class Element_Reader {
  public:
    explicit Element_Reader(pugi::xml_node root) : root_(root) {}

    // A list field: the matching item, or no selection; `fallback` when missing.
    void List(const char* name, const QStringList& items, int fallback, int& field) const {
        const std::optional<QString> t = Child_Text(root_, name);
        // A present text that matches no item gives -1 (no selection), not the fallback; only the
        // data rate treats this case otherwise.
        field = t ? Find_Item(items, *t) : fallback;
    }

    // A check box: on only for exactly "1".
    void Flag(const char* name, bool fallback, bool& field) const {
        const std::optional<QString> t = Child_Text(root_, name);
        // " 1", "true" or an empty element all switch the box off.
        field = t ? *t == QLatin1String("1") : fallback;
    }

    void Text(const char* name, const QString& fallback, QString& field) const {
        // A present but empty element gives an empty text.
        field = Child_Text(root_, name).value_or(fallback);
    }

    void Bytes(const char* const (&names)[4], const std::array<QString, 4>& fallback,
               std::array<QString, 4>& field) const {
        for (size_t i = 0; i < 4; ++i)
            Text(names[i], fallback[i], field[i]);
    }

    std::optional<QString> Raw(const char* name) const { return Child_Text(root_, name); }

  private:
    pugi::xml_node root_;
};

void Apply_Document(pugi::xml_node root, Par_Gen_Values& v) {
    const Par_Gen_Values d = Par_Gen_Defaults();
    const Element_Reader r(root);

    // The band has to be read before the data rate, whose list and fallback depend on its text.
    r.List(E::RF_Band, Band_Names(), d.RF_Band, v.RF_Band);
    Change_LoRa_DataRate(v); // the data-rate list follows the band
    r.List(E::Network_Type, Network_Types(), d.Network_Type, v.Network_Type);
    r.Flag(E::Adaptive_DataRate, d.Adaptive_DataRate, v.Adaptive_DataRate);

    // The data rate alone falls back to the band's first entry, both when the
    // element is missing and when its text matches no entry.
    const QStringList rates = Data_Rate_List(v.RF_Band_Text());
    // -1 when the band has no data-rate list, so then no rate is selected.
    const int first_rate = rates.isEmpty() ? -1 : 0;
    const std::optional<QString> rate = r.Raw(E::DataRate);
    v.DataRate = rate ? Find_Item(rates, *rate) : first_rate;
    // A stored rate that is not in the band's list gives -1 here and is replaced by the first
    // entry.
    if (v.DataRate < 0) v.DataRate = first_rate;

    r.List(E::Transmission_Type, Transmission_Types(), d.Transmission_Type, v.Transmission_Type);
    r.Text(E::Payload_Size, d.Payload_Size, v.Payload_Size);
    r.List(E::Activation_Method, Activation_Methods(), d.Activation_Method, v.Activation_Method);
    r.Text(E::Device_Address, d.Device_Address, v.Device_Address);
    r.Text(E::JoinEUI, d.JoinEUI, v.JoinEUI);
    r.Text(E::Network_Session_Key, d.Network_Session_Key, v.Network_Session_Key);
    r.Text(E::Application_Session_Key, d.Application_Session_Key, v.Application_Session_Key);
    r.Text(E::Application_Key, d.Application_Key, v.Application_Key);
    r.List(E::FPort, FPort_Modes(), d.FPort, v.FPort);
    r.List(E::Frequency_SubBand, Frequency_SubBands(), d.Frequency_SubBand, v.Frequency_SubBand);
    r.Bytes(E::IP, d.IP, v.IP);
    r.Bytes(E::SM, d.SM, v.SM);
    r.Bytes(E::GAT, d.GAT, v.GAT);
    r.Flag(E::EN_GAT, d.EN_GAT, v.EN_GAT);
    r.Bytes(E::DNS, d.DNS, v.DNS);
    r.Flag(E::EN_DNS, d.EN_DNS, v.EN_DNS);

    // The bit rate is stored as its list position.
    if (const std::optional<QString> can = r.Raw(E::CAN_Baudrate)) {
        // A text that yields a position outside the list (for example "20" with fewer entries)
        // leaves the bit rate unselected.
        const std::int32_t n = Str_To_Int_Def(*can, d.CAN_Baudrate);
        v.CAN_Baudrate = n >= 0 && n < CAN_Baudrates().size() ? n : -1;
    } else {
        v.CAN_Baudrate = d.CAN_Baudrate;
    }

    // The stored payload size is never trusted: it follows band and data rate.
    v.Payload_Size = QString::number(Find_Max_PayLoad(v));
}

// How a ParGen.xml that exists was found, once loaded into `doc`, and its root.
Par_Gen_Read Found(const pugi::xml_document& doc, const Status& loaded, pugi::xml_node& root) {
    Par_Gen_Read read;
    read.exists = true;
    // A file that cannot be read reaches here with an empty document, so applied stays false
    // below.
    if (!loaded) read.unusable = loaded.Failure();
    const pugi::xml_node first = First_Node(doc);
    read.applied = bool(first); // empty only when the file could not be read or parsed
    // A document whose first node is not an element still counts as applied; its null root makes
    // every element take its fallback.
    root = first.type() == pugi::node_element ? first : pugi::xml_node();
    return read;
}

void Build_Document(const Par_Gen_Values& v, pugi::xml_document& doc) {
    // Reset so that a second build of the same document starts empty.
    doc.reset();
    pugi::xml_node root = doc.append_child(E::Root);
    // The comment is a sibling appended after the root element, so it follows it in the bytes.
    doc.append_child(pugi::node_comment).set_value(Version_Comment);

    // Lists are written as their item texts; the bit rate alone is written as its position, so no
    // selection is stored as "-1".
    Append_Text_Element(root, E::RF_Band, v.RF_Band_Text());
    Append_Text_Element(root, E::Network_Type, v.Network_Type_Text());
    Append_Text_Element(root, E::Adaptive_DataRate, Flag_Text(v.Adaptive_DataRate));
    Append_Text_Element(root, E::DataRate, v.DataRate_Text());
    Append_Text_Element(root, E::Transmission_Type, v.Transmission_Type_Text());
    Append_Text_Element(root, E::Payload_Size, v.Payload_Size);
    Append_Text_Element(root, E::Activation_Method, v.Activation_Method_Text());
    Append_Text_Element(root, E::Device_Address, v.Device_Address);
    Append_Text_Element(root, E::JoinEUI, v.JoinEUI);
    Append_Text_Element(root, E::Network_Session_Key, v.Network_Session_Key);
    Append_Text_Element(root, E::Application_Session_Key, v.Application_Session_Key);
    Append_Text_Element(root, E::Application_Key, v.Application_Key);
    Append_Text_Element(root, E::FPort, v.FPort_Text());
    Append_Text_Element(root, E::Frequency_SubBand, v.Frequency_SubBand_Text());
    // The byte texts are written as they stand; Find_Par_Gen_Failure is what checks them.
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, E::IP[i], v.IP[i]);
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, E::SM[i], v.SM[i]);
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, E::GAT[i], v.GAT[i]);
    Append_Text_Element(root, E::EN_GAT, Flag_Text(v.EN_GAT));
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, E::DNS[i], v.DNS[i]);
    Append_Text_Element(root, E::EN_DNS, Flag_Text(v.EN_DNS));
    Append_Text_Element(root, E::CAN_Baudrate, QString::number(v.CAN_Baudrate));
}

} // namespace

QString Par_Gen_Values::RF_Band_Text() const {
    return Item_Text(Band_Names(), RF_Band);
}
QString Par_Gen_Values::Network_Type_Text() const {
    return Item_Text(Network_Types(), Network_Type);
}
QString Par_Gen_Values::DataRate_Text() const {
    return Item_Text(Data_Rate_List(RF_Band_Text()), DataRate);
}
QString Par_Gen_Values::Transmission_Type_Text() const {
    return Item_Text(Transmission_Types(), Transmission_Type);
}
QString Par_Gen_Values::Activation_Method_Text() const {
    return Item_Text(Activation_Methods(), Activation_Method);
}
QString Par_Gen_Values::FPort_Text() const {
    return Item_Text(FPort_Modes(), FPort);
}
QString Par_Gen_Values::Frequency_SubBand_Text() const {
    return Item_Text(Frequency_SubBands(), Frequency_SubBand);
}

void Change_LoRa_DataRate(Par_Gen_Values& values) {
    // Position 0 is the band's first data rate; a band without a list leaves no selection.
    values.DataRate = Data_Rate_List(values.RF_Band_Text()).isEmpty() ? -1 : 0;
}

std::uint8_t Find_Max_PayLoad(const Par_Gen_Values& values) {
    return Find_Max_PayLoad(values.RF_Band_Text(), values.DataRate_Text());
}

Par_Gen_Read Open_Par_Gen(const QString& path, pugi::xml_document& doc, pugi::xml_node& root) {
    doc.reset();
    // Both are cleared first, so a missing file leaves an empty document, a null root and a
    // default Par_Gen_Read with exists false.
    root = pugi::xml_node();
    if (!QFileInfo::exists(path)) return {};
    const Result<QByteArray> bytes = Read_File_Bounded(path, Max_Document_Bytes);
    // A failed read passes its status to Found, which marks the file as existing but unusable and
    // not applied.
    Par_Gen_Read read = Found(doc, bytes ? Parse_Xml_Document(doc, bytes.Value()) : bytes.To_Status(), root);
    // The snapshot is taken even when reading failed.
    read.snapshot = Snapshot_Of_Read(bytes);
    return read;
}

Par_Gen_Read Load_Par_Gen_File(const QString& path, Par_Gen_Values& values) {
    pugi::xml_document doc;
    pugi::xml_node root;
    Par_Gen_Read read = Open_Par_Gen(path, doc, root);
    if (!read.exists) {
        // Without a file the values become the new-document defaults and count as applied.
        values = Par_Gen_Defaults();
        read.applied = true;
    } else if (read.applied) {
        Apply_Document(root, values);
    }
    return read;
}

Par_Gen_Read Load_Par_Gen_Text(const QByteArray& text, Par_Gen_Values& values) {
    pugi::xml_document doc;
    pugi::xml_node root;
    // Parsed bytes always count as an existing file; there is no snapshot.
    const Par_Gen_Read read = Found(doc, Parse_Xml_Document(doc, text), root);
    if (read.applied) Apply_Document(root, values);
    return read;
}

void Apply_Par_Gen_Root(const pugi::xml_node& root, Par_Gen_Values& values) {
    Apply_Document(root, values);
}

std::optional<QString> Stored_Data_Rate(const QString& path) {
    pugi::xml_document doc;
    pugi::xml_node root;
    // A missing file is not unusable, so it still asks for the element, under a null root.
    const bool opened = !Open_Par_Gen(path, doc, root).unusable;
    return opened ? Child_Text(root, Par_Gen_Schema::DataRate) : std::nullopt;
}

QString Par_Gen_Unusable_Message(const Language_Table& lang, const QString& path, const Error& reason) {
    // The path with native separators fills the first argument and the reason's own message the
    // second.
    return lang.Message(Make_Error(Unusable_Entry, QDir::toNativeSeparators(path), lang.Message(reason)));
}

QByteArray Par_Gen_Bytes(const Par_Gen_Values& values) {
    pugi::xml_document doc;
    Build_Document(values, doc);
    return Xml_Raw_Bytes(doc);
}

Status Save_Par_Gen_File(const QString& path, const Par_Gen_Values& values) {
    // The document holds the LoRaWAN keys.
    return Save_Document_Bytes(path, Par_Gen_Bytes(values), File_Access::Owner_Only);
}

} // namespace sw
