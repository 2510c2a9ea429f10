#include "comm_params/par_gen_document.h"
#include "common/int_text.h"
#include "common/atomic_file.h"
#include "common/xml_io.h"

#include <QFileInfo>

namespace sw {

namespace {

constexpr const char* Root_Name = "Par_Gen";

// The four elements of each Ethernet address, first byte to fourth.
constexpr const char* IP_Names[4] = {"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"};
constexpr const char* SM_Names[4] = {"Ethernet_SM1", "Ethernet_SM2", "Ethernet_SM3", "Ethernet_SM4"};
constexpr const char* GAT_Names[4] = {"Ethernet_GAT1", "Ethernet_GAT2", "Ethernet_GAT3", "Ethernet_GAT4"};
constexpr const char* DNS_Names[4] = {"Ethernet_DNS1", "Ethernet_DNS2", "Ethernet_DNS3", "Ethernet_DNS4"};

// Text of item `index` of `items`; empty outside the list.
QString Item_Text(const QStringList& items, int index) {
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
        field = t ? Find_Item(items, *t) : fallback;
    }

    // A check box: on only for exactly "1".
    void Flag(const char* name, bool fallback, bool& field) const {
        const std::optional<QString> t = Child_Text(root_, name);
        field = t ? *t == QLatin1String("1") : fallback;
    }

    void Text(const char* name, const QString& fallback, QString& field) const {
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

    r.List("LoRa_RF_Band", Band_Names(), d.RF_Band, v.RF_Band);
    Change_LoRa_DataRate(v); // the data-rate list follows the band
    r.List("LoRa_Network_Type", Network_Types(), d.Network_Type, v.Network_Type);
    r.Flag("LoRa_Adaptive_DataRate", d.Adaptive_DataRate, v.Adaptive_DataRate);

    // The data rate alone falls back to the band's first entry, both when the
    // element is missing and when its text matches no entry.
    const QStringList rates = Data_Rate_List(v.RF_Band_Text());
    const int first_rate = rates.isEmpty() ? -1 : 0;
    const std::optional<QString> rate = r.Raw("LoRa_DataRate");
    v.DataRate = rate ? Find_Item(rates, *rate) : first_rate;
    if (v.DataRate < 0) v.DataRate = first_rate;

    r.List("LoRa_Transmission_Type", Transmission_Types(), d.Transmission_Type, v.Transmission_Type);
    r.Text("LoRa_Payload_Size", d.Payload_Size, v.Payload_Size);
    r.List("LoRa_Activation_Method", Activation_Methods(), d.Activation_Method, v.Activation_Method);
    r.Text("LoRa_Device_Address", d.Device_Address, v.Device_Address);
    r.Text("LoRa_JoinEUI", d.JoinEUI, v.JoinEUI);
    r.Text("LoRa_Network_Session_Key", d.Network_Session_Key, v.Network_Session_Key);
    r.Text("LoRa_Application_Session_Key", d.Application_Session_Key, v.Application_Session_Key);
    r.Text("LoRa_Application_Key", d.Application_Key, v.Application_Key);
    r.List("LoRa_FPort", FPort_Modes(), d.FPort, v.FPort);
    r.List("LoRa_Frequency_SubBand", Frequency_SubBands(), d.Frequency_SubBand, v.Frequency_SubBand);
    r.Bytes(IP_Names, d.IP, v.IP);
    r.Bytes(SM_Names, d.SM, v.SM);
    r.Bytes(GAT_Names, d.GAT, v.GAT);
    r.Flag("Ethernet_EN_GAT", d.EN_GAT, v.EN_GAT);
    r.Bytes(DNS_Names, d.DNS, v.DNS);
    r.Flag("Ethernet_EN_DNS", d.EN_DNS, v.EN_DNS);

    // The bit rate is stored as its list position.
    if (const std::optional<QString> can = r.Raw("CAN_BAUDRATE")) {
        const std::int32_t n = Str_To_Int_Def(*can, d.CAN_Baudrate);
        v.CAN_Baudrate = n >= 0 && n < CAN_Baudrates().size() ? n : -1;
    } else {
        v.CAN_Baudrate = d.CAN_Baudrate;
    }

    // The stored payload size is never trusted: it follows band and data rate.
    v.Payload_Size = QString::number(Find_Max_PayLoad(v));
}

void Build_Document(const Par_Gen_Values& v, pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_node root = doc.append_child(Root_Name);
    doc.append_child(pugi::node_comment).set_value(Version_Comment);

    Append_Text_Element(root, "LoRa_RF_Band", v.RF_Band_Text());
    Append_Text_Element(root, "LoRa_Network_Type", v.Network_Type_Text());
    Append_Text_Element(root, "LoRa_Adaptive_DataRate", Flag_Text(v.Adaptive_DataRate));
    Append_Text_Element(root, "LoRa_DataRate", v.DataRate_Text());
    Append_Text_Element(root, "LoRa_Transmission_Type", v.Transmission_Type_Text());
    Append_Text_Element(root, "LoRa_Payload_Size", v.Payload_Size);
    Append_Text_Element(root, "LoRa_Activation_Method", v.Activation_Method_Text());
    Append_Text_Element(root, "LoRa_Device_Address", v.Device_Address);
    Append_Text_Element(root, "LoRa_JoinEUI", v.JoinEUI);
    Append_Text_Element(root, "LoRa_Network_Session_Key", v.Network_Session_Key);
    Append_Text_Element(root, "LoRa_Application_Session_Key", v.Application_Session_Key);
    Append_Text_Element(root, "LoRa_Application_Key", v.Application_Key);
    Append_Text_Element(root, "LoRa_FPort", v.FPort_Text());
    Append_Text_Element(root, "LoRa_Frequency_SubBand", v.Frequency_SubBand_Text());
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, IP_Names[i], v.IP[i]);
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, SM_Names[i], v.SM[i]);
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, GAT_Names[i], v.GAT[i]);
    Append_Text_Element(root, "Ethernet_EN_GAT", Flag_Text(v.EN_GAT));
    for (size_t i = 0; i < 4; ++i)
        Append_Text_Element(root, DNS_Names[i], v.DNS[i]);
    Append_Text_Element(root, "Ethernet_EN_DNS", Flag_Text(v.EN_DNS));
    Append_Text_Element(root, "CAN_BAUDRATE", QString::number(v.CAN_Baudrate));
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
    values.DataRate = Data_Rate_List(values.RF_Band_Text()).isEmpty() ? -1 : 0;
}

std::uint8_t Find_Max_PayLoad(const Par_Gen_Values& values) {
    return Find_Max_PayLoad(values.RF_Band_Text(), values.DataRate_Text());
}

Status Load_Par_Gen_Text(const QByteArray& text, const QString& name, Par_Gen_Values& values) {
    pugi::xml_document doc;
    if (Status loaded = Load_Xml_Text(doc, text, name); !loaded) return loaded;
    Apply_Document(First_Node(doc), values);
    return {};
}

Status Load_Par_Gen_File(const QString& path, Par_Gen_Values& values) {
    if (!QFileInfo::exists(path)) {
        values = Par_Gen_Defaults();
        return {};
    }
    pugi::xml_document doc;
    if (Status loaded = Load_Xml_File(doc, path); !loaded) return loaded;
    Apply_Document(First_Node(doc), values);
    return {};
}

QByteArray Par_Gen_Bytes(const Par_Gen_Values& values) {
    pugi::xml_document doc;
    Build_Document(values, doc);
    return Xml_Raw_Bytes(doc);
}

Status Save_Par_Gen_File(const QString& path, const Par_Gen_Values& values) {
    return Write_File_Atomic(path, Par_Gen_Bytes(values));
}

} // namespace sw
