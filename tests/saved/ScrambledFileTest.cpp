#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RunAsOtherUser.h"
#include "app/TScrambledFile.h"
#include "platform/GameError.h"

using namespace karvel;

namespace {

QByteArray ReadRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// Saved files must stay readable by every later version: these bytes follow the generator as the
// help page documents it, worked out apart from the code.
TEST(TScrambledFile, KeyStreamIsFixedForEver) {
    const QByteArray stored = QByteArray::fromHex("d5cc2c4a2139dfa3");
    EXPECT_EQ(TScrambledFile::Scramble(stored), QByteArray("Ann\r\n2\r\n"));

    const QByteArray key = TScrambledFile::KeyBytes(100000);
    for (const char k : key) ASSERT_NE(static_cast<unsigned char>(k), 255);
}

TEST(TScrambledFile, RoundTripKeepsEveryByteAndAddsNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("match.kvs");
    const QByteArray text("Ann\r\n2\r\nComputer\r\n3\r\n5\r\n0\r\n");

    TScrambledFile::WriteScrambled(path, text);

    const QByteArray raw = ReadRaw(path);
    EXPECT_EQ(raw.size(), text.size());
    EXPECT_EQ(raw.indexOf("Computer"), -1);
    EXPECT_EQ(TScrambledFile::ReadScrambled(path), text);

    // An overwrite starts the key stream afresh and leaves nothing of the longer old content.
    TScrambledFile::WriteScrambled(path, "ab");
    EXPECT_EQ(TScrambledFile::ReadScrambled(path), QByteArray("ab"));
}

TEST(TScrambledFile, MissingFileReadsEmptyAndAFolderIsAnError) {
    QTemporaryDir dir;
    EXPECT_TRUE(TScrambledFile::ReadScrambled(dir.filePath("none.kvs")).isEmpty());
    try {
        TScrambledFile::ReadScrambled(dir.path());
        FAIL() << "a folder read as a save";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + dir.path());
    }
}

TEST(TScrambledFile, FailedWriteLeavesTheOldFileAsItWas) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/match.kvs";
    const QByteArray old = TScrambledFile::Scramble("old match\r\n");
    WriteRaw(path, old);
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);

    QString message;
    const bool ran = test::RunAsOtherUser([&] {
        try {
            TScrambledFile::WriteScrambled(path, "new match\r\n");
        } catch (const EGameError& e) {
            message = e.Message();
        }
    });
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!ran) GTEST_SKIP() << "cannot take another user's rights here";

    EXPECT_TRUE(message.startsWith("Cannot create file " + path)) << message.toStdString();
    EXPECT_EQ(ReadRaw(path), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"match.kvs"});
}
