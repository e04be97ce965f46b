#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include "presentation/SkinElements.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TDragMask.h"

namespace karvel {

// Base of the borderless skinned dialogs: a background picture painted 1:1, a window shape from
// a region file and a drag mask. Modal results are the game's numbers: done(1), done(2), done(5),
// done(6); closing the dialog any other way (Escape, the window system) gives 2, cancel.
class TSkinnedDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kResultRetry = 5;
    static constexpr int kResultYes = 6;

    explicit TSkinnedDialog(QWidget* parent = nullptr);

    // Background (only when its file exists), drag mask (required: EFOpenError when it cannot be
    // loaded), then the window shape. The elements come after, in the caller's ApplySkin. A dialog
    // may take one skin after another, also while it is open.
    void ApplyFrame(const TDialogFrameSkin& frame);

    // Raises EFOpenError for an existing file that is not a picture; a missing file changes nothing.
    void LoadBackground(const QString& file);
    const QImage& Background() const { return background_; }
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
    // A picture from a skin, raising EFOpenError when it cannot be loaded.
    static QImage LoadPicture(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QImage background_;
    TDragMask dragMask_;
    QPointer<TDialogPicButton> defaultButton_;
    bool defaultTakesFocus_ = true;
};

}  // namespace karvel
