#include "platform/TWholeFile.h"

#include <QSaveFile>

#include "platform/GameError.h"

namespace karvel {

void TWholeFile::Write(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    // Unbuffered: Qt 6.4's commit() does not notice a buffered write that fails on a full disk, and
    // puts the short file in the old one's place.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size();
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EGameError(QStringLiteral("Cannot create file %1. %2").arg(fileName, reason));
    }
}

}  // namespace karvel
