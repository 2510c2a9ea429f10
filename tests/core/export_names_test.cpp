// The names an export's save dialog proposes, and the extension added to what
// the user typed.
#include "core/export_names.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(Export_Names, SuggestedPathIsConfigurationDashSubjectInItsFolder) {
    struct Case {
        const char* name;
        const char* folder;
        const char* configuration;
        const char* subject;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"rule table", "/w/PROJECTS/Plant1", "Plant1", "uplink", "csv",
         "/w/PROJECTS/Plant1/Plant1-uplink.csv"},
        {"folder with a slash", "/w/PROJECTS/Plant1/", "Plant1", "receive", "csv",
         "/w/PROJECTS/Plant1/Plant1-receive.csv"},
        {"dots in names", "/w/v1.2/PROJECTS/Line.3", "Line.3", "map", "png",
         "/w/v1.2/PROJECTS/Line.3/Line.3-map.png"},
        {"no configuration", "/w", "", "transmit", "csv", "/w/transmit.csv"},
        {"no folder", "", "Plant1", "downlink", "csv", "Plant1-downlink.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Suggested_Export_Path(c.folder, QString::fromUtf8(c.configuration), c.subject, c.extension),
                  QString::fromUtf8(c.expected));
    }
}

TEST(Export_Names, ExtensionIsAddedOnlyToANameWithoutOne) {
    struct Case {
        const char* chosen;
        const char* expected;
    };
    const Case cases[] = {
        {"/w/Plant1/rules", "/w/Plant1/rules.csv"},
        {"/w/Plant1/rules.csv", "/w/Plant1/rules.csv"},
        {"/w/Plant1/rules.CSV", "/w/Plant1/rules.CSV"},
        {"/w/Plant1/rules.txt", "/w/Plant1/rules.txt"},
        {"/w/v1.2/Plant.1/rules", "/w/v1.2/Plant.1/rules.csv"}, // dots in folder names are no extension
        {"/w/Plant1/rules.", "/w/Plant1/rules.csv"},
        {"/w/Plant1/.rules", "/w/Plant1/.rules.csv"}, // a hidden file's dot is no extension
        {"rules", "rules.csv"},
        {"", ""}, // the dialog was cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(Completed_Export_Path(c.chosen, QStringLiteral("csv")), QString::fromUtf8(c.expected));
    }
}

TEST(Export_Names, AnExistingFileIsTakenAsChosen) {
    // A pipe or a device the user picked is written into under its own name.
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("rules"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(Completed_Export_Path(existing, QStringLiteral("csv")), existing);
    EXPECT_EQ(Completed_Export_Path(QStringLiteral("/dev/null"), QStringLiteral("csv")),
              QStringLiteral("/dev/null"));
}

} // namespace
} // namespace sw
