#include "platform/TWindows1252.h"

#include <QList>
#include <QStringDecoder>
#include <array>

namespace karvel {

namespace {

// 0x80-0x9F; 0 where the code page assigns nothing.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a character, or -1 when the code page does not hold it.
int ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

QByteArray TWindows1252::Encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const int byte = ByteOf(c);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

QString TWindows1252::Decode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        const char16_t high = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : 0;
        *to++ = QChar(high != 0 ? high : byte);
    }
    return out;
}

QString TWindows1252::DecodeUtf8OrAnsi(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return Decode(bytes);
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

bool TWindows1252::Holds(char32_t character) { return ByteOf(character) >= 0; }

char32_t TWindows1252::FirstMissing(QStringView text) {
    for (const char32_t c : text.toUcs4())
        if (!Holds(c)) return c;
    return 0;
}

}  // namespace karvel
