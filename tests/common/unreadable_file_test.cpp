// Keeping a document that could not be used under a free name.
#include "common/unreadable_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Keep_Unreadable_File, KeepsTheFileUnderAFreeName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("CAN_Send_Frames.xml"));
    Write(path, "broken 1");
    sw::Result<QString> kept = sw::Keep_Unreadable_File(path);
    ASSERT_TRUE(kept.Ok());
    EXPECT_EQ(kept.Value(), path + ".unreadable");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Read(path + ".unreadable"), "broken 1");

    Write(path, "broken 2");
    kept = sw::Keep_Unreadable_File(path);
    ASSERT_TRUE(kept.Ok());
    EXPECT_EQ(kept.Value(), path + ".unreadable-2");
    EXPECT_EQ(Read(path + ".unreadable"), "broken 1");
    EXPECT_EQ(Read(path + ".unreadable-2"), "broken 2");

    // Nothing to keep once the file is gone.
    kept = sw::Keep_Unreadable_File(path);
    ASSERT_TRUE(kept.Ok());
    EXPECT_EQ(kept.Value(), QString());
}

// When the file cannot be renamed it stays where it is, and the failure names
// both names and the cause.
TEST(Keep_Unreadable_File, FailureLeavesTheFileAndSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The longest name a folder entry can have: with ".unreadable" added it is too long.
    const QString path = QDir(dir.path()).filePath(QString(255, u'x'));
    Write(path, "broken");
    const sw::Result<QString> kept = sw::Keep_Unreadable_File(path);
    ASSERT_FALSE(kept.Ok());
    EXPECT_EQ(kept.Failure().entry, 10005);
    ASSERT_EQ(kept.Failure().args.size(), 3);
    EXPECT_EQ(kept.Failure().args[0], QDir::toNativeSeparators(path));
    EXPECT_EQ(kept.Failure().args[1], QDir::toNativeSeparators(path + ".unreadable"));
    EXPECT_FALSE(kept.Failure().args[2].isEmpty());
    EXPECT_EQ(Read(path), "broken");
}

} // namespace
