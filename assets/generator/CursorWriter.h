#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

// Static (.cur) and animated (.ani, RIFF/ACON) cursor files. Each image is stored as a 32-bit
// BGRA bitmap with its AND mask, inside an ICO/CUR directory with the hot spot in it.
class CursorWriter {
public:
    static QByteArray CurData(const QImage& image, QPoint hotSpot);
    static void WriteCur(const QImage& image, QPoint hotSpot, const QString& path);
    // jiffies: display time of each frame in 1/60 s.
    static void WriteAni(const std::vector<QImage>& frames, QPoint hotSpot, int jiffies, const QString& path);
};
