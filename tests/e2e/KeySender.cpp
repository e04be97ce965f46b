/*
 * Presses keys for the e2e tests, either through QTest straight at a widget or by running xdotool
 * against the X server. On the xdotool path an application-wide event filter counts the key events
 * that arrive, and the sender notes the counts, runs xdotool, then processes events until they
 * have risen or a time limit passes. The counts are shared by all sends and only grow, so each
 * call compares with its own starting values.
 */
#include "KeySender.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace karvel::test {

namespace {

// Counts the key events the application receives from the window system.
class KeyCounter : public QObject {
public:
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each event once, at the window it came to (propagation to parents is not counted again).
        if (event->spontaneous() && watched->isWindowType()) {
            if (event->type() == QEvent::KeyPress) ++presses;
            else if (event->type() == QEvent::KeyRelease) ++releases;
        }
        return false;
    }
};

KeyCounter& Counter() {
    // Built and installed on the first call, so the QApplication must exist by then; later calls
    // reuse the one filter.
    static KeyCounter* counter = [] {
        auto* c = new KeyCounter;
        qApp->installEventFilter(c);
        return c;
    }();
    return *counter;
}

QString KeyName(Qt::Key key) {
    switch (key) {
        case Qt::Key_Left:
            return QStringLiteral("Left");
        case Qt::Key_Right:
            return QStringLiteral("Right");
        case Qt::Key_Up:
            return QStringLiteral("Up");
        case Qt::Key_Down:
            return QStringLiteral("Down");
        case Qt::Key_Home:
            return QStringLiteral("Home");
        case Qt::Key_Space:
            return QStringLiteral("space");
        case Qt::Key_Return:
            return QStringLiteral("Return");
        case Qt::Key_Enter:
            return QStringLiteral("KP_Enter");
        case Qt::Key_Escape:
            return QStringLiteral("Escape");
        case Qt::Key_Tab:
            return QStringLiteral("Tab");
        // Send adds the shift that makes this a back tab.
        case Qt::Key_Backtab:
            return QStringLiteral("Tab");
        case Qt::Key_Menu:
            return QStringLiteral("Menu");
        case Qt::Key_Delete:
            return QStringLiteral("Delete");
        default:
            // Lower case, as shift is added apart: Key_C is two past Key_A and gives "c". Other
            // unlisted keys give an empty name.
            if (key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar('a' + (key - Qt::Key_A)));
            return {};
    }
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // The filter counts only while events are processed; without this the condition could
        // never come true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

// Unset or not a number reads as 0, which selects QTest.
bool KeySender::RealKeys() { return qEnvironmentVariableIntValue("KARVEL_E2E_XDOTOOL") != 0; }

void KeySender::Send(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (!RealKeys()) {
        QTest::keyClick(target, key, modifiers);
        return;
    }
    KeyCounter& counter = Counter();
    QWidget* window = target->window();
    if (QApplication::activeWindow() != window) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                      QString::number(window->winId())});
        // xdotool's wait covers the window manager only; Qt learns of the activation by processing
        // events.
        WaitFor([&] { return QApplication::activeWindow() == window; }, 2000);
    }
    QString name = KeyName(key);
    // Shift goes on before ctrl, so Backtab with Control becomes "ctrl+shift+Tab". Other modifiers
    // are dropped.
    if (modifiers & Qt::ShiftModifier || key == Qt::Key_Backtab) name.prepend(QStringLiteral("shift+"));
    if (modifiers & Qt::ControlModifier) name.prepend(QStringLiteral("ctrl+"));
    // Taken before xdotool runs, so that its events count as new.
    const int presses = counter.presses, releases = counter.releases;
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
    // The result is ignored: after 3 seconds without the key, Send returns all the same.
    WaitFor([&] { return counter.presses > presses && counter.releases > releases; }, 3000);
}

void KeySender::Type(QWidget* target, const QString& text) {
    if (!RealKeys()) {
        QTest::keyClicks(target, text);
        return;
    }
    KeyCounter& counter = Counter();
    const int releases = counter.releases;
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    // With 12 releases before and a text of 5, this waits for 17.
    WaitFor([&] { return counter.releases >= releases + text.size(); }, 5000);
}

void KeySender::Shot(const QString& name) {
    const QString dir = qEnvironmentVariable("KARVEL_E2E_SHOTS");
    if (dir.isEmpty()) return;
    QCoreApplication::processEvents();
    // Gives pending repaints time to reach the screen before it is captured.
    QTest::qWait(150);
    QDir().mkpath(dir);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name + ".png"});
}

}  // namespace karvel::test
