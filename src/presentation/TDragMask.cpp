#include "presentation/TDragMask.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace karvel {

TDragMask::TDragMask(QObject* parent) : QObject(parent) {
    systemMove_ = [](QWindow* window) { return window && window->startSystemMove(); };
}

void TDragMask::Load(const QString& maskFile, QPoint offset) {
    TSkinPicture picture = TSkinPicture::Open(maskFile);
    waiting_ = std::move(picture);
    mask_ = QImage();
    offset_ = offset;
}

void TDragMask::SetMask(const QImage& mask, QPoint offset) {
    waiting_ = TSkinPicture();
    mask_ = mask.convertToFormat(QImage::Format_RGB32);
    offset_ = offset;
}

const QImage& TDragMask::Mask() const {
    if (!waiting_.IsNull()) {
        // A mask whose pixels do not decode drags nothing: the window is all client area.
        mask_ = waiting_.Image().convertToFormat(QImage::Format_RGB32);
        waiting_ = TSkinPicture();
    }
    return mask_;
}

void TDragMask::Install(QWidget* widget) {
    if (!widget) return;
    widget->installEventFilter(this);
}

bool TDragMask::IsCaption(QPoint clientPoint) const {
    const QPoint p = clientPoint - offset_;
    const QImage& mask = Mask();
    if (!mask.valid(p)) return false;
    return (mask.pixel(p) & 0xFFFFFF) == 0;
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
