#include "app/TWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/TGameSettings.h"
#include "app/TNPXRegistry.h"

namespace karvel {

TWindowPlacement::TWindowPlacement(TNPXRegistry& registry, QString name)
    : registry_(registry), name_(std::move(name)) {}

void TWindowPlacement::Save(const QWidget& window) const {
    const QPoint place = window.pos();
    registry_.WriteValue(name_ + QLatin1String("Left"), QString::number(place.x()));
    registry_.WriteValue(name_ + QLatin1String("Top"), QString::number(place.y()));
}

void TWindowPlacement::Restore(QWidget& window) const {
    int left = 0, top = 0;
    if (!TGameSettings::ParseDecimal(registry_.ReadValue(name_ + QLatin1String("Left")), left) ||
        !TGameSettings::ParseDecimal(registry_.ReadValue(name_ + QLatin1String("Top")), top)) {
        return;
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QSize size = window.frameGeometry().size();
    window.move(PlaceOnScreens({left, top}, size, screens, primary->availableGeometry()));
}

QPoint TWindowPlacement::PlaceOnScreens(QPoint saved, QSize size, const QList<QRect>& screens, const QRect& primary) {
    // The top strip is where the player grabs the window: a screen that shows enough of it keeps
    // the window reachable.
    const QRect strip(saved, QSize(size.width(), std::min(size.height(), 16)));
    const int enough = std::min(size.width(), 32);
    for (const QRect& screen : screens)
        if (screen.intersected(strip).width() >= enough && screen.intersects(strip)) return saved;
    const int x = std::max(primary.left(), std::min(saved.x(), primary.right() + 1 - size.width()));
    const int y = std::max(primary.top(), std::min(saved.y(), primary.bottom() + 1 - size.height()));
    return {x, y};
}

}  // namespace karvel
