// The DBC reader: what it reads from a database, the lines it refuses, the
// bytes and bits each signal occupies, and the physical values it decodes,
// compared with python3-canmatrix where Debian's package is installed.
#include "dbc/dbc_database.h"
#include "support/status_text.h"
#include "support/temp_workspace.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

namespace sw::test {
namespace {

// Scans the message's signal_list and returns the first signal whose name matches, so a duplicated
// name always yields its first entry. When nothing matches it records a non-fatal failure and
// returns a default signal, so the caller's later checks still run and report their own
// mismatches.
const Dbc_Signal& Signal(const Dbc_Message& m, const char* name) {
    for (const Dbc_Signal& s : m.signal_list)
        if (s.name == QLatin1String(name)) return s;
    ADD_FAILURE() << "no signal " << name;
    // Static so the returned reference stays valid after the function returns; every miss shares
    // this one default-constructed signal.
    static const Dbc_Signal none;
    return none;
}

// Reads the engine.dbc test data and checks messages by position: EngineData must be first and the
// extended battery message second.
TEST(Dbc_Reader, ReadsMessagesSignalsCommentsValuesAndCycleTimes) {
    const Result<Dbc_Database> read = Read_Dbc_File(Test_Data_Path(QStringLiteral("dbc/engine.dbc")));
    ASSERT_TRUE(read.Ok()) << Why(read.To_Status());
    const Dbc_Database& db = read.Value();
    EXPECT_EQ(db.version, QStringLiteral("1.0"));
    EXPECT_EQ(db.nodes, (QStringList{QStringLiteral("ECU"), QStringLiteral("Gateway")}));
    ASSERT_EQ(db.messages.size(), 3u);

    const Dbc_Message& engine = db.messages[0];
    EXPECT_EQ(engine.id, 256u);
    EXPECT_FALSE(engine.extended);
    EXPECT_EQ(engine.name, QStringLiteral("EngineData"));
    EXPECT_EQ(engine.length, 8);
    EXPECT_EQ(engine.sender, QStringLiteral("ECU"));
    EXPECT_EQ(engine.cycle_time_ms, 100);
    // The comment's text keeps the line break written inside its quotes.
    EXPECT_EQ(engine.comment, QStringLiteral("Engine values,\nsent by the ECU"));
    const Dbc_Signal& speed = Signal(engine, "EngineSpeed");
    EXPECT_EQ(speed.order, Dbc_Byte_Order::Motorola);
    // Motorola from bit 7 with 16 bits: byte 0 holds the high byte and byte 1 the low one, as the
    // Signal_Bytes cases below confirm.
    EXPECT_EQ(speed.start_bit, 7);
    EXPECT_EQ(speed.length, 16);
    EXPECT_FALSE(speed.is_signed);
    EXPECT_DOUBLE_EQ(speed.factor, 0.125);
    EXPECT_DOUBLE_EQ(speed.maximum, 8031.875);
    EXPECT_EQ(speed.unit, QStringLiteral("rpm"));
    EXPECT_EQ(speed.receivers, QStringList{QStringLiteral("Gateway")});
    EXPECT_EQ(speed.comment, QStringLiteral("Crankshaft speed"));
    const Dbc_Signal& coolant = Signal(engine, "CoolantTemp");
    EXPECT_TRUE(coolant.is_signed);
    EXPECT_DOUBLE_EQ(coolant.offset, -40);
    const Dbc_Signal& gear = Signal(engine, "Gear");
    ASSERT_EQ(gear.values.size(), 3u);
    // values is a sequence of (raw, text) pairs; the test relies on index 2 being the pair for raw
    // 2.
    EXPECT_EQ(gear.values[2], (std::pair<qint64, QString>{2, QStringLiteral("Second")}));

    const Dbc_Message& battery = db.messages[1];
    EXPECT_TRUE(battery.extended);
    // 0x18FF50E5 needs more than 11 bits, so the reader must mark this message extended.
    EXPECT_EQ(battery.id, 0x18FF50E5u);
    EXPECT_FALSE(battery.cycle_time_ms.has_value());
    EXPECT_EQ(Signal(battery, "Mode").mux, Dbc_Mux::Switch);
    EXPECT_EQ(Signal(battery, "Current").mux, Dbc_Mux::Value);
    EXPECT_EQ(Signal(battery, "Current").mux_value, 1);
    // Find matches both the identifier and the extended flag, so the same number asked for as a
    // standard frame gives nullptr.
    EXPECT_EQ(db.Find(0x18FF50E5u, true), &battery);
    EXPECT_EQ(db.Find(0x18FF50E5u, false), nullptr);
    // Extended identifiers print with eight hex digits and standard ones with three, zero-padded:
    // 0x81 becomes "0x081".
    EXPECT_EQ(Dbc_Id_Text(battery.id, true), QStringLiteral("0x18FF50E5"));
    EXPECT_EQ(Dbc_Id_Text(0x81, false), QStringLiteral("0x081"));
}

// Sections the reader does not use (BS_, VAL_TABLE_, BA_DEF_, SIG_VALTYPE_) must not cause a
// failure, and the independent-signal message is dropped, leaving only A. A semicolon inside a
// quoted comment does not end the statement, and a comment for an unknown message is not an error.
TEST(Dbc_Reader, PassesOverOtherSectionsAndIndependentSignals) {
    const QByteArray text = "VERSION \"\"\n"
                            "BS_: 500\n"
                            "VAL_TABLE_ Onoff 1 \"On\" 0 \"Off\" ;\n"
                            "BO_ 3221225472 VECTOR__INDEPENDENT_SIG_MSG: 0 Vector__XXX\n"
                            " SG_ Loose : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\n"
                            "BO_ 1 A: 2 Vector__XXX\n"
                            " SG_ S : 0|8@1+ (1e-1,-1.5E1) [0|0] \"\" Vector__XXX\n"
                            "BA_DEF_ BO_ \"GenMsgSendType\" STRING ;\n"
                            "BA_ \"GenMsgSendType\" BO_ 1 \"cyclic\";\n"
                            "SIG_VALTYPE_ 1 S : 0;\n"
                            "CM_ \"database comment; with a semicolon\";\n"
                            "CM_ SG_ 99 Unknown \"of no message\";\n";
    // Parse_Dbc takes the text and the file name that its failure messages quote.
    const Result<Dbc_Database> read = Parse_Dbc(text, QStringLiteral("x.dbc"));
    ASSERT_TRUE(read.Ok()) << Why(read.To_Status());
    ASSERT_EQ(read.Value().messages.size(), 1u);
    const Dbc_Signal& s = read.Value().messages[0].signal_list.at(0);
    // Exponent forms are accepted in either case: 1e-1 gives 0.1 and -1.5E1 gives -15.
    EXPECT_DOUBLE_EQ(s.factor, 0.1);
    EXPECT_DOUBLE_EQ(s.offset, -15);
}

TEST(Dbc_Reader, RefusesABadLineNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"BO_ 1 A: 8 X\n SG_ S : 0|8@2+ (1,0) [0|0] \"\" X\n", "\"in.dbc\", line 2: a signal reads"},
        {"BO_ 1 A: 8 X\n\n SG_ S : 0|8@1+ (1,0) [0|0] \"unit X\n", "\"in.dbc\", line 3: a signal reads"},
        {"BO_ A: 8 X\n", "\"in.dbc\", line 1: a message reads"},
        {"\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n", "line 2: signal S stands before any message"},
        {"BO_ 2048 A: 8 X\n", "line 1: identifier 2048 is out of range for a 11-bit frame"},
        {"BO_ 1 A: 65 X\n", "line 1: the message length 65 is not between 0 and 64"},
        {"BO_ 1 A: 2 X\n SG_ S : 8|9@1+ (1,0) [0|0] \"\" X\n",
         "line 2: signal S does not fit in the 2 bytes"},
        // Motorola from bit 0 of the last byte runs past the frame's end.
        {"BO_ 1 A: 2 X\n SG_ S : 8|2@0+ (1,0) [0|0] \"\" X\n", "line 2: signal S does not fit"},
        {"BO_ 1 A: 8 X\n SG_ S : 0|65@1+ (1,0) [0|0] \"\" X\n", "line 2: signal S has 65 bits"},
        {"BO_ 1 A: 8 X\nBO_ 1 B: 8 X\n", "line 2: message B is defined twice"},
        {"BO_ 1 A: 8 X\nCM_ BO_ 1 \"open\n\ncomment;\n", "line 2: the statement that begins here never ends"},
        {"BO_ 1 A: 8 X\nCM_ BO_ 1 \"a\nb\";\nBA_ \"GenMsgCycleTime\" BO_ 1 x;\n",
         "line 4: this BA_ statement"},
        {"VAL_ 1 S 0 \"a\" 1 ;\n", "line 1: this VAL_ statement cannot be read"},
    };
    // SCOPED_TRACE prints the input text with any failure, so a failing case can be told from the
    // others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Dbc_Database> read = Parse_Dbc(c.text, QStringLiteral("in.dbc"));
        // ASSERT stops at the first case that parses, since Failure_Text would have no failure to
        // show.
        ASSERT_FALSE(read.Ok());
        EXPECT_TRUE(Failure_Text(read).contains(QLatin1String(c.message)))
            << Failure_Text(read).toStdString();
    }
}

TEST(Dbc_Reader, RefusesAFileLargerThanTheBound) {
    Temp_Workspace ws;
    // One byte over Max_Dbc_Bytes, all spaces; the refusal must name the file.
    const QString path = ws.Write(QStringLiteral("big.dbc"), QByteArray(Max_Dbc_Bytes + 1, ' '));
    const Result<Dbc_Database> read = Read_Dbc_File(path);
    ASSERT_FALSE(read.Ok());
    EXPECT_TRUE(Failure_Text(read).contains(QStringLiteral("big.dbc")));
}

// Builds a signal named "S" whose other fields keep Dbc_Signal's defaults; the decoding test sets
// factor and offset afterwards.
Dbc_Signal Make_Signal(int start, int length, Dbc_Byte_Order order, bool is_signed = false) {
    Dbc_Signal s;
    s.name = QStringLiteral("S");
    s.start_bit = start;
    s.length = length;
    s.order = order;
    s.is_signed = is_signed;
    return s;
}

// Read across the cases, each expected entry is a byte index, the lowest and highest bit used in
// that byte, and the lowest and highest signal bit held there. For example, Intel 16 from bit 4
// puts signal bits 0-3 in bits 4-7 of byte 0, bits 4-11 in all of byte 1, and bits 12-15 in bits
// 0-3 of byte 2. Motorola 4 from bit 12 stays in byte 1, bits 4 down to 1.
TEST(Signal_Bytes, FollowTheByteOrder) {
    using O = Dbc_Byte_Order;
    struct Case {
        const char* name;
        Dbc_Signal signal;
        std::vector<Dbc_Byte_Bits> bytes;
    };
    const Case cases[] = {
        {"Intel byte", Make_Signal(0, 8, O::Intel), {{0, 0, 7, 0, 7}}},
        {"Intel 16 from bit 4",
         Make_Signal(4, 16, O::Intel),
         {{0, 4, 7, 0, 3}, {1, 0, 7, 4, 11}, {2, 0, 3, 12, 15}}},
        {"Intel one bit", Make_Signal(13, 1, O::Intel), {{1, 5, 5, 0, 0}}},
        // Motorola 16 from bit 7: byte 0 the high byte, byte 1 the low one.
        {"Motorola 16 aligned", Make_Signal(7, 16, O::Motorola), {{0, 0, 7, 8, 15}, {1, 0, 7, 0, 7}}},
        // From bit 3: bits 3-0 of byte 0 are the top four, then all of byte 1.
        {"Motorola 12 from bit 3", Make_Signal(3, 12, O::Motorola), {{0, 0, 3, 8, 11}, {1, 0, 7, 0, 7}}},
        {"Motorola 4 inside a byte", Make_Signal(12, 4, O::Motorola), {{1, 1, 4, 0, 3}}},
        // From bit 1 of byte 0 over three bytes, ending at bit 5 of byte 2.
        {"Motorola 12 from bit 1",
         Make_Signal(1, 12, O::Motorola),
         {{0, 0, 1, 10, 11}, {1, 0, 7, 2, 9}, {2, 6, 7, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Signal_Bytes(c.signal), c.bytes);
    }
}

// Every case gives physical = raw × factor + offset. Intel 34 12 is 0x1234 = 4660, and ×0.5 gives
// 2330. Signed Intel from bit 8 reads F6 FF as 0xFFF6 = -10, and ×0.1 gives -1. Motorola 12 from
// bit 3 takes nibble F then FE, which is 0xFFE = -2, and +100 gives 98. The nibble at bits 4-7 of
// A5 is 10, and -40 gives -30.
TEST(Signal_Decoding, GivesRawAndPhysicalValues) {
    using O = Dbc_Byte_Order;
    struct Case {
        const char* name;
        Dbc_Signal signal;
        double factor;
        double offset;
        QByteArray frame;
        qint64 raw;
        double physical;
    };
    const Case cases[] = {
        {"Intel unsigned", Make_Signal(0, 16, O::Intel), 0.5, 0, QByteArray("\x34\x12", 2), 0x1234, 2330},
        {"Motorola unsigned", Make_Signal(7, 16, O::Motorola), 0.125, 0, QByteArray("\x12\x34", 2), 0x1234,
         582.5},
        {"Intel signed negative", Make_Signal(8, 16, O::Intel, true), 0.1, 0, QByteArray("\x00\xF6\xFF", 3),
         -10, -1},
        {"Motorola signed 12", Make_Signal(3, 12, O::Motorola, true), 1, 100, QByteArray("\x0F\xFE", 2), -2,
         98},
        {"Intel nibble with offset", Make_Signal(4, 4, O::Intel), 1, -40, QByteArray("\xA5", 1), 10, -30},
        {"Intel 64 bits", Make_Signal(0, 64, O::Intel), 1, 0, QByteArray(8, '\x01'), 0x0101010101010101,
         7.2340172838076672e16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dbc_Signal s = c.signal;
        s.factor = c.factor;
        s.offset = c.offset;
        const Result<qint64> raw = Decode_Raw(s, c.frame);
        ASSERT_TRUE(raw.Ok());
        EXPECT_EQ(raw.Value(), c.raw);
        const Result<double> physical = Decode_Physical(s, c.frame);
        ASSERT_TRUE(physical.Ok());
        EXPECT_DOUBLE_EQ(physical.Value(), c.physical);
    }
    // A Motorola 16-bit signal from bit 7 needs bytes 0 and 1; with a one-byte frame decoding
    // fails and reports both counts instead of giving a value.
    const Result<double> short_frame = Decode_Physical(Make_Signal(7, 16, O::Motorola), QByteArray(1, 0));
    EXPECT_EQ(Failure_Text(short_frame), QStringLiteral("the frame holds 1 bytes; signal S needs 2"));
}

// The Python of Debian that holds canmatrix, or nothing.
QString Python_With_Canmatrix() {
    // Tries the fixed system path first and then python3 found on PATH; findExecutable gives an
    // empty string when nothing is found, which is skipped.
    for (const QString& candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (candidate.isEmpty()) continue;
        QProcess p;
        p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import canmatrix.formats")});
        // Only a normal exit with code 0 within 30 seconds counts; a crash, a timeout or a failed
        // import all mean that candidate lacks canmatrix.
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return candidate;
    }
    return {};
}

// canmatrix decodes the same frames of the same database: every signal of
// every message, not only those of the active multiplexer value.
TEST(Signal_Decoding, AgreesWithCanmatrix) {
    const QString python = Python_With_Canmatrix();
    // Without canmatrix the comparison is skipped rather than failed.
    if (python.isEmpty()) GTEST_SKIP() << "python3-canmatrix is not installed";
    const QString path = Test_Data_Path(QStringLiteral("dbc/engine.dbc"));
    const Result<Dbc_Database> read = Read_Dbc_File(path);
    ASSERT_TRUE(read.Ok()) << Why(read.To_Status());

    // Both sides cut each 12-byte pattern to the message's length (frame.size in the script,
    // left(m->length) below), so they decode the same bytes.
    const QList<QByteArray> patterns{QByteArray::fromHex("123456789abcdef0fedcba98"),
                                     QByteArray::fromHex("ff00ff7f8001aa55c33c0ff0"),
                                     QByteArray::fromHex("ffffffffffffffffffffffff")};
    // The script prints one line per frame, pattern and signal with four space-separated fields:
    // frame name, pattern hex, signal name, and the repr of the physical value. The split below
    // therefore relies on names without spaces.
    const char* script = "import sys, canmatrix.formats\n"
                         "db = canmatrix.formats.loadp_flat(sys.argv[1])\n"
                         "for frame in db.frames:\n"
                         "    for data in sys.argv[2:]:\n"
                         "        d = frame.unpack(bytearray.fromhex(data)[:frame.size])\n"
                         "        for name, v in d.items():\n"
                         "            print(frame.name, data, name, repr(float(v.phys_value)))\n";
    QStringList args{QStringLiteral("-c"), QString::fromLatin1(script), path};
    for (const QByteArray& p : patterns)
        args.append(QString::fromLatin1(p.toHex()));
    QProcess p;
    p.start(python, args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, which would otherwise fail the
    // four-field check.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    int compared = 0;
    for (const QString& line : lines) {
        const QStringList f = line.split(u' ');
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        const Dbc_Message* m = nullptr;
        // Looks up the message by name; if two messages shared a name, the last would be used.
        for (const Dbc_Message& candidate : read.Value().messages)
            if (candidate.name == f[0]) m = &candidate;
        ASSERT_NE(m, nullptr) << line.toStdString();
        const QByteArray frame = QByteArray::fromHex(f[1].toLatin1()).left(m->length);
        const Result<double> ours = Decode_Physical(Signal(*m, f[2].toLatin1().constData()), frame);
        ASSERT_TRUE(ours.Ok()) << line.toStdString();
        const double theirs = f[3].toDouble();
        // The tolerance is relative, 1e-9 of the magnitude, with a floor of 1 so values near zero
        // compare within 1e-9 absolute; for example, 8031.875 allows about 8e-6.
        EXPECT_NEAR(ours.Value(), theirs, 1e-9 * std::max(1.0, std::abs(theirs))) << line.toStdString();
        ++compared;
    }
    // Seven signals of the three messages, each over every pattern.
    EXPECT_EQ(compared, 7 * static_cast<int>(patterns.size()));
}

} // namespace
} // namespace sw::test
