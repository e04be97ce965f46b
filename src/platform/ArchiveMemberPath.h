#pragma once

#include <QString>

namespace karvel {

// Where an archive member may be written: only below the target folder. A stored name is refused
// when it is empty, absolute ("/x", "C:/x", "\\server\x") or has a ".." step, with "/" and "\" both
// taken as separators, whatever the archive's host system was.
class ArchiveMemberPath {
public:
    static bool IsSafeName(const QString& storedName);

    // The cleaned path of the member below `targetDir`, or an empty string for an unsafe name.
    static QString Resolve(const QString& targetDir, const QString& storedName);

    // Whether `path` (an existing file or folder) really lies inside `targetDir` once symbolic links
    // are followed.
    static bool IsInside(const QString& targetDir, const QString& path);
};

}  // namespace karvel
