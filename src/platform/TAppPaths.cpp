#include "platform/TAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace karvel {

namespace {

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

QString CacheRoot() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) +
           QStringLiteral("npx/Karvel/");
}

QString DataRoot() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("npx/Karvel/");
}

QString ExecutableDir() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

}  // namespace

QString TAppPaths::DataDir() {
    const QByteArray overridden = qgetenv("KARVEL_DATA_DIR");
    if (!overridden.isEmpty()) return WithSlash(QDir::cleanPath(QString::fromLocal8Bit(overridden)));
    return WithSlash(QDir::cleanPath(ExecutableDir() + QStringLiteral("/../share/karvel")));
}

QString TAppPaths::DefaultSkinPackage() { return DataDir() + QStringLiteral("Skins/standard.ksk"); }
QString TAppPaths::DefaultSoundPackage() { return DataDir() + QStringLiteral("Sounds/standard.snd"); }
QString TAppPaths::HelpDir() { return DataDir() + QStringLiteral("help/"); }

QString TAppPaths::EnsurePrivateDir(const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return WithSlash(path);
}

QString TAppPaths::TempDir() {
    EnsurePrivateDir(CacheRoot());
    return EnsurePrivateDir(CacheRoot() + QStringLiteral("temp"));
}

QString TAppPaths::PreviewDir() {
    EnsurePrivateDir(CacheRoot());
    return EnsurePrivateDir(CacheRoot() + QStringLiteral("preview"));
}

QString TAppPaths::SaveDir() {
    EnsurePrivateDir(DataRoot());
    return EnsurePrivateDir(DataRoot() + QStringLiteral("save"));
}

QString TAppPaths::MessagesFile() { return EnsurePrivateDir(DataRoot()) + QStringLiteral("messages.txt"); }

QString TAppPaths::SettingsFile() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
           QStringLiteral("npx/Karvel.ini");
}

}  // namespace karvel
