#pragma once

#include <QByteArray>

namespace karvel {

// How many bits of each colour a BMP file stores per pixel. Qt widens a 5-bit channel to 8 bits by
// shifting alone (31 reads back as 248), so a key colour is compared with a pixel only in the bits
// the file really holds.
struct TChannelBits {
    int red = 8, green = 8, blue = 8;
};

// How many bytes from the start of a file BmpChannelBits looks at.
inline constexpr qint64 kBmpChannelHeaderSize = 14 + 40 + 12;

// From the first kBmpChannelHeaderSize bytes of a file (fewer for a short one): 5-5-5 for a plain
// 16-bit file, the counts of its masks for one with bit fields, 8-8-8 for every other depth, for a
// file that is not a BMP and for one that is cut short.
TChannelBits BmpChannelBits(const QByteArray& head);

}  // namespace karvel
