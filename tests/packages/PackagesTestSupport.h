/*
 * Gives package tests the paths of fixtures and of the built karvel-pack, and helpers to read,
 * write, list and checksum files, so that an unpacked folder can be compared by names and CRCs
 * alone.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <ostream>

#include "Crc32.h"

// Readable QString values in gtest's failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace karvel::test {

inline QString VendorFixture(const QString& name) { return QStringLiteral(KARVEL_SHARED_DIR "/fixtures/rar/") + name; }

inline QString KarvelPackBinary() { return QStringLiteral(KARVEL_BUILD_DIR "/bin/karvel-pack"); }

// A file that cannot be opened reads as empty, so FileCrc gives 0 for it, the CRC of no bytes.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline std::uint32_t FileCrc(const QString& path) { return pack::Crc32::Of(ReadAll(path)); }

// Every plain file under `dir`, relative, sorted.
inline QStringList FilesUnder(const QString& dir) {
    QStringList names;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(dir).relativeFilePath(it.next());
    // Directory order is arbitrary; sorting by code unit puts upper case before lower case, as a
    // std::map with QString keys does.
    names.sort();
    return names;
}

inline QByteArray FromHex(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }

}  // namespace karvel::test
