// The command-line tool as a script uses it: the built binary run as a process.
#include "cli/cli_commands.h"
#include "cli/cli_run.h"
#include "core/lock_file.h"
#include "support/temp_workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include <sys/stat.h>

namespace sw::test {
namespace {

// Gives empty bytes when the file cannot be opened, so a missing image compares equal to an empty
// expectation; tests that care whether a file exists check that separately.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFile's destructor closes the file when the function returns, so the bytes are on disk before
// the caller runs the next command. The ASSERT leaves only this helper when it fails, not the
// calling test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A copy of the fixture configuration "plant" with an empty bin folder.
class Cli_Plant : public ::testing::Test {
  protected:
    // Every test starts from its own copy; tests with several cases call Fresh_Copy again before
    // each case.
    void SetUp() override { Fresh_Copy(); }

    // removeRecursively also returns true when the folder does not exist yet, so the first call
    // succeeds; later calls drop every edit and any images before the four documents are copied in
    // again next to an empty bin.
    void Fresh_Copy() {
        ASSERT_TRUE(tmp.isValid());
        // The blank in "Plant 1" makes every command receive a path that contains a space.
        folder = tmp.filePath(QStringLiteral("Plant 1"));
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/bin")));
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + n), folder + u'/' + n));
        }
    }
    QString Bin(const char* name) const {
        return folder + QStringLiteral("/bin/") + QString::fromLatin1(name);
    }
    // QByteArray::replace changes every occurrence of from; asserting that from is present first
    // keeps a changed fixture from silently turning a case into a no-op.
    void Edit(const char* name, const char* from, const char* to) {
        const QString path = folder + u'/' + QString::fromLatin1(name);
        QByteArray text = Read(path);
        ASSERT_TRUE(text.contains(from));
        Write(path, text.replace(from, to));
    }

    // tmp lives as long as the fixture, so every copy, CSV file and image is removed when each
    // test ends.
    QTemporaryDir tmp;
    QString folder;
};

// A build of the untouched fixture must succeed quietly, report both image sizes on its output,
// and match the expected images byte for byte.
TEST_F(Cli_Plant, BuildWritesTheExpectedImages) {
    const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("bank1.bin (2048 bytes)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("bank2.bin (40960 bytes)"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    const QByteArray bank1 = Read(Bin("bank1.bin"));
    const QByteArray bank2 = Read(Bin("bank2.bin"));
    EXPECT_EQ(bank1, Test_Data(QStringLiteral("cli/expected/bank1.bin")));
    // An equality failure on 40960 bytes says little about where they differ, so the loop below
    // reports the first differing offset of bank2.
    EXPECT_EQ(bank2, Test_Data(QStringLiteral("cli/expected/bank2.bin")));
    // Where they differ, name the first differing offset.
    for (qsizetype i = 0;
         i < std::min(bank2.size(), Test_Data(QStringLiteral("cli/expected/bank2.bin")).size()); ++i) {
        if (bank2[i] != Test_Data(QStringLiteral("cli/expected/bank2.bin"))[i]) {
            // Stopping at the first difference keeps one wrong region from producing thousands of
            // failure lines.
            ADD_FAILURE() << "bank2.bin differs first at offset " << i;
            break;
        }
    }
}

// dump prints one line per field with the name padded to a fixed column; the expected lines come
// from the fixture's documents as build turned them into images.
TEST_F(Cli_Plant, DumpListsTheFieldsAndOnlyUsedEntries) {
    ASSERT_EQ(Run_Cli({QStringLiteral("build"), folder}).exit_code, 0);

    // bank1 carries the network settings, the count of CAN frame entries and a checksum that dump
    // also verifies.
    const Run_Result one = Run_Cli({QStringLiteral("dump"), Bin("bank1.bin")});
    ASSERT_EQ(one.exit_code, 0) << one.err.toStdString();
    for (const char* line :
         {"IP address                   192.168.1.50", "default gateway              192.168.1.1",
          "DNS server                   255.255.255.255", "CAN frame entries            4",
          "checksum                     3888 (correct)"})
        EXPECT_TRUE(one.out.contains(QLatin1String(line))) << line << "\n" << one.out.toStdString();

    // bank2 carries the LoRaWAN settings and the CAN and uplink and downlink tables, listed entry
    // by entry with their index in brackets.
    const Run_Result two = Run_Cli({QStringLiteral("dump"), Bin("bank2.bin")});
    ASSERT_EQ(two.exit_code, 0) << two.err.toStdString();
    for (const char* line :
         {"band                         9 (US915-HYBRID)", "device address               26 01 1B DA",
          "application key              00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
          "uplink table address         0x00088400",
          "[0] COB-ID 0x18FF0001 29-bit, receive (flags 0), Time 0, TimeOut 1000, Dim 3, bytes 0 1 2 - - - - "
          "-",
          "[2] COB-ID 0x00000201 11-bit, transmit OnChange+OnTimer (flags 7), Time 1000",
          "[1] StartByte 10, NumByte 49, FPort 2, flags 2 (OnCMD), Time 30",
          "[0] StartByte 100, NumByte 2, FPort 20"})
        EXPECT_TRUE(two.out.contains(QLatin1String(line))) << line << "\n" << two.out.toStdString();
    // These prefixes would appear if dump listed unused entries; their absence is what shows it
    // lists only used ones.
    EXPECT_FALSE(two.out.contains(QStringLiteral("[4] COB-ID"))) << "empty entries are not listed";
    EXPECT_FALSE(two.out.contains(QStringLiteral("[2] StartByte"))) << "empty slots are not listed";
}

// A refused configuration writes nothing: the earlier images stay.
TEST_F(Cli_Plant, PayloadCheckRefusesWithEntry30) {
    // A placeholder bank1 written first shows that a refused build neither deletes nor rewrites an
    // earlier image.
    Write(Bin("bank1.bin"), "old1");
    // Raising the rule to 50 bytes goes past the limit of 49 that the row check names, and the
    // payload check refuses with exit 1.
    Edit("LoRaWAN_SetAccess.xml", "NumByte=\"49\"", "NumByte=\"50\"");
    const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Error in configuration, Num. Byte not conformed with Max Payload Size")))
        << r.err.toStdString();
    EXPECT_EQ(Read(Bin("bank1.bin")), QByteArray("old1"));
    // bank2 did not exist before and must still not exist: the refusal comes before any image is
    // written.
    EXPECT_FALSE(QFile::exists(Bin("bank2.bin")));
}

// Each case breaks one document so that build refuses with 1, names the cause in its error stream
// and leaves bin empty.
TEST_F(Cli_Plant, RefusedBuildNamesTheReasonAndWritesNothing) {
    struct Case {
        const char* document;
        const char* from;
        const char* to;
        const char* reason;
    };
    // The first case lengthens the device address from 8 to 10 digits; the other two mismatch an
    // element's opening and closing tags so the document no longer parses, and the message must
    // name the file.
    const Case cases[] = {
        {"ParGen.xml", "<LoRa_Device_Address>26011BDA<", "<LoRa_Device_Address>26011BDA01<",
         "LoRa_Device_Address"},
        {"CAN_Send_Frames.xml", "</Transmit_Frames>", "</Transmit_Frame>", "CAN_Send_Frames.xml"},
        {"LoRaWAN_SetAccess.xml", "<LoRaWAN_Downlink>", "<LoRaWAN_Downlinks>", "LoRaWAN_SetAccess.xml"},
    };
    for (const Case& c : cases) {
        // A fresh copy before each case makes the case's own edit the only change.
        Fresh_Copy();
        Edit(c.document, c.from, c.to);
        const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
        EXPECT_EQ(r.exit_code, 1) << c.reason;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
        // bin was empty after Fresh_Copy, so an empty bin here means neither image was written.
        EXPECT_TRUE(QDir(folder + QStringLiteral("/bin")).isEmpty()) << c.reason;
    }
}

// The fixture keeps one rule with an empty FPort in the variable port mode (the
// image gives it port 2); the editor refuses that, and so does the check.
TEST_F(Cli_Plant, CheckPassesAGoodConfiguration) {
    // The untouched fixture must fail on exactly this message, which also pins down that the empty
    // FPort is its only error.
    Run_Result r = Run_Cli({QStringLiteral("check"), folder});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "LoRaWAN_SetAccess.xml: Error row 2!! [LoraWAN Uplink] FPort must be between 1 and 223")))
        << r.err.toStdString();

    // Port 12 lies within 1 to 223 and removes the error.
    Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\"");
    // Without adaptive data rate the 49-byte rule is no longer beyond what US915
    // carries at its lowest data rate: no warning either.
    Edit("ParGen.xml", "<LoRa_Adaptive_DataRate>1<", "<LoRa_Adaptive_DataRate>0<");
    // With both edits, check must exit 0 with an empty error stream, so no error and no warning is
    // left, and print "ok" for every document and for the payload check.
    r = Run_Cli({QStringLiteral("check"), folder});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    for (const char* line : {"ParGen.xml: ok", "LoRaWAN_SetAccess.xml: ok", "CAN_Rec_Frames.xml: ok",
                             "CAN_Send_Frames.xml: ok", "payload check: ok"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line << "\n" << r.out.toStdString();
}

// Each failing document is named with the first message its editor would show.
TEST_F(Cli_Plant, CheckNamesEachFailingDocumentInTheEditorsWords) {
    // messages is a list because one edit can raise several messages, and each of them must
    // appear.
    struct Case {
        const char* document;
        const char* from;
        const char* to;
        QStringList messages;
    };
    // Dim 9 is outside 1 to 8; the unclosed tag makes the document unparsable, so only the
    // file-name prefix is checked; 256 is outside an IP octet's range; the declaration is inserted
    // in front of Par_Gen; NumByte 50 fails both the row check and the payload check.
    const Case cases[] = {
        {"CAN_Rec_Frames.xml",
         "Dim=\"3\"",
         "Dim=\"9\"",
         {QStringLiteral("CAN_Rec_Frames.xml: Error row 1!! Dimension must be between 1 and 8")}},
        {"CAN_Send_Frames.xml",
         "<Transmit_Frames>",
         "<Transmit_Frames",
         {QStringLiteral("CAN_Send_Frames.xml: ")}},
        {"ParGen.xml",
         "<Ethernet_IP4>50<",
         "<Ethernet_IP4>256<",
         {QStringLiteral("ParGen.xml: Error Ethernet!! IP Address 4 must be between 0 and 255")}},
        // Set Communication would show the fallbacks and say the file cannot be used.
        {"ParGen.xml",
         "<Par_Gen>",
         "<?xml version=\"1.0\"?>\n<Par_Gen>",
         {QStringLiteral("ParGen.xml: The general parameters file")}},
        {"LoRaWAN_SetAccess.xml",
         "NumByte=\"49\"",
         "NumByte=\"50\"",
         {QStringLiteral(
              "LoRaWAN_SetAccess.xml: Error row 2!! [LoraWAN Uplink] Number Byte must be between 0 and 49"),
          QStringLiteral(
              "payload check: Error in configuration, Num. Byte not conformed with Max Payload Size")}},
    };
    for (const Case& c : cases) {
        Fresh_Copy();
        // Every case fixes the empty FPort first, so the only failure left is the one the case
        // adds.
        Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\"");
        Edit(c.document, c.from, c.to);
        const Run_Result r = Run_Cli({QStringLiteral("check"), folder});
        EXPECT_EQ(r.exit_code, 1) << c.document;
        for (const QString& m : c.messages)
            EXPECT_TRUE(r.err.contains(m)) << m.toStdString() << "\n" << r.err.toStdString();
        // A document that fails must not also be reported as "ok".
        EXPECT_FALSE(r.out.contains(QString::fromLatin1(c.document) + QStringLiteral(": ok"))) << c.document;
    }
}

// Warnings tell what the device would receive; only --strict makes them refuse.
TEST_F(Cli_Plant, WarningsAndExitCodesOfCheckAndBuild) {
    // One text replacement; a case's steps are applied in order, each asserting that its text is
    // present at that point.
    struct Edit_Step {
        const char* document;
        const char* from;
        const char* to;
    };
    // The four exit codes belong to check, check --strict, build and build --strict, in that
    // order.
    struct Case {
        const char* name;
        std::vector<Edit_Step> edits;
        QStringList warnings; // lines of check's error stream, each after "warning: "
        int check, check_strict, build, build_strict;
    };
    // Switching adaptive data rate off silences the 49-byte rule's payload warning, so every case
    // but "adaptive data rate on" starts from a configuration without warnings.
    const Edit_Step no_adr{"ParGen.xml", "<LoRa_Adaptive_DataRate>1<", "<LoRa_Adaptive_DataRate>0<"};
    // clang-format off
    const Case cases[] = {
        {"clean", {no_adr}, {}, 0, 0, 0, 0},
        {"network session key of 31 digits",
         {no_adr, {"ParGen.xml", ">000102030405060708090A0B0C0D0E0F<", ">00102030405060708090A0B0C0D0E0F<"}},
         {QStringLiteral("ParGen.xml: warning: Network Session Key holds 31 hexadecimal digits instead of 32.")},
         0, 1, 0, 1},
        {"application session key with a space and an empty device address",
         {no_adr,
          {"ParGen.xml", ">2B7E151628AED2A6ABF7158809CF4F3C<", ">2B7E1516 8AED2A6ABF7158809CF4F3C<"},
          {"ParGen.xml", ">26011BDA<", "><"}},
         {QStringLiteral("ParGen.xml: warning: Device Address is empty (8 hexadecimal digits expected)."),
          QStringLiteral("ParGen.xml: warning: Application Session Key holds a character that is not a "
                         "hexadecimal digit (32 characters, 32 hexadecimal digits expected).")},
         0, 1, 0, 1},
        // The compiler refuses a key longer than its field whatever the option.
        {"network session key of 33 digits",
         {no_adr, {"ParGen.xml", ">000102030405060708090A0B0C0D0E0F<", ">000102030405060708090A0B0C0D0E0F1<"}},
         {QStringLiteral("ParGen.xml: warning: Network Session Key holds 33 hexadecimal digits instead of 32.")},
         0, 1, 1, 1},
        // Under OTAA the session keys are not sent: their faults raise nothing.
        {"OTAA with a broken session key",
         {no_adr,
          {"ParGen.xml", "Activation by Personalization [ABP]", "Over-the-Air Activation [OTAA]"},
          {"ParGen.xml", ">000102030405060708090A0B0C0D0E0F<", ">0001 2<"}},
         {}, 0, 0, 0, 0},
        {"OTAA with an empty JoinEUI",
         {no_adr,
          {"ParGen.xml", "Activation by Personalization [ABP]", "Over-the-Air Activation [OTAA]"},
          {"ParGen.xml", ">70B3D57ED0001234<", "><"}},
         {QStringLiteral("ParGen.xml: warning: JoinEUI is empty (16 hexadecimal digits expected).")},
         0, 1, 0, 1},
        // US915 data rate 3 carries 242 bytes, data rate 0 only 11: the 49-byte
        // rule in grid row 3 (N 2) warns once adaptive data rate may lower the data rate.
        // build does not look at the rules' regional payload.
        {"adaptive data rate on",
         {},
         {QStringLiteral("LoRaWAN_SetAccess.xml: warning: Uplink row 2: Number Byte 49 exceeds the 11 "
                         "application bytes that band US915-Hybrid allows at data rate 0, the lowest, which "
                         "the network may impose while adaptive data rate is on.")},
         0, 1, 0, 0},
        // A data-rate text the window cannot show: it shows the band's first
        // entry, while the images take the number before the dash.
        {"data rate with a tab for the blanks",
         {no_adr, {"ParGen.xml", ">3  - LoRa: SF7/", ">3\t- LoRa: SF7/"}},
         {QStringLiteral("ParGen.xml: warning: LoRa_DataRate \"3\\x09- LoRa: SF7/125kHz 5470 [bit/s]\" is not "
                         "an entry of the US915-Hybrid list: the images take data rate 3, while Set Communication "
                         "shows \"0  - LoRa: SF10/125kHz 980 [bit/s]\" and saves that when OK is pressed.")},
         0, 1, 0, 1},
        // Of the first entry's number, it gives the device what the window
        // shows: data rate 0, too slow for the 49-byte rule, but no mismatch.
        {"data rate the window cannot show, of the first entry's number",
         {no_adr, {"ParGen.xml", ">3  - LoRa: SF7/", ">0 - LoRa: SF7/"}},
         {QStringLiteral("LoRaWAN_SetAccess.xml: warning: Uplink row 2: Number Byte 49 exceeds the 11 application "
                         "bytes that band US915-Hybrid allows at data rate 0."),
          QStringLiteral("LoRaWAN_SetAccess.xml: warning: Uplink rule 2: its frame takes 698.368 ms on air at data "
                         "rate 0, more than the 400 ms dwell time of band US915-Hybrid; the device cannot send it.")},
         0, 1, 0, 1},
        // A refused configuration stays refused, warnings or not.
        {"refused and warned",
         {no_adr, {"ParGen.xml", "<Ethernet_IP4>50<", "<Ethernet_IP4>256<"}, {"ParGen.xml", ">26011BDA<", "><"}},
         {QStringLiteral("ParGen.xml: warning: Device Address is empty (8 hexadecimal digits expected).")},
         1, 1, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // All cases run in one loop, so the trace names the case in every failure.
        SCOPED_TRACE(c.name);
        Fresh_Copy();
        // The FPort fix comes before the case's own edits, which is why "clean", with only no_adr,
        // must be silent.
        Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\"");
        for (const Edit_Step& e : c.edits)
            Edit(e.document, e.from, e.to);

        const Run_Result check = Run_Cli({QStringLiteral("check"), folder});
        EXPECT_EQ(check.exit_code, c.check) << check.err.toStdString();
        QStringList warnings;
        // Only lines holding ": warning: " are kept, so error lines in the same stream, as in
        // "refused and warned", are left out of the comparison.
        for (const QString& line : check.err.split(u'\n', Qt::SkipEmptyParts))
            if (line.contains(QStringLiteral(": warning: "))) warnings.append(line);
        // Whole lists are compared in order: a missing, an extra or a reordered warning fails the
        // case.
        EXPECT_EQ(warnings, c.warnings) << check.err.toStdString();
        // The table gives check --strict 1 wherever it expects a warning or check alone fails, and
        // 0 only where both are absent.
        const Run_Result strict = Run_Cli({QStringLiteral("check"), QStringLiteral("--strict"), folder});
        EXPECT_EQ(strict.exit_code, c.check_strict) << strict.err.toStdString();

        // build --strict runs before plain build, so when it refuses, bin is still empty from
        // Fresh_Copy and the emptiness check shows it wrote nothing.
        const Run_Result build_strict =
            Run_Cli({QStringLiteral("build"), QStringLiteral("--strict"), folder});
        EXPECT_EQ(build_strict.exit_code, c.build_strict) << build_strict.err.toStdString();
        if (build_strict.exit_code != 0) {
            EXPECT_TRUE(QDir(folder + QStringLiteral("/bin")).isEmpty()) << "nothing written";
        }
        // build --strict must repeat each ParGen.xml warning on its error stream; the
        // LoRaWAN_SetAccess.xml warnings are not required of it.
        for (const QString& w : c.warnings) {
            if (w.startsWith(QLatin1String("ParGen.xml"))) {
                EXPECT_TRUE(build_strict.err.contains(w)) << build_strict.err.toStdString();
            }
        }
        // Plain build runs last; in the table its code differs from check's in two cases: the
        // 33-digit key (build 1, check 0) and the octet of 256 (build 0, check 1).
        const Run_Result build = Run_Cli({QStringLiteral("build"), folder});
        EXPECT_EQ(build.exit_code, c.build) << build.err.toStdString();
    }
}

// The images hold the LoRaWAN keys: they, and a bin folder made for them, are
// for their owner only, also where images readable by others stood before.
TEST_F(Cli_Plant, MissingBinFolderIsCreatedAndImagesAreForTheirOwnerOnly) {
    // Removing bin makes build create the folder itself.
    ASSERT_TRUE(QDir(folder + QStringLiteral("/bin")).removeRecursively());
    const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(Read(Bin("bank1.bin")).size(), 2048);
    EXPECT_EQ(Read(Bin("bank2.bin")).size(), 40960);
    // The mask 07777 keeps the permission bits and drops the file-type bits; a failed stat gives
    // 0, which matches no expected mode.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    // 0700 for the folder and 0600 for each image: only the owner can read them.
    EXPECT_EQ(mode(folder + QStringLiteral("/bin")), 0700u);
    for (const char* name : {"bank1.bin", "bank2.bin"}) {
        EXPECT_EQ(mode(Bin(name)), 0600u) << name;
        // Widening each image to 0644 prepares the second build, which must bring both back to
        // 0600 instead of keeping the mode of the file it replaces.
        ASSERT_EQ(::chmod(QFile::encodeName(Bin(name)).constData(), 0644), 0);
    }
    ASSERT_EQ(Run_Cli({QStringLiteral("build"), folder}).exit_code, 0);
    for (const char* name : {"bank1.bin", "bank2.bin"})
        EXPECT_EQ(mode(Bin(name)), 0600u) << name;
}

// A build killed at any moment leaves bin/ with both old images or both new
// ones, never one of each, and what a killed build left is gone after the
// next one.
TEST_F(Cli_Plant, KilledBuildsNeverLeaveAMixedPair) {
    // Two configurations whose images differ in both files.
    const auto write_documents = [this](int which) {
        // Configuration 0 is the fixture as it is; configuration 1 changes one IP octet and one
        // COBID, and the ASSERT_NE checks below confirm that both images then differ.
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            QByteArray text = Read(Test_Data_Path(QStringLiteral("cli/plant/") + n));
            if (which == 1) {
                text.replace("<Ethernet_IP4>50<", "<Ethernet_IP4>51<");
                text.replace("COBID=\"419364865\"", "COBID=\"419364866\"");
            }
            Write(folder + u'/' + n, text);
        }
    };
    // pairs[k] holds the two images a complete build of configuration k writes.
    std::array<std::pair<QByteArray, QByteArray>, 2> pairs;
    QElapsedTimer clock;
    for (int k = 0; k < 2; ++k) {
        write_documents(k);
        // The clock restarts before each build, so build_ms is the time of the second build alone.
        clock.start();
        ASSERT_EQ(Run_Cli({QStringLiteral("build"), folder}).exit_code, 0);
        pairs[static_cast<size_t>(k)] = {Read(Bin("bank1.bin")), Read(Bin("bank2.bin"))};
    }
    // The floor of 10 ms keeps the modulus below from being zero; a 3 ms build, for example, gives
    // delays drawn from 0 to 9999 microseconds.
    const qint64 build_ms = std::max<qint64>(clock.elapsed(), 10);
    ASSERT_NE(pairs[0].first, pairs[1].first);
    ASSERT_NE(pairs[0].second, pairs[1].second);

    // A fixed seed gives the same sequence of delays on every run.
    std::mt19937 random(26);
    int old_pairs = 0, new_pairs = 0, mixed = 0;
    int target = 1; // the pair on disk now
    constexpr int Kills = 60;
    for (int k = 0; k < Kills; ++k) {
        // Each round asks for the other configuration, so a completed build changes both files and
        // a partial one shows up as a mixed pair.
        const int next = 1 - target;
        write_documents(next);
        QProcess build;
        build.start(QStringLiteral(SW52L07_CLI), {QStringLiteral("build"), folder});
        ASSERT_TRUE(build.waitForStarted());
        ::usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(build_ms * 1000)));
        build.kill();
        build.waitForFinished();
        const std::pair<QByteArray, QByteArray> on_disk{Read(Bin("bank1.bin")), Read(Bin("bank2.bin"))};
        // The old pair is still there: the kill came before the new pair took its place, and
        // target stays.
        if (on_disk == pairs[static_cast<size_t>(target)]) {
            ++old_pairs;
        } else if (on_disk == pairs[static_cast<size_t>(next)]) {
            ++new_pairs;
            target = next;
        } else {
            // Anything else, one old and one new image or a damaged file, counts as mixed.
            ++mixed;
        }
    }
    // The counts show how many kills landed before and after the switch; only mixed is checked.
    std::cout << "kills: " << Kills << ", old pairs " << old_pairs << ", new pairs " << new_pairs
              << ", mixed " << mixed << "\n";
    EXPECT_EQ(mixed, 0);

    // A build after the kills leaves the images alone in bin/ and nothing
    // beside it.
    const Run_Result after = Run_Cli({QStringLiteral("build"), folder});
    // A normal build must still succeed on whatever the killed builds left behind.
    ASSERT_EQ(after.exit_code, 0) << after.err.toStdString();
    // Hidden entries are listed and sorted, so a leftover temporary file or lock file would show
    // in the string.
    const auto entries = [](const QString& path) {
        QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names.join(u' ').toStdString();
    };
    EXPECT_EQ(entries(folder + QStringLiteral("/bin")), "bank1.bin bank2.bin");
    // Besides bin, only the four documents remain; neither a temporary file nor the .sw52l07.lock
    // file is left in the configuration folder.
    EXPECT_EQ(entries(folder), "CAN_Rec_Frames.xml CAN_Send_Frames.xml LoRaWAN_SetAccess.xml ParGen.xml bin");
}

// Values that the document would escape to more than a document may hold
// are refused before anything is written: the old document stays readable.
TEST_F(Cli_Plant, ImportThatWouldMakeAnUnreadableDocumentWritesNothing) {
    // The receive document is read before the import so that it can be compared afterwards.
    const QString receive = folder + QStringLiteral("/CAN_Rec_Frames.xml");
    const QByteArray before = Read(receive);
    QByteArray csv =
        "N,Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic\n";
    // Each "&" is written as "&amp;": about 5 MB of CSV, over 20 MB of XML.
    const QByteArray mnemonic(10000, '&');
    // N and COBID both take the row's number, so each of the 500 rows has its own non-empty key;
    // Enable is N and only Byte1 is set.
    for (int r = 1; r <= 500; ++r)
        csv +=
            QByteArray::number(r) + ",N," + QByteArray::number(r) + ",2.0A,1,0,0,,,,,,,," + mnemonic + "\n";
    const QString file = tmp.filePath(QStringLiteral("big.csv"));
    Write(file, csv);
    const Run_Result r = Run_Cli({QStringLiteral("import"), folder, QStringLiteral("receive"), file});
    // The refusal gives 2, the code for input and output problems, rather than 1, the code for a
    // refused configuration.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is not written: it would hold")))
        << r.err.left(300).toStdString();
    // Unchanged byte for byte: the refusal came before anything was written.
    EXPECT_EQ(Read(receive), before);
}

// An export goes where the user says: a new file, standard output ("-"), a
// pipe written into; never over one of the configuration's own files.
TEST_F(Cli_Plant, ExportWritesWhereTheUserSaysButNeverOverTheConfiguration) {
    const QString table = QStringLiteral("receive");
    // Without a destination export writes the CSV to standard output; that text is the reference
    // for the other destinations.
    const Run_Result plain = Run_Cli({QStringLiteral("export"), folder, table});
    ASSERT_EQ(plain.exit_code, 0) << plain.err.toStdString();
    const Run_Result dash = Run_Cli({QStringLiteral("export"), folder, table, QStringLiteral("-")});
    EXPECT_EQ(dash.exit_code, 0);
    EXPECT_EQ(dash.out, plain.out);
    // "-" means standard output, and no file of that name appears in the current folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("-")));

    const QString fifo = tmp.filePath(QStringLiteral("pipe"));
    // A writer's open on a FIFO blocks until a reader opens it, so the reader thread must be
    // running before the export starts.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray streamed;
    // readAll returns once the export closes its end; join then waits for that.
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) streamed = f.readAll();
    });
    const Run_Result piped = Run_Cli({QStringLiteral("export"), folder, table, fifo});
    reader.join();
    EXPECT_EQ(piped.exit_code, 0) << piped.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(streamed), plain.out);
    // isFile is false for a FIFO, so the export wrote into the pipe instead of replacing it with
    // an ordinary file.
    EXPECT_FALSE(QFileInfo(fifo).isFile()); // still the pipe

    // A symbolic link outside the folder that points at ParGen.xml.
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("/ParGen.xml"), tmp.filePath(QStringLiteral("link.xml"))));
    // Four ways to name a configuration file: directly, through "bin/..", through the link, and an
    // image path in bin, refused even though no build has written it here.
    for (const QString& own :
         {folder + QStringLiteral("/CAN_Rec_Frames.xml"), folder + QStringLiteral("/bin/../ParGen.xml"),
          tmp.filePath(QStringLiteral("link.xml")), folder + QStringLiteral("/bin/bank2.bin")}) {
        SCOPED_TRACE(own.toStdString());
        const QByteArray before = Read(own);
        const Run_Result r = Run_Cli({QStringLiteral("export"), folder, table, own});
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("one of the configuration's own files")))
            << r.err.toStdString();
        // For the image path that did not exist, Read gives empty bytes before and after, so this
        // also shows no file was created.
        EXPECT_EQ(Read(own), before);
    }
}

// A plain file named bin stands where the folder belongs: build must report an output error (2)
// that names the path in native separators, and leave the file's content alone.
TEST_F(Cli_Plant, BinFolderThatCannotBeMadeIsAnOutputError) {
    ASSERT_TRUE(QDir(folder + QStringLiteral("/bin")).removeRecursively());
    Write(folder + QStringLiteral("/bin"), "a file");
    const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(folder + QStringLiteral("/bin"))))
        << r.err.toStdString();
    EXPECT_EQ(Read(folder + QStringLiteral("/bin")), QByteArray("a file"));
}

// A document that exists but cannot be read is an input error, not a refused
// configuration.
TEST_F(Cli_Plant, UnreadableDocumentIsAnInputError) {
    // 2 commands × 4 documents × 3 ways gives 24 runs, each on a fresh copy.
    for (const char* command : {"check", "build"}) {
        for (const char* name :
             {"ParGen.xml", "LoRaWAN_SetAccess.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml"}) {
            for (const char* how : {"folder", "link loop", "no permission"}) {
                SCOPED_TRACE(std::string(command) + " " + name + " " + how);
                Fresh_Copy();
                const QString path = folder + u'/' + QString::fromLatin1(name);
                // The document is removed first so the folder, the link or the new file can take
                // its name.
                ASSERT_TRUE(QFile::remove(path));
                if (how == std::string("folder")) {
                    ASSERT_TRUE(QDir().mkpath(path));
                } else if (how == std::string("link loop")) {
                    // A link whose target is itself: opening it fails because the link can never
                    // be resolved.
                    ASSERT_TRUE(QFile::link(path, path));
                } else {
                    // The super-user ignores permission bits, so the "no permission" case would
                    // read fine and is skipped.
                    if (geteuid() == 0) continue; // the super-user reads every file
                    Write(path, "<x/>");
                    // WriteOwner alone gives mode 0200: the owner may write the file but not read
                    // it.
                    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
                }
                const Run_Result r = Run_Cli({QString::fromLatin1(command), folder});
                EXPECT_EQ(r.exit_code, 2) << r.err.toStdString();
                EXPECT_TRUE(r.err.contains(QLatin1String(name))) << r.err.toStdString();
                // bin stays empty for build too: an unreadable input stops it before any image is
                // written.
                EXPECT_TRUE(QDir(folder + QStringLiteral("/bin")).isEmpty());
            }
        }
    }
}

// --workspace gives the messages in the language chosen in that workspace; a
// relative configuration folder is still taken from the current folder.
TEST_F(Cli_Plant, WorkspaceGivesItsLanguage) {
    // NumByte 50 makes the payload check refuse; in German that refusal must read as entry STR30
    // of the language file below.
    Edit("LoRaWAN_SetAccess.xml", "NumByte=\"49\"", "NumByte=\"50\"");
    Temp_Workspace ws;
    // Tessera.xml records Deutsch as the last language chosen; the language file holds that one
    // entry, ended by CR LF.
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    ws.Write(QStringLiteral("LANGUAGE/Deutsch.lng"), "STR30 = Nutzlast zu gross\r\n");
    const QString current = QDir::currentPath();
    // With tmp as the current folder, the relative "Plant 1" resolves there while --workspace
    // points elsewhere.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    const Run_Result r = Run_Cli(
        {QStringLiteral("--workspace"), ws.Path(), QStringLiteral("check"), QStringLiteral("Plant 1")});
    // The same run without --workspace gives the English text.
    const Run_Result english = Run_Cli({QStringLiteral("check"), QStringLiteral("Plant 1")});
    // The current folder is process-wide; it is restored right after the two runs, before any
    // expectation, so later tests do not resolve paths against tmp.
    ASSERT_TRUE(QDir::setCurrent(current));
    EXPECT_EQ(r.exit_code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nutzlast zu gross"))) << r.err.toStdString();
    EXPECT_TRUE(english.err.contains(QStringLiteral("Num. Byte not conformed"))) << english.err.toStdString();
}

// Every command answers --help with its own usage, and the manual page
// describes exactly the commands the program has.
TEST(Cli_Usage, EveryCommandHasItsHelpAndItsPlaceInTheManual) {
    // In the help text the commands follow a "Commands:" line, each indented by exactly two
    // spaces; deeper lines continue a description and a blank line ends the list.
    const Run_Result help = Run_Cli({QStringLiteral("--help")});
    ASSERT_EQ(help.exit_code, 0);
    QStringList commands;
    bool listing = false;
    for (const QString& line : help.out.split(u'\n')) {
        if (line == QLatin1String("Commands:"))
            listing = true;
        else if (line.isEmpty())
            listing = false;
        else if (listing && line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
            commands << line.trimmed().section(u' ', 0, 0);
    }
    // At least six names, so a parse that finds little or nothing fails here instead of letting
    // the loops below pass with nothing to check.
    ASSERT_GE(commands.size(), 6) << help.out.toStdString();
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        for (const char* option : {"--help", "-h"}) {
            // Both spellings must print the command's own usage, with its name after the common
            // prefix, exit 0 and leave the error stream empty.
            const Run_Result own = Run_Cli({command, QString::fromLatin1(option)});
            EXPECT_EQ(own.exit_code, 0);
            EXPECT_TRUE(own.out.startsWith(QStringLiteral("Usage: sw52l07-cli [--workspace WORKSPACE] ") +
                                           command + u' '))
                << own.out.toStdString();
            EXPECT_TRUE(own.err.isEmpty());
        }
    }

    // The manual's COMMANDS section: each item begins ".TP", then the
    // command's name in bold.
    QFile manual(QStringLiteral(SW52L07_MANUAL));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(manual.readAll()).split(u'\n');
    QStringList described;
    bool in_commands = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each ".SH" line starts a section, and only the COMMANDS section sets in_commands.
        if (lines[i].startsWith(QLatin1String(".SH")))
            in_commands = lines[i] == QLatin1String(".SH COMMANDS");
        // The line after ".TP" is split at spaces, and its second word, the name after the
        // formatting request, is taken.
        if (in_commands && lines[i] == QLatin1String(".TP") && i + 1 < lines.size())
            described << lines[i + 1].section(u' ', 1, 1);
    }
    // Joined strings compare order as well as content: the manual must describe the same commands
    // in the same order as --help.
    EXPECT_EQ(described.join(u' ').toStdString(), commands.join(u' ').toStdString());
}

TEST(Cli_Usage, HelpAndUsageErrors) {
    const Run_Result help = Run_Cli({QStringLiteral("--help")});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("build [--strict] FOLDER")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("dump FILE")));
    EXPECT_TRUE(help.err.isEmpty());
    const Run_Result version = Run_Cli({QStringLiteral("--version")});
    EXPECT_EQ(version.exit_code, 0);
    // The exact text is compared, trailing newline included.
    EXPECT_EQ(version.out, QStringLiteral("sw52l07-cli 1.000\n"));

    QTemporaryDir tmp;
    const QString odd = tmp.filePath(QStringLiteral("odd.bin"));
    Write(odd, QByteArray(100, '\0'));
    // Each list is a misuse: no command, an unknown one, missing or extra arguments, a folder or
    // file that does not exist, a 100-byte file given to dump, an empty argument, and --workspace
    // with no value, an empty value, a missing folder or a file instead of a folder.
    const QList<QStringList> usage_errors = {
        {},
        {QStringLiteral("compile")},
        {QStringLiteral("build")},
        {QStringLiteral("build"), tmp.filePath(QStringLiteral("missing"))},
        {QStringLiteral("build"), tmp.path(), QStringLiteral("extra")},
        {QStringLiteral("dump"), tmp.filePath(QStringLiteral("missing.bin"))},
        {QStringLiteral("dump"), odd},
        {QStringLiteral("check"), QString()},
        {QStringLiteral("export"), tmp.path()},
        {QStringLiteral("export"), tmp.path(), QStringLiteral("uplink"), odd, QStringLiteral("extra")},
        {QStringLiteral("export"), tmp.path(), QString()},
        {QStringLiteral("import"), tmp.path(), QStringLiteral("uplink")},
        {QStringLiteral("--workspace")},
        {QStringLiteral("--workspace"), tmp.filePath(QStringLiteral("missing")), QStringLiteral("--version")},
        {QStringLiteral("--workspace="), QStringLiteral("--version")},
        {QStringLiteral("--workspace"), odd, QStringLiteral("check"), tmp.path()},
    };
    for (const QStringList& args : usage_errors) {
        const Run_Result r = Run_Cli(args);
        EXPECT_EQ(r.exit_code, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(u' ').toStdString();
        // Standard output stays empty, so a script that reads it gets nothing on a usage error.
        EXPECT_TRUE(r.out.isEmpty()) << args.join(u' ').toStdString();
    }
}

// dump reads only an ordinary file of an image's size: a device or a pipe given
// by mistake is refused at once instead of filling the memory or waiting.
TEST(Cli_Dump, RefusesAnythingButAnImageFileBeforeReading) {
    QTemporaryDir tmp;
    // A FIFO with an image's name: reading it would block until a writer came, so dump must refuse
    // it by its type.
    const QString pipe = tmp.filePath(QStringLiteral("bank2.bin"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString odd = tmp.filePath(QStringLiteral("odd.bin"));
    Write(odd, QByteArray(3000, '\0'));
    const QString over = tmp.filePath(QStringLiteral("over.bin"));
    // One byte more than the larger image size.
    Write(over, QByteArray(40961, '\0'));
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {pipe, "is not an ordinary file"},
        {QStringLiteral("/dev/zero"), "is not an ordinary file"},
        {tmp.path(), "Is a directory"},
        {odd, "it holds 3000 bytes; an image holds 2048 or 40960 bytes"},
        {over, "it holds 40961 bytes; an image holds 2048 or 40960 bytes"},
    };
    // Each case needs exit 2, its message on the error stream and nothing on standard output.
    for (const auto& c : cases) {
        const Run_Result r = Run_Cli({QStringLiteral("dump"), c.path});
        EXPECT_EQ(r.exit_code, 2) << c.path.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.path.toStdString();
    }
}

// An empty configuration (a new one, before any window was confirmed) builds
// to the start values.
TEST(Cli_Build, EmptyConfigurationBuilds) {
    QTemporaryDir tmp;
    // Only an empty bin exists: no document is present.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("bin")));
    const Run_Result r = Run_Cli({QStringLiteral("build"), tmp.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QByteArray bank1 = Read(tmp.filePath(QStringLiteral("bin/bank1.bin")));
    ASSERT_EQ(bank1.size(), 2048);
    // The last four bytes of bank1 must hold this fixed value when built from start values.
    EXPECT_EQ(bank1.mid(2044), QByteArray::fromHex("120E0000"));
}

TEST_F(Cli_Plant, ExportThenImportGivesTheSameDocumentsByteForByte) {
    Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\""); // passes the uplink checks
    // first_row is null for the transmit table, which skips the first-row check.
    const struct {
        const char* table;
        const char* document;
        const char* first_row; // the CSV line of the table's first rule
        const char* mnemonic;  // a Mnemonic found only in the table's rules
    } tables[] = {
        {"uplink", "LoRaWAN_SetAccess.xml", "0,Y,0,4,Y,N,Y,60,10,Engine\r\n", "Engine"},
        {"downlink", "LoRaWAN_SetAccess.xml", "0,Y,100,2,20,Setpoint\r\n", "Setpoint"},
        {"receive", "CAN_Rec_Frames.xml",
         "1,Y,419364865,2.0B (29 bits),3,1000,0,1,2,3,None,None,None,None,Engine\r\n", "Engine"},
        {"transmit", "CAN_Send_Frames.xml", nullptr, "Command"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        const QString document = folder + u'/' + QString::fromLatin1(t.document);
        const QByteArray original = Read(document);
        const QString csv = tmp.filePath(QStringLiteral("%1.csv").arg(QString::fromLatin1(t.table)));
        const Run_Result to_file =
            Run_Cli({QStringLiteral("export"), folder, QString::fromLatin1(t.table), csv});
        ASSERT_EQ(to_file.exit_code, 0) << to_file.err.toStdString();
        const Run_Result to_out = Run_Cli({QStringLiteral("export"), folder, QString::fromLatin1(t.table)});
        ASSERT_EQ(to_out.exit_code, 0) << to_out.err.toStdString();
        // The CSV on standard output must match the written file byte for byte.
        EXPECT_EQ(to_out.out.toUtf8(), Read(csv));
        if (t.first_row) {
            // value(1) is the first line after the header; split drops the '\n', so it is added
            // back, and the expected rows end in CR LF.
            EXPECT_EQ(Read(csv).split('\n').value(1) + '\n', QByteArray(t.first_row));
        }

        // The table's section changed in the document, then written anew from
        // the export; the other LoRaWAN section is kept.
        const QByteArray mnemonic = QByteArray("Mnemonic=\"") + t.mnemonic + '"';
        // The mnemonic must be present, or the change below would not alter the document.
        ASSERT_TRUE(original.contains(mnemonic));
        // original is const, so replace works on a copy and original stays the reference for the
        // comparison below.
        Write(document, QByteArray(original).replace(mnemonic, "Mnemonic=\"changed\""));
        const Run_Result in = Run_Cli({QStringLiteral("import"), folder, QString::fromLatin1(t.table), csv});
        ASSERT_EQ(in.exit_code, 0) << in.err.toStdString();
        // The import must give back the original document exactly: export then import neither
        // loses nor reformats anything.
        EXPECT_EQ(Read(document), original);
    }
}

TEST_F(Cli_Plant, ImportReplacesOneSectionAndRefusesWithoutWriting) {
    Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\""); // passes the uplink checks
    const QString lora = folder + QStringLiteral("/LoRaWAN_SetAccess.xml");
    const QString receive = folder + QStringLiteral("/CAN_Rec_Frames.xml");
    const QString csv = tmp.filePath(QStringLiteral("in.csv"));

    // Semicolons, a byte order mark, keys in any case: the downlink rules change,
    // the uplink section stays as it was.
    Write(csv, "\xEF\xBB\xBFn;enable;StartByte;NumByte;FPort;Mnemonic\r\n0;1;7;2;21;\"Set; point\"\r\n");
    Run_Result r = Run_Cli({QStringLiteral("import"), folder, QStringLiteral("downlink"), csv});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QByteArray written = Read(lora);
    EXPECT_TRUE(written.contains(R"(<LoRaWAN_Downlink><row Enable="Y" StartByte="7" NumByte="2" FPort="21" )"
                                 R"(Mnemonic="Set; point"/></LoRaWAN_Downlink>)"))
        << written.toStdString();
    // The uplink section still ends with its PDO1 rule, so only the downlink section was replaced.
    EXPECT_TRUE(written.contains(R"(Mnemonic="PDO1"/></LoRaWAN_Uplink>)"));

    // The editor's checks refuse: exit 1, the editor's message, nothing written.
    const QByteArray before = Read(receive);
    // COBID 4000 with the 11-bit type is over 2047; the whole error stream must equal the editor's
    // message.
    Write(csv,
          "N,Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic\n"
          "1,Y,4000,2.0A,1,0,0,None,None,None,None,None,None,None,x\n");
    r = Run_Cli({QStringLiteral("import"), folder, QStringLiteral("receive"), csv});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, QStringLiteral("Error row 1!! CobID must be between 0 and 2047\n"));
    EXPECT_EQ(Read(receive), before);

    // A value no cell takes: exit 2, the line and column, nothing written.
    Write(csv,
          "N,Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic\n"
          "1,Y,4,2.0A,1,0,0,,,,,,,,x\n2,Y,5,2.0A,1,0,abc,,,,,,,,x\n");
    r = Run_Cli({QStringLiteral("import"), folder, QStringLiteral("receive"), csv});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("the list is unchanged: line 3, column 7 (Byte1): \"abc\" is not accepted")))
        << r.err.toStdString();
    EXPECT_EQ(Read(receive), before);

    // An unknown table, a missing CSV argument, export without a table and a CSV that does not
    // exist: each must give 2.
    for (const QStringList& args :
         {QStringList{QStringLiteral("import"), folder, QStringLiteral("frames"), csv},
          QStringList{QStringLiteral("import"), folder, QStringLiteral("receive")},
          QStringList{QStringLiteral("export"), folder},
          QStringList{QStringLiteral("import"), folder, QStringLiteral("receive"),
                      tmp.filePath(QStringLiteral("missing.csv"))}}) {
        r = Run_Cli(args);
        EXPECT_EQ(r.exit_code, 2) << args.join(u' ').toStdString();
    }
    // After all of these runs the receive document is still unchanged.
    EXPECT_EQ(Read(receive), before);
}

// Saving ends a list at its first empty key: an import that would lose the rows
// after it is refused, naming them by their N.
TEST_F(Cli_Plant, ImportRefusesRowsAfterAnEmptyRowAndWritesNothing) {
    const QString csv = tmp.filePath(QStringLiteral("gap.csv"));
    // The receive rows have no N column; the messages number them from 1, while the uplink numbers
    // start at 0.
    const QByteArray receive_keys =
        "Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic\n";
    const struct {
        const char* table;
        const char* document;
        QByteArray file;
        int exit_code;
        QString message;
    } cases[] = {
        {"uplink", "LoRaWAN_SetAccess.xml",
         "Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,FPort,Mnemonic\n"
         "Y,0,4,N,N,N,,10,a\nY,,,N,N,N,,,\nY,5,4,N,N,N,,11,b\nY,6,4,N,N,N,,12,c\n",
         1, QString::fromUtf8("Rows 2–3 follow an empty row and would not be saved; nothing was written.")},
        {"receive", "CAN_Rec_Frames.xml",
         receive_keys + "Y,1,,1,0,,,,,,,,,a\nY,,,,,,,,,,,,,\nY,3,,1,0,,,,,,,,,c\n", 1,
         QStringLiteral("Row 3 follows an empty row and would not be saved; nothing was written.")},
        {"receive", "CAN_Rec_Frames.xml",
         receive_keys + "Y,1,,1,0,,,,,,,,,a\nY,,,,,,,,,,,,,\nN,,,,,,,,,,,,,\n", 0, QString()},
        // A row with values but no CobID ends the list and is lost with what follows.
        {"receive", "CAN_Rec_Frames.xml", receive_keys + "Y,1,,1,0,,,,,,,,,a\nY,,,1,0,,,,,,,,,b\n", 1,
         QStringLiteral("Row 2 would not be saved: its CobID is empty; nothing was written.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString document = folder + u'/' + QString::fromLatin1(c.document);
        const QByteArray before = Read(document);
        Write(csv, c.file);
        const Run_Result r = Run_Cli({QStringLiteral("import"), folder, QString::fromLatin1(c.table), csv});
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err.toStdString();
        // Only empty rows follow the gap, so nothing is lost; the import goes ahead and the
        // document changes.
        if (c.exit_code == 0) {
            EXPECT_NE(Read(document), before);
            continue;
        }
        // The whole error stream is compared: program name, quoted CSV path, message and one
        // newline.
        EXPECT_EQ(r.err,
                  QStringLiteral("sw52l07-cli: \"") + csv + QStringLiteral("\": ") + c.message + u'\n');
        EXPECT_EQ(Read(document), before);
    }
}

// Two imports into one LoRaWAN document at once, each of its own table: the
// configuration lock keeps either from writing over the other's change.
TEST_F(Cli_Plant, ImportsAtOnceKeepBothChanges) {
    Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\""); // passes the uplink checks
    const QString lora = folder + QStringLiteral("/LoRaWAN_SetAccess.xml");
    const QByteArray original = Read(lora);
    const struct {
        const char* table;
        QByteArray from, to; // a mnemonic of the table
    } changes[] = {{"uplink", "Engine", "Motor"}, {"downlink", "Setpoint", "Target"}};
    // Each table is exported to a file named after it, and one of its mnemonics is renamed there.
    for (const auto& c : changes) {
        const QString csv = tmp.filePath(QString::fromLatin1(c.table));
        const Run_Result r = Run_Cli({QStringLiteral("export"), folder, QString::fromLatin1(c.table), csv});
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        Write(csv, Read(csv).replace(c.from, c.to));
    }
    // Twenty runs give the two imports many chances to overlap.
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        // Each run starts from the original document, so both changes must be made anew each time.
        Write(lora, original);
        std::array<QProcess, 2> imports;
        for (std::size_t i = 0; i < imports.size(); ++i) {
            const QString table = QString::fromLatin1(changes[i].table);
            // Both processes start without waiting for each other, so their imports can run at the
            // same time.
            imports[i].start(QStringLiteral(SW52L07_CLI),
                             {QStringLiteral("import"), folder, table, tmp.filePath(table)});
        }
        for (QProcess& p : imports) {
            ASSERT_TRUE(p.waitForFinished(30000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        const QByteArray both = Read(lora);
        for (const auto& c : changes)
            ASSERT_TRUE(both.contains("Mnemonic=\"" + c.to + '"')) << c.table << ": " << both.toStdString();
    }
    // No lock file remains once both imports have finished.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/.sw52l07.lock")));
}

// While another program holds the configuration, a writer refuses after its
// wait, naming the holder, and writes nothing.
TEST_F(Cli_Plant, WriterRefusesWhileTheConfigurationIsHeld) {
    // This test process takes the lock itself, so the holder the message names is this test binary
    // and its process id.
    Lock_File other(folder + QStringLiteral("/.sw52l07.lock"));
    ASSERT_TRUE(other.Take());
    const QByteArray lora = Read(folder + QStringLiteral("/LoRaWAN_SetAccess.xml"));
    const QString csv = tmp.filePath(QStringLiteral("uplink.csv"));
    Write(csv,
          "N,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,FPort,Mnemonic\n0,Y,0,4,Y,N,Y,60,10,x\n");
    const QStringList commands[] = {{QStringLiteral("build"), folder},
                                    {QStringLiteral("import"), folder, QStringLiteral("uplink"), csv}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        QString out, err;
        QTextStream o(&out);
        QTextStream e(&err);
        cli::Io io{o, e, {}, 50};
        const QStringList args = command.mid(1);
        // The commands are called inside this process instead of as the built binary, with both
        // streams captured into strings.
        EXPECT_EQ(command.first() == QLatin1String("build") ? cli::Run_Build(args, io)
                                                            : cli::Run_Import(args, io),
                  2);
        // The stream is flushed so err holds the whole message before it is searched.
        e.flush();
        EXPECT_TRUE(err.contains(QStringLiteral("is being changed by another program (%1, process %2 on ")
                                     .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                     .arg(QCoreApplication::applicationPid())))
            << err.toStdString();
        // No image was written and the LoRaWAN document is unchanged after either refusal.
        EXPECT_FALSE(QFileInfo::exists(Bin("bank1.bin")));
        EXPECT_EQ(Read(folder + QStringLiteral("/LoRaWAN_SetAccess.xml")), lora);
    }
}

} // namespace
} // namespace sw::test
