#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace karvel::test {

// The game's messages and its setup dialog are modal and open from inside mouse handlers and
// timer ticks. A real timer, which keeps firing in their nested loops, answers each one the way a
// player would: it types the player's name into the setup dialog and presses OK on everything,
// with mouse clicks on the skinned OK button. What it saw is kept for the checks.
class ModalClicker : public QObject {
    Q_OBJECT
public:
    enum Kind { Setup, Information, MessageBox, Other };
    struct Seen {
        Kind kind;
        QString text;   // the message, or the name the setup dialog held when OK was pressed
        int icon = -1;  // the information dialog's icon cell
    };

    explicit ModalClicker(QString playerName);

    // Answers with keys instead of clicks: the name is typed and Enter pressed in the setup
    // dialog, Enter pressed in a message.
    void SetAnswerByKeys(bool byKeys) { byKeys_ = byKeys; }
    // Called with a message's text before the key answers it (to take a picture of it).
    void SetOnMessage(std::function<void(const QString&)> handler) { onMessage_ = std::move(handler); }
    // Sees every open modal window first; when it returns true the window is left to it this time.
    // It may run a nested loop only from a posted call, since the clicker's timer does not fire
    // inside its own handler.
    void SetInterceptor(std::function<bool(QWidget* modal)> interceptor) { interceptor_ = std::move(interceptor); }

    const std::vector<Seen>& SeenDialogs() const { return seen_; }
    int Count(Kind kind, const QString& text = {}) const;

    // A left click in the middle of a widget, as the mouse gives it.
    static void Click(QWidget* widget);

private:
    void Answer();
    bool ReadyToAnswer(QWidget* modal, const QString& text);

    QString playerName_;
    QTimer timer_;
    std::function<bool(QWidget*)> interceptor_;
    std::vector<Seen> seen_;
    bool byKeys_ = false;
    std::function<void(const QString&)> onMessage_;
    QPointer<QWidget> lastAnswered_;
    QString lastText_;
    QElapsedTimer sinceAnswer_;
};

}  // namespace karvel::test
