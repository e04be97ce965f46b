#include "app/TBoardKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "field/TKVPole.h"
#include "platform/HandlerGuard.h"
#include "players/TKVHumanPlayer.h"
#include "presentation/TPaintBox.h"
#include "presentation/TPlacementStrip.h"

namespace karvel {

TBoardKeys::TBoardKeys(QWidget* window, TKVHumanPlayer& human, TPlacementStrip& strip, TPaintBox* paintBox)
    : human_(human), strip_(strip), paintBox_(paintBox), cursor_(human) {
    if (window) window->installEventFilter(this);
}

TBoardKeys::~TBoardKeys() = default;

bool TBoardKeys::eventFilter(QObject* watched, QEvent* event) {
    // Before the window's own handling: Tab would move the focus, and in a network game any key
    // would go to the chat line.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        Guarded([&] { taken = HandleKey(key->key(), key->modifiers()); });
        if (taken) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TBoardKeys::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    // Shortcuts with Ctrl or Alt are the window's.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (!cursor_.Field()) return false;
    const bool placing = human_.GetStage() == psSetShips;
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            break;
        case Qt::Key_R:
        case Qt::Key_Menu:
            // Outside placement R is a letter like any other (in a network game it goes to the chat).
            if (!placing) return false;
            break;
        default:
            return false;
    }
    FollowStage();
    const bool acting = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_R ||
                        key == Qt::Key_Menu;
    if (!shown_ && acting) {
        // A click on a cell the player has not seen yet would surprise: the first such key only
        // shows the cursor, where the pointer left it or on the side's first cell.
        shown_ = true;
        if (cursor_.ComeToSide()) cursor_.Refresh();
        ShowMark();
        return true;
    }
    shown_ = true;
    switch (key) {
        case Qt::Key_Left:
            cursor_.Step(0, -1);
            break;
        case Qt::Key_Right:
            cursor_.Step(0, 1);
            break;
        case Qt::Key_Up:
            cursor_.Step(-1, 0);
            break;
        case Qt::Key_Down:
            cursor_.Step(1, 0);
            break;
        case Qt::Key_Home:
            cursor_.Home();
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cursor_.Act();
            break;
        case Qt::Key_R:
        case Qt::Key_Menu:
            cursor_.Turn();
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (placing) {
                const bool back = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
                if (strip_.ChooseNext(back ? -1 : 1) >= 0) cursor_.Refresh();
            }
            break;
        default:
            break;
    }
    strip_.MarkSelected();
    // The action may have ended the game or started the next one: the stage is looked at again.
    FollowStage();
    ShowMark();
    return true;
}

void TBoardKeys::PointerMoved(int x, int y) {
    const TKVPole* field = cursor_.Field();
    int row = 0, column = 0;
    if (!field || !field->CellAtPoint(y, x, row, column)) return;
    cursor_.PointAt(row, column);
    ShowMark();
}

void TBoardKeys::StageShown() {
    if (!shown_ || followPending_) return;
    followPending_ = true;
    QTimer::singleShot(0, this, [this] {
        followPending_ = false;
        Guarded([this] {
            FollowStage();
            ShowMark();
        });
    });
}

void TBoardKeys::FollowStage() {
    const TPlayerStage stage = human_.GetStage();
    if (stage == lastStage_) return;
    lastStage_ = stage;
    if (shown_) cursor_.ComeToSide();
}

QRect TBoardKeys::CursorRect() const {
    const TKVPole* field = cursor_.Field();
    if (!field || !cursor_.IsOnCell()) return {};
    return QRect(field->OriginX() + (cursor_.Column() - field->LeftCoord()) * field->CellWidth(),
                 field->OriginY() + (cursor_.Row() - field->TopCoord()) * field->CellHeight(), field->CellWidth(),
                 field->CellHeight());
}

void TBoardKeys::ShowMark() {
    if (paintBox_) paintBox_->SetCellMark(shown_ ? CursorRect() : QRect());
}

}  // namespace karvel
