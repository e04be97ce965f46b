/*
 * Small file helpers for tests: they write and read whole files, list a folder tree as plain
 * strings that can be compared, and build paths into the standard skin of the build folder.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in gtest's failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace karvel::test {

// Missing parent folders are made first, so a nested path can be given straight away. An existing
// file is replaced, and a short write counts as failure.
inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads the same as an empty one.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Every entry under `dir` (files, and folders with a trailing "/"), relative, sorted.
inline QStringList EntriesUnder(const QString& dir) {
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        names << QDir(dir).relativeFilePath(path) + (QFileInfo(path).isDir() ? QStringLiteral("/") : QString());
    }
    // QDirIterator promises no order, so unsorted lists of equal trees could differ.
    names.sort();
    return names;
}

inline QString StandardSkin(const QString& file = {}) {
    return QStringLiteral(KARVEL_BUILD_DIR "/assets/standard-skin/") + file;
}

}  // namespace karvel::test
