#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>

namespace sound_test {

inline void Put16(QByteArray& out, std::uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
inline void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray out(id, 4);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}

struct Fmt {
    int tag = 1;
    int channels = 1;
    std::uint32_t rate = 8000;
    int bits = 8;
    int blockAlign = -1;  // -1: the right one
    int extra = 0;        // bytes after the 16 that every format chunk has
};

inline QByteArray FmtChunk(const Fmt& f) {
    QByteArray body;
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
    Put16(body, f.tag);
    Put16(body, f.channels);
    Put32(body, f.rate);
    Put32(body, f.rate * align);
    Put16(body, align);
    Put16(body, f.bits);
    body += QByteArray(f.extra, '\0');
    return Chunk("fmt ", body);
}

// RIFF/WAVE around the chunks given, with a true RIFF size unless one is forced.
inline QByteArray Riff(const QByteArray& chunks, std::int64_t riffSize = -1) {
    QByteArray out("RIFF");
    Put32(out, static_cast<std::uint32_t>(riffSize >= 0 ? riffSize : chunks.size() + 4));
    out += "WAVE";
    out += chunks;
    return out;
}

inline QByteArray Wave(const Fmt& f, const QByteArray& samples) { return Riff(FmtChunk(f) + Chunk("data", samples)); }

// A square wave of the length given, 16-bit mono at 22050 Hz.
inline QByteArray Tone(int ms) {
    QByteArray samples;
    const int frames = 22050 * ms / 1000;
    for (int i = 0; i < frames; ++i) Put16(samples, (i / 25) % 2 ? 0x2000 : 0xE000);
    return Wave({1, 1, 22050, 16}, samples);
}

inline void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

// The real back-end and QApplication::beep() want an application; one for the whole run.
inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_sound";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace sound_test
