#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "definitions/SpriteConfiguration.h"
#include "field/FieldTypes.h"

namespace karvel {

class TBitmapResource;
class TFieldOwner;
class TPoleCell;
class TScheduler;
class TThreadedTimer;

// One row per part (TFrameRow: frames 0..19, entry 20 left in place, entry 21 the pass count).
using TFrameRows = std::array<TFrameRow, kMaxObjectParts>;

// Anything lying on the field: ship, mine or splash. Each part has its own timer, and one more
// timer steps all parts in lockstep; sequences can be queued behind running ones. Every table is
// sized at creation to the object's own parts (at least one row), so animating allocates nothing.
class TGameObject {
public:
    // shapeText: "v0,v1,..." where vk = row * 10 + column of part k in the 10 x 10 box.
    // Raises EConvertError for an entry that is not an integer.
    TGameObject(TScheduler& scheduler, std::uint8_t objectType, const QString& name, int partCount,
                const QString& shapeText, const QString& buttonPicture, const QString& turnedButtonPicture,
                TFieldOwner* owner, const TBitmapResource* frames, int frameInterval);
    virtual ~TGameObject();
    TGameObject(const TGameObject&) = delete;
    TGameObject& operator=(const TGameObject&) = delete;

    void StartPartAnimation(int part, int interval, const TFrameRow& row, bool queueIfBusy, bool repaintRelief,
                            bool makeMaster);
    // rows holds a row per part; only the first PartCount() are used, and a part without one keeps
    // the row it had.
    void StartWholeAnimation(int interval, std::span<const TFrameRow> rows, bool queueIfBusy, bool repaintRelief);
    void StopPartAnimation(int part);
    void StopWholeAnimation();

    void DrawPart(int mode, int frame, int part);
    void DrawAllParts(int mode, int frame);
    void DrawStillFrames(int mode);
    void Rotate();

    const QString& GetName() const { return name_; }
    std::uint8_t GetObjectType() const { return objectType_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool IsHidden() const { return hidden_; }
    // Row and column of part 0's cell; outputs untouched when part 0 has no cell.
    void FirstPartCell(int& row, int& column) const;

    int PartCount() const { return partCount_; }
    // Part number at shape entry (row offset, column offset), -1 for empty or out of the box.
    int ShapeAt(int rowOffset, int columnOffset) const;
    // The occupied shape entries in box order (row by row), kept for the field's hot loops.
    struct TShapeEntry {
        int rowOffset, columnOffset, part;
    };
    int ShapeEntryCount() const { return shapeEntryCount_; }
    const TShapeEntry& ShapeEntry(int k) const { return shapeEntries_[k]; }
    std::uint8_t Orientation() const { return orientation_; }
    bool IsPlaced() const { return placed_; }
    TFieldOwner* Owner() const { return owner_; }
    const QString& ButtonPicture() const { return buttonPicture_; }
    const QString& TurnedButtonPicture() const { return turnedButtonPicture_; }
    const TBitmapResource* Frames() const { return frames_; }
    int FrameInterval() const { return frameInterval_; }

    // The cell a part lies on (or is previewed on), or none.
    TPoleCell* PartCell(int part) const;
    void SetPartCell(int part, TPoleCell* cell);
    int StillFrame(int part) const;

    // Animation state, for the drawing and the tests.
    bool PartTimerRunning(int part) const;
    bool WholeTimerRunning() const;
    bool AnyPartTimerRunning() const;
    bool IsAnimating() const { return WholeTimerRunning() || AnyPartTimerRunning(); }
    int MasterPart() const { return masterPart_; }
    bool WholeSequenceQueued() const { return wholeQueued_; }
    const TFrameRow& CurrentRow(int part) const;
    const TFrameRow& QueuedRow(int part) const;

protected:
    void SetPlaced(bool placed) { placed_ = placed; }
    void SetStillFrame(int part, int frame);
    bool ValidPart(int part) const { return part >= 0 && part < partCount_; }

private:
    void PartTimerTick(int part);
    void WholeTimerTick();
    void StartQueuedWhole();
    static int RowFrameCount(const TFrameRow& row);
    void ListShapeEntries();

    std::uint8_t objectType_;
    std::unique_ptr<std::unique_ptr<TThreadedTimer>[]> partTimers_;
    std::vector<TFrameRow> queuedRows_;
    std::vector<int> queuedPartInterval_;
    int queuedWholeInterval_ = 0;
    std::vector<int> partPass_;
    std::vector<int> partPosition_;
    int wholePass_ = 0;
    int wholePosition_ = 0;
    std::vector<bool> partRelief_;
    std::vector<bool> queuedPartRelief_;
    bool wholeRelief_ = false;
    bool queuedWholeRelief_ = false;
    bool wholeQueued_ = false;
    std::vector<int> partFrameCount_;
    int wholeFrameCount_ = 0;
    int masterPart_ = -1;
    QString name_;
    const TBitmapResource* frames_;
    std::unique_ptr<TThreadedTimer> wholeTimer_;
    std::vector<int> stillFrames_;
    std::vector<TFrameRow> currentRows_;
    bool hidden_ = false;
    std::vector<TPoleCell*> cells_;
    int frameInterval_;
    std::uint8_t orientation_ = 0;
    bool placed_ = false;
    TFieldOwner* owner_;
    int partCount_;
    QString buttonPicture_;
    QString turnedButtonPicture_;
    std::array<std::array<int, kShapeSide>, kShapeSide> shape_{};
    std::array<TShapeEntry, kShapeSide * kShapeSide> shapeEntries_{};
    int shapeEntryCount_ = 0;
};

}  // namespace karvel
