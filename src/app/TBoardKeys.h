#pragma once

#include <QObject>
#include <QRect>

#include "field/FieldTypes.h"
#include "players/TBoardCursor.h"

class QWidget;

namespace karvel {

class TKVHumanPlayer;
class TPaintBox;
class TPlacementStrip;

// The board's keys on the main window: arrows and Home move the cell cursor over the side the
// stage acts on, Space and Enter click its cell, R and the Menu key turn the object being placed,
// Tab and Shift+Tab choose the next and previous object button. Every action is the one a mouse
// click makes. The cursor's frame shows from the first board key on, and follows the mouse too.
class TBoardKeys : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s key presses; none of the four is owned.
    TBoardKeys(QWidget* window, TKVHumanPlayer& human, TPlacementStrip& strip, TPaintBox* paintBox);
    ~TBoardKeys() override;

    // A Qt key with its modifiers: true when the board took it.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    // The paint box's pointer at (x, y): over a cell the cursor goes there.
    void PointerMoved(int x, int y);
    // The status line was written, so the stage may have changed sides: once the handler is over,
    // a shown cursor goes to the new side.
    void StageShown();

    TBoardCursor& Cursor() { return cursor_; }
    bool CursorShown() const { return shown_; }
    // The cursor's cell on the paint box, or an empty rectangle.
    QRect CursorRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowStage();
    void ShowMark();

    TKVHumanPlayer& human_;
    TPlacementStrip& strip_;
    TPaintBox* paintBox_;
    TBoardCursor cursor_;
    bool shown_ = false;
    bool followPending_ = false;
    TPlayerStage lastStage_ = psIdle;
};

}  // namespace karvel
