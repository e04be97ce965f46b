#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "presentation/TDrawingArea.h"

namespace karvel {

class TSkinCursors;

// The main window's drawing area: shows the drawing surface's screen image 1:1 in logical pixels
// (crisp at any integer scale), repaints only what changed, and hands the mouse to the main window.
// Mouse buttons are numbered 0 left, 1 right, 2 middle; coordinates are logical pixels.
class TPaintBox : public QWidget, public TDrawingArea {
    Q_OBJECT
public:
    using MoveHandler = std::function<void(int x, int y)>;
    using ButtonHandler = std::function<void(int button, int x, int y)>;

    explicit TPaintBox(QWidget* parent = nullptr);
    ~TPaintBox() override;

    // Not owned; the image must outlive the paint box or be replaced first.
    void SetScreen(const QImage* screen);
    const QImage* Screen() const { return screen_; }

    void SetOnMouseMove(MoveHandler handler) { onMove_ = std::move(handler); }
    void SetOnMouseDown(ButtonHandler handler) { onDown_ = std::move(handler); }
    void SetOnMouseUp(ButtonHandler handler) { onUp_ = std::move(handler); }
    // Runs once, on the event loop's turn after the first paint: for what the window can do
    // without until the player sees it.
    void SetOnFirstPaint(std::function<void()> handler) { onFirstPaint_ = std::move(handler); }

    // The cursor from a slot of the skin cursors (not owned; without them, the arrow).
    void SetCursors(TSkinCursors* cursors) { cursors_ = cursors; }
    void SetCursorSlot(int slot);
    int CursorSlot() const { return cursorSlot_; }
    // Puts the pointer again where it is, so that a new cursor shows without a mouse move.
    void NudgePointer();

    // The key cursor: drawn over the screen image at `rect` (empty: none), as the skin's picture
    // when it gives one (its top-left pixel's colour transparent), else as the drawn frame. It
    // lies over the screen, so whatever the field draws under it stays below it.
    void SetCellMark(const QRect& rect);
    const QRect& CellMark() const { return mark_; }
    void SetCellMarkPicture(const QImage& picture);
    const QImage& CellMarkPicture() const { return markPicture_; }

    // TDrawingArea
    void ScreenChanged(const QRect& rect) override;
    void SetToolTip(const QString& text) override;
    void SetMouseCapture(bool captured) override { captured_ = captured; }
    bool MouseCaptured() const { return captured_; }

    // A point that no control can be under, sent when the pointer leaves the area.
    static constexpr int kOutside = -1000000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QImage* screen_ = nullptr;
    TSkinCursors* cursors_ = nullptr;
    int cursorSlot_ = -1;
    bool captured_ = false;
    QRect mark_;
    QImage markPicture_;
    MoveHandler onMove_;
    ButtonHandler onDown_;
    ButtonHandler onUp_;
    std::function<void()> onFirstPaint_;
};

}  // namespace karvel
