#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

// Shared look of the skin: the palette and the few drawing moves every painter uses.
class PaintKit {
public:
    // Key colour of every transparent sprite; never used inside the art.
    static QColor Key() { return QColor(255, 0, 255); }
    static QColor Navy() { return QColor(18, 38, 64); }
    static QColor Steel() { return QColor(62, 84, 110); }
    static QColor SteelLight() { return QColor(118, 142, 168); }
    static QColor Brass() { return QColor(201, 160, 72); }
    static QColor BrassLight() { return QColor(243, 214, 128); }
    static QColor Ink() { return QColor(232, 238, 244); }
    static QColor WaterMid() { return QColor(34, 92, 150); }

    static QFont Font(int pixelSize, bool bold = false, bool italic = false);
    static QImage Blank(int w, int h, const QColor& fill);
    static QImage Clear(int w, int h);

    // A brushed-metal plate with a bevel: the frame of windows and panels.
    static void MetalPlate(QPainter& p, const QRectF& r, double radius, const QColor& base, int seed);
    // A sunken well, for places where the game draws (field, displays, edits).
    static void Well(QPainter& p, const QRectF& r, double radius, const QColor& fill);
    static void Rivet(QPainter& p, QPointF at, double radius);
    static void ShadowText(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& colour,
                           const QColor& shadow = QColor(0, 0, 0, 170), QPointF offset = QPointF(1, 1));
    // Turns an antialiased picture on transparency into a key-coloured sprite: half-covered
    // pixels are blended over the colour they will most likely be shown on, so no pink fringe.
    static QImage Keyed(const QImage& art, const QColor& shownOver, const QColor& key = Key());
    // Puts a picture that has key-colour transparency over a background, for previews.
    static QImage Unkeyed(const QImage& sprite, const QImage& background, const QColor& key = Key());
};
