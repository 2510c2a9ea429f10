// The project store: creating, listing and finding configurations.
#include "projects/project_store.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sw {
namespace {

// Every path below `root`, to show that a refused name created nothing anywhere.
QStringList Tree(const QString& root) {
    // The paths are kept absolute and sorted, so two listings of the same root compare directly.
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

// The refused names cover separators, "." and "..", characters Windows does not allow in file
// names, and control characters, including 0x7F and 0x85.
TEST(Unsafe_Project_Name, RefusesWhatLeavesProjectsOrWindowsRefuses) {
    for (const QString& name :
         {QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("."), QStringLiteral(".."),
          QStringLiteral("../x"), QStringLiteral("/abs"), QStringLiteral("a?b"), QStringLiteral("a*"),
          QStringLiteral("<a"), QStringLiteral("a>"), QStringLiteral("C:"), QStringLiteral("a\"b"),
          QStringLiteral("a|b"), QStringLiteral("tab\there"), QStringLiteral("line\n"), QString(QChar(0x7F)),
          QString(QChar(0x85))})
        EXPECT_TRUE(Unsafe_Project_Name(name)) << name.toStdString();
    // Dots inside or around a name, blanks around it, and non-ASCII letters are all allowed.
    for (const QString& name :
         {QStringLiteral("Plant1"), QStringLiteral(" Plant 1 "), QStringLiteral("a.b"), QStringLiteral("..."),
          QStringLiteral(".hidden"), QStringLiteral("Anlage Süd"), QStringLiteral("x-y_z(2)")})
        EXPECT_FALSE(Unsafe_Project_Name(name)) << name.toStdString();
}

TEST(Create_Project, CreatesTheFolderWithItsBinFolder) {
    QTemporaryDir root;
    const QString projects = root.filePath(QStringLiteral("PROJECTS"));
    ASSERT_TRUE(QDir().mkdir(projects));
    EXPECT_EQ(Create_Project(projects, QStringLiteral("Plant1")), Create_Result::Created);
    // Only the configuration folder and its bin folder are created, with nothing else beside them.
    EXPECT_EQ(Tree(root.path()), (QStringList{projects, projects + "/Plant1", projects + "/Plant1/bin"}));
    // A configuration holds the LoRaWAN keys: its folders are its owner's only.
    const auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const char* folder : {"/Plant1", "/Plant1/bin"}) {
        const auto permissions = QFile::permissions(projects + QLatin1String(folder));
        // The User bits describe the current user and would repeat the owner bits, so they are
        // masked out before comparing.
        EXPECT_EQ(permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  owner_only)
            << folder;
    }

    // The same name a second time reports Already_Exists rather than creating anything or failing.
    EXPECT_EQ(Create_Project(projects, QStringLiteral("Plant1")), Create_Result::Already_Exists);
    // Taken exactly as typed: blanks around the name stay.
    EXPECT_EQ(Create_Project(projects, QStringLiteral(" Plant1 ")), Create_Result::Created);
    EXPECT_TRUE(QDir(projects).exists(QStringLiteral(" Plant1 /bin")));
}

TEST(Create_Project, RefusedNamesCreateNothingAnywhere) {
    QTemporaryDir root;
    const QString exe = root.filePath(QStringLiteral("exe"));
    const QString projects = exe + QStringLiteral("/PROJECTS");
    ASSERT_TRUE(QDir().mkpath(projects));
    QFile file(projects + QStringLiteral("/Notes"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The tree is recorded with a file named Notes already in place. That file is what makes
    // "Notes" fail as Not_Creatable.
    const QStringList before = Tree(root.path());

    const struct {
        QString name;
        Create_Result result;
    } cases[] = {
        {QString(), Create_Result::Empty_Name},
        {QStringLiteral("a?b"), Create_Result::Unsafe_Name},
        {QStringLiteral("../x"), Create_Result::Unsafe_Name},
        {QStringLiteral("../../x"), Create_Result::Unsafe_Name},
        {QStringLiteral(".."), Create_Result::Unsafe_Name},
        {QStringLiteral("."), Create_Result::Unsafe_Name},
        {QStringLiteral("sub/dir"), Create_Result::Unsafe_Name},
        {QStringLiteral("Notes"), Create_Result::Not_Creatable}, // a file, not a folder
        {QStringLiteral("   "), Create_Result::Empty_Name},      // blanks only
        {QStringLiteral("\t "), Create_Result::Empty_Name},
        {QString(300, u'n'), Create_Result::Too_Long},
        {QString(128, QChar(0xE9)), Create_Result::Too_Long}, // 256 bytes as a file name
    };
    // Names made only of blanks count as Empty_Name, not Unsafe_Name.
    for (const auto& c : cases)
        EXPECT_EQ(Create_Project(projects, c.name), c.result) << c.name.toStdString();
    // No case creates anything, not even partly, including the "../x" names that point above
    // projects.
    EXPECT_EQ(Tree(root.path()), before);

    // A projects folder that does not exist is not created, and the result is Not_Creatable.
    EXPECT_EQ(Create_Project(root.filePath(QStringLiteral("missing")), QStringLiteral("Plant1")),
              Create_Result::Not_Creatable);
    // Each é takes two bytes in UTF-8, so 128 of them make 256 bytes, one above the 255 that 255
    // plain letters reach and that is still created.
    EXPECT_EQ(Tree(root.path()), before);
    // The longest name a file system takes is taken.
    EXPECT_EQ(Create_Project(projects, QString(255, u'n')), Create_Result::Created);
}

// A copy that fails half way (here at a document that is a folder, after
// ParGen.xml was copied) leaves no configuration behind and says why.
TEST(Copy_Project, AHalfMadeCopyGoesAgain) {
    // LoRaWAN_SetAccess.xml is made as a folder, so copying it fails after ParGen.xml has already
    // been copied.
    QTemporaryDir root;
    const QString projects = root.filePath(QStringLiteral("PROJECTS"));
    const QString from = projects + QStringLiteral("/Plant1");
    ASSERT_TRUE(QDir().mkpath(from + QStringLiteral("/LoRaWAN_SetAccess.xml")));
    QFile par_gen(from + QStringLiteral("/ParGen.xml"));
    ASSERT_TRUE(par_gen.open(QIODevice::WriteOnly));
    par_gen.write("<Par_Gen/>");
    par_gen.close();
    const QStringList before = Tree(root.path());

    std::optional<Error> failure;
    // The failure is returned as Not_Creatable. The half-made "Copy" folder is removed, so the
    // tree matches the one taken before.
    EXPECT_EQ(Copy_Project(projects, from, QStringLiteral("Copy"), &failure), Create_Result::Not_Creatable);
    EXPECT_EQ(Tree(root.path()), before);
    ASSERT_TRUE(failure.has_value());
    // The error arguments name the document that could not be copied.
    EXPECT_TRUE(failure->args.join(u' ').contains(QStringLiteral("LoRaWAN_SetAccess.xml")))
        << failure->args.join(u' ').toStdString();
}

TEST(List_Projects, FoldersOnlyAndNoHiddenOnes) {
    QTemporaryDir root;
    for (const char* folder : {"Zeta", "ALPHA", "plant1", ".hidden"})
        QDir(root.path()).mkdir(QString::fromLatin1(folder));
    QFile file(root.filePath(QStringLiteral("file.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Sorting first makes the check independent of the order in which List_Projects returns names.
    QStringList found = List_Projects(root.path());
    found.sort();
    EXPECT_EQ(found, (QStringList{"ALPHA", "Zeta", "plant1"}));
    // A missing folder and an empty path both give an empty list rather than an error.
    EXPECT_TRUE(List_Projects(root.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(List_Projects(QString()).isEmpty());
}

TEST(Search_Open_Conf, IgnoresTheCaseOfAsciiLettersOnly) {
    const QStringList list{"ALPHA", "plant1", "Zeta", "PLANT1", "Ärger"};
    // No entry matches "Plant1" exactly, so the first match that ignores case, "plant1" at index
    // 1, is returned.
    EXPECT_EQ(Search_Open_Conf(list, QStringLiteral("Plant1")), 1);
    EXPECT_EQ(Search_Open_Conf(list, QStringLiteral("zeta")), 2);
    EXPECT_EQ(Search_Open_Conf(list, QStringLiteral("Zeta ")), -1);
    // Case is folded for ASCII letters only, so "ärger" does not find "Ärger".
    EXPECT_EQ(Search_Open_Conf(list, QStringLiteral("ärger")), -1);
    EXPECT_EQ(Search_Open_Conf(list, QStringLiteral("Ärger")), 4);
    EXPECT_EQ(Search_Open_Conf(list, QString()), -1);
    EXPECT_EQ(Search_Open_Conf({}, QStringLiteral("x")), -1);
    // An entry written exactly as the name wins over an earlier one in another case.
    EXPECT_EQ(Search_Open_Conf(list, QStringLiteral("PLANT1")), 3);
    EXPECT_EQ(Search_Open_Conf(list, QStringLiteral("plant1")), 1);
}

TEST(Project_Folder_Name, IsThePartBelowProjects) {
    // The name is the path below the projects folder.
    EXPECT_EQ(Project_Folder_Name(QStringLiteral("/w/PROJECTS"), QStringLiteral("/w/PROJECTS/Plant1")),
              QStringLiteral("Plant1"));
    // An empty path gives an empty name.
    EXPECT_EQ(Project_Folder_Name(QStringLiteral("/w/PROJECTS"), QString()), QString());
    // A path outside the projects folder also gives an empty name.
    EXPECT_EQ(Project_Folder_Name(QStringLiteral("/w/PROJECTS"), QStringLiteral("/elsewhere/Plant1")),
              QString());
}

} // namespace
} // namespace sw
