#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include "field/TFieldHost.h"

namespace karvel {

class TCfgPoleList;

// What the game controller needs of the main window beyond what the field needs: the packages,
// the skin and its layout, the window's own state and the setup dialog. The main window
// implements it; tests implement it without a window.
class TGameWindow : public TFieldHost {
public:
    // Unpacks the current skin package into the package folder. False when it failed; the window
    // has then told the player why and kept the skin it had.
    virtual bool UnpackSkinPackage() = 0;
    // Unpacks the current sound package over the package folder; failures are ignored.
    virtual void UnpackSoundPackage() = 0;
    // Rebuilds the whole skinned layout from the package folder; raises the conversion and file
    // errors of a broken skin.
    virtual void LoadSkin(const QString& name) = 0;

    // The package folder, ending with "/".
    virtual QString PackageFolder() const = 0;
    // The skin's background picture, from which the field takes its picture.
    virtual const QImage& Background() const = 0;
    virtual QPoint FieldOrigin() const = 0;
    // The definition file of a game type (a name in the package folder).
    virtual QString GameTypeFile(int index) const = 0;
    // The skin's field list; raises when the skin has none.
    virtual TCfgPoleList& PoleList() = 0;

    // The skin package now in use (stored once a new skin has been unpacked).
    virtual QString SkinFileName() const = 0;

    virtual bool IsMinimized() const = 0;
    virtual void RestoreFromTray() = 0;

    // The clock display.
    virtual void ShowTime(const QString& text) = 0;
};

}  // namespace karvel
