#pragma once

#include <QObject>
#include <QTimer>

namespace karvel {

// The text caret blinks for a few seconds after the player types, clicks or moves the focus, then
// stays lit until the next input, as desktops with a blink timeout do: a dialog left open (the
// setup dialog with its name field) does not wake the game twice a second for ever.
class TCaretBlink : public QObject {
public:
    static constexpr int kBlinkMs = 3000;

    explicit TCaretBlink(QObject* parent = nullptr);
    ~TCaretBlink() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Blink();

    int flashTime_;  // the platform's, restored on input
    QTimer still_;
};

}  // namespace karvel
