#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "presentation/TSkinPicture.h"

namespace karvel {

// The four-state picture button of the skinned dialogs. Its picture holds four equal cells side
// by side (normal, hot, pressed, disabled); the colour of the first cell's top-left pixel is
// transparent in every cell, and the button takes the size of one cell. A left release over the
// button after a left press on it emits clicked(). A disabled button shows the fourth cell and
// takes no mouse input. It takes the keyboard focus from Tab and clicks too: Space or Enter then
// clicks it, and a dotted frame shows the focus.
class TDialogPicButton : public QWidget {
    Q_OBJECT
public:
    enum State { Normal = 0, Hot = 1, Pressed = 2, Disabled = 3 };

    explicit TDialogPicButton(QWidget* parent = nullptr);

    // Decodes the picture now; raises EFOpenError when it cannot be loaded.
    void LoadPicture(const QString& spritesFile);
    void SetPicture(const QImage& strip);
    // Moves to (left, top) and takes the picture, as the skins give both together. The button
    // takes its size from the picture's header at once (EFOpenError when it is no picture) and
    // decodes the pixels when it is first shown, at once when it is on screen.
    void ApplySkin(QPoint place, const QString& spritesFile);
    // Whether a picture given by ApplySkin is still to be decoded.
    bool PictureWaiting() const { return !waiting_.IsNull(); }

    // The cell shown now: Disabled whenever the widget is disabled.
    State CurrentState() const;
    // One cell's pixels (a waiting picture is decoded first).
    const QImage& Cell(int index) const;
    QSize CellSize() const { return cellSize_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetState(State state);
    static QSize CellSizeOf(QSize strip);
    void MakeCells(const QImage& strip) const;
    void DecodeWaiting() const;

    mutable TSkinPicture waiting_;
    mutable QImage cells_[4];
    QSize cellSize_;
    State state_ = Normal;
    bool held_ = false;       // the left button went down on us and is still down
    bool spaceHeld_ = false;  // Space went down on us and is still down
};

}  // namespace karvel
