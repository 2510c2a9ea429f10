// Every file the program writes, under the faults a disk can have: a full file
// system, a read-only one, a folder where the file belongs. Each writer reports
// an error that names the file and the system's reason, and nothing on disk
// changes: the old file stays, byte for byte, and no temporary file is left.
#include "comm_params/par_gen_document.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "image/build_banks.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_document.h"
#include "support/small_fs.h"
#include "support/status_text.h"
#include "update/operations_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {
namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Images of an empty configuration, built once.
const Bank_Images& Images() {
    static const Bank_Images images = [] {
        Bank_Images b;
        App_State none;
        if (!Build_Banks(none, b)) std::abort();
        return b;
    }();
    return images;
}

struct Writer {
    const char* name;
    QStringList files; // relative to the workspace, in the order they are written
    // The failure as the user reads it; empty on success.
    std::function<QString(App_State&)> write;
};

const std::vector<Writer>& Writers() {
    static const QString project = QStringLiteral("PROJECTS/Plant1/");
    static const std::vector<Writer> writers = {
        {"settings",
         {QStringLiteral("Tessera.xml")},
         [](App_State& s) { return test::Failure_Text(Save_Setting(s)); }},
        {"ParGen.xml",
         {project + QStringLiteral("ParGen.xml")},
         [](App_State& s) {
             return test::Failure_Text(Save_Par_Gen_File(s.ParGen_File, Par_Gen_Defaults()));
         }},
        {"LoRaWAN rules",
         {project + QStringLiteral("LoRaWAN_SetAccess.xml")},
         [](App_State& s) {
             return test::Failure_Text(
                 Write_LoRaWAN_Set_Access(s.LoRaWAN_Access_File, New_LoRa_Access_Rules(256)));
         }},
        {"CAN receive frames",
         {project + QStringLiteral("CAN_Rec_Frames.xml")},
         [](App_State& s) {
             return test::Failure_Text(Write_CAN_Rec_Frames(s.CAN_Rec_File, New_CAN_Receive_Rows()));
         }},
        {"CAN transmit frames",
         {project + QStringLiteral("CAN_Send_Frames.xml")},
         [](App_State& s) {
             return test::Failure_Text(Write_CAN_Send_Frames(s.CAN_Send_File, New_CAN_Transmit_Rows()));
         }},
        {"images",
         {project + QStringLiteral("bin/bank1.bin"), project + QStringLiteral("bin/bank2.bin")},
         [](App_State& s) { return test::Failure_Text(Save_Banks(s, Images())); }},
        {"operations file",
         {QStringLiteral("Ethernet_Update.xml")},
         [](App_State& s) {
             Update_Request r;
             r.ip = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("2"),
                     QStringLiteral("205")};
             return test::Failure_Text(Compile_XML_Parameter_New_Boot(s, r));
         }},
    };
    return writers;
}

enum class Fault {
    Full,            // no free byte left
    Room_For_One,    // room for the small first file of a pair, not for the second
    Read_Only,       // the file system does not take writes
    Folder_In_Place, // a folder stands where the (last) file belongs
};

// Every file and folder under `root` with its content ("<folder>" for a folder).
std::map<QString, QByteArray> Snapshot(const QString& root) {
    std::map<QString, QByteArray> all;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all[QDir(root).relativeFilePath(path)] = it.fileInfo().isDir() ? QByteArray("<folder>") : Read(path);
    }
    return all;
}

// A workspace with an active configuration, on a small tmpfs where one can be
// mounted, else in a temporary folder; every file a writer replaces holds old
// content first.
class Writer_Faults : public ::testing::Test {
  protected:
    void SetUp() override { Fresh_Disk(); }

    // A new file system (or folder) and state for the next case.
    void Fresh_Disk() {
        fs_.reset();
        fs_ = std::make_unique<test::Small_Fs>();
        plain_ = std::make_unique<QTemporaryDir>();
        state_ = std::make_unique<App_State>();
    }

    // A fresh workspace in `root` with the configuration Plant1 active.
    void Open_Workspace(const QString& root) {
        root_ = root;
        static_cast<void>(Init_Workspace(*state_, root_)); // a fresh folder: nothing to report
        QDir().mkpath(File(QStringLiteral("PROJECTS/Plant1/bin")));
        Activate_Project(*state_, QStringLiteral("Plant1"));
    }

    void Set_Up_Workspace(const Writer& w) {
        Open_Workspace(fs_->Mounted() ? fs_->Path() : plain_->path());
        for (const QString& f : w.files) {
            const QByteArray old = f.endsWith(QStringLiteral("bank2.bin")) ? QByteArray(40960, '2')
                                   : f.endsWith(QStringLiteral("bank1.bin"))
                                       ? QByteArray(2048, '1')
                                       // a usable document, which no writer sets aside
                                       : "<old>" + f.toUtf8() + "</old>";
            ASSERT_TRUE(Write(File(f), old));
        }
    }

    QString File(const QString& relative) const { return QDir(root_).filePath(relative); }

    // Calls the writer, noting what is on disk just before.
    QString Call(const Writer& w) {
        before_ = Snapshot(root_);
        return w.write(*state_);
    }

    // Runs the writer under `fault`. Returns false when the fault cannot be made here.
    bool Run(const Writer& w, Fault fault, QString& error) {
        switch (fault) {
        case Fault::Full:
            if (fs_->Mounted()) {
                if (!fs_->Fill()) return false;
                error = Call(w);
            } else {
                // A file-size limit makes the first bytes past it fail alike.
                test::File_Size_Limit limit(8);
                if (!limit.Ok()) return false;
                error = Call(w);
            }
            return true;
        case Fault::Room_For_One: {
            if (!fs_->Mounted()) return false;
            // Three free pages: the first file's fits, the second's does not.
            const QString spare = File(QStringLiteral("spare"));
            if (!Write(spare, QByteArray(3 * 4096, 's')) || !fs_->Fill() || !QFile::remove(spare))
                return false;
            error = Call(w);
            return true;
        }
        case Fault::Read_Only:
            if (fs_->Mounted()) {
                if (!fs_->Make_Read_Only()) return false;
                error = Call(w);
                return true;
            }
            if (geteuid() == 0) return false; // permissions do not stop root
            {
                const QString folder = QFileInfo(File(w.files.last())).path();
                const auto mode = QFile::permissions(folder);
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                error = Call(w);
                QFile::setPermissions(folder, mode);
            }
            return true;
        case Fault::Folder_In_Place: {
            const QString last = File(w.files.last());
            if (!QFile::remove(last) || !QDir().mkpath(last) ||
                !Write(last + QStringLiteral("/kept"), "kept"))
                return false;
            error = Call(w);
            return true;
        }
        }
        return false;
    }

    // The reason the system gives for each fault.
    QString Cause(Fault fault) const {
        switch (fault) {
        case Fault::Full:
        case Fault::Room_For_One:
            return fs_->Mounted() ? QStringLiteral("No space left on device")
                                  : QStringLiteral("File too large");
        case Fault::Read_Only:
            return fs_->Mounted() ? QStringLiteral("Read-only file system")
                                  : QStringLiteral("Permission denied");
        case Fault::Folder_In_Place:
            return QStringLiteral("Is a directory");
        }
        return {};
    }

    std::unique_ptr<test::Small_Fs> fs_;
    std::unique_ptr<QTemporaryDir> plain_;
    QString root_;
    std::unique_ptr<App_State> state_;
    std::map<QString, QByteArray> before_;
};

TEST_F(Writer_Faults, EveryWriterReportsTheCauseAndKeepsTheOldFiles) {
    const struct {
        const char* name;
        Fault fault;
    } faults[] = {
        {"full file system", Fault::Full},
        {"read-only file system", Fault::Read_Only},
        {"folder in place of the file", Fault::Folder_In_Place},
    };
    for (const auto& f : faults) {
        for (const Writer& w : Writers()) {
            SCOPED_TRACE(std::string(w.name) + ", " + f.name);
            Fresh_Disk();
            Set_Up_Workspace(w);

            QString error;
            if (!Run(w, f.fault, error)) {
                std::cout << "[ SKIPPED  ] " << w.name << ", " << f.name << ": cannot be made here ("
                          << fs_->Reason().toStdString() << ")\n";
                continue;
            }
            EXPECT_TRUE(error.contains(Cause(f.fault))) << error.toStdString();
            EXPECT_TRUE(error.contains(QFileInfo(w.files.first()).fileName()) ||
                        error.contains(QFileInfo(w.files.last()).fileName()))
                << error.toStdString();
            const std::map<QString, QByteArray> after = Snapshot(root_);
            EXPECT_TRUE(before_ == after) << "the files on disk changed";
            for (const auto& [path, bytes] : after) {
                if (!before_.count(path)) ADD_FAILURE() << "left behind: " << path.toStdString();
            }
        }
    }
}

// The two images must stay a pair: when bank2.bin finds no room after bank1.bin
// was replaced, the old bank1.bin is put back.
TEST_F(Writer_Faults, ImagesStayAPairWhenOnlyTheFirstFits) {
    const Writer& images = Writers()[5];
    ASSERT_STREQ(images.name, "images");
    Set_Up_Workspace(images);
    QString error;
    if (!Run(images, Fault::Room_For_One, error)) GTEST_SKIP() << "no tmpfs: " << fs_->Reason().toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("bank2.bin"))) << error.toStdString();
    EXPECT_TRUE(before_ == Snapshot(root_)) << "the files on disk changed";
}

// A link in place of bank1.bin is put back as that link when bank2.bin cannot
// be written: what it points to is neither written nor copied into the folder.
TEST_F(Writer_Faults, ALinkInPlaceOfAnImageIsNeverWrittenThrough) {
    const Writer& images = Writers()[5];
    Open_Workspace(plain_->path());
    const QString outside = File(QStringLiteral("outside.txt"));
    ASSERT_TRUE(Write(outside, "not an image"));
    const QString bank1 = File(images.files.first());
    ASSERT_TRUE(QFile::link(outside, bank1));

    // bank2.bin cannot be written: the link comes back, the outside file stays.
    ASSERT_TRUE(QDir().mkpath(File(images.files.last())));
    EXPECT_TRUE(images.write(*state_).contains(QStringLiteral("Is a directory")));
    EXPECT_EQ(QFileInfo(bank1).symLinkTarget(), outside);
    EXPECT_EQ(Read(outside), QByteArray("not an image"));

    // Both can be written: the link is replaced by the image.
    ASSERT_TRUE(QDir(File(images.files.last())).removeRecursively());
    EXPECT_EQ(images.write(*state_), QString());
    EXPECT_FALSE(QFileInfo(bank1).isSymLink());
    EXPECT_EQ(Read(bank1), Images().bank1);
    EXPECT_EQ(Read(outside), QByteArray("not an image"));
}

// A pipe in place of bank1.bin (a folder from someone else) neither blocks the
// save, which reads the old bank1.bin to be able to put it back, nor is it
// replaced: the save is refused naming the file, and nothing is written.
TEST_F(Writer_Faults, APipeInPlaceOfAnImageIsRefusedWithoutBlocking) {
    const Writer& images = Writers()[5];
    Open_Workspace(plain_->path());
    const QString bank1 = File(images.files.first());
    ASSERT_EQ(mkfifo(QFile::encodeName(bank1).constData(), 0600), 0);

    const QString told = images.write(*state_);
    EXPECT_TRUE(told.contains(QStringLiteral("is not an ordinary file; it is not replaced"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("bank1.bin"))) << told.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(bank1).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(QFileInfo::exists(File(images.files.last())));
}

} // namespace
} // namespace sw
