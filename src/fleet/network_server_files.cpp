#include "fleet/network_server_files.h"
#include "comm_params/radio_tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sw {

Network_Device Network_Device_Of(const Device_Row& row, const Par_Gen_Values& values) {
    Network_Device device;
    device.name = row.Cell(Device_Column::Name);
    device.dev_eui = row.Cell(Device_Column::Dev_EUI).toUpper();
    device.join_eui = values.JoinEUI.toUpper();
    device.otaa = values.Activation_Method == Activation_OTAA;
    device.app_key = values.Application_Key.toUpper();
    device.dev_addr = values.Device_Address.toUpper();
    device.nwk_s_key = values.Network_Session_Key.toUpper();
    device.app_s_key = values.Application_Session_Key.toUpper();
    return device;
}

std::optional<QString> Frequency_Plan_Of(const Par_Gen_Values& values) {
    // Plan IDs of The Things Stack's frequency plans
    // (github.com/TheThingsNetwork/lorawan-frequency-plans, frequency-plans.yml:
    // EU_863_870_TTN, US_902_928_FSB_1 to _8, AU_915_928_FSB_2 "used by TTN",
    // AS_923 "AS923 Group 1 with only default channels", KR_920_923_TTN,
    // IN_865_867).
    // US915 takes the template's sub-band (FSB 1 to 8); the configuration has
    // no sub-band for AU915, which takes FSB 2 as The Things Network uses it:
    // --frequency-plan names another.
    const QString band = values.RF_Band_Text();
    if (band == QLatin1String("EU868")) return QStringLiteral("EU_863_870_TTN");
    if (band == QLatin1String("US915") || band == QLatin1String("US915-Hybrid"))
        return QStringLiteral("US_902_928_FSB_%1").arg(values.Frequency_SubBand + 1);
    if (band == QLatin1String("AU915")) return QStringLiteral("AU_915_928_FSB_2");
    if (band == QLatin1String("AS923")) return QStringLiteral("AS_923");
    if (band == QLatin1String("KR920")) return QStringLiteral("KR_920_923_TTN");
    if (band == QLatin1String("IN865")) return QStringLiteral("IN_865_867");
    return std::nullopt;
}

QString Things_Stack_Device_Id(const Network_Device& device) {
    return QStringLiteral("eui-") + device.dev_eui.toLower();
}

namespace {

// A JoinEUI for a device that has none: The Things Stack requires the column,
// and an ABP device never joins.
QString Join_EUI_Or_Zero(const Network_Device& device) {
    return device.join_eui.isEmpty() ? QStringLiteral("0000000000000000") : device.join_eui;
}

// A field of The Things Stack's CSV: quoted when it holds the separator, a
// quote or a line end, a quote doubled.
QString Csv_Field(const QString& text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QJsonObject Key(const QString& key) {
    return QJsonObject{{QStringLiteral("key"), key}};
}

} // namespace

// The Things Stack, CSV File Reference
// (thethingsindustries.com/docs/hardware/devices/adding-devices/adding-devices-in-bulk/device-csv):
// semicolons between fields, a header row, quotes around a field holding a
// semicolon with quotes doubled; dev_eui and join_eui required; id, name,
// frequency_plan_id, lorawan_version, lorawan_phy_version; app_key for OTAA;
// dev_addr, app_s_key and f_nwk_s_int_key (the NwkSKey of LoRaWAN 1.0.x) for
// a session. The same column names head The Things Stack's own test fixture
// (github.com/TheThingsNetwork/lorawan-stack,
// pkg/devicetemplates/testdata/all_columns.csv), whose converter
// (pkg/devicetemplates/ttscsv.go) names a device without an id "eui-" and its
// DevEUI in lower case.
QByteArray Things_Stack_Csv(const std::vector<Network_Device>& devices,
                            const Network_Server_Options& options) {
    const bool otaa = !devices.empty() && devices.front().otaa;
    QStringList header{QStringLiteral("id"),
                       QStringLiteral("dev_eui"),
                       QStringLiteral("join_eui"),
                       QStringLiteral("name"),
                       QStringLiteral("frequency_plan_id"),
                       QStringLiteral("lorawan_version"),
                       QStringLiteral("lorawan_phy_version")};
    if (otaa)
        header << QStringLiteral("app_key");
    else
        header << QStringLiteral("dev_addr") << QStringLiteral("app_s_key")
               << QStringLiteral("f_nwk_s_int_key");
    QString text = header.join(u';') + u'\n';
    for (const Network_Device& d : devices) {
        QStringList fields{Things_Stack_Device_Id(d), d.dev_eui,
                           Join_EUI_Or_Zero(d),       d.name,
                           options.frequency_plan_id, options.lorawan_version,
                           options.phy_version};
        if (otaa)
            fields << d.app_key;
        else
            fields << d.dev_addr << d.app_s_key << d.nwk_s_key;
        for (QString& f : fields)
            f = Csv_Field(f);
        text += fields.join(u';') + u'\n';
    }
    return text.toUtf8();
}

// The Things Stack, JSON File Reference
// (thethingsindustries.com/docs/hardware/devices/adding-devices/adding-devices-in-bulk/device-json):
// a stream of end-device objects as `ttn-lw-cli end-devices create` takes
// them: ids (device_id, dev_eui, join_eui, application_ids.application_id),
// name, frequency_plan_id, lorawan_version, lorawan_phy_version,
// supports_join, and root_keys.app_key.key for OTAA or session.dev_addr and
// session.keys (app_s_key, f_nwk_s_int_key) for ABP.
QByteArray Things_Stack_Json(const std::vector<Network_Device>& devices,
                             const Network_Server_Options& options) {
    QByteArray stream;
    for (const Network_Device& d : devices) {
        QJsonObject ids{{QStringLiteral("device_id"), Things_Stack_Device_Id(d)},
                        {QStringLiteral("dev_eui"), d.dev_eui},
                        {QStringLiteral("join_eui"), Join_EUI_Or_Zero(d)}};
        if (!options.application_id.isEmpty())
            ids.insert(QStringLiteral("application_ids"),
                       QJsonObject{{QStringLiteral("application_id"), options.application_id}});
        QJsonObject device{{QStringLiteral("ids"), ids},
                           {QStringLiteral("name"), d.name},
                           {QStringLiteral("frequency_plan_id"), options.frequency_plan_id},
                           {QStringLiteral("lorawan_version"), options.lorawan_version},
                           {QStringLiteral("lorawan_phy_version"), options.phy_version},
                           {QStringLiteral("supports_join"), d.otaa}};
        if (d.otaa) {
            device.insert(QStringLiteral("root_keys"),
                          QJsonObject{{QStringLiteral("app_key"), Key(d.app_key)}});
        } else {
            device.insert(QStringLiteral("session"),
                          QJsonObject{{QStringLiteral("dev_addr"), d.dev_addr},
                                      {QStringLiteral("keys"),
                                       QJsonObject{{QStringLiteral("app_s_key"), Key(d.app_s_key)},
                                                   {QStringLiteral("f_nwk_s_int_key"), Key(d.nwk_s_key)}}}});
        }
        stream += QJsonDocument(device).toJson(QJsonDocument::Indented);
    }
    return stream;
}

// ChirpStack v4's REST API (the HTTP bindings of DeviceService in
// github.com/chirpstack/chirpstack, api/proto/api/device.proto: messages
// Device, DeviceKeys and DeviceActivation, JSON names in lower camel case): POST /api/devices takes
// {"device": {devEui, name, applicationId, deviceProfileId, joinEui}}; POST /api/devices/{devEui}/keys takes
// {"deviceKeys": {nwkKey, appKey}}, where a LoRaWAN 1.0.x device has its AppKey in nwkKey (appKey is for 1.1
// and is sent as zeros); POST /api/devices/{devEui}/activate takes {"deviceActivation": {devAddr, appSKey,
// nwkSEncKey, sNwkSIntKey, fNwkSIntKey}}, the 1.0.x NwkSKey in all three network keys. One array element a
// device, holding the request bodies for it.
QByteArray ChirpStack_Json(const std::vector<Network_Device>& devices,
                           const Network_Server_Options& options) {
    QJsonArray list;
    for (const Network_Device& d : devices) {
        QJsonObject device{{QStringLiteral("devEui"), d.dev_eui}, {QStringLiteral("name"), d.name}};
        if (!options.application_id.isEmpty())
            device.insert(QStringLiteral("applicationId"), options.application_id);
        if (!options.device_profile_id.isEmpty())
            device.insert(QStringLiteral("deviceProfileId"), options.device_profile_id);
        if (!d.join_eui.isEmpty()) device.insert(QStringLiteral("joinEui"), d.join_eui);
        QJsonObject entry{{QStringLiteral("device"), device}};
        if (d.otaa) {
            entry.insert(QStringLiteral("deviceKeys"),
                         QJsonObject{{QStringLiteral("devEui"), d.dev_eui},
                                     {QStringLiteral("nwkKey"), d.app_key},
                                     {QStringLiteral("appKey"), QString(32, u'0')}});
        } else {
            entry.insert(QStringLiteral("deviceActivation"),
                         QJsonObject{{QStringLiteral("devEui"), d.dev_eui},
                                     {QStringLiteral("devAddr"), d.dev_addr},
                                     {QStringLiteral("appSKey"), d.app_s_key},
                                     {QStringLiteral("nwkSEncKey"), d.nwk_s_key},
                                     {QStringLiteral("sNwkSIntKey"), d.nwk_s_key},
                                     {QStringLiteral("fNwkSIntKey"), d.nwk_s_key},
                                     {QStringLiteral("fCntUp"), 0},
                                     {QStringLiteral("nFCntDown"), 0},
                                     {QStringLiteral("aFCntDown"), 0}});
        }
        list.append(entry);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

} // namespace sw
