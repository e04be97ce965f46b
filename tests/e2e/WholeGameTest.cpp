// The real main window with the standard packages, played to the end against the computer with
// the mouse, in virtual time.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "GameWindowFixture.h"
#include "app/TMainCommands.h"
#include "presentation/TInformationForm.h"

namespace karvel {
namespace {

using namespace test;

TEST_F(GameWindow, PlacesWithTheMouseAndPlaysAWholeGameToItsMessage) {
    // Before the setup is confirmed: both panels in "Game over", nothing placed.
    EXPECT_EQ(Human().GetStage(), psIdle);
    EXPECT_EQ(form_->Label(0)->Text(), QStringLiteral("Noname"));
    EXPECT_EQ(form_->Label(1)->Text(), QStringLiteral("Computer"));
    EXPECT_EQ(form_->Label(2)->Text(), QStringLiteral("Game over"));
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(form_->Label(0)->Text(), kPlayerName);
    EXPECT_EQ(form_->Label(2)->Text(), QStringLiteral("Set ships"));

    // A pixel centre of every own cell is that cell.
    for (const Cell cell : CellsOf(0)) {
        int row = -1, column = -1;
        ASSERT_TRUE(Field().CellAtPoint(Centre(cell).y(), Centre(cell).x(), row, column));
        ASSERT_EQ(row, cell.row);
        ASSERT_EQ(column, cell.column);
    }
    ASSERT_FALSE(CellsOf(1).empty());

    // The placement strip holds a button per placement entry; a turning type has two.
    TPlacementStrip& strip = form_->Strip();
    const QStringList entries = strip.EntryNames();
    ASSERT_EQ(strip.ObjectButtonCount(), entries.size());
    ASSERT_GE(entries.size(), 2);

    // The right button turns the selected object where it stands, without placing it.
    TKVShipGameObject* first = Human().CurrentObject();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->CanRotate());
    const int orientation = first->Orientation();
    MouseAt(Centre(CellsOf(0)[0]));
    EXPECT_GT(Field().PreviewCount(), 0) << "moving over an own cell previews the selected object";
    ClickCell(CellsOf(0)[0], Qt::RightButton);
    EXPECT_NE(first->Orientation(), orientation);
    EXPECT_FALSE(first->IsPlaced());
    ASSERT_TRUE(PlaceSelected());
    EXPECT_TRUE(first->IsPlaced());
    EXPECT_EQ(sound_->Count(scSeted), 1);

    // The second button of a turning type, still shown in the strip, selects that type turned.
    int turned = -1;
    for (int i = 1; i < entries.size() && i < TPlacementStrip::kSlotCount; ++i)
        if (entries[i] == entries[i - 1] && entries[i] != first->GetName()) turned = i;
    ASSERT_GE(turned, 0) << "no second type that can turn in the first eight entries";
    const TPictureButton* button = strip.ObjectButton(turned);
    ASSERT_TRUE(button->Visible());
    ASSERT_TRUE(button->Enabled());
    ClickButton(*button);
    ASSERT_NE(Human().CurrentObject(), nullptr);
    EXPECT_EQ(Human().CurrentObject()->GetName(), entries[turned]);
    EXPECT_EQ(Human().CurrentObject()->Orientation(), 1);
    const TKVShipGameObject* chosen = Human().CurrentObject();
    ASSERT_TRUE(PlaceSelected());
    EXPECT_TRUE(chosen->IsPlaced());
    EXPECT_EQ(chosen->Orientation(), 1);

    // Everything else in the order the player gives it.
    PlaceAll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sound_->Count(scSetAllLeft), 1);
    for (int i = 0; i < strip.ObjectButtonCount(); ++i)
        EXPECT_FALSE(strip.ObjectButton(i)->Visible()) << "object button " << i << " after placement";

    // Row by row over the enemy area, one of the computer's mines first so that the mine rule is
    // played.
    ASSERT_TRUE(AdvanceUntil([&] { return Computer().GetStage() != psSetShips; }));
    const Cell mine = ComputerMine();
    ASSERT_GE(mine.row, 0) << "the computer placed no mine";
    const GameCounts counts = PlayToEnd({mine});
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(counts.shots, 1);
    EXPECT_TRUE(counts.clickedWhileWaiting);
    EXPECT_EQ(clicker_->Count(ModalClicker::MessageBox), 0);
    EXPECT_EQ(clicker_->Count(ModalClicker::Other), 0);

    // One result, told to the right side, with its cue; the mine was announced and its price paid.
    const bool humanWon = Computer().ShipsAfloat() == 0;
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, humanWon ? kWinText : kLoseText), 1);
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, humanWon ? kLoseText : kWinText), 0);
    EXPECT_EQ(sound_->Count(humanWon ? scWin : scLose), 1);
    EXPECT_EQ(sound_->Count(humanWon ? scLose : scWin), 0);
    EXPECT_GE(sound_->Count(scMineLeft), 1);
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, kMineText), sound_->Count(scMineLeft));
    EXPECT_GE(counts.ownShots, 1) << "a mine makes the human sink an own ship part";
    for (const auto& seen : clicker_->SeenDialogs()) {
        if (seen.kind != ModalClicker::Information) continue;
        EXPECT_EQ(seen.icon, seen.text == kMineText  ? ikMine
                             : seen.text == kWinText ? ikWin
                                                     : ikLose)
            << seen.text.toStdString();
    }
    EXPECT_GT(sound_->Count(scHitLeft) + sound_->Count(scKillLeft), 0);
    EXPECT_EQ(sound_->Count(scError), 0) << "no cell was shot twice";
    EXPECT_EQ(sound_->beeps, 0) << "every cue has its file in the sound package";
    CheckFinishedGame(humanWon);
    EXPECT_EQ(Human().Wins(), humanWon ? 1 : 0);
    EXPECT_EQ(Computer().Wins(), humanWon ? 0 : 1);
    EXPECT_EQ(form_->Controls().Digits(TMainControls::diScore)->Text(),
              humanWon ? QStringLiteral(" 1:0") : QStringLiteral(" 0:1"));
    ASSERT_FALSE(HasFailure());

    // The skin's new-game button: the same opponent, so the match goes on. This time the human
    // knows where the ships are, and wins.
    const int humanWins = Human().Wins();
    const int computerWins = Computer().Wins();
    const int wins = clicker_->Count(ModalClicker::Information, kWinText);
    const TPictureButton* newGame = form_->Controls().Button(TMainControls::btNewGame);
    ASSERT_NE(newGame, nullptr);
    ClickButton(*newGame);
    QCoreApplication::processEvents();
    ASSERT_EQ(Human().GetStage(), psSetShips);
    EXPECT_EQ(form_->Controls().Digits(TMainControls::diScore)->Text(), Human().ScoreText());
    PlaceAll();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AdvanceUntil([&] { return Computer().GetStage() != psSetShips; }));
    PlayToEnd(ComputerShipCells());
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, kWinText), wins + 1);
    CheckFinishedGame(true);
    EXPECT_EQ(Human().Wins(), humanWins + 1);
    EXPECT_EQ(Computer().Wins(), computerWins);
    EXPECT_EQ(form_->Controls().Digits(TMainControls::diScore)->Text(),
              QStringLiteral(" %1:%2").arg(humanWins + 1).arg(computerWins));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// What the player reads at the end: the message opens over the new score, and the shown time stops
// with "Game over" (the match clock runs on underneath, and shows again with the next game).
TEST_F(GameWindow, TheEndOfAGameShowsTheNewScoreAndStopsTheClock) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    PlaceAll();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AdvanceUntil([&] { return Computer().GetStage() != psSetShips; }));
    // Every skin load (each new game) builds the displays anew.
    const auto shown = [this](int display) { return form_->Controls().Digits(display)->Text(); };
    QString scoreDuringMessage;
    clicker_->SetInterceptor([&](QWidget* modal) {
        if (auto* info = qobject_cast<TInformationForm*>(modal); info && info->InfoLabel()->Text() == kWinText)
            scoreDuringMessage = shown(TMainControls::diScore);
        return false;
    });
    PlayToEnd(ComputerShipCells());
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(scoreDuringMessage, QStringLiteral(" 1:0"));

    const QString finalTime = shown(TMainControls::diTime);
    scheduler_.AdvanceBy(5000);
    EXPECT_EQ(shown(TMainControls::diTime), finalTime) << "the clock stopped with the game";
    Controller().QuickNewGame();
    scheduler_.AdvanceBy(1000);
    EXPECT_GT(shown(TMainControls::diTime), finalTime) << "the next game shows the match's time again";
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// A network game the peer refuses (here: no peer at all) leaves the network player on the right, as
// the settings say: the level menu stays off.
TEST_F(GameWindow, ARefusedNetworkGameKeepsTheNetworkPlayerOnTheRight) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    Controller().StoreSetup(TSetupChoice{kPlayerName, 2, 0, 0, QStringLiteral("127.0.0.1"), 0, 1, 1, QString()});
    EXPECT_FALSE(Controller().StartGame(false, QStringLiteral("skin"), kPlayerName, 0, QString(), 0, 0, false));
    EXPECT_TRUE(Controller().RightPlayerIsNetwork());
    form_->Commands().Update();
    EXPECT_FALSE(form_->Actions().LevelItem->isEnabled());
}

// The first start (no place stored) puts the window in the middle of the desktop for the size the
// skin gave it, not for the size it had before the skin.
TEST_F(GameWindow, TheFirstStartCentresTheWindowForTheSkinsSize) {
    const QRect desk = form_->screen()->availableGeometry();
    EXPECT_NE(form_->size(), QSize(800, 600)) << "the standard skin shapes the window";
    EXPECT_LE((form_->frameGeometry().center() - desk.center()).manhattanLength(), 1)
        << form_->frameGeometry().x() << "," << form_->frameGeometry().y();
}

TEST_F(GameWindow, ExitShortcutLeavesNoPackageFilesAndOneCopyRunsAtATime) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    const QString packages = TAppPaths::TempDir();
    ASSERT_FALSE(QDir(packages).isEmpty()) << "the packages are unpacked while the game runs";

    // A second copy finds this one, must not run, and brings this window back to normal.
    form_->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->isMinimized(); }));
    TSingleInstance second(QStringLiteral("Karvel"));
    EXPECT_FALSE(second.TryBecomeFirst());
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isMinimized() && form_->isVisible(); }));
    EXPECT_FALSE(QDir(packages).isEmpty()) << "the second copy left the package folder alone";

    bool closed = false;
    QObject::connect(form_.get(), &TMainForm::Closed, [&] { closed = true; });
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form_->isVisible());
    const QStringList left =
        QDir(packages).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(GameWindow, SetupAskedForWhileAMessageWaitsOpensOnceItIsAnswered) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    // As when the peer leaves while "You lose" waits for its answer: the handler of the read asks
    // for the setup dialog.
    const QString lose = QStringLiteral("You lose");
    QTimer::singleShot(0, form_.get(), [this] { form_->OpenSetup(); });
    form_->ShowInfo(ikLose, lose);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicker_->Count(ModalClicker::Setup) == 2; }));
    const auto& seen = clicker_->SeenDialogs();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[seen.size() - 2].text, lose);
    EXPECT_EQ(seen.back().kind, ModalClicker::Setup);
}

// A settings file that is not one: the player hears of it before the first setup dialog, and the
// game goes on with its defaults.
class BrokenSettingsWindow : public StoredSettingsWindow {
protected:
    void SetUp() override { StartWith(QByteArray("\x00\x01\xff\xfe not a settings file", 24)); }
};

TEST_F(BrokenSettingsWindow, SaysSoBeforeTheFirstSetupDialog) {
    // The report waits for the event loop; the game timer goes on ticking while it is shown, as a
    // real one does, and its first tick asks for the setup dialog.
    QTimer::singleShot(0, form_.get(), [this] { scheduler_.AdvanceBy(2000); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicker_->Count(ModalClicker::Setup) == 1; }));
    ASSERT_TRUE(AdvanceUntil([&] { return Human().GetStage() == psSetShips; }, 5000));
    const auto& seen = clicker_->SeenDialogs();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, ModalClicker::Information);
    EXPECT_TRUE(seen[0].text.contains(QStringLiteral("is not a settings file"))) << seen[0].text.toStdString();
    EXPECT_EQ(seen[1].kind, ModalClicker::Setup);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// The menus open the skin's own dialogs, built by the skin load of the first game.
TEST_F(GameWindow, MenuCommandsOpenTheSkinnedDialogs) {
    TMainActions& a = form_->Actions();
    a.ChangeSkinAction->trigger();
    a.ChangeSoundAction->trigger();
    a.InternetSettingsAction->trigger();
    EXPECT_EQ(clicker_->Count(ModalClicker::Other, "karvel::TChangeSkinForm"), 1);
    EXPECT_EQ(clicker_->Count(ModalClicker::Other, "karvel::TChangeSoundForm"), 1);
    EXPECT_EQ(clicker_->Count(ModalClicker::Other, "karvel::TConfigurationForm"), 1);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace karvel
