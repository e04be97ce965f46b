#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

namespace karvel {

class TDrawingArea;
class TMainGraphics;

// A button of the main window, drawn from a sprite strip onto the drawing surface and fed the
// paint box's mouse by the main window. The state is also the index of the cell that is drawn.
class TPictureButton {
public:
    enum TButtonState : int {
        bsNormal = 0,
        bsHot = 1,
        bsPressed = 2,
        bsDisabled = 3,
    };
    // Mouse buttons as the paint box reports them.
    static constexpr int kLeftButton = 0;

    // Loads and cuts the strip (raises EFOpenError when it cannot be read). 5 cells: cell 4 is the
    // mask of the others and the key colour is black; 4 cells: the top-left pixel's colour is
    // transparent and is the key; any other count: that colour is transparent, the key is black.
    // `area` (not owned, may be null) takes the mouse capture. A button made hidden draws nothing
    // until it is shown.
    TPictureButton(TMainGraphics& graphics, TDrawingArea* area, const QString& hint, int spriteCount,
                   const QString& path, int top, int left, bool visible = true);
    ~TPictureButton();
    TPictureButton(const TPictureButton&) = delete;
    TPictureButton& operator=(const TPictureButton&) = delete;

    void SetButtonState(int state);
    // Visible: the current cell over the restored background. Hidden after a visibility change:
    // the background once.
    void Paint();
    // Hidden buttons are never hit; otherwise the pixel of the current cell, drawn onto white,
    // must differ from the key colour.
    bool HitTest(int x, int y) const;
    // Returns whether the point is on the button.
    bool MouseMove(int x, int y);
    void MouseDown(int x, int y, int button);
    // A release on a pressed button: normal again, then OnClick. OnClick runs last, so it may
    // destroy this button.
    void MouseUp(int x, int y, int button);
    void SetEnabled(bool enabled);
    // Hiding a shown button erases it once; hiding a hidden one draws nothing.
    void SetVisible(bool visible);
    void MoveTo(int left, int top) {
        left_ = left;
        top_ = top;
    }

    // A marked button (the object being placed) shows the choice mark over its cell.
    void SetMarked(bool marked);
    bool Marked() const { return marked_; }

    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }

    int State() const { return state_; }
    bool Visible() const { return visible_; }
    bool Enabled() const { return state_ != bsDisabled; }
    const QString& Hint() const { return hint_; }
    int SpriteCount() const { return spriteCount_; }
    QRgb KeyColor() const { return keyColor_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    QRect Rect() const { return QRect(left_, top_, width_, height_); }
    // A state cell with its transparency; a null image for a cell the strip lacks.
    const QImage& Cell(int index) const;

private:
    TMainGraphics& graphics_;
    TDrawingArea* area_;
    int spriteCount_;
    int state_ = bsNormal;
    std::vector<QImage> images_;
    std::function<void()> onClick_;
    bool repaintPending_ = false;
    bool marked_ = false;
    bool visible_;
    QString hint_;
    QRgb keyColor_ = 0;
    int tag_ = 0;
    int width_ = 0;
    int height_ = 0;
    int top_;
    int left_;
};

}  // namespace karvel
