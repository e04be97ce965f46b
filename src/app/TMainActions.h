#pragma once

#include <QObject>
#include <array>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace karvel {

// The main window's commands and its four menus: the game, settings and help menus that the
// skin's buttons open, and the tray icon's menu. It only builds them; the main window connects
// each action to what it does and refreshes their states before a menu opens and when idle.
class TMainActions : public QObject {
    Q_OBJECT
public:
    static constexpr int LevelCount = 8;  // Auto, then 1 to 7

    explicit TMainActions(QWidget* window);
    ~TMainActions() override;

    QAction* NewSGameAction;
    QAction* NewGameAction;
    QAction* SaveAction;
    QAction* LoadAction;
    QAction* MinimizeGame;
    QAction* ActionRestoreGame;
    QAction* ActionExitGame;
    QAction* CheckAroundAction;
    QAction* ChangeSkinAction;
    QAction* ChangeSoundAction;
    QAction* SetTrayModeAction;
    QAction* InternetSettingsAction;
    QAction* ContentsAction;
    QAction* HomePageAction;
    QAction* DownloadSkinsAction;
    QAction* DownloadSoundsAction;
    QAction* AboutAction;

    // The level submenu; item i has the level i as its data (0 Auto).
    QMenu* LevelItem;
    std::array<QAction*, LevelCount> LevelItems{};
    // The help menu's submenu of the project's other programs; each item has its address as data.
    QMenu* OtherProgramsItem;
    std::vector<QAction*> OtherProgramItems;

    QMenu* GamePopupMenu;
    QMenu* SettingsPopupMenu;
    QMenu* HelpPopupMenu;
    QMenu* TrayPopupMenu;

    // The menu pictures, given when the first menu opens.
    void GiveIcons();

signals:
    // A menu is about to open: the window refreshes the command states first.
    void UpdateRequested();

private:
    QAction* MakeAction(const QString& caption, int icon);
    std::vector<std::pair<QAction*, int>> pendingIcons_;
    QActionGroup* levelGroup_;
};

}  // namespace karvel
