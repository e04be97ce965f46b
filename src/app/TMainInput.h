#pragma once

#include <functional>

class QKeyEvent;

namespace karvel {

class TBoardKeys;
class TGameController;
class TMainControls;
class TMainGraphics;
class TPlacementStrip;

// What the player does on the main window: the drawing area's mouse goes to the skinned buttons,
// then to the placement strip, then to the field and the human player; a key typed in the window
// goes where the game wants it.
class TMainInput {
public:
    // Whether a key typed now belongs to the chat line; when it does, the hook moves the focus there.
    using ChatFocus = std::function<bool()>;

    TMainInput(TMainControls& controls, TPlacementStrip& strip, TMainGraphics& graphics, TGameController& game);

    void SetChatFocus(ChatFocus hook) { chatFocus_ = std::move(hook); }
    // The board's keys, whose cursor follows the mouse over the field (not owned; may be null).
    void SetBoardKeys(TBoardKeys* keys) { boardKeys_ = keys; }

    void MouseMove(int x, int y);
    void MouseDown(int x, int y, int button);
    void MouseUp(int x, int y, int button);
    // An object button of the placement strip: the second button of a turning type selects it turned.
    void PlacementButtonClick(int index);
    // True when the key was used (and must not reach the window's default handling).
    bool KeyPress(QKeyEvent* event);

private:
    TMainControls& controls_;
    TPlacementStrip& strip_;
    TMainGraphics& graphics_;
    TGameController& game_;
    ChatFocus chatFocus_;
    TBoardKeys* boardKeys_ = nullptr;
};

}  // namespace karvel
