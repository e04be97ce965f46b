#pragma once

#include <QByteArray>
#include <cstdint>

namespace karvel {

// Bounds-checked little-endian reads from a file held in memory. Offsets are 64-bit so that a
// length taken from a file can never wrap around when added to an offset.
class LittleEndianReader {
public:
    explicit LittleEndianReader(const QByteArray& data) : data_(data) {}

    std::int64_t Size() const { return data_.size(); }

    // Whether [offset, offset + length) lies inside the data.
    bool Holds(std::int64_t offset, std::int64_t length) const {
        return offset >= 0 && length >= 0 && offset <= Size() && length <= Size() - offset;
    }

    // Callers check Holds() first; out-of-range reads give 0 rather than touching memory.
    std::uint32_t U32(std::int64_t offset) const {
        if (!Holds(offset, 4)) return 0;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | Byte(offset + i);
        return v;
    }
    std::int32_t I32(std::int64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    std::uint16_t U16(std::int64_t offset) const {
        if (!Holds(offset, 2)) return 0;
        return static_cast<std::uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
    }
    std::uint8_t U8(std::int64_t offset) const { return Holds(offset, 1) ? Byte(offset) : 0; }

    bool TagAt(std::int64_t offset, const char (&tag)[5]) const {
        return Holds(offset, 4) && data_.mid(static_cast<qsizetype>(offset), 4) == QByteArray(tag, 4);
    }
    QByteArray Slice(std::int64_t offset, std::int64_t length) const {
        return Holds(offset, length) ? data_.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(length))
                                     : QByteArray();
    }

private:
    std::uint8_t Byte(std::int64_t offset) const {
        return static_cast<std::uint8_t>(data_.at(static_cast<qsizetype>(offset)));
    }

    const QByteArray& data_;
};

}  // namespace karvel
