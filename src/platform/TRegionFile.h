#pragma once

#include <QByteArray>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QVector>

namespace karvel {

// A window shape from a skin's region file: a 4-byte little-endian length N, then N bytes of
// region data (a 32-byte header: size 32, type 1, rectangle count, rectangle-part size,
// bounding rectangle; then the rectangles, 16 bytes each as left, top, right, bottom with right
// and bottom exclusive). The shape is the union of the rectangles.
//
// A length of 0 carries no region. Giving a window an empty shape would make it vanish, so it
// is refused like a damaged file: Load returns false and HoldsNoRegion() tells the case apart.
class TRegionFile {
public:
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxCoordinate = 32767;  // no window is larger

    bool Load(const QString& path);
    bool LoadFromData(const QByteArray& data);
    const QString& Error() const { return error_; }
    bool HoldsNoRegion() const { return noRegion_; }

    const QRegion& Region() const { return region_; }
    // The region's own bounding rectangle (of its rectangles, not the header's copy).
    QRect BoundingRect() const { return region_.boundingRect(); }
    // The exclusive right and bottom edges: the client size that the shaped window takes.
    int ExtentRight() const { return BoundingRect().isEmpty() ? 0 : BoundingRect().x() + BoundingRect().width(); }
    int ExtentBottom() const { return BoundingRect().isEmpty() ? 0 : BoundingRect().y() + BoundingRect().height(); }

    // The file bytes for a set of rectangles, for tools and tests.
    static QByteArray Encode(const QVector<QRect>& rects);
    static bool Save(const QString& path, const QVector<QRect>& rects, QString* error);

private:
    bool Fail(const QString& message);

    QString error_;
    bool noRegion_ = false;
    QRegion region_;
};

}  // namespace karvel
