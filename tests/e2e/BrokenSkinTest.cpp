// Skin packages that cannot be used: at start-up the standard skin takes over and is stored; during
// a game the new skin is tried first and the game goes on as it was.
#include <QSettings>
#include <QTemporaryDir>

#include "GameWindowFixture.h"
#include "presentation/TDigitsIndicator.h"
#include "support/TestPackage.h"

namespace karvel {
namespace {

using namespace test;

const QString kNotAnInteger = QStringLiteral("'' is not a valid integer value");

// The standard skin.cfg without one of its integer keys, alone in a package: it unpacks, and its
// load stops at that key.
QByteArray SkinWithout(const QString& key) {
    QFile file(QStringLiteral(KARVEL_BUILD_DIR "/assets/standard-skin/skin.cfg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArrayList lines = file.readAll().split('\n');
    lines.removeIf([&](const QByteArray& line) { return line.startsWith(key.toUtf8() + '='); });
    return TestPackage({{QStringLiteral("skin.cfg"), lines.join('\n')}});
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString StoredSkin() {
    return QSettings(TAppPaths::SettingsFile(), QSettings::IniFormat).value(QStringLiteral("SkinFilename")).toString();
}

QStringList PackageFolderEntries() {
    return QDir(TAppPaths::TempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What the player sees of the game, to hold it against what it was.
struct GameLook {
    QStringList labels;
    QString score;
    int placed = 0;
    int stage = 0;
    std::vector<bool> objectButtonsShown;
    QString skin;
    bool operator==(const GameLook&) const = default;
};

class SkinChangeDuringAGame : public GameWindow {
protected:
    GameLook Look() const {
        GameLook look;
        for (int i = 0; i < 3; ++i) look.labels << form_->Label(i)->Text();
        look.score = form_->Controls().Digits(TMainControls::diScore)->Text();
        look.placed = PlacedCount();
        look.stage = Human().GetStage();
        for (int i = 0; i < form_->Strip().ObjectButtonCount(); ++i)
            look.objectButtonsShown.push_back(form_->Strip().ObjectButton(i)->Visible());
        look.skin = form_->SkinFileName();
        return look;
    }
    QString Clock() const { return form_->Controls().Digits(TMainControls::diTime)->Text(); }
    QTemporaryDir folder_;
};

TEST_F(SkinChangeDuringAGame, ASkinThatUnpacksButDoesNotLoadLeavesTheGameAsItWas) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PlaceSelected());
    const GameLook before = Look();
    const QStringList unpacked = PackageFolderEntries();
    const QString broken = WriteFile(folder_, QStringLiteral("broken.ksk"), SkinWithout("pole_position_left"));

    form_->RequestSkinChange(broken);
    scheduler_.AdvanceBy(1000);  // the game timer's tick tries the new skin
    const auto& seen = clicker_->SeenDialogs();
    ASSERT_EQ(seen.size(), 2u) << "the setup dialog, then one message";
    EXPECT_EQ(seen[1].kind, ModalClicker::Information);
    EXPECT_TRUE(seen[1].text.contains(QStringLiteral("broken.ksk"))) << seen[1].text.toStdString();
    EXPECT_TRUE(seen[1].text.contains(kNotAnInteger)) << seen[1].text.toStdString();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();

    EXPECT_EQ(Look(), before);
    EXPECT_EQ(PackageFolderEntries(), unpacked) << "the broken skin never reached the package folder";
    EXPECT_NE(StoredSkin(), broken);
    const QString clock = Clock();
    scheduler_.AdvanceBy(2000);
    EXPECT_NE(Clock(), clock) << "the clock goes on";
    EXPECT_TRUE(PlaceSelected()) << "and so does the placement";

    // A later choice is applied.
    const QString other = folder_.filePath(QStringLiteral("other.ksk"));
    ASSERT_TRUE(QFile::copy(TAppPaths::DefaultSkinPackage(), other));
    form_->RequestSkinChange(other);
    scheduler_.AdvanceBy(1000);
    EXPECT_EQ(form_->SkinFileName(), other);
    EXPECT_EQ(StoredSkin(), other);
    EXPECT_EQ(PlacedCount(), 0) << "the new skin's game";
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// A stored skin package that does not unpack: said at start-up, the standard skin comes up, and
// the setup dialog opens once the message is answered, though the game timer's first tick came
// while it was open, before any skin had made the dialog.
class StoredSkinWindow : public StoredSettingsWindow {
protected:
    void StartWithSkin(const QByteArray& package) {
        ASSERT_TRUE(folder_.isValid());
        package_ = WriteFile(folder_, QStringLiteral("stored.ksk"), package);
        // The first event loop to run is the message's: the game timer ticks in it.
        QTimer::singleShot(0, [this] { scheduler_.AdvanceBy(2000); });
        StartWith("[General]\nSkinFilename=" + package_.toUtf8() + "\n");
    }
    QTemporaryDir folder_;
    QString package_;
};

TEST_F(StoredSkinWindow, OneThatDoesNotUnpackGivesWayToTheStandardSkin) {
    StartWithSkin("Rar!\x1a\x07\x01\x00 and then nothing a package needs");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicker_->Count(ModalClicker::Setup) == 1; }, 5000));
    ASSERT_TRUE(AdvanceUntil([&] { return Human().GetStage() == psSetShips; }, 5000));
    const auto& seen = clicker_->SeenDialogs();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].text.contains(QStringLiteral("could not be unpacked"))) << seen[0].text.toStdString();
    EXPECT_EQ(seen[1].kind, ModalClicker::Setup);
    EXPECT_EQ(StoredSkin(), TAppPaths::DefaultSkinPackage());
}

TEST_F(StoredSkinWindow, OneThatUnpacksButDoesNotLoadIsSaidOnceAndTheStandardSkinIsStored) {
    StartWithSkin(SkinWithout("pole_position_left"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicker_->Count(ModalClicker::Setup) == 1; }, 5000));
    ASSERT_TRUE(AdvanceUntil([&] { return Human().GetStage() == psSetShips; }, 5000));
    const auto& seen = clicker_->SeenDialogs();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, ModalClicker::Information);
    for (const QString& part : {QStringLiteral("stored.ksk"), kNotAnInteger, QStringLiteral("standard skin")})
        EXPECT_TRUE(seen[0].text.contains(part)) << seen[0].text.toStdString();
    EXPECT_EQ(form_->SkinFileName(), TAppPaths::DefaultSkinPackage());
    EXPECT_EQ(StoredSkin(), TAppPaths::DefaultSkinPackage());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();

    // The next start says nothing and goes straight to the setup dialog.
    CloseWindow();
    StartWindow();
    ASSERT_TRUE(AdvanceUntil([&] { return Human().GetStage() == psSetShips; }, 5000));
    ASSERT_EQ(clicker_->SeenDialogs().size(), 1u) << clicker_->SeenDialogs()[0].text.toStdString();
    EXPECT_EQ(clicker_->SeenDialogs()[0].kind, ModalClicker::Setup);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace karvel
