#include "app/TScrambledFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/GameError.h"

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
    QSaveFile file(fileName);
    const QByteArray scrambled = Scramble(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(scrambled) != scrambled.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EGameError(QStringLiteral("Cannot create file %1. %2").arg(fileName, reason));
    }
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
