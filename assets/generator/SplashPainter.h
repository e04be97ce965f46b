#pragma once

#include <QImage>

// The miss: a splash of SplashPainter::Frames frames and, after it, the mark that stays.
class SplashPainter {
public:
    static constexpr int Frames = 8;     // frames 0..7 play
    static constexpr int Mark = Frames;  // frame 8 stays
    static constexpr int Block = Frames + 1;

    explicit SplashPainter(int cellSize);
    QImage Sheet() const;

private:
    QImage Frame(int frame) const;
    int cell_;
};
