/*
 * Holds, for each of seven regional bands, its data-rate entries as fixed text paired with a
 * maximum payload in bytes, and builds the window's fixed item lists. Band_Names, Data_Rate_List
 * and Find_Max_PayLoad all read the one Bands array, so the band list, the data rates offered for
 * a band and the payload lookup always agree. Every lookup compares text exactly, so a band or
 * entry text that differs by a single character finds nothing: an empty list or a payload of 0.
 * Each list is built once, on its first call, and handed out by reference.
 */
#include "comm_params/radio_tables.h"

#include <array>
#include <span>

namespace sw {

namespace {

// Each entry is written out in full. The separators between number and
// description differ from band to band and are stored as they stand:
//   "\t- "  (AS923)            "  - "  (AU915 0-9, US915-Hybrid 0-9)
//   " - "                      " -\t"  (EU868 0-5, KR920 1-5, IN865 1-5 and 7)
//   "  -\t" (US915 0-9)
// clang-format off
struct Data_Rate_Entry {
    // The text is the key that Find_Max_PayLoad compares the stored data rate against, so changing
    // a single character here makes entries saved under the old text give 0.
    const char* text;
    // Bytes; the largest value in the tables, 242, fits the 8-bit type.
    std::uint8_t max_payload;
};

constexpr Data_Rate_Entry AS923[] = {
    {"0\t- LoRa: SF12/125kHz 250 [bit/s]", 59},
    {"1\t- LoRa: SF11/125kHz 440 [bit/s]", 59},
    {"2\t- LoRa: SF10/125kHz 980 [bit/s]", 59},
    {"3\t- LoRa: SF9/125kHz 1760 [bit/s]", 123},
    {"4\t- LoRa: SF8/125kHz 3125 [bit/s]", 230},
    {"5\t- LoRa: SF7/125kHz 5470 [bit/s]", 230},
    {"6\t- LoRa: SF7/250kHz 11000 [bit/s]", 230},
    {"7\t- FSK: 50kbps 50000 [bit/s]", 230},
};

// The numbers skip 7, so an entry's position in the list is not its data-rate number: position 7
// is data rate 8.
constexpr Data_Rate_Entry AU915[] = {
    {"0  - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"1  - LoRa: SF11/125kHz 440 [bit/s]", 51},
    {"2  - LoRa: SF10/125kHz 980 [bit/s]", 51},
    {"3  - LoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"4  - LoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"5  - LoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"6  - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
    {"9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
    {"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
};

constexpr Data_Rate_Entry EU868[] = {
    {"0 -\tLoRa: SF12/125kHz 250 [bit/s]", 51},
    {"1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51},
    {"2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51},
    {"3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"6 - LoRa: SF7/250kHz 11000 [bit/s]", 222},
    {"7 - FSK: 50kbps 50000 [bit/s]", 222},
};

constexpr Data_Rate_Entry KR920[] = {
    {"0 - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51},
    {"2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51},
    {"3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
};

constexpr Data_Rate_Entry IN865[] = {
    {"0 - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51},
    {"2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51},
    {"3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"7 -\tFSK: 50kbps 50000 [bit/s]", 222},
};

// These start at SF10, so data rate 0 carries only 11 bytes, against 51 in most other bands.
constexpr Data_Rate_Entry US915[] = {
    {"0  -\tLoRa: SF10/125kHz 980 [bit/s]", 11},
    {"1  -\tLoRa: SF9/125kHz 1760 [bit/s]", 53},
    {"2  -\tLoRa: SF8/125kHz 3125 [bit/s]", 125},
    {"3  -\tLoRa: SF7/125kHz 5470 [bit/s]", 242},
    {"4  -\tLoRa: SF8/500kHz 12500 [bit/s]", 242},
    {"8  -\tLoRa: SF12/500kHz 980 [bit/s]", 33},
    {"9  -\tLoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
    {"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
};

// Same numbers and payloads as US915, but with "  - " where US915 has "  -\t". An entry saved
// under US915 is therefore not found under US915-Hybrid, and the reverse, and gives payload 0.
constexpr Data_Rate_Entry US915_Hybrid[] = {
    {"0  - LoRa: SF10/125kHz 980 [bit/s]", 11},
    {"1  - LoRa: SF9/125kHz 1760 [bit/s]", 53},
    {"2  - LoRa: SF8/125kHz 3125 [bit/s]", 125},
    {"3  - LoRa: SF7/125kHz 5470 [bit/s]", 242},
    {"4  - LoRa: SF8/500kHz 12500 [bit/s]", 242},
    {"8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
    {"9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
    {"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
};

// clang-format on

struct Band {
    const char* name;
    // Views the constexpr array it is built from, so its size is the band's entry count with no
    // terminator.
    std::span<const Data_Rate_Entry> entries;
};

// In the order of the band list.
constexpr std::array<Band, 7> Bands = {{
    {"AS923", AS923},
    {"AU915", AU915},
    {"EU868", EU868},
    {"KR920", KR920},
    {"IN865", IN865},
    {"US915", US915},
    {"US915-Hybrid", US915_Hybrid},
}};

// Exact, case-sensitive match against each name in turn: "eu868" finds nothing. Gives nullptr for
// an unknown band, which both public lookups turn into an empty result.
const Band* Find_Band(const QString& name) {
    for (const Band& b : Bands)
        if (name == QLatin1String(b.name)) return &b;
    return nullptr;
}

} // namespace

const QStringList& Band_Names() {
    // Built from Bands in array order, so positions 5 and 6 are "US915" and "US915-Hybrid", the
    // positions that Band_US915 and Band_US915_Hybrid name.
    static const QStringList names = [] {
        QStringList l;
        for (const Band& b : Bands)
            l.append(QString::fromLatin1(b.name));
        return l;
    }();
    return names;
}

const QStringList& Network_Types() {
    static const QStringList l{QStringLiteral("Private"), QStringLiteral("Public")};
    return l;
}

const QStringList& Transmission_Types() {
    static const QStringList l{QStringLiteral("Unconfirmed"), QStringLiteral("Confirmed")};
    return l;
}

const QStringList& Activation_Methods() {
    static const QStringList l{QStringLiteral("Activation by Personalization [ABP]"),
                               QStringLiteral("Over-the-Air Activation [OTAA]")};
    return l;
}

const QStringList& FPort_Modes() {
    static const QStringList l{QStringLiteral("Fixed"), QStringLiteral("Variable")};
    return l;
}

const QStringList& Frequency_SubBands() {
    static const QStringList l{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("7"), QStringLiteral("8")};
    return l;
}

const QStringList& CAN_Baudrates() {
    static const QStringList l{QStringLiteral("10K"),   QStringLiteral("20K"),  QStringLiteral("50K"),
                               QStringLiteral("62.5K"), QStringLiteral("100K"), QStringLiteral("125K"),
                               QStringLiteral("250K"),  QStringLiteral("500K"), QStringLiteral("800K"),
                               QStringLiteral("1000K")};
    return l;
}

// Goes by list position only, so it holds as long as Bands keeps US915 at 5 and US915-Hybrid at 6.
bool Band_Has_SubBand(int band_index) {
    return band_index == Band_US915 || band_index == Band_US915_Hybrid;
}

// Entries come out in table order, so the first one is the band's lowest listed data rate.
QStringList Data_Rate_List(const QString& band) {
    QStringList list;
    if (const Band* b = Find_Band(band))
        for (const Data_Rate_Entry& e : b->entries)
            list.append(QString::fromLatin1(e.text));
    return list;
}

// Both texts must match exactly. For example, "EU868" with "3 -\tLoRa: SF9/125kHz 1760 [bit/s]"
// gives 115, while the same entry with " - " in place of " -\t" gives 0. An unknown band also
// gives 0, so 0 means "not found" and is never a real payload.
std::uint8_t Find_Max_PayLoad(const QString& band, const QString& data_rate) {
    const Band* b = Find_Band(band);
    if (!b) return 0;
    for (const Data_Rate_Entry& e : b->entries)
        if (data_rate == QLatin1String(e.text)) return e.max_payload;
    return 0;
}

} // namespace sw
