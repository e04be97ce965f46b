#pragma once

#include <cstdint>

namespace karvel {

class TBitmapResource;
class TPoleCell;

// The background picture of one cell.
class TRelief {
public:
    TRelief(TPoleCell* cell, const TBitmapResource* frames, int frame);

    // A negative frame means the current frame.
    void Draw(int mode, int frame = -1);

    std::uint8_t ReliefType() const { return reliefType_; }
    int DefaultFrame() const { return defaultFrame_; }
    int CurrentFrame() const { return currentFrame_; }
    const TBitmapResource* Frames() const { return frames_; }

private:
    TPoleCell* cell_;
    std::uint8_t reliefType_ = 0;
    int defaultFrame_;
    int currentFrame_;
    const TBitmapResource* frames_;
};

}  // namespace karvel
