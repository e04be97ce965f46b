#include "app/TMainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QWidget>

#include "app/TWebLinks.h"

namespace karvel {

namespace {

// The menu pictures come from the desktop's own icon set, so they match the user's theme.
QIcon MenuIcon(int icon) {
    if (icon < 0) return {};
    return QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon));
}

}  // namespace

TMainActions::TMainActions(QWidget* window) : QObject(window) {
    NewSGameAction = MakeAction(QStringLiteral("New..."), QStyle::SP_FileDialogNewFolder);
    NewGameAction = MakeAction(QStringLiteral("New"), QStyle::SP_BrowserReload);
    NewGameAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    SaveAction = MakeAction(QStringLiteral("Save..."), QStyle::SP_DialogSaveButton);
    LoadAction = MakeAction(QStringLiteral("Load"), QStyle::SP_DialogOpenButton);
    MinimizeGame = MakeAction(QStringLiteral("Minimize"), QStyle::SP_TitleBarMinButton);
    MinimizeGame->setShortcut(QKeySequence(Qt::Key_Escape));
    ActionRestoreGame = MakeAction(QStringLiteral("Restore Karvel"), -1);
    ActionExitGame = MakeAction(QStringLiteral("Exit"), QStyle::SP_DialogCloseButton);
    ActionExitGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    CheckAroundAction = MakeAction(QStringLiteral("Check around"), -1);
    CheckAroundAction->setCheckable(true);
    CheckAroundAction->setChecked(true);
    ChangeSkinAction = MakeAction(QStringLiteral("Change skin..."), QStyle::SP_DesktopIcon);
    ChangeSoundAction = MakeAction(QStringLiteral("Change sound..."), QStyle::SP_MediaVolume);
    SetTrayModeAction = MakeAction(QStringLiteral("Minimize to tray"), -1);
    SetTrayModeAction->setCheckable(true);
    InternetSettingsAction = MakeAction(QStringLiteral("Internet..."), QStyle::SP_DriveNetIcon);
    ContentsAction = MakeAction(QStringLiteral("Contents"), QStyle::SP_DialogHelpButton);
    HomePageAction = MakeAction(QStringLiteral("Home Page"), QStyle::SP_DirHomeIcon);
    DownloadSkinsAction = MakeAction(QStringLiteral("Download Skins"), QStyle::SP_ArrowDown);
    DownloadSoundsAction = MakeAction(QStringLiteral("Download Sounds"), QStyle::SP_MediaVolume);
    DownloadSoundsAction->setEnabled(false);
    DownloadSoundsAction->setVisible(false);
    AboutAction = MakeAction(QStringLiteral("About..."), QStyle::SP_MessageBoxInformation);

    // The shortcuts work in every mode, also while no menu is open.
    for (QAction* action : {NewGameAction, MinimizeGame, ActionExitGame}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // The menus open from buttons like context menus; they still show the keys.
        action->setShortcutVisibleInContextMenu(true);
        window->addAction(action);
    }

    GamePopupMenu = new QMenu(window);
    GamePopupMenu->addAction(NewSGameAction);
    GamePopupMenu->addAction(NewGameAction);
    GamePopupMenu->addSeparator();
    GamePopupMenu->addAction(SaveAction);
    GamePopupMenu->addAction(LoadAction);
    GamePopupMenu->addSeparator();
    GamePopupMenu->addAction(MinimizeGame);
    GamePopupMenu->addAction(ActionExitGame);

    SettingsPopupMenu = new QMenu(window);
    LevelItem = SettingsPopupMenu->addMenu(QStringLiteral("Level"));
    pendingIcons_.push_back({LevelItem->menuAction(), QStyle::SP_ArrowUp});
    levelGroup_ = new QActionGroup(this);
    levelGroup_->setExclusive(true);
    static const char* const captions[LevelCount] = {"Auto", "1", "2", "3", "4", "5", "6", "7"};
    for (int level = 0; level < LevelCount; ++level) {
        QAction* item = new QAction(QString::fromLatin1(captions[level]), this);
        item->setCheckable(true);
        item->setData(level);
        levelGroup_->addAction(item);
        LevelItem->addAction(item);
        if (level == 0) LevelItem->addSeparator();
        LevelItems[level] = item;
    }
    SettingsPopupMenu->addAction(CheckAroundAction);
    SettingsPopupMenu->addAction(ChangeSkinAction);
    SettingsPopupMenu->addAction(ChangeSoundAction);
    SettingsPopupMenu->addAction(SetTrayModeAction);
    SettingsPopupMenu->addAction(InternetSettingsAction);

    HelpPopupMenu = new QMenu(window);
    HelpPopupMenu->addAction(ContentsAction);
    HelpPopupMenu->addSeparator();
    HelpPopupMenu->addAction(HomePageAction);
    HelpPopupMenu->addAction(DownloadSkinsAction);
    HelpPopupMenu->addAction(DownloadSoundsAction);
    HelpPopupMenu->addSeparator();
    OtherProgramsItem = HelpPopupMenu->addMenu(QStringLiteral("Other programs"));
    pendingIcons_.push_back({OtherProgramsItem->menuAction(), QStyle::SP_ComputerIcon});
    for (const TWebLinks::TLink& link : TWebLinks::OtherPrograms()) {
        QAction* item = OtherProgramsItem->addAction(link.title);
        item->setData(link.address);
        OtherProgramItems.push_back(item);
    }
    HelpPopupMenu->addAction(AboutAction);

    TrayPopupMenu = new QMenu(window);
    QAction* trayMinimize = TrayPopupMenu->addAction(QStringLiteral("Minimize Karvel"));
    connect(trayMinimize, &QAction::triggered, MinimizeGame, &QAction::trigger);
    connect(MinimizeGame, &QAction::changed, trayMinimize,
            [this, trayMinimize] { trayMinimize->setEnabled(MinimizeGame->isEnabled()); });
    TrayPopupMenu->addAction(ActionRestoreGame);
    TrayPopupMenu->addSeparator();
    TrayPopupMenu->addAction(ActionExitGame);

    for (QMenu* menu : {GamePopupMenu, SettingsPopupMenu, HelpPopupMenu, TrayPopupMenu}) {
        connect(menu, &QMenu::aboutToShow, this, &TMainActions::GiveIcons);
        connect(menu, &QMenu::aboutToShow, this, &TMainActions::UpdateRequested);
    }
}

TMainActions::~TMainActions() = default;

QAction* TMainActions::MakeAction(const QString& caption, int icon) {
    QAction* action = new QAction(caption, this);
    action->setIconVisibleInMenu(true);
    if (icon >= 0) pendingIcons_.push_back({action, icon});
    return action;
}

void TMainActions::GiveIcons() {
    // Looking the pictures up in the desktop's theme takes longer than building the rest of the
    // window's commands: it waits for the first menu.
    for (const auto& [action, icon] : pendingIcons_) action->setIcon(MenuIcon(icon));
    pendingIcons_.clear();
}

}  // namespace karvel
