#pragma once

#include <functional>

#include "app/TMainControls.h"

class QMenu;

namespace karvel {

class TMainForm;

// What the main window's commands do: the menus' actions, the skin's nine buttons and the level
// items, and the states (enabled, checked) the commands show, refreshed before a menu opens and
// when the window's state changes.
class TMainCommands {
public:
    explicit TMainCommands(TMainForm& form);

    // Connects every action of the window's menus to what it does.
    void Connect();
    void Update();

    // What the skin's main and scroll buttons do, in the button order of TMainControls; each runs
    // after the mouse event that clicked it is over.
    std::function<void()> ButtonAction(int index);

    void ChooseLevel(int level);
    void SaveMatch();
    void LoadMatch();
    // Opens a menu under one of the skin's buttons.
    void PopupBelow(int buttonIndex, QMenu* menu);

private:
    TMainForm& form_;
};

}  // namespace karvel
