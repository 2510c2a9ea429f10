#include "comm_params/regional_payload.h"
#include "comm_params/lorawan_identity.h"
#include "comm_params/par_gen_document.h"
#include "common/int_text.h"
#include "common/shown_value.h"
#include "lang/language_table.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace sw {

namespace {

// "Uplink row %1: Number Byte %2 exceeds the %3 application bytes that band %4
// allows at data rate %5." and the same for the lowest data rate under adaptive
// data rate.
constexpr int Advice_Entry = 10310;
constexpr int Advice_Lowest_Entry = 10311;
// "LoRa_DataRate "%1" is not an entry of the %2 list: the images take data rate %3, ..."
constexpr int Data_Rate_Not_Listed_Entry = 10330;

struct Rate_Limit {
    int data_rate;
    int n;
};

struct Band_Limits {
    std::u16string_view band;
    std::span<const Rate_Limit> rates; // the lowest uplink data rate first
};

// Maximum application payload N (the MAC payload M less the 8 bytes of the
// frame header without FOpts and the port) from the LoRa Alliance "LoRaWAN
// Regional Parameters" v1.0.2rB and v1.0.3rA, the "maximum payload size" table
// of each band (the repeater-compatible one), AS923 with UplinkDwellTime 0.
// The configurator's own payload table carries M for AS923 (59, 123, 230); here
// AS923 has N like every other band. US915 data rates 8 to 13 are downlink data
// rates; the lists offer them, so they are kept.
constexpr Rate_Limit AS923[] = {{0, 51}, {1, 51}, {2, 51}, {3, 115}, {4, 222}, {5, 222}, {6, 222}, {7, 222}};
constexpr Rate_Limit AU915[] = {{0, 51}, {1, 51},  {2, 51},   {3, 115},  {4, 222},  {5, 222}, {6, 222},
                                {8, 33}, {9, 109}, {10, 222}, {11, 222}, {12, 222}, {13, 222}};
constexpr Rate_Limit EU868[] = {{0, 51}, {1, 51}, {2, 51}, {3, 115}, {4, 222}, {5, 222}, {6, 222}, {7, 222}};
constexpr Rate_Limit KR920[] = {{0, 51}, {1, 51}, {2, 51}, {3, 115}, {4, 222}, {5, 222}};
constexpr Rate_Limit IN865[] = {{0, 51}, {1, 51}, {2, 51}, {3, 115}, {4, 222}, {5, 222}, {7, 222}};
constexpr Rate_Limit US915[] = {{0, 11},  {1, 53},   {2, 125},  {3, 242},  {4, 242}, {8, 33},
                                {9, 109}, {10, 222}, {11, 222}, {12, 222}, {13, 222}};

constexpr std::array<Band_Limits, 7> Bands = {{
    {u"AS923", AS923},
    {u"AU915", AU915},
    {u"EU868", EU868},
    {u"KR920", KR920},
    {u"IN865", IN865},
    {u"US915", US915},
    {u"US915-Hybrid", US915},
}};

const Band_Limits* Find_Band(const QString& band) {
    for (const Band_Limits& b : Bands)
        if (QStringView(b.band.data(), static_cast<qsizetype>(b.band.size())) == band) return &b;
    return nullptr;
}

} // namespace

std::optional<int> Regional_Max_Payload(const QString& band, int data_rate) {
    const Band_Limits* b = Find_Band(band);
    if (!b) return std::nullopt;
    for (const Rate_Limit& r : b->rates)
        if (r.data_rate == data_rate) return r.n;
    return std::nullopt;
}

std::optional<int> Lowest_Data_Rate(const QString& band) {
    const Band_Limits* b = Find_Band(band);
    if (!b || b->rates.empty()) return std::nullopt;
    return b->rates.front().data_rate;
}

int Data_Rate_Number_Of(const QString& entry) {
    const qsizetype dash = entry.indexOf(u'-');
    if (dash < 0) return 0;
    return Str_To_Int_Def(Trim_Ctl(entry.left(dash)), 0) & 0xFF;
}

std::vector<Payload_Advice> Find_Payload_Advice(const QString& band, int data_rate, bool adaptive_data_rate,
                                                const std::vector<Uplink_Size>& uplinks) {
    const std::optional<int> configured = Regional_Max_Payload(band, data_rate);
    std::optional<int> lowest_rate;
    std::optional<int> lowest;
    if (adaptive_data_rate) {
        lowest_rate = Lowest_Data_Rate(band);
        if (lowest_rate) lowest = Regional_Max_Payload(band, *lowest_rate);
    }
    std::vector<Payload_Advice> advice;
    for (const Uplink_Size& u : uplinks) {
        if (configured && u.num_byte > *configured)
            advice.push_back({u.row, u.num_byte, *configured, data_rate, false});
        else if (lowest && u.num_byte > *lowest)
            advice.push_back({u.row, u.num_byte, *lowest, *lowest_rate, true});
    }
    return advice;
}

std::optional<QString> Data_Rate_Mismatch(const Par_Gen_Values& values, const std::optional<QString>& stored,
                                          const Language_Table& lang) {
    // A text that names no entry: the window shows the band's first entry and
    // the compiler takes the number before the dash. Where the two differ,
    // the device gets what the user does not see.
    if (!stored || values.DataRate < 0 ||
        Data_Rate_Number_Of(*stored) == Data_Rate_Number_Of(values.DataRate_Text()))
        return std::nullopt;
    return lang.Message(Make_Error(Data_Rate_Not_Listed_Entry, Shown_Value(*stored), values.RF_Band_Text(),
                                   QString::number(Data_Rate_Number_Of(*stored)), values.DataRate_Text()));
}

QStringList Par_Gen_Warnings(const Par_Gen_Values& values, const std::optional<QString>& stored,
                             const Language_Table& lang) {
    QStringList warnings;
    for (const Identity_Problem& p : Identity_Problems(values))
        warnings << Identity_Problem_Text(p, lang);
    if (const std::optional<QString> mismatch = Data_Rate_Mismatch(values, stored, lang))
        warnings << *mismatch;
    return warnings;
}

int Configured_Data_Rate(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate) {
    return Data_Rate_Number_Of(stored_data_rate.value_or(values.DataRate_Text()));
}

std::vector<Payload_Advice> Find_Payload_Advice(const Par_Gen_Values& values,
                                                const std::optional<QString>& stored_data_rate,
                                                const std::vector<Uplink_Size>& uplinks) {
    return Find_Payload_Advice(values.RF_Band_Text(), Configured_Data_Rate(values, stored_data_rate),
                               values.Adaptive_DataRate, uplinks);
}

QString Payload_Advice_Text(const Payload_Advice& advice, const QString& band, const Language_Table& lang) {
    return lang.Message(Make_Error(advice.lowest ? Advice_Lowest_Entry : Advice_Entry,
                                   QString::number(advice.row), QString::number(advice.num_byte),
                                   QString::number(advice.max_payload), band,
                                   QString::number(advice.data_rate)));
}

} // namespace sw
