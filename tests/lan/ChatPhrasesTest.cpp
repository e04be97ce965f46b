#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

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

// The list is written in UTF-8, so any script survives; a list written before, in Windows-1252,
// still reads as it was meant.
TEST(ChatPhrases, ReadsUtf8OrWindows1252AndWritesUtf8) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.txt"));
    for (const auto& [bytes, first] : std::vector<std::pair<QByteArray, QString>>{
             {"Gr\xfc\xdf"
              "e \x80\r\n",
              QString::fromUtf8("Grüße €")},
             {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xf0\x9f\x99\x82\r\n",
              QString::fromUtf8("Привет 🙂")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TChatPhrases phrases(path);
        phrases.Load();
        ASSERT_EQ(phrases.Messages(), QStringList{first});
        EXPECT_TRUE(phrases.Add(QStringLiteral("gg")));
        EXPECT_EQ(Read(path), first.toUtf8() + "\r\ngg\r\n");
    }
}

}  // namespace
}  // namespace karvel
