#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// Sprite strips of every clickable or display element: four-state buttons (normal, hot,
// pressed, disabled), five-cell buttons whose last cell is the mask, digit strips, face
// strips and bar pictures.
class ButtonPainter {
public:
    // Draws the face of a button in one state into rect-sized art; the painter is set up.
    using FaceArt = std::function<void(QPainter&, const QRectF&, int state)>;

    // Four cells, rounded plate, key colour outside (top-left pixel is the key).
    static QImage FourState(QSize cell, const FaceArt& art, const QColor& shownOver, double radius = 6);
    // Four state cells plus a mask cell: black where the button is, white where it is not.
    static QImage FiveCell(QSize cell, const FaceArt& art, const QColor& shownOver, double radius);
    // A text plate; `accent` tints the plate (steel by default).
    static FaceArt TextFace(const QString& text, int pixelSize, const QColor& accent = QColor(62, 84, 110));
    // An icon plate: the icon is drawn by `icon` into the inner rectangle.
    static FaceArt IconFace(const std::function<void(QPainter&, const QRectF&, int state)>& icon,
                            const QColor& accent = QColor(62, 84, 110), bool round = false);
    // A plate that shows a picture (for placement buttons).
    static FaceArt PictureFace(const QImage& picture, const QString& caption);
    // Switch pictures with a lamp; bit s of litStates lights the lamp in state s. A lit
    // disabled cell looks chosen (pressed in), not greyed: some dialogs mark the choice so.
    static FaceArt SwitchFace(const QString& text, int litStates, int pixelSize);
    static FaceArt CheckFace(bool checked);

    // "0123456789: " in twelve cells, seven-segment style.
    static QImage DigitStrip(QSize cell, const QColor& lit, const QColor& shownOver);
    // Cells for player kinds 0 human, 1 computer, 2 network.
    static QImage FaceStrip(int size, const QColor& rim, const QColor& shownOver);
    static QImage Bar(QSize size, const QColor& from, const QColor& to, const QColor& shownOver);

    static void PlateState(QPainter& p, const QRectF& r, int state, const QColor& accent, double radius);
    static QColor StateInk(int state);
};
