#include "presentation/TDragMask.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include "platform/GameError.h"
#include "platform/TBmpPicture.h"

namespace karvel {

TDragMask::TDragMask(QObject* parent) : QObject(parent) {
    systemMove_ = [](QWindow* window) { return window && window->startSystemMove(); };
}

void TDragMask::Load(const QString& maskFile, QPoint offset) {
    const QImage mask = TBmpPicture::Read(maskFile);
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
            // A release that never came must not eat a later click.
            swallowRelease_ = pressed_ = dragging_ = false;
            QWidget* window = widget->window();
            const QPoint client = widget->mapTo(window, mouse->position().toPoint());
            if (!IsCaption(client)) return false;
            // The move starts once the pressed pointer has gone the drag distance: a tap (a press
            // and its release within milliseconds, as tap-to-click sends them) asked the window
            // system for a move whose release had already passed, and the window then followed
            // the pointer until the next click.
            window_ = window;
            pressed_ = true;
            dragging_ = false;
            pressGlobal_ = mouse->globalPosition().toPoint();
            windowStart_ = window->pos();
            return true;
        }
        case QEvent::MouseMove: {
            if (!pressed_ && !dragging_) return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton) || !window_) {
                pressed_ = dragging_ = false;
                return false;
            }
            const QPoint global = mouse->globalPosition().toPoint();
            if (pressed_) {
                if ((global - pressGlobal_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
                    return true;
                pressed_ = false;
                if (systemMove_(window_->windowHandle())) {
                    // The window system now owns the drag; the release it sends is no click.
                    swallowRelease_ = true;
                    return true;
                }
                dragging_ = true;
            }
            window_->move(windowStart_ + global - pressGlobal_);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            if (swallowRelease_) {
                swallowRelease_ = false;
                return true;
            }
            if (!pressed_ && !dragging_) return false;
            // A click on the caption (no move) or the end of a drag by deltas.
            pressed_ = dragging_ = false;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace karvel
