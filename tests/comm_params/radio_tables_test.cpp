/*
 * Checks the radio tables that describe each LoRa band: which bands exist, which data-rate numbers
 * each band lists and in what order, the exact text of each entry, and the maximum payload found
 * for that text. It also checks the CAN bit-rate list and which band positions report a sub-band.
 * A band's entries are looked up by their exact name, and a maximum payload is looked up by the
 * exact entry text, so any change of letter case or separator gives an empty list or a zero.
 */
#include "comm_params/radio_tables.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

// The leading numbers of a band's entries, in list order.
std::vector<int> Numbers(const QString& band) {
    // Collects one number per entry, in list order, so that a skipped number shows as a gap.
    std::vector<int> n;
    for (const QString& e : Data_Rate_List(band)) {
        // An entry that does not start with a digit yields 0 instead of being skipped, so the list
        // keeps one number per entry.
        int v = 0;
        // Reads the leading run of digits, for example "10 - LoRa" gives 1 and then 10, and stops
        // at the first separator.
        for (qsizetype i = 0; i < e.size() && e[i].isDigit(); ++i)
            v = v * 10 + e[i].digitValue();
        n.push_back(v);
    }
    return n;
}

TEST(Radio_Tables, BandsOfferTheirDataRateNumbersInOrder) {
    EXPECT_EQ(Band_Names(),
              (QStringList{"AS923", "AU915", "EU868", "KR920", "IN865", "US915", "US915-Hybrid"}));
    EXPECT_EQ(Numbers("AS923"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // AU915 has no data rate 7, so the list jumps from 6 to 8.
    EXPECT_EQ(Numbers("AU915"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(Numbers("EU868"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Numbers("KR920"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Numbers("IN865"), (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(Numbers("US915"), (std::vector<int>{0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(Numbers("US915-Hybrid"), (std::vector<int>{0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13}));
    // The band is named exactly.
    EXPECT_TRUE(Data_Rate_List("as923").isEmpty());
    // An empty name is checked as well as a wrongly cased one; both give an empty list.
    EXPECT_TRUE(Data_Rate_List("").isEmpty());
}

struct Entry_Case {
    const char* band;
    int position;
    // Bands differ in their separators, using tabs, single spaces or padded spaces, so only an
    // exact match counts.
    const char* text; // character for character, separators included
    int max_payload;
};

// Every separator of every band, and the maxima that differ between bands.
const Entry_Case Entry_Cases[] = {
    {"AS923", 0, "0\t- LoRa: SF12/125kHz 250 [bit/s]", 59},
    {"AS923", 2, "2\t- LoRa: SF10/125kHz 980 [bit/s]", 59},
    {"AS923", 3, "3\t- LoRa: SF9/125kHz 1760 [bit/s]", 123},
    {"AS923", 6, "6\t- LoRa: SF7/250kHz 11000 [bit/s]", 230},
    {"AS923", 7, "7\t- FSK: 50kbps 50000 [bit/s]", 230},
    {"AU915", 6, "6  - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"AU915", 7, "8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
    {"AU915", 8, "9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"AU915", 9, "10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"AU915", 12, "13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
    {"EU868", 3, "3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"EU868", 5, "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"EU868", 6, "6 - LoRa: SF7/250kHz 11000 [bit/s]", 222},
    {"EU868", 7, "7 - FSK: 50kbps 50000 [bit/s]", 222},
    {"KR920", 0, "0 - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"KR920", 5, "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"IN865", 0, "0 - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"IN865", 6, "7 -\tFSK: 50kbps 50000 [bit/s]", 222},
    {"US915", 0, "0  -\tLoRa: SF10/125kHz 980 [bit/s]", 11},
    {"US915", 1, "1  -\tLoRa: SF9/125kHz 1760 [bit/s]", 53},
    {"US915", 2, "2  -\tLoRa: SF8/125kHz 3125 [bit/s]", 125},
    {"US915", 4, "4  -\tLoRa: SF8/500kHz 12500 [bit/s]", 242},
    {"US915", 5, "8  -\tLoRa: SF12/500kHz 980 [bit/s]", 33},
    {"US915", 6, "9  -\tLoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"US915", 7, "10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"US915", 10, "13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
    {"US915-Hybrid", 0, "0  - LoRa: SF10/125kHz 980 [bit/s]", 11},
    {"US915-Hybrid", 3, "3  - LoRa: SF7/125kHz 5470 [bit/s]", 242},
    {"US915-Hybrid", 6, "9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"US915-Hybrid", 8, "11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
};

TEST(Radio_Tables, EntriesAreReproducedExactlyWithTheirMaxima) {
    for (const Entry_Case& c : Entry_Cases) {
        SCOPED_TRACE(std::string(c.band) + " " + c.text);
        const QStringList list = Data_Rate_List(c.band);
        // ASSERT returns from the whole test, so one short list stops every case after it; the
        // check comes before indexing to keep list[c.position] in range.
        ASSERT_LT(c.position, list.size());
        EXPECT_EQ(list[c.position], QString::fromLatin1(c.text));
        // The maximum is found by the entry's exact text, so it depends on the same characters as
        // the comparison above.
        EXPECT_EQ(Find_Max_PayLoad(c.band, c.text), c.max_payload);
    }
}

TEST(Radio_Tables, MaximaFollowTheNumberForBothUS915Variants) {
    const QStringList us = Data_Rate_List("US915");
    const QStringList hybrid = Data_Rate_List("US915-Hybrid");
    ASSERT_EQ(us.size(), hybrid.size());
    for (int i = 0; i < us.size(); ++i) {
        // Positions 0 to 6 hold numbers 0 to 4, 8 and 9. US915 writes these with "  -\t" and the
        // hybrid with "  - ", while from 10 on both use "10 - ".
        if (i < 7) {
            EXPECT_NE(us[i], hybrid[i]); // numbers 0 to 9 differ in the separator
        }
        // Different texts at the same position must still give the same maximum in both bands.
        EXPECT_EQ(Find_Max_PayLoad("US915", us[i]), Find_Max_PayLoad("US915-Hybrid", hybrid[i]));
    }
}

TEST(Radio_Tables, MaximumIsZeroWithoutAnExactEntry) {
    const QString eu3 = QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]");
    EXPECT_EQ(Find_Max_PayLoad("EU868", eu3), 115);
    EXPECT_EQ(Find_Max_PayLoad("AS923", eu3), 0);                                  // another band's entry
    EXPECT_EQ(Find_Max_PayLoad("EU868", "3 - LoRa: SF9/125kHz 1760 [bit/s]"), 0);  // space for the tab
    EXPECT_EQ(Find_Max_PayLoad("EU868", "3 -\tlora: sf9/125khz 1760 [bit/s]"), 0); // letter case
    EXPECT_EQ(Find_Max_PayLoad("EU868", ""), 0);                                   // no selection
    EXPECT_EQ(Find_Max_PayLoad("", eu3), 0);                                       // no band
    EXPECT_EQ(Find_Max_PayLoad("eu868", eu3), 0);
}

TEST(Radio_Tables, BitRatePositionsAndSubBandBands) {
    // The order matters, because the list is compared as a whole.
    EXPECT_EQ(CAN_Baudrates(),
              (QStringList{"10K", "20K", "50K", "62.5K", "100K", "125K", "250K", "500K", "800K", "1000K"}));
    EXPECT_TRUE(Band_Has_SubBand(5));
    EXPECT_TRUE(Band_Has_SubBand(6));
    EXPECT_FALSE(Band_Has_SubBand(4));
    // A negative position is answered with false rather than being read as an index.
    EXPECT_FALSE(Band_Has_SubBand(-1));
}

} // namespace
} // namespace sw
