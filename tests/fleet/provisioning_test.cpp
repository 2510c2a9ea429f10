// Provisioning's all-or-nothing run, as the command and the window use it.
#include "fleet/provisioning.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

class Provisioning : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"ParGen.xml", "LoRaWAN_SetAccess.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml"})
            ws.Write(QStringLiteral("PROJECTS/plant/") + QLatin1String(name),
                     Test_Data(QStringLiteral("cli/plant/") + QLatin1String(name)));
    }
    Template_Files Files() const {
        const Result<Template_Files> files = Read_Template_Files(ws.File(QStringLiteral("PROJECTS/plant")));
        EXPECT_TRUE(files.Ok());
        return files.Ok() ? files.Value() : Template_Files{};
    }
    static Device_List List(const char* text) {
        const Result<Device_List> list = Parse_Device_List(text, QStringLiteral("devices.csv"));
        EXPECT_TRUE(list.Ok());
        return list.Ok() ? list.Value() : Device_List{};
    }
    // Every entry of PROJECTS, hidden ones too.
    QStringList Entries() const {
        return QDir(ws.File(QStringLiteral("PROJECTS")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    Temp_Workspace ws;
};

// A run that is cancelled, whose row cannot be made or whose configuration
// cannot be put in place, leaves PROJECTS as it found it and names why.
TEST_F(Provisioning, AFailedOrCancelledRunLeavesNothingBehind) {
    const Device_List list = List("name,dev_addr\nG1,26011B01\nG2,26011B02\nG3,26011B03\n");
    std::atomic<bool> cancel{true};
    Result<std::vector<Fleet_Build>> run =
        Provision(ws.state, Files(), list, {true, false, 2, nullptr, &cancel});
    ASSERT_FALSE(run.Ok());
    EXPECT_EQ(run.Failure().entry, Fleet_Entry::Cancelled);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("plant")});

    // The second row's folder cannot be made: the first, made, goes again.
    run = Provision(ws.state, Files(), List("name\nG1\nno/such\nG3\n"), {true, false, 1});
    ASSERT_FALSE(run.Ok());
    EXPECT_EQ(run.Failure().entry, Fleet_Entry::Not_Made);
    EXPECT_EQ(run.Failure().args, QStringList{QStringLiteral("no/such")});
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("plant")});

    // A folder that came after the check takes the second name: the first,
    // already in place, goes again and the newcomer is left as it was.
    ws.Write(QStringLiteral("PROJECTS/G2/mine.txt"), "kept");
    run = Provision(ws.state, Files(), List("name\nG1\nG2\n"), {false, false, 1});
    ASSERT_FALSE(run.Ok());
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("G2"), QStringLiteral("plant")}));
    EXPECT_EQ(QDir(ws.File(QStringLiteral("PROJECTS/G2"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("mine.txt")});
}

// Builds are made in a staging folder; what they say names the
// configurations in PROJECTS, where the user finds them.
TEST_F(Provisioning, BuildMessagesNameTheConfigurationsWhereTheyAre) {
    ws.Write(QStringLiteral("PROJECTS/plant/CAN_Send_Frames.xml"), "<CAN_Send_Frames><Row");
    std::atomic<int> done{0};
    const Result<std::vector<Fleet_Build>> run = Provision(
        ws.state, Files(), List("name,dev_addr\nG1,26011B01\nG2,26011B02\n"), {true, false, 2, &done});
    ASSERT_TRUE(run.Ok());
    EXPECT_EQ(done.load(), 2);
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("plant")}));
    ASSERT_EQ(run.Value().size(), 2U);
    for (const Fleet_Build& b : run.Value()) {
        SCOPED_TRACE(b.name.toStdString());
        EXPECT_EQ(b.result, Build_Result::Refused);
        const QString message = b.messages.join(u'\n');
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(ws.File(QStringLiteral("PROJECTS/") + b.name))))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral(".sw52l07-new-"))) << message.toStdString();
    }
}

} // namespace
} // namespace sw::test
