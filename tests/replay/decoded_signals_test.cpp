// The signals of a CAN database as the Replay window names what changed.
#include "replay/replay_texts.h"

#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_texts.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(Decoded_Signals, PhysicalValuesOfTheSelectedAndChangedSignals) {
    const Result<Dbc_Database> db = Read_Dbc_File(test::Test_Data_Path(QStringLiteral("dbc/engine.dbc")));
    ASSERT_TRUE(db);
    const QByteArray engine("\x2E\xE0\x5A\x01\x00\x00\x00\x00", 8); // 1500 rpm, 50 degC, gear 1
    const QByteArray slower("\x2E\x00\x5A\x01\x00\x00\x00\x00", 8);
    const QByteArray volts("\x00\xB0\x04\x00", 4); // Mode 0: Voltage 12 V
    const QByteArray amps("\x01\xB0\x04\x00", 4);  // Mode 1: Current 120 A
    struct Case {
        std::uint32_t id;
        bool extended;
        QByteArray frame;
        std::optional<QByteArray> before;
        QStringList texts;
    };
    const Case cases[] = {
        {0x100,
         false,
         engine,
         std::nullopt,
         {"EngineSpeed = 1500 rpm", "CoolantTemp = 50 degC", "Gear = 1 (First)"}},
        {0x100, false, engine, slower, {"EngineSpeed = 1500 rpm"}}, // only what changed
        {0x18FF50E5, true, volts, std::nullopt, {"Mode = 0", "Voltage = 12 V"}},
        {0x18FF50E5, true, amps, volts, {"Mode = 1", "Current = 120 A"}},
        {0x100, true, engine, std::nullopt, {}}, // a 29-bit 0x100 is another frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded_Signals(db.Value(), c.id, c.extended, c.frame, c.before ? &*c.before : nullptr,
                                  test::English()),
                  c.texts)
            << c.id;
}

} // namespace
} // namespace sw
