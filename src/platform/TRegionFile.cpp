#include "platform/TRegionFile.h"

#include <QFile>
#include <algorithm>
#include <vector>

#include "platform/LittleEndianReader.h"

namespace karvel {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kRectSize = 16;
constexpr std::uint32_t kTypeRectangles = 1;

void PutI32(QByteArray& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Pairwise unions keep many-rectangle shapes fast; QRegion::setRects would demand banded input.
QRegion UnionOf(std::vector<QRegion> parts) {
    if (parts.empty()) return {};
    while (parts.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((parts.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2) next.push_back(parts.back());
        parts.swap(next);
    }
    return parts.front();
}

}  // namespace

bool TRegionFile::Fail(const QString& message) {
    error_ = message;
    region_ = QRegion();
    return false;
}

bool TRegionFile::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        noRegion_ = false;
        return Fail(QStringLiteral("Cannot open file %1").arg(path));
    }
    if (file.size() > kMaxFileBytes) {
        noRegion_ = false;
        return Fail(QStringLiteral("%1 bytes is too large for a region file").arg(file.size()));
    }
    return LoadFromData(file.readAll());
}

bool TRegionFile::LoadFromData(const QByteArray& data) {
    error_.clear();
    noRegion_ = false;
    region_ = QRegion();
    const LittleEndianReader in(data);
    if (!in.Holds(0, 4)) return Fail(QStringLiteral("too short for a region length (%1 bytes)").arg(in.Size()));
    const std::int64_t length = in.U32(0);
    if (length == 0) {
        noRegion_ = true;
        return Fail(QStringLiteral("region length is 0: the file holds no region"));
    }
    if (!in.Holds(4, length))
        return Fail(QStringLiteral("region length %1 runs past the end of the file (%2 bytes of data)")
                        .arg(length)
                        .arg(in.Size() - 4));
    if (length < kHeaderSize)
        return Fail(QStringLiteral("region length %1 is shorter than its %2-byte header").arg(length).arg(kHeaderSize));

    const std::int64_t header = 4;
    if (in.U32(header) != kHeaderSize)
        return Fail(QStringLiteral("region header size is %1, not %2").arg(in.U32(header)).arg(kHeaderSize));
    if (in.U32(header + 4) != kTypeRectangles)
        return Fail(QStringLiteral("region type is %1, not 1 (rectangles)").arg(in.U32(header + 4)));
    const std::int64_t count = in.U32(header + 8);
    const std::int64_t rectPart = in.U32(header + 12);
    if (count * kRectSize > length - kHeaderSize)
        return Fail(QStringLiteral("%1 rectangles do not fit in %2 bytes of region data").arg(count).arg(length));
    // The rectangle-part size may be 0 (unknown); when given it must cover the rectangles.
    if (rectPart != 0 && rectPart < count * kRectSize)
        return Fail(
            QStringLiteral("rectangle part of %1 bytes is too small for %2 rectangles").arg(rectPart).arg(count));

    std::vector<QRegion> parts;
    parts.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t r = header + kHeaderSize + i * kRectSize;
        const std::int32_t left = in.I32(r), top = in.I32(r + 4), right = in.I32(r + 8), bottom = in.I32(r + 12);
        for (std::int32_t v : {left, top, right, bottom}) {
            if (v < -kMaxCoordinate || v > kMaxCoordinate)
                return Fail(QStringLiteral("rectangle %1 has the coordinate %2, outside -%3..%3")
                                .arg(i)
                                .arg(v)
                                .arg(kMaxCoordinate));
        }
        if (right < left || bottom < top)
            return Fail(QStringLiteral("rectangle %1 (%2,%3,%4,%5) is inverted")
                            .arg(i)
                            .arg(left)
                            .arg(top)
                            .arg(right)
                            .arg(bottom));
        if (right > left && bottom > top) parts.emplace_back(QRect(left, top, right - left, bottom - top));
    }
    region_ = UnionOf(std::move(parts));
    return true;
}

QByteArray TRegionFile::Encode(const QVector<QRect>& rects) {
    QRect bound;
    for (const QRect& r : rects) bound = bound.united(r);
    QByteArray body;
    PutI32(body, kHeaderSize);
    PutI32(body, kTypeRectangles);
    PutI32(body, static_cast<std::int32_t>(rects.size()));
    PutI32(body, static_cast<std::int32_t>(rects.size() * kRectSize));
    PutI32(body, bound.x());
    PutI32(body, bound.y());
    PutI32(body, bound.x() + bound.width());
    PutI32(body, bound.y() + bound.height());
    for (const QRect& r : rects) {
        PutI32(body, r.x());
        PutI32(body, r.y());
        PutI32(body, r.x() + r.width());
        PutI32(body, r.y() + r.height());
    }
    QByteArray out;
    PutI32(out, static_cast<std::int32_t>(body.size()));
    return out + body;
}

bool TRegionFile::Save(const QString& path, const QVector<QRect>& rects, QString* error) {
    QFile file(path);
    const QByteArray bytes = Encode(rects);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace karvel
