// The real main window with the standard packages, played to the end against the computer with
// the mouse, in virtual time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <memory>

#include "ModalClicker.h"
#include "app/TGameController.h"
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
    void Play(const QString& path) override { log_->played << QFileInfo(path).fileName().toLower(); }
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

    TVirtualScheduler scheduler_;
    std::shared_ptr<SoundLog> sound_ = std::make_shared<SoundLog>();
    std::unique_ptr<ModalClicker> clicker_;
    std::unique_ptr<TMainForm> form_;
    QStringList errors_;
};

TEST_F(GameWindow, PlacesWithTheMouseAndPlaysAWholeGameToItsMessage) {
    // Before the setup is confirmed: both panels in "Game over", nothing placed.
    EXPECT_EQ(Human().GetStage(), psIdle);
    EXPECT_EQ(form_->Label(1)->Text(), QStringLiteral("Computer"));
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
    while (Human().GetStage() == psSetShips) ASSERT_TRUE(PlaceSelected()) << Human().CurrentObject()->GetName().toStdString();
    EXPECT_EQ(PlacedCount(), Human().ObjectCount());
    EXPECT_EQ(sound_->Count(scSetAllLeft), 1);
    for (int i = 0; i < strip.ObjectButtonCount(); ++i)
        EXPECT_FALSE(strip.ObjectButton(i)->Visible()) << "object button " << i << " after placement";

    // Play: shoot enemy cells in order, one of the computer's mines first so that the mine rule is
    // played; after a mine, sink an own ship part; otherwise let time run.
    ASSERT_TRUE(AdvanceUntil([&] { return Computer().GetStage() != psSetShips; }));
    std::vector<Cell> targets = CellsOf(1);
    for (int slot = 0; slot < Computer().ObjectCount(); ++slot) {
        const TKVShipGameObject* object = Computer().Object(slot);
        if (!object->IsMine()) continue;
        ASSERT_TRUE(object->IsPlaced());
        Cell mine{};
        object->FirstPartCell(mine.row, mine.column);
        targets.insert(targets.begin(), mine);
        break;
    }
    ASSERT_TRUE(Field().Cell(targets.front().row, targets.front().column)->Object()->IsMine())
        << "the computer places no mine";
    QSet<QString> tried;
    int shots = 0, ownShots = 0;
    const qint64 limit = scheduler_.Now() + kGameTimeLimit;
    const auto finished = [&] {
        return clicker_->Count(ModalClicker::Information, kWinText) + clicker_->Count(ModalClicker::Information, kLoseText) > 0 &&
               Human().GetStage() == psIdle && Computer().GetStage() == psIdle;
    };
    while (!finished()) {
        ASSERT_LT(scheduler_.Now(), limit) << "the game did not end";
        ASSERT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        if (Human().GetStage() == psAttack) {
            const auto next = std::find_if(targets.begin(), targets.end(), [&](Cell c) {
                const QString text = TPole::CellText(c.row, c.column);
                return !tried.contains(text) && !Human().ShotList().contains(text);
            });
            ASSERT_NE(next, targets.end()) << "every enemy cell shot and the game goes on";
            tried.insert(TPole::CellText(next->row, next->column));
            ClickCell(*next);
            ++shots;
        } else if (Human().GetStage() == psKillOwnShip) {
            const std::vector<Cell> own = CellsOf(0);
            const auto intact = std::find_if(own.begin(), own.end(), [&](Cell c) {
                const TPoleCell* cell = Field().Cell(c.row, c.column);
                const TKVShipGameObject* ship = cell->Object();
                return ship && !ship->IsMine() && ship->PartState(cell->ObjectPart()) == ssIntact;
            });
            ASSERT_NE(intact, own.end()) << "after a mine no own ship part is left to sink";
            ClickCell(*intact);
            ++ownShots;
        } else {
            scheduler_.AdvanceBy(100);
        }
    }
    EXPECT_GT(shots, 0);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(clicker_->Count(ModalClicker::MessageBox), 0);
    EXPECT_EQ(clicker_->Count(ModalClicker::Other), 0);

    // One result, told to the right side, with its cue; every mine the human hit was announced.
    const bool humanWon = Computer().ShipsAfloat() == 0;
    EXPECT_EQ(humanWon, Human().ShipsAfloat() > 0);
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, humanWon ? kWinText : kLoseText), 1);
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, humanWon ? kLoseText : kWinText), 0);
    EXPECT_EQ(sound_->Count(humanWon ? scWin : scLose), 1);
    EXPECT_EQ(sound_->Count(humanWon ? scLose : scWin), 0);
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, kMineText), sound_->Count(scMineLeft));
    EXPECT_GE(sound_->Count(scMineLeft), 1);
    EXPECT_GE(ownShots, 1) << "a mine makes the human sink an own ship part";
    for (const auto& seen : clicker_->SeenDialogs()) {
        if (seen.kind != ModalClicker::Information) continue;
        EXPECT_EQ(seen.icon, seen.text == kMineText ? ikMine : seen.text == kWinText ? ikWin : ikLose)
            << seen.text.toStdString();
    }
    EXPECT_GT(sound_->Count(scHitLeft) + sound_->Count(scKillLeft) + sound_->Count(scHitRight) +
                  sound_->Count(scKillRight), 0);
    EXPECT_EQ(sound_->Count(scError), 0) << "no cell was shot twice";
    EXPECT_EQ(sound_->beeps, 0) << "every cue has its file in the sound package";

    // The panels show the players' own numbers, and those of a finished game.
    const TKVHumanPlayer& human = Human();
    const TKVComputerPlayer& computer = Computer();
    EXPECT_EQ(human.GetStage(), psIdle);
    EXPECT_EQ(computer.GetStage(), psIdle);
    EXPECT_EQ(human.Name(), kPlayerName);
    EXPECT_EQ(form_->Label(0)->Text(), kPlayerName);
    EXPECT_EQ(form_->Label(1)->Text(), computer.Name());
    EXPECT_EQ(form_->Label(1)->Text(), QStringLiteral("Computer"));
    EXPECT_EQ(form_->Label(2)->Text(), QStringLiteral("Game over"));
    EXPECT_EQ(human.Wins(), humanWon ? 1 : 0);
    EXPECT_EQ(computer.Wins(), humanWon ? 0 : 1);
    const TMainControls& controls = form_->Controls();
    ASSERT_NE(controls.Digits(TMainControls::diScore), nullptr);
    EXPECT_EQ(controls.Digits(TMainControls::diScore)->Text(), human.ScoreText());
    EXPECT_EQ(controls.Digits(TMainControls::diScore)->Text(), humanWon ? QStringLiteral(" 1:0") : QStringLiteral(" 0:1"));
    ASSERT_NE(controls.Digits(TMainControls::diObjLeft), nullptr);
    ASSERT_NE(controls.Digits(TMainControls::diObjRight), nullptr);
    EXPECT_EQ(controls.Digits(TMainControls::diObjLeft)->Text(), QString::number(human.ShipsAfloat()));
    EXPECT_EQ(controls.Digits(TMainControls::diObjRight)->Text(), QString::number(computer.ShipsAfloat()));
    EXPECT_EQ(controls.Digits(humanWon ? TMainControls::diObjRight : TMainControls::diObjLeft)->Text(), QStringLiteral("0"));
    ASSERT_NE(controls.Bar(TMainControls::brLeftPlayer), nullptr);
    ASSERT_NE(controls.Bar(TMainControls::brRightPlayer), nullptr);
    EXPECT_EQ(controls.Bar(TMainControls::brLeftPlayer)->Position(), human.Percent());
    EXPECT_EQ(controls.Bar(TMainControls::brRightPlayer)->Position(), computer.Percent());
    EXPECT_EQ((humanWon ? computer : static_cast<const TKVPlayer&>(human)).Percent(), 0);
    EXPECT_GT((humanWon ? static_cast<const TKVPlayer&>(human) : computer).Percent(), 0);
    if (TDigitsIndicator* time = controls.Digits(TMainControls::diTime)) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(time->Text()).hasMatch())
            << time->Text().toStdString();
        EXPECT_NE(time->Text(), QStringLiteral("00:00:00")) << "the clock ran with the game";
    }
}

TEST_F(GameWindow, ExitShortcutLeavesNoPackageFilesAndOneCopyRunsAtATime) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    const QString packages = TAppPaths::TempDir();
    ASSERT_FALSE(QDir(packages).isEmpty()) << "the packages are unpacked while the game runs";

    // A second copy finds this one and must not run.
    TSingleInstance second(QStringLiteral("Karvel"));
    EXPECT_FALSE(second.TryBecomeFirst());

    bool closed = false;
    QObject::connect(form_.get(), &TMainForm::Closed, [&] { closed = true; });
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form_->isVisible());
    const QStringList left = QDir(packages).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace karvel
