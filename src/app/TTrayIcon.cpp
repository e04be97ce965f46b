#include "app/TTrayIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "platform/HandlerGuard.h"
#include "platform/TAppPaths.h"

namespace karvel {

TTrayIcon::TTrayIcon(QMenu* contextMenu, QObject* parent) : QObject(parent), menu_(contextMenu) {}

TTrayIcon::~TTrayIcon() = default;

QIcon TTrayIcon::ProgramIcon() {
    QIcon icon;
    const QString hicolor = QDir::cleanPath(TAppPaths::DataDir() + QStringLiteral("../icons/hicolor"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral("%1/%2x%2/apps/karvel.png").arg(hicolor).arg(size);
        if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
    }
    if (!icon.isNull()) return icon;
    return QIcon::fromTheme(QStringLiteral("karvel"));
}

void TTrayIcon::Show() {
    wanted_ = true;
    if (!IsTrayAvailable()) return;
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>(ProgramIcon());
        icon_->setToolTip(QStringLiteral("Karvel"));
        icon_->setContextMenu(menu_);
        connect(icon_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { Guarded([&] { HandleActivation(reason); }); });
    }
    icon_->show();
}

void TTrayIcon::Hide() {
    wanted_ = false;
    if (icon_) icon_->hide();
}

bool TTrayIcon::IsShown() const {
    // Without a notification area QSystemTrayIcon still says visible: ask for the area itself.
    return wanted_ && icon_ && icon_->isVisible() && IsTrayAvailable();
}

void TTrayIcon::HandleActivation(QSystemTrayIcon::ActivationReason reason) {
    const bool click = reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick;
    if (click && onRestore_) onRestore_();
}

}  // namespace karvel
