#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "presentation/SkinElements.h"
#include "presentation/TPackageStore.h"
#include "presentation/TSkinnedDialog.h"

class QLabel;
class QLineEdit;

namespace karvel {

class TDialogPicButton;

// What the skin and the sound dialog share: the preview picture, the read-only path, browsing to a
// package with its version test, Help and Cancel. A browsed package's preview members are unpacked
// into a folder of their own, never into the package folder, so the current packages stay intact;
// that folder is emptied before and after every test.
class TPackageChooserForm : public TSkinnedDialog {
    Q_OBJECT
public:
    // ShowInfo (kind, text) of the main window: 6 yes/OK, 2 cancel.
    using ShowInfoHook = std::function<int(int kind, const QString& text)>;
    using HelpHook = std::function<void(const QString& topic)>;
    // TPackageStore::ExtractPackage for the info kinds.
    using ExtractHook =
        std::function<TPackageResult(TPackageExtract kind, const QString& targetDir, const QString& archive)>;
    // Runs the file dialog from a start folder; the chosen file, or an empty text.
    using FileChooser = std::function<QString(const QString& startFolder)>;

    static constexpr int kPreviewWidth = 100;
    static constexpr int kPreviewHeight = 90;

    void SetShowInfo(ShowInfoHook hook) { showInfo_ = std::move(hook); }
    void SetHelp(HelpHook hook) { help_ = std::move(hook); }
    void SetExtractPackage(ExtractHook hook) { extract_ = std::move(hook); }
    // Default: a file dialog with the kind's filter and default extension.
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // Browse: the file dialog starts in the folder of the shown path; a chosen file is tested.
    void OpenPicButtonClick();
    // The test of one chosen package: unpack its info members, judge its version file, and take
    // path and picture when it fits, or show the kind's notice when it does not.
    void BrowseTo(const QString& packageFile);
    // The kind's own OK.
    virtual void OkPicButtonClick() = 0;
    void HelpPicButtonClick();
    void CancelPicButtonClick();

    const QString& PreviewFile() const { return previewFile_; }
    const QString& CurrentFile() const { return currentFile_; }
    const QString& PreviewDir() const { return previewDir_; }
    // The picture the box shows; null when there is none or it could not be decoded.
    const QImage& Preview() const { return preview_; }

    QLabel* InfoImage() const { return infoImage_; }
    QLineEdit* PathEdit() const { return pathEdit_; }
    TDialogPicButton* OpenPicButton() const { return openButton_; }
    TDialogPicButton* OkPicButton() const { return okButton_; }
    TDialogPicButton* HelpPicButton() const { return helpButton_; }
    TDialogPicButton* CancelPicButton() const { return cancelButton_; }

protected:
    struct PackageKind {
        TPackageExtract infoKind;
        QString previewName;    // "aboutksk.jpg"
        QString notCompatible;  // the notice for a refused version
        QString filter;         // Qt name filter of the file dialog
        QString extension;      // default extension
        QString helpTopic;
        bool skin;  // which version file and key
    };

    // packageDir: where the current package is unpacked (its preview is shown); previewDir: where
    // browsed packages' info members go.
    TPackageChooserForm(PackageKind kind, QString packageDir, QString previewDir, QWidget* parent);

    // Frame, preview box, path field and the four buttons; PreviewFile is set and shown.
    void ApplyCommonSkin(const TDialogFrameSkin& frame, QPoint previewPlace, const TEditSkin& path,
                         const TDialogButtonSkin& browse, const TDialogButtonSkin& ok, const TDialogButtonSkin& help,
                         const TDialogButtonSkin& cancel);
    // What every Execute does first: the current path and the current package's picture.
    void PrepareCommon(const QString& currentPath);
    void ShowPicture(const QString& jpegFile);
    int AskInfo(int kind, const QString& text);
    // A button whose clicks run `handler` guarded.
    TDialogPicButton* NewButton(std::function<void()> handler);

private:
    QString DefaultChoose(const QString& startFolder);
    void EmptyPreviewDir() const;

    PackageKind kind_;
    QString packageDir_;
    QString previewDir_;
    QString previewFile_;
    QString currentFile_;
    QImage preview_;
    QLabel* infoImage_;
    QLineEdit* pathEdit_;
    TDialogPicButton* openButton_;
    TDialogPicButton* okButton_;
    TDialogPicButton* helpButton_;
    TDialogPicButton* cancelButton_;
    ShowInfoHook showInfo_;
    HelpHook help_;
    ExtractHook extract_;
    FileChooser chooser_;
};

}  // namespace karvel
