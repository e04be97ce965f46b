#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace karvel {

class TNPXRegistry;

// Keeps a window's position (not its size: the skin decides that) between runs, in the settings
// store under "<name>Left" and "<name>Top".
class TWindowPlacement {
public:
    TWindowPlacement(TNPXRegistry& registry, QString name);

    void Save(const QWidget& window) const;
    // Moves the window where it was saved; nothing when no position is stored. A position on a
    // screen that is gone is brought onto the primary screen.
    void Restore(QWidget& window) const;

    // Where a window of `size` saved at `saved` goes: unchanged when its title corner lies on one
    // of `screens`, else moved inside `primary` (its top-left corner first when it does not fit).
    static QPoint PlaceOnScreens(QPoint saved, QSize size, const QList<QRect>& screens, const QRect& primary);

private:
    TNPXRegistry& registry_;
    QString name_;
};

}  // namespace karvel
