#pragma once

#include <QRect>
#include <QString>

namespace karvel {

// What the drawing surface and the skinned controls need of the widget that shows the screen:
// TPaintBox implements it, tests use a recording fake, and the surface also works without one.
class TDrawingArea {
public:
    virtual ~TDrawingArea() = default;

    // A rectangle of the screen image changed and must be shown.
    virtual void ScreenChanged(const QRect& rect) = 0;
    // A non-empty text becomes the tool tip; an empty one switches tool tips off.
    virtual void SetToolTip(const QString& text) = 0;
    // While captured, the area keeps telling the controls where the pointer is, even outside it.
    virtual void SetMouseCapture(bool captured) = 0;
};

}  // namespace karvel
