#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace karvel::test {

// How the e2e tests press keys. Normally as QTest does, straight to a widget. With
// KARVEL_E2E_XDOTOOL=1 (under a real X server with a window manager, QT_QPA_PLATFORM=xcb) every key
// goes through the X server as a real key event from xdotool to the window that has the focus,
// after the widget's window was made active; the call returns once the game has received it.
// With KARVEL_E2E_SHOTS=DIR, Shot() saves the whole screen there (ImageMagick's import).
class KeySender {
public:
    static bool RealKeys();
    static void Send(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types a text into the focused widget of target's window (real keys: xdotool type).
    static void Type(QWidget* target, const QString& text);
    static void Shot(const QString& name);
};

}  // namespace karvel::test
