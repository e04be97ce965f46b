/*
 * Gives the menu actions and the skin's buttons their work and keeps the enabled and checked
 * states in line with the game and the settings. Connect wires the actions, Update works the
 * states out afresh, and ButtonAction returns closures that open a menu, trigger an action or call
 * the form. All handlers run inside Guarded. The object holds only a reference to the form, which
 * must outlive it and whose actions must exist before Connect is called.
 */
#include "app/TMainCommands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <optional>

#include "app/TAboutBox.h"
#include "app/TGameController.h"
#include "app/TGameSettings.h"
#include "app/TMainActions.h"
#include "app/TMainForm.h"
#include "app/TMenuDialogs.h"
#include "app/TSavedGame.h"
#include "app/TSavedGameDialog.h"
#include "app/TWebLinks.h"
#include "field/FieldTypes.h"
#include "network/TNetworkForm.h"
#include "platform/HandlerGuard.h"
#include "players/TKVHumanPlayer.h"
#include "presentation/TPaintBox.h"
#include "presentation/TPictureButton.h"
#include "presentation/TPlacementStrip.h"

namespace karvel {

TMainCommands::TMainCommands(TMainForm& form) : form_(form) {}

// Meant to be called once: a second call would connect each action again, and one click would then
// run its handler twice.
void TMainCommands::Connect() {
    TMainForm& f = form_;
    TMainActions& a = f.Actions();
    // The form is the connection's context, so Qt drops the connection when the form is destroyed
    // and the captured reference is not used after that.
    auto on = [&f](QAction* action, std::function<void()> handler) {
        QObject::connect(action, &QAction::triggered, &f, [handler = std::move(handler)] { Guarded(handler); });
    };
    on(a.NewSGameAction, [&f] { f.OpenSetup(); });
    on(a.NewGameAction, [&f] { f.Controller().QuickNewGame(); });
    on(a.MinimizeGame, [&f] { f.MinimizeToTray(); });
    on(a.ActionRestoreGame, [&f] { f.RestoreFromTray(); });
    on(a.ActionExitGame, [&f] { f.close(); });
    on(a.CheckAroundAction, [&f, &a] { f.Controller().SetCheckAround(a.CheckAroundAction->isChecked()); });
    // The new mode is worked out from the stored setting, not from the tick: 0 turns it on, any
    // other value turns it off.
    on(a.SetTrayModeAction, [&f] { f.Settings().SetTrayMode(f.Settings().TrayMode() == 0); });
    on(a.SaveAction, [this] { SaveMatch(); });
    on(a.LoadAction, [this] { LoadMatch(); });
    on(a.ChangeSkinAction, [&f] { f.MenuDialogs().OpenSkinChoice(); });
    on(a.ChangeSoundAction, [&f] { f.MenuDialogs().OpenSoundChoice(); });
    on(a.InternetSettingsAction, [&f] { f.MenuDialogs().OpenInternetSettings(); });
    on(a.ContentsAction, [&f] { f.ShowHelpTopic(QStringLiteral("Contents")); });
    on(a.HomePageAction, [&f] { f.OpenWebPage(TWebLinks::HomePage()); });
    on(a.DownloadSkinsAction, [&f] { f.OpenWebPage(TWebLinks::SkinDownloads()); });
    on(a.DownloadSoundsAction, [&f] { f.OpenWebPage(TWebLinks::SoundDownloads()); });
    on(a.AboutAction, [&f] {
        TAboutBox* about = f.About();
        if (!about) return;
        // A box that is still on screen is hidden first, so ShowModal starts from a hidden window.
        about->hide();
        about->ShowModal();
    });
    for (QAction* item : a.OtherProgramItems) {
        const QString address = item->data().toString();
        on(item, [&f, address] { f.OpenWebPage(address); });
    }
    for (QAction* item : a.LevelItems) {
        const int level = item->data().toInt();
        on(item, [this, level] { ChooseLevel(level); });
    }
    QObject::connect(&a, &TMainActions::UpdateRequested, &f, [this] { Guarded([this] { Update(); }); });
}

void TMainCommands::Update() {
    TMainForm& f = form_;
    // The window's state can change after closing has released the controller; the states then
    // stay as they are.
    if (!f.HasController()) return;
    TGameController& game = f.Controller();
    TGameSettings& settings = f.Settings();
    TMainActions& a = f.Actions();
    // The running game and the stored choice can differ, so both must name the computer.
    const bool computer = game.RightPlayerIsComputer() && settings.RightPlayerType() == 1;
    const bool between = game.HumanPlayer().GetStage() == psIdle;
    // Saving also needs the human player to be idle. In the middle of a match Save is grey while
    // Load stays available.
    a.SaveAction->setEnabled(computer && between);
    a.LoadAction->setEnabled(computer);
    a.MinimizeGame->setEnabled(!f.IsMinimized());
    a.ActionRestoreGame->setEnabled(f.IsMinimized());

    a.LevelItem->setEnabled(game.RightPlayerIsComputer());
    const int level = game.LevelSetting();
    // A negative setting counts as Auto: -1 ticks item 0, while 3 ticks item 3 and clears the
    // others.
    for (QAction* item : a.LevelItems) item->setChecked(item->data().toInt() == (level < 0 ? 0 : level));

    a.CheckAroundAction->setEnabled(true);
    // setChecked emits toggled but not triggered, so setting a tick here does not run the
    // command's handler.
    a.CheckAroundAction->setChecked(settings.ReadCheckAround());
    a.ChangeSkinAction->setEnabled(settings.RightPlayerType() == 1 ||
                                   (settings.RightPlayerType() == 2 && f.NetworkForm()->IsConnected()));
    a.SetTrayModeAction->setChecked(settings.TrayMode() != 0);
}

// An index outside the list gives an empty function, which the caller must not call.
std::function<void()> TMainCommands::ButtonAction(int index) {
    TMainForm& f = form_;
    TMainActions& a = f.Actions();
    std::function<void()> action;
    switch (index) {
        case TMainControls::btNewGame:
            action = [&f] { f.Controller().QuickNewGame(); };
            break;
        case TMainControls::btGame:
            action = [this, &a] { PopupBelow(TMainControls::btGame, a.GamePopupMenu); };
            break;
        case TMainControls::btSettings:
            action = [this, &a] { PopupBelow(TMainControls::btSettings, a.SettingsPopupMenu); };
            break;
        case TMainControls::btHelp:
            action = [this, &a] { PopupBelow(TMainControls::btHelp, a.HelpPopupMenu); };
            break;
        case TMainControls::btKarvel:
            action = [&a] { a.HomePageAction->trigger(); };
            break;
        case TMainControls::btMinimize:
            // Going through the action means that a click does nothing while the action is
            // disabled.
            action = [&a] { a.MinimizeGame->trigger(); };
            break;
        case TMainControls::btClose:
            action = [&f] { f.close(); };
            break;
        case TMainControls::btScrollLeft:
            action = [&f] { f.Strip().ScrollObjectsLeft(); };
            break;
        case TMainControls::btScrollRight:
            action = [&f] { f.Strip().ScrollObjectsRight(); };
            break;
        default:
            return {};
    }
    // A command may load a skin, which builds the buttons anew. Waiting for the event loop, with a
    // copy of the action in the timer, keeps the work independent of the clicked button.
    return [&f, action = std::move(action)] { QTimer::singleShot(0, &f, [action] { Guarded(action); }); };
}

void TMainCommands::PopupBelow(int buttonIndex, QMenu* menu) {
    TPictureButton* button = form_.Controls().Button(buttonIndex);
    if (!button) return;
    Update();
    // The corner is in the paint box's coordinates: a button at left 100, top 20 and height 24
    // opens its menu at (100, 44), which is then mapped to the screen.
    const QPoint corner(button->Left(), button->Top() + button->Height());
    menu->popup(form_.PaintBox()->mapToGlobal(corner));
}

void TMainCommands::ChooseLevel(int level) {
    if (form_.ShowInfo(ikQuestion, QStringLiteral("In order to set new level you must start new game. Start now?")) !=
        6) {
        // The click has already moved the tick to the refused level; this puts it back on the one
        // in force.
        Update();
        return;
    }
    form_.Controller().ChooseLevel(level);
    Update();
}

void TMainCommands::SaveMatch() {
    TGameController& game = form_.Controller();
    const QString path = TSavedGameDialog::Ask(TSavedGameDialog::SaveMode, &form_);
    // An empty path means that no file was chosen. The right player is tested because it is
    // dereferenced below.
    if (path.isEmpty() || !game.RightPlayer()) return;
    TSavedGame::SaveGame(path, game.HumanPlayer(), *game.RightPlayer(), game.LevelSetting());
}

void TMainCommands::LoadMatch() {
    const QString path = TSavedGameDialog::Ask(TSavedGameDialog::LoadMode, &form_);
    if (path.isEmpty()) return;
    // The whole file is checked before anything changes.
    const std::optional<TSavedMatch> match = TSavedGame::Load(path);
    // Without a result the current game and its level setting stay untouched.
    if (!match) return;
    TGameController& game = form_.Controller();
    game.SetLevelSetting(match->levelSetting);
    game.StartGame(false, QStringLiteral("skin"), match->humanName, match->humanWins, match->computerName,
                   match->computerWins, match->computerLevel, true);
}

}  // namespace karvel
