#include "presentation/TDragMask.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/GameError.h"

namespace karvel {

TDragMask::TDragMask(QObject* parent) : QObject(parent) {
    systemMove_ = [](QWindow* window) { return window && window->startSystemMove(); };
}

void TDragMask::Load(const QString& maskFile, QPoint offset) {
    QImage mask(maskFile);
    if (mask.isNull()) throw EFOpenError(maskFile);
    SetMask(mask, offset);
}

void TDragMask::SetMask(const QImage& mask, QPoint offset) {
    mask_ = mask.convertToFormat(QImage::Format_RGB32);
    offset_ = offset;
}

void TDragMask::Install(QWidget* widget) {
    if (!widget) return;
    widget->installEventFilter(this);
}

bool TDragMask::IsCaption(QPoint clientPoint) const {
    const QPoint p = clientPoint - offset_;
    if (!mask_.valid(p)) return false;
    return (mask_.pixel(p) & 0xFFFFFF) == 0;
}

bool TDragMask::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            swallowRelease_ = false;  // a release that never came must not eat a later click
            QWidget* window = widget->window();
            const QPoint client = widget->mapTo(window, mouse->position().toPoint());
            if (!IsCaption(client)) return false;
            if (systemMove_(window->windowHandle())) {
                // The window system now owns the drag; the release it sends at once is no click.
                swallowRelease_ = true;
                return true;
            }
            window_ = window;
            dragging_ = true;
            pressGlobal_ = mouse->globalPosition().toPoint();
            windowStart_ = window->pos();
            return true;
        }
        case QEvent::MouseMove: {
            if (!dragging_) return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton) || !window_) {
                dragging_ = false;
                return false;
            }
            window_->move(windowStart_ + mouse->globalPosition().toPoint() - pressGlobal_);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            if (swallowRelease_) {
                swallowRelease_ = false;
                return true;
            }
            if (!dragging_) return false;
            dragging_ = false;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace karvel
