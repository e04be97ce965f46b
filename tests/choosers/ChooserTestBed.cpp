/*
 * Supplies chooser tests with a running Qt application, dialog skins read from the built standard
 * assets, and a temporary bed where small packages can be made. The skin readers parse skin.cfg
 * afresh on each call. A bed keeps sources, unpacked files and previews in separate subfolders of
 * one temporary directory, and its skin and sound helpers both go through the same routine that
 * writes the members to disk and then packs them.
 */
#include "ChooserTestBed.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <vector>

#include "PackageBuilder.h"
#include "platform/PackagePassword.h"
#include "presentation/TSkinReader.h"
#include "support/JpegEncoder.h"

namespace karvel::test {

// QApplication keeps references to argc and argv, so they are static and outlive this call. An
// application that already exists is left in place.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_choosers";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

QString StandardSkinDir() { return QStringLiteral(KARVEL_BUILD_DIR) + "/assets/standard-skin/"; }

TChangeSkinSkin StandardChangeSkin() {
    TSkinReader reader(StandardSkinDir() + "skin.cfg");
    return reader.ReadChangeSkin();
}

TChangeSoundSkin StandardChangeSound() {
    // The sound dialog's preview lies in the package folder, where the sounds are unpacked over the
    // skin: a folder of both, kept for the whole run since the records name its files.
    static QTemporaryDir folder;
    // The static initializer fills the folder on the first call only; later calls reuse the
    // copies.
    static const bool filled = [] {
        for (const QString& dir : {StandardSkinDir(), QStringLiteral(KARVEL_BUILD_DIR) + "/assets/standard-sound/"})
            for (const QString& name : QDir(dir).entryList(QDir::Files)) QFile::copy(dir + name, folder.filePath(name));
        return true;
    }();
    (void)filled;
    TSkinReader reader(folder.filePath("skin.cfg"));
    return reader.ReadChangeSound();
}

TInternetSettingsSkin StandardInternetSettings() {
    TSkinReader reader(StandardSkinDir() + "skin.cfg");
    return reader.ReadInternetSettings();
}

// The initializers call dir.filePath, so dir has to be constructed before store and the path
// members.
PackageBed::PackageBed()
    : store(dir.filePath("temp/"), QString(), QString()),
      packageDir_(dir.filePath("temp/")),
      previewDir_(dir.filePath("preview/")),
      sourceRoot_(dir.filePath("sources/")) {
    QDir().mkpath(packageDir_);
    QDir().mkpath(previewDir_);
    QDir().mkpath(sourceRoot_);
}

// Member names must be plain file names, since only the source folder itself is created. Reusing a
// package name keeps earlier members that are not rewritten, and they get packed again.
QString PackageBed::Package(const QString& name, const std::vector<std::pair<QString, QByteArray>>& members) {
    const QString source = sourceRoot_ + name;
    QDir().mkpath(source);
    for (const auto& [member, bytes] : members) {
        // The file closes at the end of each pass, so its bytes are flushed before the builder
        // runs.
        QFile file(source + "/" + member);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    const QString archive = dir.filePath(name);
    pack::PackageBuilder(source, archive, QString::fromLatin1(kDefaultPackagePassword)).Build();
    return archive;
}

// Pass versionLine without a line ending; CRLF is appended here.
QString PackageBed::SkinPackage(const QString& name, const QByteArray& versionLine) {
    return Package(name, {{"verksk.cfg", versionLine + "\r\n"}, {"aboutksk.jpg", Jpeg(40, 30)}});
}

QString PackageBed::SoundPackage(const QString& name, const QByteArray& versionLine) {
    return Package(name, {{"versnd.cfg", versionLine + "\r\n"}, {"aboutsnd.jpg", Jpeg(40, 30)}});
}

// Hidden files are listed too, so a dot-named leftover also shows up.
QStringList PackageBed::PreviewFiles() const { return QDir(previewDir_).entryList(QDir::Files | QDir::Hidden); }

QByteArray PackageBed::Jpeg(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(0, 200, 0));
    return EncodeJpeg(picture, 75);
}

}  // namespace karvel::test
