#include "presentation/TPackageChooserForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "field/FieldTypes.h"
#include "platform/HandlerGuard.h"
#include "platform/PackageFileResolver.h"
#include "platform/TJpegPicture.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TPackageVersion.h"

namespace karvel {

TPackageChooserForm::TPackageChooserForm(PackageKind kind, QString packageDir, QString previewDir, QWidget* parent)
    : TSkinnedDialog(parent),
      kind_(std::move(kind)),
      packageDir_(std::move(packageDir)),
      previewDir_(std::move(previewDir)),
      infoImage_(new QLabel(this)),
      pathEdit_(new QLineEdit(this)) {
    infoImage_->setGeometry(0, 0, kPreviewWidth, kPreviewHeight);
    infoImage_->setScaledContents(true);
    pathEdit_->setReadOnly(true);
    pathEdit_->setFrame(false);
    openButton_ = NewButton([this] { OpenPicButtonClick(); });
    okButton_ = NewButton([this] { OkPicButtonClick(); });
    helpButton_ = NewButton([this] { HelpPicButtonClick(); });
    cancelButton_ = NewButton([this] { CancelPicButtonClick(); });
    // The path cannot be typed into: OK has the focus and takes Enter.
    SetDefaultButton(okButton_);
}

TDialogPicButton* TPackageChooserForm::NewButton(std::function<void()> handler) {
    auto* button = new TDialogPicButton(this);
    connect(button, &TDialogPicButton::clicked, this, [handler = std::move(handler)] { Guarded(handler); });
    return button;
}

void TPackageChooserForm::ApplyCommonSkin(const TDialogFrameSkin& frame, QPoint previewPlace, const TEditSkin& path,
                                          const TDialogButtonSkin& browse, const TDialogButtonSkin& ok,
                                          const TDialogButtonSkin& help, const TDialogButtonSkin& cancel) {
    ApplyFrame(frame);
    infoImage_->move(previewPlace);
    ApplyEditSkin(pathEdit_, path);
    openButton_->ApplySkin(browse.place, browse.spritesFile);
    okButton_->ApplySkin(ok.place, ok.spritesFile);
    helpButton_->ApplySkin(help.place, help.spritesFile);
    cancelButton_->ApplySkin(cancel.place, cancel.spritesFile);
    previewFile_ = PackageFileResolver::PathFor(packageDir_, kind_.previewName);
    // An open dialog keeps the picture of the package it shows the path of; the next opening
    // decodes the new current package's (PrepareCommon), a closed one holds none meanwhile.
    if (isHidden()) ShowPicture(QString());
}

void TPackageChooserForm::PrepareCommon(const QString& currentPath) {
    CentreOver(parentWidget());
    currentFile_ = currentPath;
    ShowPicture(previewFile_);
    pathEdit_->setText(currentPath);
}

void TPackageChooserForm::ShowPicture(const QString& jpegFile) {
    // A picture that does not decode leaves the box empty; the dialog stays usable.
    preview_ = jpegFile.isEmpty() ? QImage() : TJpegPicture::Decode(jpegFile);
    if (preview_.isNull()) infoImage_->clear();
    else infoImage_->setPixmap(QPixmap::fromImage(preview_));
}

int TPackageChooserForm::AskInfo(int kind, const QString& text) { return showInfo_ ? showInfo_(kind, text) : 2; }

QString TPackageChooserForm::DefaultChoose(const QString& startFolder) {
    QFileDialog dialog(this);
    dialog.setDirectory(startFolder);
    dialog.setNameFilter(kind_.filter);
    dialog.setDefaultSuffix(kind_.extension);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void TPackageChooserForm::OpenPicButtonClick() {
    const QString startFolder = QFileInfo(pathEdit_->text()).absolutePath();
    const QString chosen = chooser_ ? chooser_(startFolder) : DefaultChoose(startFolder);
    if (!chosen.isEmpty()) BrowseTo(chosen);
}

void TPackageChooserForm::EmptyPreviewDir() const {
    if (!previewDir_.isEmpty()) TPackageStore::DeleteFilesByMask(previewDir_ + QStringLiteral("*.*"));
}

void TPackageChooserForm::BrowseTo(const QString& packageFile) {
    if (!extract_) return;
    // Leftovers of an earlier package must never be judged as this one's.
    EmptyPreviewDir();
    struct Cleanup {
        const TPackageChooserForm* form;
        ~Cleanup() { form->EmptyPreviewDir(); }
    } cleanup{this};

    if (!extract_(kind_.infoKind, previewDir_, packageFile)) return;
    const auto verdict =
        kind_.skin ? TPackageVersion::CheckSkin(previewDir_) : TPackageVersion::CheckSound(previewDir_);
    switch (verdict) {
        case TPackageVersion::Verdict::NoVersionFile:
            return;
        case TPackageVersion::Verdict::DoesNotFit:
            AskInfo(ikNotice, kind_.notCompatible);
            return;
        case TPackageVersion::Verdict::Fits:
            pathEdit_->setText(packageFile);
            ShowPicture(PackageFileResolver::Resolve(previewDir_, kind_.previewName));
            return;
    }
}

void TPackageChooserForm::HelpPicButtonClick() {
    if (help_) help_(kind_.helpTopic);
}

void TPackageChooserForm::CancelPicButtonClick() { done(kResultCancel); }

}  // namespace karvel
