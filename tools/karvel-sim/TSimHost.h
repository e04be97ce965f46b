#pragma once

#include <QImage>
#include <QStringList>

#include "field/TFieldHost.h"

namespace karvel {

// The main window as karvel-sim sees it: an in-memory screen (or none), no sound, no dialogs.
// Messages the field would show are kept, so a broken skin is reported instead of hidden.
class TSimHost : public TFieldHost {
public:
    TSimHost(bool draw, int width, int height);

    void EnterPlacement() override {}
    void LeavePlacement() override {}
    void LayoutObjectButtons() override {}
    int ShowInfo(int kind, const QString& text) override;
    void ShowMessage(const QString& text) override { messages_.append(text); }
    void ShowLeftPlayer(const QString&, const QString&, int, const QString&, const QString&, const QString&) override {}
    void ShowRightPlayer(const QString&, const QString&, int, const QString&) override {}
    int PaintBoxCursor() const override { return cursor_; }
    void SetPaintBoxCursor(int cursor) override { cursor_ = cursor; }
    void NudgePointer() override {}
    void ReleaseMouseCapture() override {}
    void PlaySoundCue(int) override {}
    QImage* ScreenImage() override { return draw_ ? &screen_ : nullptr; }
    void ScreenChanged(const QRect& rect) override { drawn_ |= rect; }

    const QImage& Screen() const { return screen_; }
    // The part of the screen the field has drawn on so far.
    QRect DrawnArea() const { return drawn_ & screen_.rect(); }
    const QStringList& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }

private:
    bool draw_;
    QImage screen_;
    int cursor_ = 15;
    QRect drawn_;
    QStringList messages_;
};

}  // namespace karvel
