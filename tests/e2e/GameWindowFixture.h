#pragma once
// The real main window with the standard packages, in a home of the test's own (main.cpp), driven
// with the mouse in virtual time; what every e2e test of the window starts from.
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
#include <optional>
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

namespace karvel::test {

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
    void SetUp() override { StartWindow(); }
    // The settings a test's game stored (an opponent, a skin) must not reach the next test.
    void TearDown() override {
        CloseWindow();
        QFile::remove(TAppPaths::SettingsFile());
    }
    void StartWindow() {
        SetErrorPresenter([this](const QString& message) { errors_ << message; });
        clicker_ = std::make_unique<ModalClicker>(kTypedName);
        form_ = std::make_unique<TMainForm>(scheduler_, nullptr, std::make_unique<RecordingSound>(sound_));
        ASSERT_TRUE(form_->FormCreate());
        form_->show();
        // The game's own generator, seeded again so every run plays the same game.
        form_->Controller().Random().Seed(20240611);
    }
    void CloseWindow() {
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

    // The first of the targets neither tried nor shot yet, marked as tried.
    std::optional<Cell> NextTarget(const std::vector<Cell>& targets, QSet<QString>& tried) {
        const auto next = std::find_if(targets.begin(), targets.end(), [&](Cell c) {
            const QString text = TPole::CellText(c.row, c.column);
            return !tried.contains(text) && !Human().ShotList().contains(text);
        });
        if (next == targets.end()) return std::nullopt;
        tried.insert(TPole::CellText(next->row, next->column));
        return *next;
    }

    // An own ship part still intact, to sink after a mine.
    std::optional<Cell> IntactOwnPart() {
        const std::vector<Cell> own = CellsOf(0);
        const auto intact = std::find_if(own.begin(), own.end(), [&](Cell c) {
            const TPoleCell* cell = Field().Cell(c.row, c.column);
            const TKVShipGameObject* ship = cell->Object();
            return ship && !ship->IsMine() && ship->PartState(cell->ObjectPart()) == ssIntact;
        });
        if (intact == own.end()) return std::nullopt;
        return *intact;
    }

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
                const std::optional<Cell> next = NextTarget(targets, tried);
                if (!next) {
                    ADD_FAILURE() << "every enemy cell shot and the game goes on";
                    break;
                }
                ClickCell(*next);
                ++counts.shots;
            } else if (Human().GetStage() == psKillOwnShip) {
                const std::optional<Cell> intact = IntactOwnPart();
                if (!intact) {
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

// A window started over a settings file of the test's own, removed afterwards.
class StoredSettingsWindow : public GameWindow {
protected:
    void StartWith(const QByteArray& settings) {
        QDir().mkpath(QFileInfo(TAppPaths::SettingsFile()).path());
        QFile file(TAppPaths::SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings);
        file.close();
        StartWindow();
    }
};

}  // namespace karvel::test
