#pragma once

#include <QString>

namespace karvel {

// Where the game's files live. Every folder path ends with "/", so a file name from a skin is
// appended directly. The executable's own folder is never written.
class TAppPaths {
public:
    // share/karvel/ beside bin/ (an install, or the build tree); KARVEL_DATA_DIR overrides it for
    // tools run outside the tree.
    static QString DataDir();
    static QString DefaultSkinPackage();   // DataDir + "Skins/standard.ksk"
    static QString DefaultSoundPackage();  // DataDir + "Sounds/standard.snd"
    static QString HelpDir();              // DataDir + "help/"

    // Per-user, created on first use with mode 0700.
    static QString TempDir();       // ~/.cache/npx/Karvel/temp/: the unpacked packages
    static QString PreviewDir();    // ~/.cache/npx/Karvel/preview/: preview pictures of the dialogs
    static QString SaveDir();       // ~/.local/share/npx/Karvel/save/
    static QString MessagesFile();  // ~/.local/share/npx/Karvel/messages.txt
    static QString SettingsFile();  // ~/.config/npx/Karvel.ini

    // Makes the folder (and its parents) if needed and restricts it to its owner.
    static QString EnsurePrivateDir(const QString& path);
};

}  // namespace karvel
