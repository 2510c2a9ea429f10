#include "comm_params/par_gen_document.h"
#include "comm_params/radio_tables.h"
#include "comm_params/regional_payload.h"
#include "lang/language_table.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>
#include <set>

namespace sw {
namespace {

TEST(Regional_Payload, AdviceByBandDataRateAndAdaptiveDataRate) {
    struct Case {
        const char* band;
        int data_rate;
        bool adr;
        int num_byte;
        std::optional<Payload_Advice> advice; // for row 1
    };
    const Case cases[] = {
        {"EU868", 5, false, 222, std::nullopt},
        {"EU868", 5, false, 223, Payload_Advice{1, 223, 222, 5, false}},
        // Fits the configured data rate but not the lowest: only with ADR on.
        {"EU868", 5, false, 60, std::nullopt},
        {"EU868", 5, true, 60, Payload_Advice{1, 60, 51, 0, true}},
        {"EU868", 5, true, 51, std::nullopt},
        {"US915", 3, true, 12, Payload_Advice{1, 12, 11, 0, true}},
        {"US915-Hybrid", 3, false, 242, std::nullopt},
        {"US915-Hybrid", 3, false, 243, Payload_Advice{1, 243, 242, 3, false}},
        {"US915", 8, false, 34, Payload_Advice{1, 34, 33, 8, false}},
        // AS923: between N and the configurator's maximum (M).
        {"AS923", 6, false, 222, std::nullopt},
        {"AS923", 6, false, 225, Payload_Advice{1, 225, 222, 6, false}},
        {"AS923", 0, false, 52, Payload_Advice{1, 52, 51, 0, false}},
        {"AS923", 3, true, 116, Payload_Advice{1, 116, 115, 3, false}},
        {"AU915", 9, false, 109, std::nullopt},
        {"KR920", 3, true, 100, Payload_Advice{1, 100, 51, 0, true}},
        {"IN865", 7, false, 223, Payload_Advice{1, 223, 222, 7, false}},
        // A data rate the band does not define, or no band: only the lowest counts.
        {"IN865", 6, false, 250, std::nullopt},
        {"IN865", 6, true, 52, Payload_Advice{1, 52, 51, 0, true}},
        {"XX999", 0, true, 250, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<Payload_Advice> advice =
            Find_Payload_Advice(QString::fromLatin1(c.band), c.data_rate, c.adr, {{1, c.num_byte}});
        SCOPED_TRACE(std::string(c.band) + " DR" + std::to_string(c.data_rate) + (c.adr ? " ADR " : " ") +
                     std::to_string(c.num_byte));
        if (c.advice) {
            ASSERT_EQ(advice.size(), 1u);
            EXPECT_EQ(advice[0], *c.advice);
        } else {
            EXPECT_TRUE(advice.empty());
        }
    }
}

// N is the configurator's maximum everywhere except AS923, where the
// configurator carries M = N + 8; every listed data rate has an N, and only
// listed data rates have one, so that no N goes unchecked.
TEST(Regional_Payload, TableAgreesWithTheDataRateLists) {
    for (const QString& band : Band_Names()) {
        std::set<int> listed;
        for (const QString& entry : Data_Rate_List(band))
            listed.insert(Data_Rate_Number_Of(entry));
        for (int rate = 0; rate <= 15; ++rate)
            EXPECT_EQ(Regional_Max_Payload(band, rate).has_value(), listed.contains(rate))
                << band.toStdString() << " data rate " << rate;
        for (const QString& entry : Data_Rate_List(band)) {
            const int rate = Data_Rate_Number_Of(entry);
            EXPECT_EQ(rate, entry.left(entry.indexOf(u'-')).trimmed().toInt()) << entry.toStdString();
            const std::optional<int> n = Regional_Max_Payload(band, rate);
            ASSERT_TRUE(n) << band.toStdString() << " " << entry.toStdString();
            const int offset = band == QLatin1String("AS923") ? 8 : 0;
            EXPECT_EQ(*n + offset, Find_Max_PayLoad(band, entry))
                << band.toStdString() << " " << entry.toStdString();
        }
        EXPECT_EQ(Lowest_Data_Rate(band), 0) << band.toStdString();
    }
}

TEST(Regional_Payload, AdviceFromParGenValuesAndItsText) {
    Par_Gen_Values v; // AS923, data rate 6
    v.Adaptive_DataRate = true;
    const std::vector<Payload_Advice> advice =
        Find_Payload_Advice(v, std::nullopt, {{1, 4}, {3, 60}, {7, 228}});
    ASSERT_EQ(advice.size(), 2u);
    EXPECT_EQ(advice[0], (Payload_Advice{3, 60, 51, 0, true}));
    EXPECT_EQ(advice[1], (Payload_Advice{7, 228, 222, 6, false}));

    Language_Table lang;
    lang.Set_Default_Lang();
    EXPECT_EQ(
        Payload_Advice_Text(advice[1], v.RF_Band_Text(), lang),
        QStringLiteral("Uplink row 7: Number Byte 228 exceeds the 222 application bytes that band AS923 "
                       "allows at data rate 6."));
    EXPECT_TRUE(
        Payload_Advice_Text(advice[0], v.RF_Band_Text(), lang).contains(QStringLiteral("the lowest")));

    // The stored text gives the number the device gets, even where its
    // separator matches no entry and the window shows the first one.
    v.RF_Band = 5; // US915
    v.DataRate = 0;
    v.Adaptive_DataRate = false;
    EXPECT_EQ(Find_Payload_Advice(v, std::nullopt, {{2, 49}}),
              (std::vector<Payload_Advice>{{2, 49, 11, 0, false}}));
    EXPECT_TRUE(
        Find_Payload_Advice(v, QStringLiteral("3\t- LoRa: SF7/125kHz 5470 [bit/s]"), {{2, 49}}).empty());
    EXPECT_EQ(Find_Payload_Advice(v, QStringLiteral(" 3 -"), {{2, 243}}),
              (std::vector<Payload_Advice>{{2, 243, 242, 3, false}}));
}

} // namespace
} // namespace sw
