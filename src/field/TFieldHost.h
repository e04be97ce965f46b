#pragma once

#include <QRect>
#include <QString>

class QImage;

namespace karvel {

// Everything the field needs of the main window. The model never includes a widget header: the
// main window implements this, and so do the tests and karvel-sim.
class TFieldHost {
public:
    virtual ~TFieldHost() = default;

    // Placing mode: the object buttons and the placement panel. Leaving also redraws the field.
    virtual void EnterPlacement() = 0;
    virtual void LeavePlacement() = 0;
    // Refreshes the placement buttons after an object was placed.
    virtual void LayoutObjectButtons() = 0;

    // The information dialog: kind is a TInfoKind; an empty text shows the kind's own text and cue.
    // Returns 6 for yes or OK, 2 for cancel. Modal: timers keep ticking while it is open.
    virtual int ShowInfo(int kind, const QString& text) = 0;
    // A plain message box, for problems with the skin's definition files.
    virtual void ShowMessage(const QString& text) = 0;

    // The two player panels.
    virtual void ShowLeftPlayer(const QString& name, const QString& stageText, int percent, const QString& timeText,
                                const QString& scoreText, const QString& shipsAfloat) = 0;
    virtual void ShowRightPlayer(const QString& name, const QString& levelText, int percent,
                                 const QString& shipsAfloat) = 0;

    // The paint box's cursor, a TFieldCursor slot.
    virtual int PaintBoxCursor() const = 0;
    virtual void SetPaintBoxCursor(int cursor) = 0;
    // Puts the system pointer again where it is, so a new cursor shows without a mouse move.
    virtual void NudgePointer() = 0;
    // Ends a mouse capture of the paint box, if any.
    virtual void ReleaseMouseCapture() = 0;

    // A TSoundCue.
    virtual void PlaySoundCue(int cue) = 0;

    // The screen image the field draws on (owned by the drawing surface), or none when nothing is
    // shown (karvel-sim --no-draw). ScreenChanged tells the surface which rectangle to blit.
    virtual QImage* ScreenImage() = 0;
    virtual void ScreenChanged(const QRect& rect) = 0;
};

}  // namespace karvel
