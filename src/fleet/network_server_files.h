#pragma once
// The devices of a provisioning run as the network servers import them: The
// Things Stack's CSV import and JSON device stream, and the objects
// ChirpStack v4's REST API takes for a device and its keys or activation.
#include "fleet/device_list.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace sw {

// One gateway as its network server knows it. The gateway speaks LoRaWAN
// 1.0.x: OTAA with an AppKey (no separate NwkKey), ABP with one NwkSKey.
struct Network_Device {
    QString name;    // the configuration's name
    QString dev_eui; // from the device list: the gateway's own, on its label
    QString join_eui;
    bool otaa = false;
    QString app_key;   // OTAA
    QString dev_addr;  // ABP
    QString nwk_s_key; // ABP
    QString app_s_key; // ABP
};

struct Network_Server_Options {
    QString frequency_plan_id; // The Things Stack's frequency plan
    QString application_id;    // empty: left out
    QString device_profile_id; // ChirpStack's device profile; empty: left out
    // The device's LoRaWAN version and regional-parameters revision as The
    // Things Stack names them (MACVersion, PHYVersion).
    QString lorawan_version = QStringLiteral("MAC_V1_0_3");
    QString phy_version = QStringLiteral("PHY_V1_0_3_REV_A");
};

// The device of a row: its identity as the configuration holds it.
Network_Device Network_Device_Of(const Device_Row& row, const Par_Gen_Values& values);

// The Things Stack's frequency plan for the band (and sub-band) of the
// template: nothing when the band has no plan of its own.
std::optional<QString> Frequency_Plan_Of(const Par_Gen_Values& values);

// The Things Stack's device ID for a device: "eui-" and its DevEUI in lower
// case, as its Console proposes, unique as the DevEUIs are.
QString Things_Stack_Device_Id(const Network_Device& device);

QByteArray Things_Stack_Csv(const std::vector<Network_Device>& devices,
                            const Network_Server_Options& options);
QByteArray Things_Stack_Json(const std::vector<Network_Device>& devices,
                             const Network_Server_Options& options);
QByteArray ChirpStack_Json(const std::vector<Network_Device>& devices, const Network_Server_Options& options);

} // namespace sw
