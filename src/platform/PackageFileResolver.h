#pragma once

#include <QString>

namespace karvel {

// Every file name that comes from a skin or sound package goes through here. Skin authors work on
// a system whose file names ignore case and use "\" between folders, so the name is taken relative
// to the package folder, "\" counts as a folder separator, and each step is matched without regard
// to case when no exact match exists. Nothing outside the package folder is ever found: an absolute
// name, a ".." step or a link that leads out resolves to nothing.
class PackageFileResolver {
public:
    // The path of the existing file (or folder) that `name` names below `packageDir`, or an empty
    // string when there is none.
    static QString Resolve(const QString& packageDir, const QString& name);

    // Resolve(), or, when nothing matches, the name appended to the folder as the skin wrote it, so
    // that a reader's "Cannot open file" message names what the author wrote. That fallback never
    // points outside the folder: for a name that tries to leave it, "/" is kept as "\", which makes
    // the whole name one (missing) entry of the folder.
    static QString PathFor(const QString& packageDir, const QString& name);

    // Whether the match needed a step matched without regard to case (the checker notes it).
    static bool MatchesOnlyIgnoringCase(const QString& packageDir, const QString& name);

    // False for a name that could only name something outside its folder: empty, absolute (also
    // with a drive letter) or with a ".." step. Says nothing about whether the file exists.
    static bool StaysInsidePackage(const QString& name);
};

}  // namespace karvel
