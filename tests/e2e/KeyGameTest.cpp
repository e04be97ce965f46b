// The real main window played with the keyboard alone: the board's cell cursor places the fleet
// and shoots, the messages are answered with Enter; and what the board shows after a lost game.
#include <QAction>
#include <QMenu>
#include <QPainter>

#include "GameWindowFixture.h"
#include "KeySender.h"
#include "app/TBoardKeys.h"
#include "definitions/SpriteConfiguration.h"
#include "definitions/TBitmapResource.h"
#include "field/TPoleGraphics.h"
#include "presentation/TMarkFrame.h"

namespace karvel {
namespace {

using namespace test;

class KeyGame : public GameWindow {
protected:
    void SetUp() override {
        GameWindow::SetUp();
        clicker_->SetAnswerByKeys(true);
    }

    TBoardKeys& Keys() const { return form_->BoardKeys(); }
    // Pictures of each message before Enter answers it, when pictures are asked for.
    void PictureMessages(const QString& prefix) {
        shotSuffix_ = QLatin1Char('-') + prefix;
        clicker_->SetOnMessage([this, prefix](const QString& text) {
            const QString kind = text == kLoseText   ? QStringLiteral("lose")
                                 : text == kWinText  ? QStringLiteral("win")
                                 : text == kMineText ? QStringLiteral("mine")
                                                     : QStringLiteral("message");
            KeySender::Shot(prefix + QLatin1Char('-') + kind + QStringLiteral("-message-") +
                            QString::number(++messages_));
        });
    }
    QString shotSuffix_;
    int messages_ = 0;
    const TBoardCursor& Cursor() const { return form_->BoardKeys().Cursor(); }
    bool CursorAt(Cell cell) const {
        return Cursor().IsOnCell() && Cursor().Row() == cell.row && Cursor().Column() == cell.column;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        KeySender::Send(form_.get(), static_cast<Qt::Key>(key), modifiers);
    }

    // The arrows, one cell at a time, until the cursor stands on the cell; false when a key
    // leaves it where it was.
    bool WalkTo(Cell target) {
        for (int step = 0; step < 500 && !CursorAt(target); ++step) {
            const bool on = Cursor().IsOnCell();
            const Cell at{Cursor().Row(), Cursor().Column()};
            if (!on) Key(Qt::Key_Home);
            else if (at.row != target.row) Key(at.row < target.row ? Qt::Key_Down : Qt::Key_Up);
            else Key(at.column < target.column ? Qt::Key_Right : Qt::Key_Left);
            if (on && CursorAt(at)) return false;
        }
        return CursorAt(target);
    }

    // The selected object goes on the first own cell where Space places it, turned by R once if
    // it fits nowhere as it is.
    bool PlaceSelectedByKeys() {
        const int before = PlacedCount();
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (const Cell cell : CellsOf(0)) {
                if (!WalkTo(cell)) return false;
                Key(Qt::Key_Space);
                if (PlacedCount() > before) return true;
            }
            Key(Qt::Key_R);
        }
        return false;
    }

    void PlaceAllByKeys() {
        while (Human().GetStage() == psSetShips) ASSERT_TRUE(PlaceSelectedByKeys());
        EXPECT_EQ(PlacedCount(), Human().ObjectCount());
    }

    // As PlayToEnd, with the cursor walked to each target and Space or Enter pressed there.
    int PlayToEndByKeys(std::vector<Cell> targets) {
        for (const Cell cell : CellsOf(1)) targets.push_back(cell);
        const int results = Results();
        QSet<QString> tried;
        int keyShots = 0;
        const qint64 limit = scheduler_.Now() + kGameTimeLimit;
        while (Results() == results || Human().GetStage() != psIdle || Computer().GetStage() != psIdle) {
            if (scheduler_.Now() >= limit || !errors_.isEmpty()) {
                ADD_FAILURE() << "the game did not end " << errors_.join('\n').toStdString();
                break;
            }
            if (Human().GetStage() == psAttack) {
                const std::optional<Cell> next = NextTarget(targets, tried);
                if (!next) {
                    ADD_FAILURE() << "every enemy cell shot and the game goes on";
                    break;
                }
                if (!WalkTo(*next)) {
                    ADD_FAILURE() << "the cursor cannot reach " << next->row << "," << next->column;
                    break;
                }
                if (keyShots == 3) KeySender::Shot(QStringLiteral("attack-cursor") + shotSuffix_);
                Key(keyShots++ % 2 ? Qt::Key_Return : Qt::Key_Space);
            } else if (Human().GetStage() == psKillOwnShip) {
                const std::optional<Cell> intact = IntactOwnPart();
                if (!intact || !WalkTo(*intact)) {
                    ADD_FAILURE() << "after a mine no own ship part can be reached";
                    break;
                }
                Key(Qt::Key_Space);
            } else {
                scheduler_.AdvanceBy(100);
            }
        }
        return keyShots;
    }

    // The cell's rectangle on the paint box.
    QRect CellRect(Cell cell) const {
        const TKVPole& f = Field();
        return QRect(f.OriginX() + (cell.column - f.LeftCoord()) * f.CellWidth(),
                     f.OriginY() + (cell.row - f.TopCoord()) * f.CellHeight(), f.CellWidth(), f.CellHeight());
    }
};

// The paint box as it is shown, cursor frame and all.
QImage Shown(TPaintBox* box) {
    QImage image = box->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

bool IsMarkYellow(QRgb p) { return qRed(p) > 230 && qGreen(p) > 190 && qBlue(p) < 40; }

TEST_F(KeyGame, AWholeGameWithKeysOnlyToItsMessageAnsweredByEnter) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(clicker_->SeenDialogs().front().text, kTypedName) << "the setup dialog took the name and Enter";
    EXPECT_FALSE(Keys().CursorShown()) << "no frame until a board key is used";
    EXPECT_TRUE(form_->PaintBox()->CellMark().isEmpty());

    // Home: the own area's first cell, the frame over it and the selected object previewed there.
    const std::vector<Cell> own = CellsOf(0);
    Key(Qt::Key_Home);
    ASSERT_TRUE(CursorAt(own.front()));
    EXPECT_EQ(form_->PaintBox()->CellMark(), CellRect(own.front()));
    EXPECT_GT(Field().PreviewCount(), 0) << "the preview follows the cursor";
    const QImage shown = Shown(form_->PaintBox());
    const int scale = qRound(shown.devicePixelRatio());
    const QRect mark = CellRect(own.front());
    EXPECT_TRUE(IsMarkYellow(shown.pixel((mark.left() + 2) * scale, (mark.top() + 2) * scale)));
    EXPECT_TRUE(IsMarkYellow(shown.pixel((mark.right() - 2) * scale, (mark.bottom() - 2) * scale)));
    EXPECT_FALSE(IsMarkYellow(shown.pixel(mark.center() * scale))) << "the cell itself stays visible";

    // The arrows stop at the area's edges and never leave it.
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    EXPECT_TRUE(CursorAt(own.front()));
    Key(Qt::Key_Right);
    EXPECT_TRUE(CursorAt({own.front().row, own.front().column + 1}));
    EXPECT_EQ(Field().LastPointerColumn(), own.front().column + 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    KeySender::Shot(QStringLiteral("placement-cursor-see-through-preview"));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    for (int i = 0; i < 40; ++i) Key(Qt::Key_Right);
    const TPoleCell* edge = Field().Cell(Cursor().Row(), Cursor().Column());
    EXPECT_EQ(edge->Owner(), Field().Player(0)) << "still on the own area after 40 steps right";
    Key(Qt::Key_Home);

    // R and the Menu key turn the selected object where it is previewed, as the right button does.
    TKVShipGameObject* first = Human().CurrentObject();
    ASSERT_TRUE(first && first->CanRotate());
    const int orientation = first->Orientation();
    Key(Qt::Key_R);
    EXPECT_NE(first->Orientation(), orientation);
    EXPECT_FALSE(first->IsPlaced());
    Key(Qt::Key_Menu);
    EXPECT_EQ(first->Orientation(), orientation);

    // Tab and Shift+Tab choose the next and previous object button; the chosen one is marked.
    TPlacementStrip& strip = form_->Strip();
    const int start = strip.SelectedIndex();
    ASSERT_GE(start, 0);
    EXPECT_TRUE(strip.ObjectButton(start)->Marked());
    Key(Qt::Key_Tab);
    KeySender::Shot(QStringLiteral("marked-object-button"));
    const int next = strip.SelectedIndex();
    EXPECT_EQ(next, (start + 1) % strip.ObjectButtonCount());
    for (int i = 0; i < strip.ObjectButtonCount(); ++i)
        EXPECT_EQ(strip.ObjectButton(i)->Marked(), i == next) << "button " << i;
    EXPECT_EQ(Human().CurrentObject()->GetName(), strip.EntryNames()[next]);
    EXPECT_EQ(Human().CurrentObject()->Orientation(), strip.EntryOrientation(next));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(strip.SelectedIndex(), start);
    if (strip.ObjectButtonCount() > TPlacementStrip::kSlotCount) {
        // Past the eighth slot the strip scrolls, and back again.
        while (strip.SelectedIndex() < TPlacementStrip::kSlotCount) Key(Qt::Key_Tab);
        EXPECT_GT(strip.ObjectScroll(), 0);
        EXPECT_TRUE(strip.ObjectButton(strip.SelectedIndex())->Visible());
        while (strip.SelectedIndex() != start) Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(strip.ObjectScroll(), 0);
    }

    // The fleet by sweeping the own area, then the shots by sweeping the enemy's, a mine first.
    PlaceAllByKeys();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sound_->Count(scSetAllLeft), 1);
    ASSERT_TRUE(AdvanceUntil([&] { return Computer().GetStage() != psSetShips; }));
    const Cell mine = ComputerMine();
    ASSERT_GE(mine.row, 0);
    PictureMessages(QStringLiteral("whole-game"));
    const int shots = PlayToEndByKeys({mine});
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(shots, 1);

    // The mine's message and the result were answered with Enter; nothing waits any more.
    EXPECT_EQ(Results(), 1);
    EXPECT_GE(clicker_->Count(ModalClicker::Information, kMineText), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(sound_->Count(scError), 0) << "no cell was shot twice";
    CheckFinishedGame(Computer().ShipsAfloat() == 0);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(KeyGame, TheGameMenuShowsItsShortcuts) {
    // Each command of the Game menu that has a key shows it beside its caption.
    QStringList shown;
    for (QAction* action : form_->Actions().GamePopupMenu->actions()) {
        if (action->shortcut().isEmpty()) continue;
        EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << action->text().toStdString();
        shown << action->text() + QLatin1Char('=') + action->shortcut().toString(QKeySequence::PortableText);
    }
    EXPECT_EQ(shown, QStringList({"New=Ctrl+N", "Minimize=Esc", "Exit=Ctrl+E"}));
    if (KeySender::RealKeys()) {
        QMenu* menu = form_->Actions().GamePopupMenu;
        menu->popup(form_->mapToGlobal(QPoint(300, 60)));
        KeySender::Shot(QStringLiteral("game-menu-shortcuts"));
        menu->close();
    }
}

TEST_F(KeyGame, TheMouseAndTheKeysShareOneCursor) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Cell> own = CellsOf(0);
    const Cell there = own[own.size() / 2];
    MouseAt(Centre(there));
    EXPECT_TRUE(CursorAt(there)) << "the pointer moved the cursor";
    EXPECT_TRUE(form_->PaintBox()->CellMark().isEmpty()) << "no frame for a mouse player";

    // The first Space only shows the cursor where the pointer left it: nothing is placed unseen.
    const int placed = PlacedCount();
    Key(Qt::Key_Space);
    EXPECT_TRUE(CursorAt(there));
    EXPECT_EQ(form_->PaintBox()->CellMark(), CellRect(there));
    EXPECT_EQ(PlacedCount(), placed);
    Key(Qt::Key_Down);
    EXPECT_TRUE(CursorAt({there.row + 1, there.column})) << "the keys go on from where the pointer was";
    const Cell below{there.row + 2, there.column};
    MouseAt(Centre(below));
    EXPECT_EQ(form_->PaintBox()->CellMark(), CellRect(below)) << "the frame follows the pointer once shown";

    // Space then places where a click would.
    Key(Qt::Key_Home);
    Key(Qt::Key_Space);
    EXPECT_EQ(PlacedCount(), placed + 1);
    EXPECT_TRUE(Field().Cell(own.front().row, own.front().column)->Object());
}

TEST_F(KeyGame, ALostGameShowsTheComputersShipsWhereTheyStoodUntilTheNextGame) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    PlaceAllByKeys();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AdvanceUntil([&] { return Computer().GetStage() != psSetShips; }));
    const QImage before = Field().Graphics()->Buffer();

    // Only water is shot: the computer wins.
    std::vector<Cell> water;
    for (const Cell cell : CellsOf(1))
        if (!Field().Cell(cell.row, cell.column)->Object()) water.push_back(cell);
    PictureMessages(QStringLiteral("reveal-game"));
    PlayToEndByKeys(water);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(clicker_->Count(ModalClicker::Information, kLoseText), 1);
    KeySender::Shot(QStringLiteral("revealed-fleet-after-loss"));

    // Every part of the computer's ships never hit is drawn in the field picture and on the screen with its
    // intact frame over the sea it lay on; its mines stay hidden.
    const QImage& after = Field().Graphics()->Buffer();
    const QImage& screen = *form_->ScreenImage();
    const int w = Field().CellWidth(), h = Field().CellHeight();
    int revealed = 0;
    for (int slot = 0; slot < Computer().ObjectCount(); ++slot) {
        const TKVShipGameObject* object = Computer().Object(slot);
        ASSERT_TRUE(object->IsPlaced());
        std::array<int, kMaxObjectParts> still{};
        ShipStillFrames(object->Sprite(), sskStayOnPole, object->PartCount(), object->Orientation(), still);
        for (int part = 0; part < object->PartCount(); ++part) {
            const TPoleCell* cell = object->PartCell(part);
            const QRect inPicture(cell->Column() * w, cell->Row() * h, w, h);
            if (object->IsMine()) {
                EXPECT_EQ(after.copy(inPicture), before.copy(inPicture)) << "a mine stays hidden";
                continue;
            }
            // Parts sunk by the computer itself after our mines show their wreck already.
            if (object->PartState(part) != ssIntact) continue;
            const QImage& frame = object->Frames()->Frame(still[part]);
            ASSERT_FALSE(frame.isNull());
            const QPoint onScreen = CellRect({cell->Row(), cell->Column()}).topLeft();
            int opaque = 0, mismatched = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const QRgb f = frame.pixel(x, y);
                    const QRgb b = after.pixel(inPicture.x() + x, inPicture.y() + y);
                    if (qAlpha(f) == 255) {
                        ++opaque;
                        if ((b & 0xFFFFFF) != (f & 0xFFFFFF)) ++mismatched;
                    } else if (qAlpha(f) == 0 && b != before.pixel(inPicture.x() + x, inPicture.y() + y)) {
                        ++mismatched;
                    }
                    if ((screen.pixel(onScreen.x() + x, onScreen.y() + y) & 0xFFFFFF) != (b & 0xFFFFFF)) ++mismatched;
                }
            EXPECT_GT(opaque, 0);
            EXPECT_EQ(mismatched, 0) << object->GetName().toStdString() << " part " << part;
            ++revealed;
        }
    }
    EXPECT_GT(revealed, 0);

    // The next game ("New") starts on a field of its own: none of the old fleet shows.
    std::vector<QRect> old;
    for (int slot = 0; slot < Computer().ObjectCount(); ++slot)
        for (int part = 0; part < Computer().Object(slot)->PartCount(); ++part)
            if (const TPoleCell* cell = Computer().Object(slot)->PartCell(part);
                cell && !Computer().Object(slot)->IsMine() && Computer().Object(slot)->PartState(part) == ssIntact)
                old.push_back(QRect(cell->Column() * w, cell->Row() * h, w, h));
    const QImage revealedPicture = after.copy();
    form_->Actions().NewGameAction->trigger();
    ASSERT_EQ(Human().GetStage(), psSetShips);
    const QImage fresh = Field().Graphics()->Buffer();
    for (const QRect& r : old) EXPECT_NE(fresh.copy(r), revealedPicture.copy(r));
}

}  // namespace
}  // namespace karvel
