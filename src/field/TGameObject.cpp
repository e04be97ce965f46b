#include "field/TGameObject.h"

#include <algorithm>

#include "definitions/ValueConversions.h"
#include "field/TPole.h"
#include "field/TPoleCell.h"
#include "platform/TThreadedTimer.h"

namespace karvel {

namespace {

TFrameRow EmptyRow() {
    TFrameRow row;
    row.fill(-1);
    return row;
}

}  // namespace

TGameObject::TGameObject(TScheduler& scheduler, std::uint8_t objectType, const QString& name, int partCount,
                         const QString& shapeText, const QString& buttonPicture, const QString& turnedButtonPicture,
                         TFieldOwner* owner, const TBitmapResource* frames, int frameInterval)
    : objectType_(objectType),
      name_(name),
      frames_(frames),
      frameInterval_(frameInterval),
      owner_(owner),
      partCount_(partCount < 0 ? 0 : (partCount > kMaxObjectParts ? kMaxObjectParts : partCount)),
      buttonPicture_(buttonPicture),
      turnedButtonPicture_(turnedButtonPicture) {
    for (auto& line : shape_) line.fill(-1);
    // Entries past the part count or outside the box name no part of this object.
    const QString text = shapeText.trimmed();
    if (!text.isEmpty()) {
        const auto entries = text.split(QLatin1Char(','));
        for (int k = 0; k < entries.size(); ++k) {
            const int v = StrToIntStrict(entries[k]);
            if (k >= partCount_ || v < 0 || v >= kShapeSide * kShapeSide) continue;
            shape_[v / kShapeSide][v % kShapeSide] = k;
        }
    }
    ListShapeEntries();
    const TFrameRow empty = EmptyRow();
    // Row 0 is read for the whole object's sequences even when it has no parts.
    const auto rows = static_cast<std::size_t>(std::max(partCount_, 1));
    queuedRows_.assign(rows, empty);
    currentRows_.assign(rows, empty);
    queuedPartInterval_.assign(rows, 0);
    partPass_.assign(rows, 0);
    partPosition_.assign(rows, 0);
    partRelief_.assign(rows, false);
    queuedPartRelief_.assign(rows, false);
    partFrameCount_.assign(rows, 0);
    stillFrames_.assign(rows, 0);
    cells_.assign(rows, nullptr);

    partTimers_ = std::make_unique<std::unique_ptr<TThreadedTimer>[]>(static_cast<std::size_t>(partCount_));
    for (int p = 0; p < partCount_; ++p) {
        auto timer = std::make_unique<TThreadedTimer>(scheduler);
        timer->SetInterval(0);
        timer->SetOnTimer([this, p] { PartTimerTick(p); });
        partTimers_[p] = std::move(timer);
    }
    wholeTimer_ = std::make_unique<TThreadedTimer>(scheduler);
    wholeTimer_->SetInterval(0);
    wholeTimer_->SetOnTimer([this] { WholeTimerTick(); });
}

TGameObject::~TGameObject() {
    for (int p = 0; p < partCount_; ++p) partTimers_[p]->SetEnabled(false);
    wholeTimer_->SetEnabled(false);
}

int TGameObject::RowFrameCount(const TFrameRow& row) {
    for (int j = 0; j < kFrameRowPlayable; ++j)
        if (row[j] == -1) return j;
    return kFrameRowPlayable;
}

void TGameObject::StartPartAnimation(int part, int interval, const TFrameRow& row, bool queueIfBusy, bool repaintRelief,
                                     bool makeMaster) {
    if (!ValidPart(part)) return;
    if (makeMaster) masterPart_ = part;
    TThreadedTimer& timer = *partTimers_[part];
    if (timer.Enabled() && queueIfBusy) {
        queuedRows_[part] = row;
        queuedPartInterval_[part] = interval;
        queuedPartRelief_[part] = repaintRelief;
        return;
    }
    if (wholeTimer_->Enabled()) StopPartAnimation(part);
    timer.SetInterval(interval);
    partPosition_[part] = 0;
    partPass_[part] = 0;
    currentRows_[part] = row;
    partFrameCount_[part] = RowFrameCount(row);
    timer.SetEnabled(true);
}

void TGameObject::StartWholeAnimation(int interval, std::span<const TFrameRow> rows, bool queueIfBusy,
                                      bool repaintRelief) {
    const int given = static_cast<int>(std::min<std::size_t>(rows.size(), static_cast<std::size_t>(partCount_)));
    if ((wholeTimer_->Enabled() || AnyPartTimerRunning()) && queueIfBusy) {
        for (int p = 0; p < given; ++p) queuedRows_[p] = rows[p];
        queuedWholeInterval_ = interval;
        queuedWholeRelief_ = repaintRelief;
        wholeQueued_ = true;
        return;
    }
    if (wholeTimer_->Enabled()) StopWholeAnimation();
    wholeRelief_ = repaintRelief;
    wholeTimer_->SetInterval(interval);
    wholePosition_ = 0;
    wholePass_ = 0;
    for (int p = 0; p < given; ++p) currentRows_[p] = rows[p];
    // The first end of a row met, scanning the parts in order, fixes the count for all.
    wholeFrameCount_ = kFrameRowPlayable;
    for (int p = 0; p < partCount_ && wholeFrameCount_ == kFrameRowPlayable; ++p) {
        const int count = RowFrameCount(currentRows_[p]);
        if (count < kFrameRowPlayable) wholeFrameCount_ = count;
    }
    wholeTimer_->SetEnabled(true);
}

void TGameObject::StopPartAnimation(int part) {
    if (!ValidPart(part)) return;
    partTimers_[part]->SetEnabled(false);
    int& last = currentRows_[part][kFrameRowLastFrame];
    if (last >= 0) {
        const int frame = last;
        last = -1;
        DrawPart(dmBufferAndScreen, frame, part);
    }
}

void TGameObject::StopWholeAnimation() {
    wholeTimer_->SetEnabled(false);
    for (int p = 0; p < partCount_; ++p) StopPartAnimation(p);
}

void TGameObject::StartQueuedWhole() {
    wholeQueued_ = false;
    wholeTimer_->SetInterval(queuedWholeInterval_);
    wholeRelief_ = queuedWholeRelief_;
    wholePosition_ = 0;
    wholePass_ = 0;
    for (int p = 0; p < partCount_; ++p) currentRows_[p] = queuedRows_[p];
    wholeFrameCount_ = RowFrameCount(queuedRows_[0]);
    queuedRows_[0][0] = -1;
    wholeTimer_->SetEnabled(true);
}

void TGameObject::PartTimerTick(int p) {
    if (partRelief_[p]) {
        DrawPart(dmRelief, 0, p);
        partRelief_[p] = false;
    }
    DrawPart(dmOverRestored, currentRows_[p][partPosition_[p]], p);
    if (++partPosition_[p] < partFrameCount_[p]) return;
    partPosition_[p] = 0;
    ++partPass_[p];
    if (currentRows_[p][kFrameRowPassCount] > partPass_[p]) return;
    if (p == masterPart_) {
        for (int i = 0; i < partCount_; ++i) partTimers_[i]->SetEnabled(false);
        masterPart_ = -1;
    }
    partPass_[p] = 0;
    StopPartAnimation(p);
    if (!wholeQueued_ && queuedRows_[p][0] != -1) {
        TThreadedTimer& timer = *partTimers_[p];
        timer.SetInterval(queuedPartInterval_[p]);
        partRelief_[p] = queuedPartRelief_[p];
        partPosition_[p] = 0;
        partPass_[p] = 0;
        currentRows_[p] = queuedRows_[p];
        partFrameCount_[p] = RowFrameCount(currentRows_[p]);
        queuedRows_[p][0] = -1;
        timer.SetEnabled(true);
        return;
    }
    if (!AnyPartTimerRunning() && queuedRows_[0][0] != -1) StartQueuedWhole();
}

void TGameObject::WholeTimerTick() {
    if (wholeRelief_) {
        DrawAllParts(dmRelief, 0);
        wholeRelief_ = false;
    }
    for (int i = 0; i < partCount_; ++i) DrawPart(dmOverRestored, currentRows_[i][wholePosition_], i);
    if (++wholePosition_ < wholeFrameCount_) return;
    wholePosition_ = 0;
    ++wholePass_;
    const int passes = currentRows_[0][kFrameRowPassCount];
    // After the last pass one more tick draws entry [frame count] of every row.
    if (wholePass_ == passes) wholePosition_ = wholeFrameCount_;
    if (wholePass_ <= passes) return;
    wholePass_ = 0;
    StopWholeAnimation();
    if (queuedRows_[0][0] != -1) StartQueuedWhole();
}

void TGameObject::DrawPart(int mode, int frame, int part) {
    if (!ValidPart(part) || !cells_[part] || !frames_) return;
    cells_[part]->Draw(mode, frames_, frame);
}

void TGameObject::DrawAllParts(int mode, int frame) {
    for (int p = 0; p < partCount_; ++p) DrawPart(mode, frame, p);
}

void TGameObject::DrawStillFrames(int mode) {
    for (int p = 0; p < partCount_; ++p) {
        if (!cells_[p]) break;
        DrawPart(mode, stillFrames_[p], p);
    }
}

void TGameObject::Rotate() {
    for (int i = 0; i < kShapeSide; ++i)
        for (int j = i + 1; j < kShapeSide; ++j) std::swap(shape_[i][j], shape_[j][i]);
    orientation_ = orientation_ ? 0 : 1;
    ListShapeEntries();
}

void TGameObject::ListShapeEntries() {
    shapeEntryCount_ = 0;
    for (int i = 0; i < kShapeSide; ++i)
        for (int j = 0; j < kShapeSide; ++j)
            if (shape_[i][j] >= 0) shapeEntries_[shapeEntryCount_++] = {i, j, shape_[i][j]};
}

void TGameObject::FirstPartCell(int& row, int& column) const {
    if (partCount_ < 1 || !cells_[0]) return;
    row = cells_[0]->Row();
    column = cells_[0]->Column();
}

int TGameObject::ShapeAt(int rowOffset, int columnOffset) const {
    if (rowOffset < 0 || columnOffset < 0 || rowOffset >= kShapeSide || columnOffset >= kShapeSide) return -1;
    return shape_[rowOffset][columnOffset];
}

TPoleCell* TGameObject::PartCell(int part) const { return ValidPart(part) ? cells_[part] : nullptr; }

void TGameObject::SetPartCell(int part, TPoleCell* cell) {
    if (ValidPart(part)) cells_[part] = cell;
}

int TGameObject::StillFrame(int part) const { return ValidPart(part) ? stillFrames_[part] : -1; }

void TGameObject::SetStillFrame(int part, int frame) {
    if (ValidPart(part)) stillFrames_[part] = frame;
}

bool TGameObject::PartTimerRunning(int part) const { return ValidPart(part) && partTimers_[part]->Enabled(); }

bool TGameObject::WholeTimerRunning() const { return wholeTimer_->Enabled(); }

bool TGameObject::AnyPartTimerRunning() const {
    for (int p = 0; p < partCount_; ++p)
        if (partTimers_[p]->Enabled()) return true;
    return false;
}

const TFrameRow& TGameObject::CurrentRow(int part) const { return currentRows_[ValidPart(part) ? part : 0]; }

const TFrameRow& TGameObject::QueuedRow(int part) const { return queuedRows_[ValidPart(part) ? part : 0]; }

}  // namespace karvel
