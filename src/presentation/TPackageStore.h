#pragma once

#include <QString>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace karvel {

// What ExtractPackage unpacks, and from which archive.
enum TPackageExtract {
    peSkin = 0,       // the current skin package, every member; replaces the package folder
    peSkinInfo = 1,   // the given archive's "aboutksk.jpg" and "verksk.cfg"
    peSound = 2,      // the current sound package, every member, over what the folder holds
    peSoundInfo = 3,  // the given archive's "aboutsnd.jpg" and "versnd.cfg"
};

struct TPackageResult {
    bool ok = false;
    QString reason;  // why it failed (the archive reader's message); empty after success
    explicit operator bool() const { return ok; }
};

// How much one unpacking may write, in bytes: each member, and all members together.
struct TUnpackLimits {
    qint64 member = 0;
    qint64 total = 0;
};

// The outcome of unpacking the skin at start-up.
struct TStartupSkinResult {
    TPackageResult result;  // of the last unpacking tried
    bool fellBack = false;  // the stored skin failed and the default one was tried
    QString notice;         // to show the player once when fellBack
};

// A skin package unpacked beside the package folder, not in use yet: it can be tried there, and
// is put in place or, when dropped, removed.
struct TStagedSkin {
    QString archive;
    TPackageResult result;                  // of the unpacking
    std::unique_ptr<QTemporaryDir> folder;  // while it holds the skin
    QString Path() const;                   // ends with "/"; empty when nothing was unpacked

    TStagedSkin();
    TStagedSkin(TStagedSkin&&) noexcept;
    TStagedSkin& operator=(TStagedSkin&&) noexcept;
    ~TStagedSkin();
};

// The skin and sound packages: which ones are current, and their unpacking into the package
// folder. A skin is unpacked into a fresh folder beside the package folder and takes its place only
// when every member came out, so a broken package never leaves the game without a skin. Nothing
// is ever written outside the target folder (the archive reader refuses such members).
class TPackageStore {
public:
    // The archive password, asked for at each unpacking and never kept, logged or shown.
    using PasswordSource = std::function<QString()>;
    // Stores one setting ("SoundsFilename", "SoundEnabled").
    using SettingWriter = std::function<void(const QString& name, const QString& text)>;
    // Reads one setting; an empty text when absent.
    using SettingReader = std::function<QString(const QString& name)>;

    // The settings that bound an unpacking, in bytes; absent, not a positive decimal number or
    // past 2^53: the default (the archive reader's 64 MiB a member, 256 MiB in all).
    static constexpr const char* kMemberLimitSetting = "PackageMemberLimit";
    static constexpr const char* kTotalLimitSetting = "PackageTotalLimit";

    TPackageStore(QString packageDir, QString skinFileName, QString soundFileName);

    // Default: kDefaultPackagePassword.
    void SetPasswordSource(PasswordSource source);
    // Default: settings are not stored.
    void SetSettingWriter(SettingWriter writer);
    // Default: no settings, so the default limits. Read again at each unpacking.
    void SetSettingReader(SettingReader reader);
    TUnpackLimits Limits() const;

    const QString& PackageDir() const { return packageDir_; }  // ends with "/"
    const QString& SkinFileName() const { return skinFileName_; }
    void SetSkinFileName(const QString& path) { skinFileName_ = path; }
    const QString& SoundFileName() const { return soundFileName_; }
    void SetSoundFileName(const QString& path) { soundFileName_ = path; }
    bool SoundEnabled() const { return soundEnabled_; }
    void SetSoundEnabled(bool enabled) { soundEnabled_ = enabled; }

    // peSkin and peSound unpack the current package into targetDir; the info kinds unpack the
    // preview members of `archive` (when empty, of the current package of that kind). For peSkin,
    // a failure leaves targetDir exactly as it was; on success targetDir holds the new skin alone.
    // peSound unpacks beside targetDir first and moves the members in only when all came out, so a
    // failure (a full disk) keeps the old cues of the same names.
    TPackageResult ExtractPackage(TPackageExtract kind, const QString& targetDir, const QString& archive = {});

    // Deletes every plain file matching a mask such as folder + "*.*" ("*.*" also matches names
    // without a dot); names beginning with "." and folders are skipped. Stops at the first file
    // that cannot be deleted and returns false then.
    static bool DeleteFilesByMask(const QString& mask);

    // Unpacks `newSkin` into the package folder; only when that succeeds does it become the current
    // skin. On failure the folder and the current skin stay as they were.
    TPackageResult ChangeSkin(const QString& newSkin);

    // Unpacks `archive` beside the package folder, with the current sound package over it (the
    // skin's dialogs show that package's picture), so the skin can be tried before it is used.
    TStagedSkin StageSkin(const QString& archive) const;
    // Puts a staged skin in place of the package folder's, and makes it current.
    TPackageResult PutStagedSkinInPlace(TStagedSkin& staged);

    // Unpacks the current skin into the package folder; when that fails and it is not
    // `defaultSkin`, the default becomes current and is unpacked instead, with a notice for the player.
    TStartupSkinResult UnpackStartupSkin(const QString& defaultSkin);

    // Switches to another sound package when `fileName` differs from the current one and exists:
    // unpacks it and stores "SoundsFilename" only when that succeeded. Always sets the switch and
    // stores "SoundEnabled" ("0" or "1"). The result is that of the unpacking (ok when none ran).
    TPackageResult SetSoundPackage(const QString& fileName, bool enabled);

    // "The skin package NAME could not be unpacked: REASON"
    static QString SkinFailureMessage(const QString& package, const QString& reason);
    // "The skin package NAME could not be loaded: REASON"
    static QString SkinLoadFailureMessage(const QString& package, const QString& reason);

private:
    TPackageResult Unpack(const QString& archive, const QString& targetDir, const QStringList& members,
                          const QStringList& required) const;
    TPackageResult UnpackSkin(const QString& archive, const QString& targetDir) const;
    TStagedSkin Stage(const QString& archive, const QString& targetDir) const;
    static TPackageResult PutInPlace(QTemporaryDir& staging, const QString& targetDir);
    TPackageResult UnpackOver(const QString& archive, const QString& targetDir) const;
    void Store(const QString& name, const QString& text) const;

    QString packageDir_;
    QString skinFileName_;
    QString soundFileName_;
    bool soundEnabled_ = true;
    PasswordSource password_;
    SettingWriter settingWriter_;
    SettingReader settingReader_;
};

}  // namespace karvel
