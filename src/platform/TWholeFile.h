#pragma once

#include <QByteArray>
#include <QString>

namespace karvel {

// Replaces a file whole or not at all: the bytes go to a new file beside it, which takes the old
// one's place only once every byte is written.
class TWholeFile {
public:
    // Raises EGameError "Cannot create file NAME. REASON" and leaves any old file as it was.
    static void Write(const QString& fileName, const QByteArray& bytes);
};

}  // namespace karvel
