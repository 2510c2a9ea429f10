#pragma once
// What the LoRaWAN network lets one uplink carry: the maximum application
// payload of each band and data rate as the LoRaWAN Regional Parameters give it,
// and the uplink rules that exceed it. The payload size that Set Communication
// stores (radio_tables) is what the rules editor enforces; this is advice on top.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace sw {

class Language_Table;
struct Par_Gen_Values;

// Maximum application payload N in bytes for the band named exactly `band` and
// the data-rate number `data_rate`; nothing when the band does not define that
// data rate.
std::optional<int> Regional_Max_Payload(const QString& band, int data_rate);

// The band's lowest uplink data rate (the longest range, the smallest payload),
// which adaptive data rate may impose; nothing for a band the table lacks.
std::optional<int> Lowest_Data_Rate(const QString& band);

// The data-rate number of a data-rate text as the image compiler reads it: the
// whole number before the first hyphen, blanks trimmed, its low byte; 0 when
// there is no hyphen or no number.
int Data_Rate_Number_Of(const QString& entry);

// An enabled uplink rule's size, by the number its row shows in column N of the
// uplink grid (the number the advice names it by).
struct Uplink_Size {
    int row = 0;
    int num_byte = 0;
};

struct Payload_Advice {
    int row = 0;
    int num_byte = 0;
    int max_payload = 0; // N at `data_rate`
    int data_rate = 0;
    bool lowest = false; // the band's lowest data rate, imposed under adaptive data rate
    bool operator==(const Payload_Advice&) const = default;
};

// The data-rate number the device gets: from the stored LoRa_DataRate text of
// ParGen.xml when there is one (a text that matches no entry of the band's
// list still carries the number), else from the selected entry.
int Configured_Data_Rate(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate);

// The warning for a stored LoRa_DataRate text (`stored`) that names no entry
// of the band's list, where the data rate Set Communication shows instead
// (the band's first entry) is not the one the images take from the text.
// Nothing when the two agree.
std::optional<QString> Data_Rate_Mismatch(const Par_Gen_Values& values, const std::optional<QString>& stored,
                                          const Language_Table& lang);

// What the device would receive of ParGen.xml's parameters but Set
// Communication lets pass, as `check` and `build` warn with it: the identity
// problems of the selected activation method, then Data_Rate_Mismatch.
QStringList Par_Gen_Warnings(const Par_Gen_Values& values, const std::optional<QString>& stored,
                             const Language_Table& lang);

// The rules whose NumByte exceeds N of the band at the configured data rate;
// with adaptive data rate on, also those that fit there but exceed N at the
// band's lowest data rate. One advice per rule, in the order given. A band or
// data rate the table lacks gives no advice for that data rate.
std::vector<Payload_Advice> Find_Payload_Advice(const QString& band, int data_rate, bool adaptive_data_rate,
                                                const std::vector<Uplink_Size>& uplinks);

// The same for the radio settings of ParGen.xml: band and adaptive data rate as
// Set Communication shows them; the data-rate number as the image compiler
// takes it, from the stored LoRa_DataRate text when there is one (a text that
// matches no entry of the band's list still carries the number the device
// gets), else from the selected entry.
std::vector<Payload_Advice> Find_Payload_Advice(const Par_Gen_Values& values,
                                                const std::optional<QString>& stored_data_rate,
                                                const std::vector<Uplink_Size>& uplinks);

// One advice in a sentence naming the row, its size, the band and data rate.
QString Payload_Advice_Text(const Payload_Advice& advice, const QString& band, const Language_Table& lang);

} // namespace sw
