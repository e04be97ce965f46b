/*
 * Loads a set of cursor files from a package and shows one of them on a widget, stepping through
 * its frames if it is animated. Callers name a cursor by slot number, which IndexOf turns into the
 * index shared by the slot, name, file and path arrays. Apply records widget and slot, shows the
 * first step and starts the timer if needed; each Tick then advances the shared step and shows it
 * through CursorFor.
 */
#include "presentation/TSkinCursors.h"

#include <QPixmap>
#include <cmath>

#include "platform/PackageFileResolver.h"

namespace karvel {

TSkinCursors::TSkinCursors(TScheduler& scheduler) : timer_(scheduler) {
    timer_.SetEnabled(false);
    timer_.SetOnTimer([this] { Tick(); });
}

TSkinCursors::~TSkinCursors() = default;

int TSkinCursors::IndexOf(int slot) {
    for (int i = 0; i < kCount; ++i)
        if (kSlots[static_cast<size_t>(i)] == slot) return i;
    return -1;
}

void TSkinCursors::LoadCursors(const QString& packageDir) {
    for (int i = 0; i < kCount; ++i) {
        const QString name = QString::fromLatin1(kNames[static_cast<size_t>(i)]);
        QString path = PackageFileResolver::Resolve(packageDir, name + QStringLiteral(".ani"));
        // The .cur name is tried only when no .ani resolves. If the chosen file does not load, the
        // slot is emptied, dropping a cursor from an earlier package.
        if (path.isEmpty()) path = PackageFileResolver::Resolve(packageDir, name + QStringLiteral(".cur"));
        auto file = std::make_unique<TCursorFile>();
        if (!path.isEmpty() && file->Load(path)) {
            files_[static_cast<size_t>(i)] = std::move(file);
            paths_[static_cast<size_t>(i)] = path;
        } else {
            files_[static_cast<size_t>(i)].reset();
            paths_[static_cast<size_t>(i)].clear();
        }
    }
    if (widget_ && appliedSlot_ >= 0) {
        const int slot = appliedSlot_;
        // Without this reset Apply would see the same widget and slot and return early, leaving
        // the old package's cursor on the widget.
        appliedSlot_ = -1;
        Apply(widget_, slot);
    }
}

bool TSkinCursors::IsLoaded(int slot) const { return File(slot) != nullptr; }

const TCursorFile* TSkinCursors::File(int slot) const {
    const int index = IndexOf(slot);
    return index < 0 ? nullptr : files_[static_cast<size_t>(index)].get();
}

QString TSkinCursors::FileOf(int slot) const {
    const int index = IndexOf(slot);
    return index < 0 ? QString() : paths_[static_cast<size_t>(index)];
}

QCursor TSkinCursors::FrameCursor(int index, int frame, qreal devicePixelRatio) const {
    const TCursorFile* file = index < 0 ? nullptr : files_[static_cast<size_t>(index)].get();
    if (!file) return QCursor(Qt::ArrowCursor);
    const TCursorFrame& f = file->Frame(frame);
    if (f.image.isNull()) return QCursor(Qt::ArrowCursor);
    // Scales by whole factors only: a ratio of 1.25 gives 1, 1.5 gives 2. At 2 a 32-pixel image
    // becomes 64 pixels but still measures 32 in logical units, so the hot spot is passed
    // unscaled.
    const int scale = std::max(1, static_cast<int>(std::lround(devicePixelRatio)));
    if (scale == 1) return QCursor(QPixmap::fromImage(f.image), f.hotSpot.x(), f.hotSpot.y());
    QPixmap pixmap =
        QPixmap::fromImage(f.image.scaled(f.image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return QCursor(pixmap, f.hotSpot.x(), f.hotSpot.y());
}

QCursor TSkinCursors::CursorFor(int slot, qreal devicePixelRatio) const {
    const int index = IndexOf(slot);
    const TCursorFile* file = index < 0 ? nullptr : files_[static_cast<size_t>(index)].get();
    int frame = 0;
    // Only the applied slot follows the running animation; other slots give their first step. A
    // step is not a frame number: StepFrame maps one to the other.
    if (file && slot == appliedSlot_ && file->StepCount() > 0) frame = file->StepFrame(step_);
    else if (file && file->StepCount() > 0) frame = file->StepFrame(0);
    return FrameCursor(index, frame, devicePixelRatio);
}

void TSkinCursors::Apply(QWidget* widget, int slot) {
    // Repeating the same call must not restart the animation. A null widget gets past this check,
    // so that it always stops the timer.
    if (widget == widget_ && slot == appliedSlot_ && widget) return;
    widget_ = widget;
    appliedSlot_ = slot;
    step_ = 0;
    timer_.SetEnabled(false);
    if (!widget) return;
    ShowStep();
    const TCursorFile* file = File(slot);
    if (file && file->IsAnimated() && file->StepCount() > 1) {
        timer_.SetInterval(std::max(file->StepMilliseconds(0), kMinStepMilliseconds));
        timer_.SetEnabled(true);
    }
}

void TSkinCursors::ShowStep() {
    if (widget_) widget_->setCursor(CursorFor(appliedSlot_, widget_->devicePixelRatioF()));
}

void TSkinCursors::Tick() {
    const TCursorFile* file = File(appliedSlot_);
    if (!widget_ || !file || file->StepCount() < 2) {
        timer_.SetEnabled(false);
        return;
    }
    step_ = (step_ + 1) % file->StepCount();
    ShowStep();
    // Steps may differ in length, so the interval is set anew for the step just shown, with a
    // lower bound on very short ones.
    timer_.SetInterval(std::max(file->StepMilliseconds(step_), kMinStepMilliseconds));
}

}  // namespace karvel
