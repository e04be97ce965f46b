#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include "presentation/SkinElements.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TDragMask.h"
#include "presentation/TSkinPicture.h"

namespace karvel {

// Base of the borderless skinned dialogs: a background picture painted 1:1, a window shape from
// a region file and a drag mask. A skin's pictures are checked when the skin is applied (the
// header: format and size) and decoded when the dialog first shows, or at once while it is open:
// a dialog nobody opens costs no pixels. Modal results are the game's numbers: done(1), done(2), done(5),
// done(6); closing the dialog any other way (Escape, the window system) gives 2, cancel.
class TSkinnedDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kResultRetry = 5;
    static constexpr int kResultYes = 6;

    explicit TSkinnedDialog(QWidget* parent = nullptr);

    // Background (only when its file exists), drag mask (required: EFOpenError when it is no
    // picture), then the window shape. The elements come after, in the caller's ApplySkin. A dialog
    // may take one skin after another, also while it is open.
    void ApplyFrame(const TDialogFrameSkin& frame);

    // Raises EFOpenError for an existing file that is not a picture; a missing file changes nothing.
    void LoadBackground(const QString& file);
    // The background's pixels (decoded at the first call after a skin).
    const QImage& Background() const { return background_.Image(); }
    bool BackgroundWaiting() const { return !background_.IsNull() && !background_.Decoded(); }
    TDragMask& DragMask() { return dragMask_; }

    void reject() override;

    // The button Enter clicks when the focus is on no button (an edit field, the dialog itself).
    // With takeFocus it has the focus when the dialog opens. Not owned; may be null.
    void SetDefaultButton(TDialogPicButton* button, bool takeFocus = true);
    TDialogPicButton* DefaultButton() const { return defaultButton_; }

    // Puts the dialog's middle on the middle of `window` (its top-level window), kept on that
    // window's screen. The skinned dialogs open there each time, wherever one was dragged to before.
    void CentreOver(const QWidget* window);

    // A skin's colour and font on an edit field or list: background, text colour and font.
    static void ApplyEditSkin(QWidget* edit, const TEditSkin& skin);

protected:
    // A subclass's ApplySkin ends here: ShowSkinPictures runs now when the dialog is open, else
    // when it next shows.
    void SkinPicturesChanged();
    // Puts the subclass's own pictures of the skin where they show (a label's pixmap), decoding
    // them. The background, the drag mask and the picture buttons decode themselves.
    virtual void ShowSkinPictures() {}

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TSkinPicture background_;
    bool skinPicturesWaiting_ = false;
    TDragMask dragMask_;
    QPointer<TDialogPicButton> defaultButton_;
    bool defaultTakesFocus_ = true;
};

}  // namespace karvel
