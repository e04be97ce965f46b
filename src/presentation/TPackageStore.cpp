#include "presentation/TPackageStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/PackagePassword.h"
#include "platform/TRarArchive.h"

namespace karvel {

namespace {

QString WithSlash(QString dir) {
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

TPackageResult Failure(const QString& reason) { return {false, reason}; }

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// A name beside `dir` that nothing uses yet.
QString UnusedNameBeside(const QString& dir, const QString& suffix) {
    for (int n = 0;; ++n) {
        const QString candidate = dir + suffix + QString::number(n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

// The slow way, for a package folder that cannot be renamed: empty it, then move the new entries in.
bool ReplaceContents(const QString& target, const QString& staging, QString& reason) {
    for (const QFileInfo& entry : QDir(target).entryInfoList(kEveryEntry)) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed) {
            reason = QStringLiteral("cannot delete %1").arg(entry.absoluteFilePath());
            return false;
        }
    }
    for (const QFileInfo& entry : QDir(staging).entryInfoList(kEveryEntry)) {
        if (!QDir().rename(entry.absoluteFilePath(), target + QLatin1Char('/') + entry.fileName())) {
            reason = QStringLiteral("cannot move %1 into %2").arg(entry.fileName(), target);
            return false;
        }
    }
    return true;
}

}  // namespace

TPackageStore::TPackageStore(QString packageDir, QString skinFileName, QString soundFileName)
    : packageDir_(WithSlash(std::move(packageDir))),
      skinFileName_(std::move(skinFileName)),
      soundFileName_(std::move(soundFileName)),
      password_([] { return QString::fromLatin1(kDefaultPackagePassword); }) {}

void TPackageStore::SetPasswordSource(PasswordSource source) {
    if (source) password_ = std::move(source);
}

void TPackageStore::SetSettingWriter(SettingWriter writer) { settingWriter_ = std::move(writer); }

void TPackageStore::SetSettingReader(SettingReader reader) { settingReader_ = std::move(reader); }

TUnpackLimits TPackageStore::Limits() const {
    const auto read = [this](const char* name, qint64 fallback) {
        if (!settingReader_) return fallback;
        const QString text = settingReader_(QString::fromLatin1(name)).trimmed();
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        constexpr qint64 kMost = qint64{1} << 53;
        return ok && value > 0 && value <= kMost ? value : fallback;
    };
    return {read(kMemberLimitSetting, TRarArchive::kDefaultMemberLimit),
            read(kTotalLimitSetting, TRarArchive::kDefaultTotalLimit)};
}

void TPackageStore::Store(const QString& name, const QString& text) const {
    if (settingWriter_) settingWriter_(name, text);
}

TPackageResult TPackageStore::Unpack(const QString& archive, const QString& targetDir, const QStringList& members,
                                     const QStringList& required) const {
    TRarArchive rar;
    rar.SetArchiveName(archive);
    rar.SetTargetDir(targetDir);
    rar.SetFilesToExtract(members);
    rar.SetRequiredMembers(required);
    const TUnpackLimits limits = Limits();
    rar.SetLimits(limits.member, limits.total);
    const PasswordSource password = password_;
    rar.SetOnReqPassword([password](const QString&) { return password(); });
    if (rar.Extract()) return {true, {}};
    return Failure(rar.Message());
}

TStagedSkin TPackageStore::Stage(const QString& archive, const QString& targetDir) const {
    TStagedSkin staged;
    staged.archive = archive;
    const QString target = QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath());
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent)) {
        staged.result = Failure(QStringLiteral("cannot create the folder %1").arg(parent));
        return staged;
    }
    // Beside the package folder, so that it is on the same file system and renames into place.
    staged.folder = std::make_unique<QTemporaryDir>(target + QStringLiteral(".unpack-XXXXXX"));
    if (!staged.folder->isValid()) {
        staged.result =
            Failure(QStringLiteral("cannot create a folder beside %1: %2").arg(target, staged.folder->errorString()));
        staged.folder.reset();
        return staged;
    }
    staged.result = Unpack(archive, staged.folder->path(), {}, {QStringLiteral("skin.cfg")});
    if (!staged.result) staged.folder.reset();
    return staged;
}

TPackageResult TPackageStore::UnpackSkin(const QString& archive, const QString& targetDir) const {
    TStagedSkin staged = Stage(archive, targetDir);
    if (!staged.result) return staged.result;
    return PutInPlace(*staged.folder, targetDir);
}

TPackageResult TPackageStore::PutInPlace(QTemporaryDir& staging, const QString& targetDir) {
    const QString target = QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath());
    if (!QFileInfo::exists(target)) {
        if (!QDir().rename(staging.path(), target))
            return Failure(QStringLiteral("cannot create the folder %1").arg(target));
        staging.setAutoRemove(false);
        return {true, {}};
    }
    const QString old = UnusedNameBeside(target, QStringLiteral(".old-"));
    if (QDir().rename(target, old)) {
        if (!QDir().rename(staging.path(), target)) {
            QDir().rename(old, target);
            return Failure(QStringLiteral("cannot replace the folder %1").arg(target));
        }
        staging.setAutoRemove(false);
        QDir(old).removeRecursively();
        return {true, {}};
    }
    QString reason;
    if (!ReplaceContents(target, staging.path(), reason)) return Failure(reason);
    return {true, {}};
}

TPackageResult TPackageStore::UnpackOver(const QString& archive, const QString& targetDir) const {
    const QString target = QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath());
    if (!QDir().mkpath(target)) return Failure(QStringLiteral("cannot create the folder %1").arg(target));
    QTemporaryDir staging(target + QStringLiteral(".unpack-XXXXXX"));
    if (!staging.isValid())
        return Failure(QStringLiteral("cannot create a folder beside %1: %2").arg(target, staging.errorString()));
    const TPackageResult unpacked = Unpack(archive, staging.path(), {}, {});
    if (!unpacked) return unpacked;
    // Renames on one file system: each member replaces the old file of its name whole.
    const QDir from(staging.path());
    QDirIterator it(staging.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString name = from.relativeFilePath(source);
        const QString destination = target + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(destination).absolutePath());
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) != 0)
            return Failure(QStringLiteral("cannot move %1 into %2").arg(name, target));
    }
    return {true, {}};
}

TPackageResult TPackageStore::ExtractPackage(TPackageExtract kind, const QString& targetDir, const QString& archive) {
    switch (kind) {
        case peSkin:
            return UnpackSkin(skinFileName_, targetDir);
        case peSkinInfo:
            return Unpack(archive.isEmpty() ? skinFileName_ : archive, targetDir,
                          {QStringLiteral("aboutksk.jpg"), QStringLiteral("verksk.cfg")}, {});
        case peSound:
            return UnpackOver(soundFileName_, targetDir);
        case peSoundInfo:
            return Unpack(archive.isEmpty() ? soundFileName_ : archive, targetDir,
                          {QStringLiteral("aboutsnd.jpg"), QStringLiteral("versnd.cfg")}, {});
    }
    return Failure(QStringLiteral("unknown package kind %1").arg(static_cast<int>(kind)));
}

bool TPackageStore::DeleteFilesByMask(const QString& mask) {
    const QFileInfo maskInfo(mask);
    QString pattern = maskInfo.fileName();
    if (pattern.isEmpty()) return true;
    // On the system the masks come from, "*.*" matches every name, with or without a dot.
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    const QDir folder(maskInfo.absolutePath());
    for (const QFileInfo& entry : folder.entryInfoList({pattern}, kEveryEntry, QDir::Name)) {
        if (entry.fileName().startsWith(QLatin1Char('.'))) continue;
        if (entry.isDir() && !entry.isSymLink()) continue;
        if (!QFile::remove(entry.absoluteFilePath())) return false;
    }
    return true;
}

TPackageResult TPackageStore::ChangeSkin(const QString& newSkin) {
    const TPackageResult result = UnpackSkin(newSkin, packageDir_);
    if (result) skinFileName_ = newSkin;
    return result;
}

TStagedSkin TPackageStore::StageSkin(const QString& archive) const {
    TStagedSkin staged = Stage(archive, packageDir_);
    // The skin's dialogs show the sound package's picture too: the trial needs it beside the skin.
    if (staged.result) UnpackOver(soundFileName_, staged.folder->path());
    return staged;
}

TPackageResult TPackageStore::PutStagedSkinInPlace(TStagedSkin& staged) {
    if (!staged.result || !staged.folder) return Failure(QStringLiteral("nothing was unpacked"));
    const TPackageResult result = PutInPlace(*staged.folder, packageDir_);
    staged.folder.reset();
    if (result) skinFileName_ = staged.archive;
    return result;
}

TStartupSkinResult TPackageStore::UnpackStartupSkin(const QString& defaultSkin) {
    TStartupSkinResult startup;
    startup.result = ExtractPackage(peSkin, packageDir_);
    if (startup.result || skinFileName_ == defaultSkin) return startup;
    startup.fellBack = true;
    startup.notice = SkinFailureMessage(skinFileName_, startup.result.reason) +
                     QStringLiteral("\nThe standard skin is used instead.");
    skinFileName_ = defaultSkin;
    startup.result = ExtractPackage(peSkin, packageDir_);
    return startup;
}

TPackageResult TPackageStore::SetSoundPackage(const QString& fileName, bool enabled) {
    TPackageResult result{true, {}};
    if (fileName != soundFileName_ && QFileInfo(fileName).isFile()) {
        soundFileName_ = fileName;
        result = ExtractPackage(peSound, packageDir_);
        if (result) Store(QStringLiteral("SoundsFilename"), fileName);
    }
    soundEnabled_ = enabled;
    Store(QStringLiteral("SoundEnabled"), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    return result;
}

QString TPackageStore::SkinFailureMessage(const QString& package, const QString& reason) {
    return QStringLiteral("The skin package %1 could not be unpacked: %2").arg(QFileInfo(package).fileName(), reason);
}

QString TPackageStore::SkinLoadFailureMessage(const QString& package, const QString& reason) {
    return QStringLiteral("The skin package %1 could not be loaded: %2").arg(QFileInfo(package).fileName(), reason);
}

QString TStagedSkin::Path() const { return folder ? folder->path() + QLatin1Char('/') : QString(); }

TStagedSkin::TStagedSkin() = default;
TStagedSkin::TStagedSkin(TStagedSkin&&) noexcept = default;
TStagedSkin& TStagedSkin::operator=(TStagedSkin&&) noexcept = default;
TStagedSkin::~TStagedSkin() = default;

}  // namespace karvel
