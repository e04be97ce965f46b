#include "app/TNPXRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <unistd.h>

#include "platform/TAppPaths.h"

namespace karvel {

namespace {

QString SettingsFileFor(QString title) {
    while (title.startsWith(QLatin1Char('\\')) || title.startsWith(QLatin1Char('/'))) title.remove(0, 1);
    if (title == QLatin1String("Karvel")) return TAppPaths::SettingsFile();
    // Any other title is a plain file name in the same folder; it never climbs out of it.
    title.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (title.isEmpty() || title == QLatin1String("..") || title == QLatin1String(".")) title = QStringLiteral("_");
    return QFileInfo(TAppPaths::SettingsFile()).absolutePath() + QLatin1Char('/') + title + QStringLiteral(".ini");
}

// The stored key that `name` means: an exact match first, else one that differs only in case.
QString StoredKey(const QSettings& settings, const QString& name) {
    if (settings.contains(name)) return name;
    for (const QString& key : settings.childKeys())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return key;
    return QString();
}

// Lines as QSettings writes them, or as a person would edit them: blank, a comment, a [section] or
// key=value, and no control characters. Anything else is some other file that happens to have
// this name, which a write would destroy.
bool LooksLikeIni(const QByteArray& bytes) {
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) continue;
        if (!line.contains('=')) return false;
    }
    return true;
}

enum class FileState { Absent, Usable, Unreadable, NotIni };

FileState StateOf(const QString& fileName, QString* reason = nullptr) {
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink()) return FileState::Absent;
    QFile file(fileName);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        if (reason) *reason = info.isDir() ? QStringLiteral("it is a folder") : file.errorString();
        return FileState::Unreadable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (reason) *reason = file.errorString();
        return FileState::Unreadable;
    }
    return LooksLikeIni(bytes) ? FileState::Usable : FileState::NotIni;
}

}  // namespace

TNPXRegistry::TNPXRegistry(const QString& title) : fileName_(SettingsFileFor(title)) {}

QString TNPXRegistry::ReadValue(const QString& name) const {
    if (StateOf(fileName_) != FileState::Usable) return QString();
    const QSettings settings(fileName_, QSettings::IniFormat);
    const QString key = StoredKey(settings, name);
    if (key.isEmpty()) return QString();
    const QVariant value = settings.value(key);
    // A hand-edited value holding commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool TNPXRegistry::WriteValue(const QString& name, const QString& text) const {
    const FileState state = StateOf(fileName_);
    if (state != FileState::Absent && state != FileState::Usable) return false;
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QSettings settings(fileName_, QSettings::IniFormat);
    for (const QString& key : settings.childKeys())
        if (key != name && key.compare(name, Qt::CaseInsensitive) == 0) settings.remove(key);
    settings.setValue(name, text);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString TNPXRegistry::Problem() const {
    QString reason;
    switch (StateOf(fileName_, &reason)) {
        case FileState::Unreadable:
            return QStringLiteral(
                       "The settings file %1 cannot be read (%2): the game uses its defaults and saves no "
                       "settings")
                .arg(fileName_, reason);
        case FileState::NotIni:
            return QStringLiteral(
                       "The settings file %1 is not a settings file: it is left as it is, the game uses its "
                       "defaults and saves no settings")
                .arg(fileName_);
        case FileState::Absent:
        case FileState::Usable:
            break;
    }
    // A read-only file system stops even root, and access() says so.
    const QString existing = QFileInfo::exists(fileName_) ? fileName_ : QFileInfo(fileName_).absolutePath();
    if (QFileInfo::exists(existing) && ::access(QFile::encodeName(existing).constData(), W_OK) != 0)
        return QStringLiteral("The settings file %1 cannot be written: settings are not saved").arg(fileName_);
    return QString();
}

}  // namespace karvel
