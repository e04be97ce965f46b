#pragma once

#include <QString>

namespace karvel {

// Whether an inspected package fits this version of the game, from its version file ("verksk.cfg"
// or "versnd.cfg" in the folder a preview unpacking wrote to). Only the first line that is left
// after the comments and blank lines counts: "skinversion=NN" or "soundversion=NN", split at its
// first "=" and not trimmed again, so blanks around the "=" make another key.
class TPackageVersion {
public:
    enum class Verdict {
        NoVersionFile,  // nothing is shown and nothing changes
        Fits,
        DoesNotFit,  // the dialog shows the matching message below
    };

    static const QString kSkinNotCompatible;   // "This skin is not compartible with this version of Karvel"
    static const QString kSoundNotCompatible;  // "This set of sounds is not compartible with this version of Karvel"

    // The folder's version file is found through the package file resolver (case, "\").
    // Raises EConvertError when the right key carries a value that is not an integer.
    static Verdict CheckSkin(const QString& folder);
    static Verdict CheckSound(const QString& folder);

    // The version a file states: its value under `key`; 0 for a first line without "=" or a file
    // with no line left; -1 for any other key. Raises EFOpenError and EConvertError.
    static int ReadVersion(const QString& path, const QString& key);
    // Versions 10 to 19: the version divided by ten is 1.
    static bool Fits(int version) { return version / 10 == 1; }

private:
    static Verdict Check(const QString& folder, const QString& fileName, const QString& key);
};

}  // namespace karvel
