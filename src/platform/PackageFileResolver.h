#pragma once

#include <QString>

namespace karvel {

// Every file name that comes from a skin or sound package goes through here. Skin authors work on
// a system whose file names ignore case and use "\" between folders, so the name is taken relative
// to the package folder, "\" counts as a folder separator, and each step is matched without regard
// to case when no exact match exists. Nothing outside the package folder is ever found: an absolute
// name or a ".." step resolves to nothing.
class PackageFileResolver {
public:
    // The path of the existing file (or folder) that `name` names below `packageDir`, or an empty
    // string when there is none.
    static QString Resolve(const QString& packageDir, const QString& name);

    // Resolve(), or, when nothing matches, the name appended to the folder as the skin wrote it, so
    // that a reader's "Cannot open file" message names what the author wrote.
    static QString PathFor(const QString& packageDir, const QString& name);

    // Whether the match needed a step matched without regard to case (the checker notes it).
    static bool MatchesOnlyIgnoringCase(const QString& packageDir, const QString& name);
};

}  // namespace karvel
