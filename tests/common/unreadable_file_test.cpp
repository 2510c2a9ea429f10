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
    QString kept;
    ASSERT_EQ(sw::Keep_Unreadable_File(path, &kept), QString());
    EXPECT_EQ(kept, path + ".unreadable");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Read(path + ".unreadable"), "broken 1");

    Write(path, "broken 2");
    ASSERT_EQ(sw::Keep_Unreadable_File(path, &kept), QString());
    EXPECT_EQ(kept, path + ".unreadable-2");
    EXPECT_EQ(Read(path + ".unreadable"), "broken 1");
    EXPECT_EQ(Read(path + ".unreadable-2"), "broken 2");

    // Nothing to keep once the file is gone.
    EXPECT_EQ(sw::Keep_Unreadable_File(path), QString());
}

} // namespace
