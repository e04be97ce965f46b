#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

#include "presentation/TSkinPicture.h"

class QWidget;
class QWindow;

namespace karvel {

// Drags a borderless window by the black pixels of a skin's drag mask. Installed as an event
// filter on the widget that receives the mouse (the window itself, or the main window's drawing
// area); the point is taken in the window's client coordinates minus the offset (the main
// window's caption bar position). A left press on a black pixel, once the pointer has gone the
// platform's drag distance with the button held, asks the window system to move the window; where
// it refuses, the window follows the mouse by deltas until the release. Every
// other pixel, and every point outside the mask, behaves as the client area: the event goes on.
class TDragMask : public QObject {
    Q_OBJECT
public:
    // Who starts a system move; tests replace it. Returns whether the window system took over.
    using SystemMove = std::function<bool(QWindow*)>;

    explicit TDragMask(QObject* parent = nullptr);

    // Checks the picture's header (EFOpenError when it is no picture); its pixels are decoded at
    // the first press or the first look at the mask.
    void Load(const QString& maskFile, QPoint offset = {});
    void SetMask(const QImage& mask, QPoint offset = {});
    void SetOffset(QPoint offset) { offset_ = offset; }
    const QImage& Mask() const;
    bool MaskWaiting() const { return !waiting_.IsNull(); }
    QPoint Offset() const { return offset_; }

    // Watches `widget` from now on; the window moved is widget->window().
    void Install(QWidget* widget);

    // Whether a point in the window's client coordinates lies on a black pixel of the mask.
    bool IsCaption(QPoint clientPoint) const;
    bool Dragging() const { return dragging_; }

    void SetSystemMove(SystemMove move) { systemMove_ = std::move(move); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    mutable TSkinPicture waiting_;
    mutable QImage mask_;
    QPoint offset_;
    SystemMove systemMove_;
    QPointer<QWidget> window_;
    bool pressed_ = false;  // on the caption, not yet moved the drag distance
    bool dragging_ = false;
    bool swallowRelease_ = false;
    QPoint pressGlobal_;
    QPoint windowStart_;
};

}  // namespace karvel
