#pragma once

#include <QByteArray>
#include <QCursor>
#include <QString>
#include <vector>

#include "platform/TCursorFrame.h"

namespace karvel {

// A skin cursor read from a static cursor file (".cur") or an animated one (".ani", a RIFF
// "ACON" file of cursor frames with optional per-step rates and a step sequence). A static
// cursor has one frame and one step. An animated cursor shows its steps in order and starts
// over; each step names a frame and how long it stays, in jiffies of 1/60 s.
class TCursorFile {
public:
    static constexpr int kMaxFrames = 256;
    static constexpr int kMaxSteps = 1024;
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

    // The kind is told by the content, not the extension. False with Error() on failure; the
    // previous contents are dropped either way.
    bool Load(const QString& path);
    bool LoadFromData(const QByteArray& data);
    const QString& Error() const { return error_; }

    bool IsAnimated() const { return animated_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    // Out-of-range indexes give an empty frame.
    const TCursorFrame& Frame(int index) const;

    int StepCount() const { return static_cast<int>(steps_.size()); }
    int StepFrame(int step) const;
    int StepJiffies(int step) const;
    // A step's display time rounded to milliseconds; 0 for a static cursor (it never changes).
    int StepMilliseconds(int step) const;

    // The cursor of one frame. Needs a QGuiApplication; an out-of-range frame gives the arrow.
    QCursor MakeCursor(int frame) const;

private:
    struct Step {
        int frame;
        int jiffies;
    };

    bool Fail(const QString& message);
    bool ParseAnimated(const QByteArray& data);

    QString error_;
    bool animated_ = false;
    std::vector<TCursorFrame> frames_;
    std::vector<Step> steps_;
};

}  // namespace karvel
