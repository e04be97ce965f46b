#pragma once

#include <QString>
#include <functional>

#include "presentation/SkinElements.h"
#include "presentation/TPackageChooserForm.h"

namespace karvel {

// "Change skin...": shows the current skin's picture and path, lets the player browse to another
// skin package, and on OK asks whether to start a new game with it. The new skin takes effect
// through that game, on the next tick of the game timer.
class TChangeSkinForm : public TPackageChooserForm {
    Q_OBJECT
public:
    static const QString kQuestion;   // "In order to set new skin you must start new game. Start now?"
    static const QString kHelpTopic;  // "karvel.chm::/change_skin.htm"

    // The main window sets SkinFileName to the new path and SkinChangePending to true.
    using SkinChangeHook = std::function<void(const QString& newSkin)>;

    // packageDir: the package folder (its aboutksk.jpg is the current skin's picture); previewDir:
    // where browsed packages' info members are unpacked.
    TChangeSkinForm(QString packageDir, QString previewDir, QWidget* parent = nullptr);

    void SetSkinChangePending(SkinChangeHook hook) { skinChange_ = std::move(hook); }

    // Frame, preview box, path field and buttons. Raises EFOpenError for a missing drag mask or
    // button picture.
    void ApplySkin(const TChangeSkinSkin& skin);
    // Opens the dialog modally for the current skin path; returns the modal result (1 OK, 2 cancel).
    int Execute(const QString& currentPath);
    // Everything of Execute but the modal loop.
    void Prepare(const QString& currentPath);

    // A path other than the one the dialog opened with, and a yes to the question, hand the new
    // skin over. The dialog closes in every case.
    void OkPicButtonClick() override;

private:
    SkinChangeHook skinChange_;
};

}  // namespace karvel
