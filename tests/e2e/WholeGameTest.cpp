// The real main window with the standard packages, played to the end against the computer with
// the mouse, in virtual time.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "ModalClicker.h"
#include "app/TGameController.h"
#include "app/TMainActions.h"
#include "app/TMainControls.h"
#include "app/TMainForm.h"
#include "app/TSingleInstance.h"
#include "field/FieldTypes.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "platform/HandlerGuard.h"
#include "platform/TAppPaths.h"
#include "platform/TVirtualScheduler.h"
#include "players/TKVComputerPlayer.h"
#include "players/TKVHumanPlayer.h"
#include "presentation/TDigitsIndicator.h"
#include "presentation/TPaintBox.h"
#include "presentation/TPictureButton.h"
#include "presentation/TPlacementStrip.h"
#include "presentation/TProgressIndicator.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TSoundPlayer.h"

// Failures print texts, not bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace karvel {
namespace {

using test::ModalClicker;

// The cue files the game asked for, in order.
struct SoundLog {
    QStringList played;
    int beeps = 0;
    int Count(int cue) const { return static_cast<int>(played.count(TSoundPlayer::CueFile(cue))); }
};

class RecordingSound : public TSoundBackEnd {
public:
    explicit RecordingSound(std::shared_ptr<SoundLog> log) : log_(std::move(log)) {}
    void Play(const TWaveFile&, const QString& path) override { log_->played << QFileInfo(path).fileName().toLower(); }
    void Stop() override {}
    void Beep() override { ++log_->beeps; }

private:
    std::shared_ptr<SoundLog> log_;
};

const QString kTypedName = QStringLiteral("Captain Nemo ");
const QString kPlayerName = QStringLiteral("Captain Nemo");
const QString kMineText = QStringLiteral("You are exploded on mine. Select your ship to destroy.");
const QString kWinText = QStringLiteral("Congratulations!!!\rYou a winner :)))");
const QString kLoseText = QStringLiteral("You lose\r:(");
// Far more game time than any game needs; reaching it means the game got stuck.
constexpr qint64 kGameTimeLimit = 4 * 3600 * 1000;

struct Cell {
    int row, column;
};

// One main window with a recording sound back-end and a clicker for its dialogs; errors that
// reach a handler's guard are collected instead of shown.
class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorPresenter([this](const QString& message) { errors_ << message; });
        clicker_ = std::make_unique<ModalClicker>(kTypedName);
        form_ = std::make_unique<TMainForm>(scheduler_, nullptr, std::make_unique<RecordingSound>(sound_));
        ASSERT_TRUE(form_->FormCreate());
        form_->show();
        // The game's own generator, seeded again so every run plays the same game.
        form_->Controller().Random().Seed(20240611);
    }
    void TearDown() override {
        form_.reset();
        clicker_.reset();
        SetErrorPresenter(nullptr);
    }

    TGameController& Controller() const { return form_->Controller(); }
    TKVPole& Field() const { return Controller().GameField(); }
    TKVHumanPlayer& Human() const { return Controller().HumanPlayer(); }
    TKVComputerPlayer& Computer() const { return Controller().ComputerPlayer(); }

    // The cells of player 0 (the human) or 1, row by row.
    std::vector<Cell> CellsOf(int player) const {
        std::vector<Cell> cells;
        for (int row = Field().TopCoord(); row <= Field().BottomCoord(); ++row)
            for (int column = Field().LeftCoord(); column <= Field().RightCoord(); ++column)
                if (const TPoleCell* cell = Field().Cell(row, column); cell && cell->Owner() == Field().Player(player))
                    cells.push_back({row, column});
        return cells;
    }

    QPoint Centre(Cell cell) const {
        const TKVPole& f = Field();
        return QPoint(f.OriginX() + (cell.column - f.LeftCoord()) * f.CellWidth() + f.CellWidth() / 2,
                      f.OriginY() + (cell.row - f.TopCoord()) * f.CellHeight() + f.CellHeight() / 2);
    }

    void MouseAt(QPoint point) { QTest::mouseMove(form_->PaintBox(), point); }
    void ClickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        MouseAt(point);
        QTest::mouseClick(form_->PaintBox(), button, {}, point);
    }
    void ClickCell(Cell cell, Qt::MouseButton button = Qt::LeftButton) { ClickAt(Centre(cell), button); }

    // A skinned button is hit only where its picture is: the first such point from the middle.
    void ClickButton(const TPictureButton& button) {
        const QRect r = button.Rect();
        for (int dy = 0; dy < r.height() / 2; ++dy)
            for (int dx = 0; dx < r.width() / 2; ++dx)
                for (const QPoint p : {r.center() + QPoint(dx, dy), r.center() - QPoint(dx, dy)})
                    if (button.HitTest(p.x(), p.y())) {
                        ClickAt(p);
                        return;
                    }
        ADD_FAILURE() << "no pixel of the button can be hit";
    }

    int PlacedCount() const {
        int placed = 0;
        for (int slot = 0; slot < Human().ObjectCount(); ++slot)
            if (Human().Object(slot)->IsPlaced()) ++placed;
        return placed;
    }

    // Places the selected object on the first own cell where it may stand, turning it once if it
    // fits nowhere as it is.
    bool PlaceSelected() {
        const int before = PlacedCount();
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (const Cell cell : CellsOf(0)) {
                ClickCell(cell);
                if (PlacedCount() > before) return true;
            }
            ClickCell(CellsOf(0).front(), Qt::RightButton);
        }
        return false;
    }

    // Runs virtual time in small steps until the condition holds or the limit passes.
    template <class Condition>
    bool AdvanceUntil(Condition done, qint64 limit = 60 * 1000) {
        const qint64 end = scheduler_.Now() + limit;
        while (!done()) {
            if (scheduler_.Now() >= end) return false;
            scheduler_.AdvanceBy(50);
        }
        return true;
    }

    // The first game-timer tick opens the setup dialog, whose OK starts the game on the next tick.
    void StartFirstGame() {
        ASSERT_TRUE(AdvanceUntil([&] { return Human().GetStage() == psSetShips; }, 5000));
        ASSERT_EQ(clicker_->Count(ModalClicker::Setup), 1);
        EXPECT_EQ(clicker_->SeenDialogs().front().text, kTypedName);
    }

    // The cells of the computer's ships (mines left out), object by object.
    std::vector<Cell> ComputerShipCells() const {
        std::vector<Cell> cells;
        for (int slot = 0; slot < Computer().ObjectCount(); ++slot) {
            const TKVShipGameObject* object = Computer().Object(slot);
            if (object->IsMine()) continue;
            for (int part = 0; part < object->PartCount(); ++part)
                if (const TPoleCell* cell = object->PartCell(part)) cells.push_back({cell->Row(), cell->Column()});
        }
        return cells;
    }

    Cell ComputerMine() const {
        for (int slot = 0; slot < Computer().ObjectCount(); ++slot) {
            const TKVShipGameObject* object = Computer().Object(slot);
            if (!object->IsMine() || !object->IsPlaced()) continue;
            Cell mine{};
            object->FirstPartCell(mine.row, mine.column);
            return mine;
        }
        return {-1, -1};
    }

    int Results() const {
        return clicker_->Count(ModalClicker::Information, kWinText) +
               clicker_->Count(ModalClicker::Information, kLoseText);
    }

    struct GameCounts {
        int shots = 0;
        int ownShots = 0;
        bool clickedWhileWaiting = false;
    };

    // Plays until both sides are in "Game over" after a result message: the human shoots the
    // targets in order, then every other enemy cell, never one shot before; after a mine it
    // sinks an own ship part; otherwise game time runs.
    GameCounts PlayToEnd(std::vector<Cell> targets) {
        for (const Cell cell : CellsOf(1)) targets.push_back(cell);
        const int results = Results();
        QSet<QString> tried;
        GameCounts counts;
        const qint64 limit = scheduler_.Now() + kGameTimeLimit;
        while (Results() == results || Human().GetStage() != psIdle || Computer().GetStage() != psIdle) {
            if (scheduler_.Now() >= limit) {
                ADD_FAILURE() << "the game did not end";
                break;
            }
            if (!errors_.isEmpty()) {
                ADD_FAILURE() << errors_.join('\n').toStdString();
                break;
            }
            if (Human().GetStage() == psAttack) {
                const auto next = std::find_if(targets.begin(), targets.end(), [&](Cell c) {
                    const QString text = TPole::CellText(c.row, c.column);
                    return !tried.contains(text) && !Human().ShotList().contains(text);
                });
                if (next == targets.end()) {
                    ADD_FAILURE() << "every enemy cell shot and the game goes on";
                    break;
                }
                tried.insert(TPole::CellText(next->row, next->column));
                ClickCell(*next);
                ++counts.shots;
            } else if (Human().GetStage() == psKillOwnShip) {
                const std::vector<Cell> own = CellsOf(0);
                const auto intact = std::find_if(own.begin(), own.end(), [&](Cell c) {
                    const TPoleCell* cell = Field().Cell(c.row, c.column);
                    const TKVShipGameObject* ship = cell->Object();
                    return ship && !ship->IsMine() && ship->PartState(cell->ObjectPart()) == ssIntact;
                });
                if (intact == own.end()) {
                    ADD_FAILURE() << "after a mine no own ship part is left to sink";
                    break;
                }
                ClickCell(*intact);
                ++counts.ownShots;
            } else {
                if (Human().GetStage() == psWaitForEnemy && !counts.clickedWhileWaiting) {
                    // Waiting for the computer, a click on an enemy cell shoots nothing.
                    counts.clickedWhileWaiting = true;
                    const QStringList shots = Human().ShotList();
                    ClickCell(CellsOf(1).back());
                    EXPECT_EQ(Human().ShotList(), shots);
                    EXPECT_EQ(Human().GetStage(), psWaitForEnemy);
                }
                scheduler_.AdvanceBy(100);
            }
        }
        return counts;
    }

    // Every object of the human placed with the mouse, first fit, from the selected one on.
    void PlaceAll() {
        while (Human().GetStage() == psSetShips)
            ASSERT_TRUE(PlaceSelected()) << Human().CurrentObject()->GetName().toStdString();
        EXPECT_EQ(PlacedCount(), Human().ObjectCount());
    }

    // What every finished game must show: the players' own numbers in the panels, "Game over",
    // the loser without ships and strength.
    void CheckFinishedGame(bool humanWon) {
        const TKVHumanPlayer& human = Human();
        const TKVComputerPlayer& computer = Computer();
        const TKVPlayer& winner = humanWon ? static_cast<const TKVPlayer&>(human) : computer;
        const TKVPlayer& loser = humanWon ? static_cast<const TKVPlayer&>(computer) : human;
        EXPECT_EQ(human.GetStage(), psIdle);
        EXPECT_EQ(computer.GetStage(), psIdle);
        EXPECT_EQ(loser.ShipsAfloat(), 0);
        EXPECT_GT(winner.ShipsAfloat(), 0);
        EXPECT_EQ(loser.Percent(), 0);
        EXPECT_GT(winner.Percent(), 0);
        EXPECT_EQ(human.Name(), kPlayerName);
        EXPECT_EQ(form_->Label(0)->Text(), kPlayerName);
        EXPECT_EQ(form_->Label(1)->Text(), computer.Name());
        EXPECT_EQ(form_->Label(1)->Text(), QStringLiteral("Computer"));
        EXPECT_EQ(form_->Label(2)->Text(), QStringLiteral("Game over"));
        const TMainControls& controls = form_->Controls();
        const TDigitsIndicator* score = controls.Digits(TMainControls::diScore);
        const TDigitsIndicator* leftAfloat = controls.Digits(TMainControls::diObjLeft);
        const TDigitsIndicator* rightAfloat = controls.Digits(TMainControls::diObjRight);
        const TProgressIndicator* leftBar = controls.Bar(TMainControls::brLeftPlayer);
        const TProgressIndicator* rightBar = controls.Bar(TMainControls::brRightPlayer);
        ASSERT_TRUE(score && leftAfloat && rightAfloat && leftBar && rightBar) << "the standard skin has every panel";
        EXPECT_EQ(score->Text(), human.ScoreText());
        EXPECT_EQ(leftAfloat->Text(), QString::number(human.ShipsAfloat()));
        EXPECT_EQ(rightAfloat->Text(), QString::number(computer.ShipsAfloat()));
        EXPECT_EQ(leftBar->Position(), human.Percent());
        EXPECT_EQ(rightBar->Position(), computer.Percent());
        if (const TDigitsIndicator* time = controls.Digits(TMainControls::diTime)) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(time->Text()).hasMatch())
                << time->Text().toStdString();
            EXPECT_NE(time->Text(), QStringLiteral("00:00:00")) << "the clock ran with the game";
        }
    }

    TVirtualScheduler scheduler_;
    std::shared_ptr<SoundLog> sound_ = std::make_shared<SoundLog>();
    std::unique_ptr<ModalClicker> clicker_;
    std::unique_ptr<TMainForm> form_;
    QStringList errors_;
};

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

// A window started over a settings file of the test's own, removed afterwards.
class StoredSettingsWindow : public GameWindow {
protected:
    void StartWith(const QByteArray& settings) {
        QDir().mkpath(QFileInfo(TAppPaths::SettingsFile()).path());
        QFile file(TAppPaths::SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings);
        file.close();
        GameWindow::SetUp();
    }
    void TearDown() override {
        GameWindow::TearDown();
        QFile::remove(TAppPaths::SettingsFile());
    }
};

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

// A stored skin package that does not unpack: said at start-up, the standard skin comes up, and
// the setup dialog opens once the message is answered, though the game timer's first tick came
// while it was open, before any skin had made the dialog.
class BrokenSkinWindow : public StoredSettingsWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        const QString package = folder_.filePath(QStringLiteral("broken.ksk"));
        QFile bad(package);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("Rar!\x1a\x07\x01\x00 and then nothing a package needs");
        bad.close();
        // The first event loop to run is the message's: the game timer ticks in it.
        QTimer::singleShot(0, [this] { scheduler_.AdvanceBy(2000); });
        StartWith("[General]\nSkinFilename=" + package.toUtf8() + "\n");
    }
    QTemporaryDir folder_;
};

TEST_F(BrokenSkinWindow, SaysSoAndOpensTheSetupDialogAfterwards) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicker_->Count(ModalClicker::Setup) == 1; }, 5000));
    ASSERT_TRUE(AdvanceUntil([&] { return Human().GetStage() == psSetShips; }, 5000));
    const auto& seen = clicker_->SeenDialogs();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].text.contains(QStringLiteral("could not be unpacked"))) << seen[0].text.toStdString();
    EXPECT_EQ(seen[1].kind, ModalClicker::Setup);
}

}  // namespace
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

}  // namespace karvel
