#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace karvel {

class TDrawingArea;

// The main window's drawing surface: a retained screen image and the off-screen background it is
// restored from. Controls and the field draw into the screen in the draw modes; every change is
// reported to the drawing area as a rectangle, which it blits on its next paint.
class TMainGraphics {
public:
    enum TDrawMode : int {
        dmBufferAndScreen = 0,
        dmBufferOnly = 1,
        dmOverRestored = 2,
        dmRestore = 3,
    };

    // `area` may be null (headless use); it is not owned and must outlive the surface.
    TMainGraphics(TDrawingArea* area, int height, int width);

    // Where plain message boxes go ("Error: Can't found background image:...").
    void SetMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }

    // The background takes the picture's size. A file that cannot be read leaves the old background,
    // shows the message and returns false. A new background drops any saved overlay area: the panel
    // is no longer on it, and hiding it must not bring back the old skin.
    bool LoadBackground(const QString& path);
    const QImage& GetBackground() const { return Background(); }

    // The screen is sized to the drawing area; the pointer stays valid across a resize.
    void SetScreenSize(int width, int height);
    QImage* Screen() { return &MadeScreen(); }
    const QImage& ScreenImage() const { return MadeScreen(); }
    // The same image for the drawing area to show, not made on its account: until something is
    // drawn it may still be null, which the area shows black, as the blank screen is.
    const QImage* ShownScreen() const { return &screen_; }

    // Copies the whole background to the screen.
    void RepaintAll();
    // Applies a draw mode to an image with alpha at (left, top). A null image restores in mode 2
    // and draws nothing in modes 0 and 1.
    void DrawImage(int mode, const QImage& cell, int left, int top);
    // The same over a rectangle, for callers that restore without an image (mode 3).
    void Restore(const QRect& rect);
    void DrawBitmap(int mode, int left, int top, const QImage& bitmap) { DrawImage(mode, bitmap, left, top); }
    // The choice mark (TMarkFrame) straight onto the screen, within the rectangle: restoring the
    // rectangle takes it away.
    void DrawMark(const QRect& rect);

    // Lays a picture over the background, keeping what was under it the first time. Raises
    // EFOpenError when the picture cannot be read.
    void ShowOverlay(int left, int top, const QString& path);
    // Brings back the saved background, if an overlay is shown.
    void HideOverlay();
    bool HasOverlay() const { return savedArea_.has_value(); }

    void SetHint(const QString& text);
    const QString& Hint() const { return hint_; }

private:
    // Both images start black at the size given to the constructor, and each is made only when
    // first needed: a skin replaces the background and resizes the screen before anything is drawn.
    QImage& MadeScreen(bool black = true) const;
    QImage& Background() const;
    QRect ScreenRect() const;
    void CopyToScreen(const QRect& rect);
    void Changed(const QRect& rect);

    TDrawingArea* area_;
    std::function<void(const QString&)> showMessage_;
    mutable QImage screen_;
    mutable QImage background_;
    // The size of a black image not made yet; invalid once it is made.
    mutable QSize unmadeScreen_;
    mutable QSize unmadeBackground_;
    std::optional<QImage> savedArea_;
    int savedLeft_ = 0;
    int savedTop_ = 0;
    QString hint_;
};

}  // namespace karvel
