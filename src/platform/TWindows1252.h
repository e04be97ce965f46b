#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace karvel {

// The Windows-1252 code page: Latin-1 plus the typographic signs, the euro and a few letters in
// 0x80-0x9F. It is the text of the peer protocol and of the matchmaking requests, since the copies
// at the other end send and expect the ANSI code page of a Western system.
class TWindows1252 {
public:
    // A character the code page does not hold becomes one "?" (a whole character, also one outside
    // the Basic Multilingual Plane).
    static QByteArray Encode(QStringView text);
    // Every byte reads as a character; the five bytes the code page leaves unassigned read as the
    // control characters of the same number, as Windows reads them.
    static QString Decode(QByteArrayView bytes);
    // Text that may have been written either way: UTF-8 when the bytes are valid UTF-8 (a leading
    // byte-order mark dropped), else Windows-1252. Plain ASCII reads the same both ways.
    static QString DecodeUtf8OrAnsi(QByteArrayView bytes);
    // Whether the character is one the code page holds (the unassigned five aside).
    static bool Holds(char32_t character);
    // The first character of the text that the code page does not hold; 0 when it holds them all.
    static char32_t FirstMissing(QStringView text);
};

}  // namespace karvel
