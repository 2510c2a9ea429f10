// A configuration as one archive: written and read back unchanged, and hostile
// archives, built here with libarchive, refused with nothing written.
#include "core/lock_file.h"
#include "projects/project_archive.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace sw::test {
namespace {

// These are the four XML documents copied into every fixture configuration.
constexpr const char* Documents[] = {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml",
                                     "LoRaWAN_SetAccess.xml"};

// A missing file reads as a fixed marker instead of empty bytes. A missing copy then differs from
// an empty original, though two missing files still compare equal.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Everything under `folder`, hidden entries included, as relative paths.
QStringList Tree(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Each test gets a fresh temporary folder holding a "Plant 1" configuration: the four documents,
// CAN.dbc, and two images under bin. The projects folder is only a path and is not created here.
class Project_Archive : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        source = tmp.filePath(QStringLiteral("Plant 1"));
        ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/bin")));
        for (const char* name : Documents)
            ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + QLatin1String(name)),
                                    source + u'/' + QLatin1String(name)));
        Write(source + QStringLiteral("/CAN.dbc"), "VERSION \"\"\n");
        // Byte i holds i*7 truncated to char, so the image is not uniform and a shifted or cut
        // copy compares unequal.
        QByteArray image(4096, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 7);
        Write(source + QStringLiteral("/bin/bank1.bin"), image);
        // The second image holds only the first 1000 bytes, so the round trip also covers files of
        // different sizes.
        Write(source + QStringLiteral("/bin/bank2.bin"), image.left(1000));
        projects = tmp.filePath(QStringLiteral("ws/PROJECTS"));
    }
    // ASSERT_TRUE works here because the function returns void; a failed open ends only this
    // helper, not the test.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An empty `as` keeps the folder name stored in the archive. `replace` allows an existing
    // configuration to be overwritten.
    Result<QString> Unarchive(const QString& file, const QString& as = {}, bool replace = false) {
        return Unarchive_Configuration({file, projects, as, replace});
    }

    QTemporaryDir tmp;
    QString source;
    QString projects;
};

TEST_F(Project_Archive, RoundTripGivesTheSameDocumentsInBothFormats) {
    for (const char* file : {"share.tar.gz", "share.zip"}) {
        SCOPED_TRACE(file);
        const QString archive = tmp.filePath(QLatin1String(file));
        // The third argument true includes the bin images, so the whole tree must come back.
        ASSERT_TRUE(Archive_Configuration(source, archive, true).Ok());
        // It holds the keys: for its owner only.
        EXPECT_EQ(QFileInfo(archive).permissions() & 0x0077, 0);
        const QString name = QStringLiteral("Copy %1").arg(QLatin1String(file));
        const Result<QString> made = Unarchive(archive, name);
        ASSERT_TRUE(made.Ok()) << made.Failure().entry;
        EXPECT_EQ(made.Value(), name);
        const QString copy = QDir(projects).filePath(name);
        // Comparing the trees checks names only; the loop below compares the bytes of each member.
        EXPECT_EQ(Tree(copy), Tree(source));
        for (const QString& member : Archive_Member_Names())
            EXPECT_EQ(Read(copy + u'/' + member), Read(source + u'/' + member)) << member.toStdString();
        EXPECT_EQ(QFileInfo(copy + QStringLiteral("/ParGen.xml")).permissions() & 0x0077, 0);
    }
    // Without --with-images the archive holds the documents only; its folder
    // names the configuration.
    const QString documents = tmp.filePath(QStringLiteral("docs.tgz"));
    // With false the images are left out. That leaves the four documents plus CAN.dbc, which gives
    // the 5 members checked below.
    ASSERT_TRUE(Archive_Configuration(source, documents, false).Ok());
    const Result<Configuration_Archive> read = Read_Configuration_Archive(documents);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value().folder, QStringLiteral("Plant 1"));
    EXPECT_EQ(read.Value().members.size(), 5u);
    // The format is chosen from the file name, and ".rar" is not one of the known formats.
    EXPECT_EQ(Archive_Configuration(source, tmp.filePath(QStringLiteral("x.rar")), false).Failure().entry,
              Archive_Entry::Unknown_Format);
}

// The archive is made without images. Its first unpacking creates "Plant 1", which is then edited
// so that a refused or replaced unpack can be told apart.
TEST_F(Project_Archive, ExistingConfigurationIsReplacedOnlyWhenAsked) {
    const QString archive = tmp.filePath(QStringLiteral("share.tar.gz"));
    ASSERT_TRUE(Archive_Configuration(source, archive, false).Ok());
    ASSERT_TRUE(Unarchive(archive).Ok());
    const QString made = QDir(projects).filePath(QStringLiteral("Plant 1"));
    Write(made + QStringLiteral("/ParGen.xml"), "edited");
    Write(made + QStringLiteral("/notes.txt"), "kept?");
    // Without replace, an existing folder is refused and the edit stays.
    const Result<QString> refused = Unarchive(archive);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Failure().entry, Archive_Entry::Exists);
    EXPECT_EQ(Read(made + QStringLiteral("/ParGen.xml")), QByteArray("edited"));
    {
        // While a command rewrites it, it is not replaced.
        Lock_File held(Configuration_Lock_Path(made));
        ASSERT_TRUE(held.Take().Ok());
        const Result<QString> busy = Unarchive(archive, {}, true);
        ASSERT_FALSE(busy.Ok());
        EXPECT_EQ(busy.Failure().entry, Lock_Entry::Configuration_Busy);
        EXPECT_EQ(Read(made + QStringLiteral("/ParGen.xml")), QByteArray("edited"));
    }
    // Once the lock is released, replace succeeds. notes.txt disappears, so the folder is swapped
    // as a whole rather than merged.
    ASSERT_TRUE(Unarchive(archive, {}, true).Ok());
    EXPECT_EQ(Read(made + QStringLiteral("/ParGen.xml")), Read(source + QStringLiteral("/ParGen.xml")));
    EXPECT_FALSE(QFileInfo::exists(made + QStringLiteral("/notes.txt")));
    // Nothing left beside it: no staging folder, no old folder.
    EXPECT_EQ(Tree(projects).filter(QRegularExpression(QStringLiteral("^[^/]*$"))),
              QStringList{QStringLiteral("Plant 1")});
    // A name New Configuration refuses is refused here too.
    for (const char* bad : {"a/b", "..", " ", "x:y"}) {
        SCOPED_TRACE(bad);
        const Result<QString> r = Unarchive(archive, QLatin1String(bad));
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Failure().entry, Archive_Entry::Bad_Name);
    }
}

// One member of a hand-made archive.
struct Member {
    // The path is written exactly as given, including "..", "." or a leading slash.
    const char* path;
    // AE_IFLNK, AE_IFDIR, AE_IFCHR and AE_IFIFO select the other kinds of entry built below.
    mode_t type = AE_IFREG;
    QByteArray data = "<x/>";
    const char* link = nullptr; // symbolic link target, or hard link target with AE_IFREG
    qint64 size = -1;           // -1: the data's
};

// A tar.gz, or with `zip` a zip archive, holding `members` as they are given.
QString Build_Archive(const QString& file, const std::vector<Member>& members, bool zip = false) {
    // Every call on the archive returns a status; only open and header writes are checked, through
    // EXPECT so building goes on.
    archive* a = archive_write_new();
    if (zip) {
        archive_write_set_format_zip(a);
    } else {
        // A pax restricted tar filtered through gzip gives the tar.gz form.
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
    }
    EXPECT_EQ(archive_write_open_filename(a, QFile::encodeName(file).constData()), ARCHIVE_OK);
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.path);
        archive_entry_set_perm(e, 0644);
        if (m.type == AE_IFLNK) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, m.link);
        } else if (m.link) {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, m.link);
        } else {
            archive_entry_set_filetype(e, m.type);
            // A character device is given a device number so that its header is complete.
            if (m.type == AE_IFCHR) archive_entry_set_rdev(e, makedev(1, 3));
        }
        // Only regular members that are not links carry data. For "huge member", the 7 bytes of
        // "VERSION" are padded to Max_Archive_Member_Bytes + 1.
        const qint64 size = m.type == AE_IFREG && !m.link ? (m.size >= 0 ? m.size : m.data.size()) : 0;
        archive_entry_set_size(e, size);
        EXPECT_EQ(archive_write_header(a, e), ARCHIVE_OK) << m.path;
        if (size > 0) {
            QByteArray data = m.data;
            data.resize(size, '\0');
            archive_write_data(a, data.constData(), static_cast<size_t>(data.size()));
        }
        // Each entry is freed after its header and data are written, so nothing is kept between
        // members.
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return file;
}

// Each hostile archive must be refused with its own entry code, and the temporary tree must be
// left unchanged.
TEST_F(Project_Archive, HostileArchivesAreRefusedWithNothingWritten) {
    // par is a valid document, so in most cases the hostile member follows something that would be
    // accepted on its own.
    const Member par{"Plant/ParGen.xml"};
    struct Case {
        const char* what;
        std::vector<Member> members;
        int entry;
        bool zip_too = false; // tried as a zip archive as well
    };
    // "duplicate names" repeats par after another member. "unknown folder" adds a folder that a
    // configuration does not hold. "dot part" keeps a "." component in the path.
    const Case cases[] = {
        {"traversal", {par, {"Plant/../../evil.xml"}}, Archive_Entry::Leaves_Folder, true},
        {"traversal at the top", {{"../ParGen.xml"}}, Archive_Entry::Leaves_Folder},
        {"absolute path", {par, {"/tmp/Plant/CAN.dbc"}}, Archive_Entry::Absolute, true},
        {"symbolic link",
         {{"Plant/ParGen.xml", AE_IFLNK, {}, "/etc/passwd"}},
         Archive_Entry::Symbolic_Link,
         true},
        {"hard link", {par, {"Plant/CAN.dbc", AE_IFREG, {}, "/etc/passwd"}}, Archive_Entry::Hard_Link},
        {"device", {par, {"Plant/CAN.dbc", AE_IFCHR, {}}}, Archive_Entry::Not_Regular},
        {"fifo", {par, {"Plant/CAN.dbc", AE_IFIFO, {}}}, Archive_Entry::Not_Regular},
        {"huge member",
         {par, {"Plant/CAN.dbc", AE_IFREG, "VERSION", nullptr, Max_Archive_Member_Bytes + 1}},
         Archive_Entry::Too_Large},
        {"duplicate names", {par, {"Plant/CAN_Rec_Frames.xml"}, par}, Archive_Entry::Twice, true},
        {"unknown member", {par, {"Plant/run.sh"}}, Archive_Entry::Unknown_Member},
        {"unknown folder", {par, {"Plant/bin/x/", AE_IFDIR}}, Archive_Entry::Unknown_Member},
        {"two folders", {par, {"Other/CAN.dbc"}}, Archive_Entry::Not_One_Folder},
        {"dot part", {{"Plant/./ParGen.xml"}}, Archive_Entry::Unusable_Name},
        {"no documents", {{"Plant/", AE_IFDIR}}, Archive_Entry::No_Documents},
    };
    // The traversal member "Plant/../../evil.xml", taken from projects, would land at this
    // workspace folder.
    const QString workspace = QFileInfo(projects).absolutePath();
    for (const Case& c : cases) {
        for (const bool zip : {false, true}) {
            // Only cases marked zip_too are also built as zip archives.
            if (zip && !c.zip_too) continue;
            SCOPED_TRACE(std::string(c.what) + (zip ? " (zip)" : " (tar.gz)"));
            const QString file = Build_Archive(
                tmp.filePath(zip ? QStringLiteral("hostile.zip") : QStringLiteral("hostile.tar.gz")),
                c.members, zip);
            // The tree is taken after the archive is built, so any difference afterwards comes
            // from Unarchive alone.
            const QStringList before = Tree(tmp.path());
            const Result<QString> r = Unarchive(file);
            ASSERT_FALSE(r.Ok());
            EXPECT_EQ(r.Failure().entry, c.entry);
            EXPECT_EQ(Tree(tmp.path()), before);
            // The absolute-path case names /tmp/Plant, which must not be created outside the
            // temporary folder.
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/Plant")));
            QFile::remove(file);
        }
    }
    // This checks the traversal target once more, after every case has run.
    EXPECT_FALSE(QFileInfo::exists(workspace + QStringLiteral("/evil.xml")));
}

} // namespace
} // namespace sw::test
