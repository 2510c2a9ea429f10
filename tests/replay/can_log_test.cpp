// The can-utils log reader: both forms, both identifier lengths, remote and
// CAN FD frames, comments, and the refusals that name their line.
#include "replay/can_log.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sw {
namespace {

// Returns the frame's first length bytes from its data array, so bytes past length take no part in
// the comparison.
std::vector<std::uint8_t> Data(const Can_Frame& f) {
    return {f.data.begin(), f.data.begin() + f.length};
}

TEST(Can_Log_Reader, ReadsEveryFrameKindInBothForms) {
    // Each case is one log line and the frame it must give.
    struct Case {
        const char* line;
        std::int64_t time_us;
        const char* interface;
        std::uint32_t id;
        bool extended, remote, fd, error;
        std::vector<std::uint8_t> data; // the requested length for a remote frame, as its one value
    };
    const Case cases[] = {
        {"(1436509052.249713) can0 123#DEADBEEF",
         1436509052249713,
         "can0",
         0x123,
         false,
         false,
         false,
         false,
         {0xDE, 0xAD, 0xBE, 0xEF}},
        {"(1436509052.249713) vcan1 12345678#00.11.22",
         1436509052249713,
         "vcan1",
         0x12345678,
         true,
         false,
         false,
         false,
         {0x00, 0x11, 0x22}},
        {"(0.5) can0 7FF#", 500000, "can0", 0x7FF, false, false, false, false, {}},
        {"(1.000001) can0 123#R", 1000001, "can0", 0x123, false, true, false, false, {}},
        {"(1.000001) can0 1ABCDEF0#R4", 1000001, "can0", 0x1ABCDEF0, true, true, false, false, {4}},
        {"(2.000000) can0 123##1DEADBEEF",
         2000000,
         "can0",
         0x123,
         false,
         false,
         true,
         false,
         {0xDE, 0xAD, 0xBE, 0xEF}},
        {"(2.000000) can0 20000004#0000080000000000",
         2000000,
         "can0",
         0x4,
         true,
         false,
         false,
         true,
         {0, 0, 8, 0, 0, 0, 0, 0}},
        {"(3.000000) can0 123#11 T", 3000000, "can0", 0x123, false, false, false, false, {0x11}},
        // The screen form of candump -ta, and -a's text after the bytes.
        {"(1436509052.249713)  can0  123   [4]  DE AD BE EF",
         1436509052249713,
         "can0",
         0x123,
         false,
         false,
         false,
         false,
         {0xDE, 0xAD, 0xBE, 0xEF}},
        {" (1436509052.249713)  can0  12345678   [2]  01 02   '..'",
         1436509052249713,
         "can0",
         0x12345678,
         true,
         false,
         false,
         false,
         {1, 2}},
        {"(1.000000)  can0  123   [3]  remote request",
         1000000,
         "can0",
         0x123,
         false,
         true,
         false,
         false,
         {3}},
        {"(1.000000)  can0  123  [12]  00 01 02 03 04 05 06 07 08 09 0A 0B\r",
         1000000,
         "can0",
         0x123,
         false,
         false,
         true,
         false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    // Each line is read on its own as a whole log named x.log, so exactly one frame must come
    // back. For example, (0.5) gives 500000 µs. Three identifier digits make a standard frame and
    // eight an extended one. ## marks CAN FD, with one flag digit before the data. In the screen
    // form, [12] with twelve bytes is over 8 and so is FD. 20000004 carries the SocketCAN error
    // flag 0x20000000, which is taken off and leaves id 0x4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto read = Read_Can_Log(QByteArray(c.line), QStringLiteral("x.log"));
        ASSERT_TRUE(read.Ok()) << read.Failure().args.join(u' ').toStdString();
        ASSERT_EQ(read.Value().size(), 1u);
        const Can_Frame& f = read.Value()[0];
        EXPECT_EQ(f.time_us, c.time_us);
        EXPECT_EQ(f.interface, c.interface);
        EXPECT_EQ(f.id, c.id);
        EXPECT_EQ(f.extended, c.extended);
        EXPECT_EQ(f.remote, c.remote);
        EXPECT_EQ(f.fd, c.fd);
        EXPECT_EQ(f.error, c.error);
        // A remote frame carries no data, so its length is the requested one: R4 gives 4, a bare R
        // gives 0, and the screen form's [3] gives 3.
        if (c.remote)
            EXPECT_EQ(std::vector<std::uint8_t>{f.length},
                      c.data.empty() ? std::vector<std::uint8_t>{0} : c.data);
        else
            EXPECT_EQ(Data(f), c.data);
    }
}

// Comment lines, indented ones included, and lines of only spaces are skipped, and frames keep the
// order of the file even when two share a time.
TEST(Can_Log_Reader, SkipsBlankAndCommentLinesAndKeepsTheOrder) {
    const auto read = Read_Can_Log(QByteArray("# recorded on the line\n\n   \n  # indented comment\r\n"
                                              "(1.000000) can0 100#01\n(1.000000) can0 101#02\n"
                                              "(2.000000) can0 102#03"),
                                   QStringLiteral("x.log"));
    ASSERT_TRUE(read.Ok());
    ASSERT_EQ(read.Value().size(), 3u);
    EXPECT_EQ(read.Value()[1].id, 0x101u);
    EXPECT_EQ(read.Value()[2].time_us, 2000000);
}

TEST(Can_Log_Reader, RefusesBadLinesNamingTheirLine) {
    struct Case {
        const char* log;
        int entry;
        const char* line;
    };
    const Case cases[] = {
        {"(1.0) can0 123#01\nhello\n", Can_Log_Entry::Not_A_Frame, "2"},
        {"(1.0) can0 12#01", Can_Log_Entry::Not_A_Frame, "1"},              // 2 digits: neither length
        {"(1.0) can0 123#0", Can_Log_Entry::Not_A_Frame, "1"},              // half a byte
        {"(1.0) can0 123#R9", Can_Log_Entry::Not_A_Frame, "1"},             // remote length over 8
        {"1.0 can0 123#01", Can_Log_Entry::Not_A_Frame, "1"},               // no parentheses
        {"(1.0)", Can_Log_Entry::Not_A_Frame, "1"},                         // nothing after the time
        {"(1.0) can0 123#01 X", Can_Log_Entry::Not_A_Frame, "1"},           // something after the frame
        {"(1.0)  can0  123   [4]  01 02", Can_Log_Entry::Not_A_Frame, "1"}, // fewer bytes than told
        {"\n\n(1.0) can0 800#01", Can_Log_Entry::Bad_Identifier, "3"},      // over 11 bits
        {"(1.0) can0 123#000102030405060708", Can_Log_Entry::Too_Many_Bytes, "1"},
        {"(1.0) can0 123##0"
         "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
         "404142434445464748495051525354555657585960616263"
         "64",
         Can_Log_Entry::Too_Many_Bytes, "1"},
        {"(2.0) can0 123#01\n# later\n(1.999999) can0 123#01", Can_Log_Entry::Time_Back, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        const auto read = Read_Can_Log(QByteArray(c.log), QStringLiteral("x.log"));
        ASSERT_FALSE(read.Ok());
        // The failure names the text entry, with the file name and the line number as its first
        // two arguments.
        EXPECT_EQ(read.Failure().entry, c.entry);
        EXPECT_EQ(read.Failure().args.value(0), QStringLiteral("x.log"));
        EXPECT_EQ(read.Failure().args.value(1), QString::fromLatin1(c.line));
    }
}

TEST(Can_Log_Reader, RefusesALineLongerThanItsBound) {
    // The line is Max_Can_Log_Line spaces longer than a valid frame line, so it passes the bound
    // whatever value the bound has.
    const QByteArray log = "(1.0) can0 123#01 " + QByteArray(Max_Can_Log_Line, ' ') + "\n";
    const auto read = Read_Can_Log(log, QStringLiteral("x.log"));
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Failure().entry, Can_Log_Entry::Long_Line);
}

TEST(Can_Log_Writer, WritesTheLogFormTheReaderReadsBack) {
    // Times are written as ten digits of seconds and six of microseconds, so a read followed by a
    // write gives back the same bytes. The lines cover a remote frame with a length, an FD frame
    // and a frame with no data.
    const QByteArray log = "(0000000001.000001) can0 123#DEADBEEF\n"
                           "(0000000001.500000) can1 1ABCDEF0#R4\n"
                           "(0000000002.000000) can0 7FF##1000102\n"
                           "(0000000003.000000) can0 001#\n";
    const auto read = Read_Can_Log(log, QStringLiteral("x.log"));
    ASSERT_TRUE(read.Ok());
    QByteArray written;
    for (const Can_Frame& f : read.Value())
        Append_Can_Log_Line(f, written);
    EXPECT_EQ(written, log);
}

// The log reader of python-can (Debian's python3-can), where it is installed,
// reads the same frames from a shared log.
TEST(Can_Log_Reader, AgreesWithPythonCanOnASharedLog) {
    // Debian's own interpreter first: another one on the PATH may not see its packages.
    QString python;
    // The candidates are tried in order, and one is kept only if import can exits normally with
    // code 0 within 30 seconds. An empty path from findExecutable is passed over.
    for (const QString& candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import can")});
        if (!candidate.isEmpty() && probe.waitForFinished(30000) &&
            probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    // Without python-can the test is skipped rather than failed.
    if (python.isEmpty()) GTEST_SKIP() << "python3-can is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The shared log covers both identifier lengths, a remote frame with no length, an empty frame
    // and a 12-byte FD frame.
    const QByteArray log = "(1436509052.249713) can0 123#DEADBEEF\n"
                           "(1436509052.250000) can0 12345678#0011223344556677\n"
                           "(1436509052.300001) can1 7FF#R\n"
                           "(1436509053.000000) can0 001#\n"
                           "(1436509053.100000) can0 321##1000102030405060708090A0B\n";
    const QString path = dir.filePath(QStringLiteral("shared.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(log);
    file.close();
    // Timestamps are scaled to microseconds and rounded, because a float time such as
    // 1436509052.300001 does not hold its microseconds exactly. An empty payload prints as "-".
    const QString script = QStringLiteral(
        "import sys, can\n"
        "for m in can.CanutilsLogReader(sys.argv[1]):\n"
        "    print(round(m.timestamp * 1000000), m.channel, '%X' % m.arbitration_id, int(m.is_extended_id),\n"
        "          int(m.is_remote_frame), int(m.is_fd), bytes(m.data).hex().upper() or '-')\n");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString theirs = QString::fromUtf8(p.readAllStandardOutput());

    const auto read = Read_Can_Log(log, QStringLiteral("shared.log"));
    ASSERT_TRUE(read.Ok());
    QString ours;
    // Our frames are printed in the same seven fields, and a remote frame prints no data, whatever
    // its length.
    for (const Can_Frame& f : read.Value()) {
        const QByteArray data =
            QByteArray(reinterpret_cast<const char*>(f.data.data()), f.remote ? 0 : f.length);
        ours += QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                    .arg(f.time_us)
                    .arg(QString::fromStdString(f.interface), QString::number(f.id, 16).toUpper())
                    .arg(int(f.extended))
                    .arg(int(f.remote))
                    .arg(int(f.fd))
                    .arg(data.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(data.toHex().toUpper()));
    }
    // Comparing as std::string shows both texts in full when they differ.
    EXPECT_EQ(ours.toStdString(), theirs.toStdString());
}

} // namespace
} // namespace sw
