#include "app/TNPXRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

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

}  // namespace

TNPXRegistry::TNPXRegistry(const QString& title) : fileName_(SettingsFileFor(title)) {}

QString TNPXRegistry::ReadValue(const QString& name) const {
    const QSettings settings(fileName_, QSettings::IniFormat);
    const QString key = StoredKey(settings, name);
    if (key.isEmpty()) return QString();
    const QVariant value = settings.value(key);
    // A hand-edited value holding commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool TNPXRegistry::WriteValue(const QString& name, const QString& text) const {
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QSettings settings(fileName_, QSettings::IniFormat);
    for (const QString& key : settings.childKeys())
        if (key != name && key.compare(name, Qt::CaseInsensitive) == 0) settings.remove(key);
    settings.setValue(name, text);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace karvel
