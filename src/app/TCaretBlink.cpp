/*
 * Stops the text caret blinking after a quiet spell: a key press, mouse press or focus change
 * restarts a one-shot timer, and its timeout sets the application's flash time to 0.
 */
#include "app/TCaretBlink.h"

#include <QApplication>
#include <QEvent>

namespace karvel {

// The user's flash time is read before the timer can zero it.
TCaretBlink::TCaretBlink(QObject* parent) : QObject(parent), flashTime_(QApplication::cursorFlashTime()) {
    still_.setSingleShot(true);
    still_.setInterval(kBlinkMs);
    connect(&still_, &QTimer::timeout, this, [] { QApplication::setCursorFlashTime(0); });
    qApp->installEventFilter(this);
    Blink();
}

TCaretBlink::~TCaretBlink() {
    // qApp is null once the application object is gone.
    if (qApp) {
        qApp->removeEventFilter(this);
        QApplication::setCursorFlashTime(flashTime_);
    }
}

bool TCaretBlink::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
            Blink();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void TCaretBlink::Blink() {
    // Written only after a stop, so ordinary typing just restarts the timer.
    if (QApplication::cursorFlashTime() != flashTime_) QApplication::setCursorFlashTime(flashTime_);
    still_.start();
}

}  // namespace karvel
