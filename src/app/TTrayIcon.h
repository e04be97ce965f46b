#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QMenu;

namespace karvel {

// The notification-area icon: hint "Karvel", the program's icon, the caller's context menu, and a
// click or double click that restores the game (StatusNotifierItem trays, KDE Plasma's and the
// AppIndicator ones, report a click on the icon as a trigger only). Where the desktop has no notification area there is
// simply no icon; nothing fails.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // The menu stays the caller's; it must outlive the tray icon.
    explicit TTrayIcon(QMenu* contextMenu, QObject* parent = nullptr);
    ~TTrayIcon() override;

    void SetOnRestore(std::function<void()> handler) { onRestore_ = std::move(handler); }

    static bool IsTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }
    // Shows the icon if a notification area exists now (it may appear after the game has started).
    void Show();
    void Hide();
    // True while an icon really sits in a notification area.
    bool IsShown() const;

    // The program's icon: the icons beside the data folder (share/icons/hicolor, in the build tree
    // as in an install, which is where the desktop's theme would find them too), else the theme
    // icon "karvel". Reading the desktop's theme costs more than the rest of the window's commands,
    // so it waits until there is nothing of our own.
    static QIcon ProgramIcon();

    // What the notification area reports; public so the activation rules can be exercised headless.
    void HandleActivation(QSystemTrayIcon::ActivationReason reason);

private:
    QMenu* menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool wanted_ = false;
    std::function<void()> onRestore_;
};

}  // namespace karvel
