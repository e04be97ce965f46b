// The trial of a skin folder before it replaces the skin in use: what it refuses, with the error a
// load of that folder would meet, and the standard skin that it accepts.
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "SkinTestFiles.h"
#include "platform/GameError.h"
#include "presentation/TSkinTrial.h"

namespace karvel {
namespace {

using test::ReadFile;
using test::WriteFile;

// Both paths end in a slash because file names are appended to them directly.
const QString kStandardSkin = QStringLiteral(KARVEL_BUILD_DIR "/assets/standard-skin/");
const QString kStandardSound = QStringLiteral(KARVEL_BUILD_DIR "/assets/standard-sound/");

// The standard skin with the sound package's preview beside it, as a staged skin holds them.
QString CopyStandard(const QTemporaryDir& dir) {
    // The closing slash matters for the rest of the test: SetKey appends skin.cfg to this name,
    // and the expected messages put it straight before a file name.
    const QString folder = dir.path() + QStringLiteral("/skin/");
    QDir().mkpath(folder);
    // Takes the files directly in the folder, no subfolders. A failed copy is reported with
    // EXPECT, as ASSERT cannot be used in a function that returns a value.
    for (const QString& name : QDir(kStandardSkin).entryList(QDir::Files))
        EXPECT_TRUE(WriteFile(folder + name, ReadFile(kStandardSkin + name))) << name.toStdString();
    EXPECT_TRUE(WriteFile(folder + "aboutsnd.jpg", ReadFile(kStandardSound + "aboutsnd.jpg")));
    return folder;
}

// Matching the key together with its '=' leaves longer keys that begin alike untouched. A key that
// no line has is not added: the file is written back as it was, so a case must name a key that
// skin.cfg already sets.
void SetKey(const QString& folder, const QByteArray& key, const QByteArray& value) {
    QByteArrayList lines = ReadFile(folder + "skin.cfg").split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith(key + '=')) line = key + '=' + value;
    ASSERT_TRUE(WriteFile(folder + "skin.cfg", lines.join('\n')));
}

TEST(SkinTrial, TheStandardSkinPasses) {
    QTemporaryDir dir;
    const QString folder = CopyStandard(dir);
    EXPECT_NO_THROW(TSkinTrial::Run(folder, 0));
    EXPECT_NO_THROW(TSkinTrial::Run(folder, 1));
}

// Each case does one piece of damage to a fresh copy of the standard skin, so the error can be put
// down to that damage alone.
TEST(SkinTrial, RefusesWhatALoadOrTheNextGameWouldStopAt) {
    const struct {
        const char* what;
        std::function<void(const QString& folder)> spoil;
        QString error;  // the message, with the folder as "@"
    } cases[] = {
        {"an integer key without a value", [](const QString& f) { SetKey(f, "pole_position_left", ""); },
         "'' is not a valid integer value"},
        {"a colour that is none", [](const QString& f) { SetKey(f, "txt_status_fontcolor", "clMauve"); },
         "'clMauve' is not a valid integer value"},
        {"a missing button picture", [](const QString& f) { QFile::remove(f + "btnnewgame.bmp"); },
         "Cannot open file @btnnewgame.bmp"},
        {"a picture that is no picture", [](const QString& f) { WriteFile(f + "maincap.bmp", "BM not really"); },
         "Cannot open file @maincap.bmp"},
        {"more digit cells than the strip is wide",
         [](const QString& f) { SetKey(f, "ind_score_numbersprites", "100000"); }, "Cannot open file @digits.bmp"},
        {"no placement panel", [](const QString& f) { QFile::remove(f + "setpanel.bmp"); },
         "Cannot open file @setpanel.bmp"},
        {"no game types", [](const QString& f) { QFile::remove(f + "gtypes.cfg"); }, "Cannot open file @gtypes.cfg"},
        {"no field list", [](const QString& f) { QFile::remove(f + "polelist.cfg"); },
         "Cannot open file @polelist.cfg"},
        {"a game type without its objects", [](const QString& f) { QFile::remove(f + "objkv.cfg"); },
         "Cannot open file @objkv.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString folder = CopyStandard(dir);
        c.spoil(folder);
        try {
            TSkinTrial::Run(folder, 0);
            // This does not throw, so the remaining cases still run. An exception of another type
            // is not caught below and ends the whole test.
            ADD_FAILURE() << "accepted";
        } catch (const EGameError& e) {
            // The temporary path differs from run to run, so it is filled in here: with the folder
            // /tmp/a/skin/, "@digits.bmp" becomes "/tmp/a/skin/digits.bmp". The whole message must
            // match.
            QString expected = c.error;
            expected.replace(QLatin1Char('@'), folder);
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

}  // namespace
}  // namespace karvel
