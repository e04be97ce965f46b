#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "network/TChatPhrases.h"

namespace karvel {
namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

TEST(ChatPhrases, KeepsTheFileInStepWithTheList) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.txt"));
    TChatPhrases phrases(path);
    phrases.Load();  // no file yet: an empty list
    EXPECT_TRUE(phrases.Messages().isEmpty());

    EXPECT_TRUE(phrases.Add(QStringLiteral("hello")));
    EXPECT_FALSE(phrases.Add(QStringLiteral("Hello")));  // already there, letter case aside
    EXPECT_TRUE(phrases.Add(QStringLiteral("good game")));
    EXPECT_EQ(Read(path), QByteArray("hello\r\ngood game\r\n"));

    TChatPhrases again(path);
    again.Load();
    EXPECT_EQ(again.Messages(), (QStringList{"hello", "good game"}));
    EXPECT_TRUE(again.Remove(QStringLiteral("HELLO")));
    EXPECT_FALSE(again.Remove(QStringLiteral("nothing")));
    EXPECT_EQ(Read(path), QByteArray("good game\r\n"));
}

}  // namespace
}  // namespace karvel
