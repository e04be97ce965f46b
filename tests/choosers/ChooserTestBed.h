#pragma once

#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "presentation/SkinElements.h"
#include "presentation/TPackageStore.h"

namespace karvel::test {

void EnsureApplication();

// The generated standard skin: its folder, and the dialogs' records as the skin reader reads them.
QString StandardSkinDir();
TChangeSkinSkin StandardChangeSkin();
TChangeSoundSkin StandardChangeSound();
TInternetSettingsSkin StandardInternetSettings();

// A package folder holding the current packages' pictures, a preview folder, real packages built
// in a third folder, and the package store that unpacks them.
class PackageBed {
public:
    PackageBed();

    // A password-protected package of the given members (name, content).
    QString Package(const QString& name, const std::vector<std::pair<QString, QByteArray>>& members);
    // A skin or sound package with a version file line and a picture (a real JPEG unless given).
    QString SkinPackage(const QString& name, const QByteArray& versionLine);
    QString SoundPackage(const QString& name, const QByteArray& versionLine);

    QString PackageDir() const { return packageDir_; }
    QString PreviewDir() const { return previewDir_; }
    TPackageResult Extract(TPackageExtract kind, const QString& target, const QString& archive) {
        return store.ExtractPackage(kind, target, archive);
    }
    QStringList PreviewFiles() const;

    static QByteArray Jpeg(int width, int height);

    QTemporaryDir dir;
    TPackageStore store;

private:
    QString packageDir_;
    QString previewDir_;
    QString sourceRoot_;
};

// What the main window was asked: the notices and questions, their answer, and the help topics.
struct MainWindowHooks {
    std::vector<std::pair<int, QString>> infos;
    QStringList topics;
    int answer = 6;
    int ShowInfo(int kind, const QString& text) {
        infos.emplace_back(kind, text);
        return answer;
    }
};

}  // namespace karvel::test
