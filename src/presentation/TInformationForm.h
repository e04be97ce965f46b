#pragma once

#include <QImage>
#include <QString>

#include "presentation/SkinElements.h"
#include "presentation/TSkinnedDialog.h"

class QLabel;

namespace karvel {

class TDialogPicButton;
class TShadowLabel;

// The skinned message dialog: an icon from a strip of seven cells, a centred text, OK and a
// Cancel that is either usable or shown disabled. OK gives 6, Cancel and every other way of
// closing give 2. Enter and Space answer with the focused button, OK when none has the focus
// (OK has it when the message opens); Esc answers 2. 370 x 198 until a skin shapes it.
class TInformationForm : public TSkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kIconCells = 7;

    explicit TInformationForm(QWidget* parent = nullptr);

    // Frame (background if it exists, drag mask, shape), then the icon strip (only if it exists),
    // the icon's place, the text and the two buttons. Raises EFOpenError for a missing drag mask
    // or button picture.
    void ApplySkin(const TInformationSkin& skin);

    // Shows the dialog modally with the text and icon cell; returns 6 (OK) or 2.
    int Execute(const QString& text, int iconCell, bool cancelUsable);
    // Everything of Execute but the modal loop, for a caller that runs the loop itself.
    void Prepare(const QString& text, int iconCell, bool cancelUsable);

    void OkPicButtonClick();
    void CancelPicButtonClick();

    TShadowLabel* InfoLabel() const { return infoLabel_; }
    QLabel* InfoImage() const { return infoImage_; }
    TDialogPicButton* OkPicButton() const { return okButton_; }
    TDialogPicButton* CancelPicButton() const { return cancelButton_; }
    // The cell shown since the last Execute, -1 before (the whole strip then shows).
    int IconCell() const { return iconCell_; }
    // The strip's pixels (decoded at the first call after a skin).
    const QImage& IconStrip() const { return iconStrip_.Image(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void ShowSkinPictures() override;

private:
    // The message's cell of the strip in the icon box; false when there is none to show.
    bool ShowIconCell();

    QLabel* infoImage_;
    TShadowLabel* infoLabel_;
    TDialogPicButton* okButton_;
    TDialogPicButton* cancelButton_;
    TSkinPicture iconStrip_;
    int iconCell_ = -1;
};

}  // namespace karvel
