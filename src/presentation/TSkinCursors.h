#pragma once

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "platform/TCursorFile.h"
#include "platform/TThreadedTimer.h"

namespace karvel {

// The five skin cursors under their slot numbers (10 placing, 11 blocked, 12 attack, 13 destroy own
// ship, 15 default). An animated cursor steps its frames on a timer while it is applied.
class TSkinCursors {
public:
    static constexpr int kCount = 5;
    static constexpr std::array<int, kCount> kSlots{10, 11, 12, 13, 15};
    static constexpr std::array<const char*, kCount> kNames{"set", "block", "attack", "desship", "default"};
    // The shortest step of an animation, so a step of 0 jiffies cannot stop the timer.
    static constexpr int kMinStepMilliseconds = 10;

    explicit TSkinCursors(TScheduler& scheduler);
    ~TSkinCursors();
    TSkinCursors(const TSkinCursors&) = delete;
    TSkinCursors& operator=(const TSkinCursors&) = delete;

    // For each name, name.ani when the package folder has it, else name.cur. A file that cannot
    // be read leaves its slot with the standard arrow. A cursor that is applied is set again.
    void LoadCursors(const QString& packageDir);

    // Sets the slot's cursor on the widget (not owned; a destroyed widget is noticed) and animates
    // it; an unknown slot gives the arrow.
    void Apply(QWidget* widget, int slot);
    int AppliedSlot() const { return appliedSlot_; }

    // Whether a skin file was read into the slot.
    bool IsLoaded(int slot) const;
    // The file read into the slot; empty when none.
    QString FileOf(int slot) const;
    const TCursorFile* File(int slot) const;
    // The cursor of the slot's current frame for a device pixel ratio: the frame scaled up without
    // smoothing, so it keeps its logical size, and the hot spot in logical pixels.
    QCursor CursorFor(int slot, qreal devicePixelRatio) const;
    int CurrentStep() const { return step_; }

private:
    static int IndexOf(int slot);
    QCursor FrameCursor(int index, int frame, qreal devicePixelRatio) const;
    void ShowStep();
    void Tick();

    TThreadedTimer timer_;
    std::array<std::unique_ptr<TCursorFile>, kCount> files_;
    std::array<QString, kCount> paths_;
    QPointer<QWidget> widget_;
    int appliedSlot_ = -1;
    int step_ = 0;
};

}  // namespace karvel
