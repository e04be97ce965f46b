#include "app/TScrambledFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/GameError.h"
#include "platform/TWholeFile.h"

namespace karvel {

QByteArray TScrambledFile::KeyBytes(qsizetype count) {
    QByteArray key(count, Qt::Uninitialized);
    std::uint32_t state = Seed;
    for (qsizetype i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        key[i] = static_cast<char>((state >> 24) % 255u);
    }
    return key;
}

QByteArray TScrambledFile::Scramble(const QByteArray& text) {
    QByteArray result = KeyBytes(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) result[i] = static_cast<char>(result[i] ^ text[i]);
    return result;
}

void TScrambledFile::WriteScrambled(const QString& fileName, const QByteArray& text) {
    // QSaveFile of this Qt can report success after a write that filled the disk; this writer cannot.
    TWholeFile::Write(fileName, Scramble(text));
}

QByteArray TScrambledFile::ReadScrambled(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return {};
    QFile file(fileName);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName);
    const QByteArray scrambled = file.readAll();
    if (file.error() != QFileDevice::NoError) throw EFOpenError(fileName);
    return Scramble(scrambled);
}

}  // namespace karvel
