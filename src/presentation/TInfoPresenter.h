#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "field/FieldTypes.h"
#include "presentation/SkinElements.h"

class QWidget;

namespace karvel {

class TInformationForm;

// The one way the game shows a message or asks a question. Owns the shared information dialog,
// which every skin load re-skins in place; a message that arrives while that dialog is open (a network
// error during a question) gets a second dialog of its own, 25 pixels lower and to the right.
class TInfoPresenter {
public:
    static constexpr int kYes = 6;
    static constexpr int kCancel = 2;
    static constexpr int kSecondDialogShift = 25;

    using CueCallback = std::function<void(int cue)>;

    // `mainWindow` parents the dialogs (they open centred over it); the cue callback plays the
    // sound cues 12 to 15.
    explicit TInfoPresenter(QWidget* mainWindow, CueCallback playCue = {});
    ~TInfoPresenter();
    TInfoPresenter(const TInfoPresenter&) = delete;
    TInfoPresenter& operator=(const TInfoPresenter&) = delete;

    // Skins the shared dialog (made by the first call) from `skin`, which is remembered for second
    // dialogs; an open message stays open and keeps its text. Errors of the skin (a missing drag
    // mask or button picture) come out of here; the dialog then stays half-skinned, as the skin
    // load stops with the error.
    void ApplySkin(const TInformationSkin& skin);

    // Shows the message and returns 6 for OK (yes) or 2 for Cancel (no). An empty text takes the
    // kind's default. Before the first skin load the message goes to a plain message box.
    int ShowInfo(int kind, const QString& text = {});

    TInformationForm* SharedDialog() const { return shared_.data(); }
    // The second dialog of the innermost message being shown, or null.
    TInformationForm* SecondDialog() const { return seconds_.empty() ? nullptr : seconds_.back(); }
    const TInformationSkin& RememberedSkin() const { return skin_; }

    static QString DefaultText(int kind);
    static int IconCell(int kind);
    static bool CancelUsable(int kind);
    // The cue played for a kind and whether a text was given; -1 for none.
    static int Cue(int kind, bool textGiven);

private:
    int ShowPlain(int kind, const QString& text);

    QPointer<QWidget> mainWindow_;
    CueCallback playCue_;
    // Children of the main window, so guarded: whoever goes first, nothing is deleted twice.
    QPointer<TInformationForm> shared_;
    std::vector<TInformationForm*> seconds_;
    TInformationSkin skin_;
};

}  // namespace karvel
