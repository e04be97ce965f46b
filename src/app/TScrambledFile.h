#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace karvel {

// A file whose bytes are XORed with a fixed key stream, so that a saved match is not plain text.
// The stream must never change, or older saved files stop reading: it is a 32-bit linear congruential
// generator, state := state * 1664525 + 1013904223 (mod 2^32), restarted from the seed 0x4B565331 at
// every read and every write; key byte i is the top byte of the state after step i + 1, modulo 255
// (so every key byte is 0..254). The file holds one byte per byte of text, nothing else.
class TScrambledFile {
public:
    static constexpr std::uint32_t Seed = 0x4B565331u;

    // The key stream's first `count` bytes.
    static QByteArray KeyBytes(qsizetype count);
    // XORs the text with the key stream; applying it twice gives the text back.
    static QByteArray Scramble(const QByteArray& text);

    // Replaces the file only once the new content is completely written: a failure leaves an old
    // file as it was. Raises EGameError "Cannot create file %s" with the reason.
    static void WriteScrambled(const QString& fileName, const QByteArray& text);
    // The empty text when the file does not exist; otherwise every byte unscrambled. Raises
    // EFOpenError when the file exists but cannot be read.
    static QByteArray ReadScrambled(const QString& fileName);
};

}  // namespace karvel
