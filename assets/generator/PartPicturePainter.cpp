/*
 * Paints two captioned pictures of any requested size, one of two monitors joined by a cable over
 * water, the other of a globe with two ships linked by an arc. Both work from back to front on an
 * opaque background, put the caption and brass frame on last, and convert to RGB32. Positions are
 * mostly fractions of the size, while fonts, pen widths and the ship cell are fixed pixels, so
 * very small sizes crowd.
 */
#include "PartPicturePainter.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "GameDefinitionWriter.h"
#include "PaintKit.h"
#include "ShipPainter.h"
#include "WaterPainter.h"

namespace {

// A 2 pixel pen centred 1 pixel inside the edge covers the outermost two pixels without being cut
// off.
void Frame(QPainter& p, QSize size) {
    p.setPen(QPen(PaintKit::Brass(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 5, 5);
}

// Draws a screen w wide around c, with stand and foot. For w = 100 the screen reaches from 36
// above c to 30 below, and the foot ends 53 below. Pen and brush are left changed, so the caller
// must set its own afterwards.
void Monitor(QPainter& p, QPointF c, double w) {
    const QRectF scr(c.x() - w / 2, c.y() - w * 0.36, w, w * 0.66);
    p.setPen(QPen(QColor(20, 22, 26), 1));
    p.setBrush(QColor(190, 196, 204));
    p.drawRoundedRect(scr.adjusted(-3, -3, 3, 3), 3, 3);
    p.drawRect(QRectF(c.x() - w * 0.1, scr.bottom() + 3, w * 0.2, w * 0.12));
    p.drawRoundedRect(QRectF(c.x() - w * 0.35, scr.bottom() + 3 + w * 0.12, w * 0.7, w * 0.08), 2, 2);
    QLinearGradient g(scr.topLeft(), scr.bottomRight());
    g.setColorAt(0, QColor(40, 120, 190));
    g.setColorAt(1, QColor(10, 40, 80));
    p.setBrush(g);
    p.drawRect(scr);
    // a tiny field on the screen
    p.setPen(QPen(QColor(140, 200, 240, 160), 0.6));
    for (int i = 1; i < 5; ++i) {
        p.drawLine(QPointF(scr.left() + scr.width() * i / 5, scr.top()),
                   QPointF(scr.left() + scr.width() * i / 5, scr.bottom()));
        p.drawLine(QPointF(scr.left(), scr.top() + scr.height() * i / 5),
                   QPointF(scr.right(), scr.top() + scr.height() * i / 5));
    }
}

}  // namespace

QImage PartPicturePainter::Lan(QSize size) {
    const WaterPainter water(GameDefinitionWriter::CellSize);
    QImage img = water.Water(size.width(), size.height(), 0.75).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    Monitor(p, QPointF(w * 0.24, h * 0.42), w * 0.32);
    Monitor(p, QPointF(w * 0.76, h * 0.42), w * 0.32);
    // the cable between them, with data pulses
    QPainterPath cable;
    // The cable ends lie under the monitor centres. At 200 by 100 the feet end at y = 77 and the
    // cable starts at 78; its lowest point is near 0.91 of the height.
    cable.moveTo(w * 0.24, h * 0.78);
    cable.cubicTo(w * 0.35, h * 0.95, w * 0.65, h * 0.95, w * 0.76, h * 0.78);
    p.setPen(QPen(QColor(20, 20, 24), 4, Qt::SolidLine, Qt::RoundCap));
    // Without this the path would be filled with the screen gradient that Monitor left as brush.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    // The thinner bright stroke over the dark one leaves a 1 pixel dark edge on both sides.
    p.setPen(QPen(PaintKit::BrassLight(), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable);
    for (double t : {0.3, 0.5, 0.7}) {
        // Despite its name, pointAtPercent takes a fraction from 0 to 1 along the path.
        const QPointF pt = cable.pointAtPercent(t);
        QRadialGradient g(pt, 4);
        g.setColorAt(0, QColor(200, 255, 200));
        g.setColorAt(1, QColor(60, 220, 90, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(pt, 4, 4);
    }
    p.setFont(PaintKit::Font(13, true));
    PaintKit::ShadowText(p, QRectF(0, 4, w, 18), Qt::AlignCenter, "LAN", PaintKit::BrassLight());
    Frame(p, size);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage PartPicturePainter::Internet(QSize size) {
    QImage img = PaintKit::Blank(size.width(), size.height(), QColor(10, 20, 40));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    // starry night sky over the globe
    for (int i = 0; i < 40; ++i) {
        // The remainders scatter the stars without a random generator, so the sky is the same each
        // time. At 200 by 100, star 10 lands at x = 377 mod 200 = 177 and y = 193 mod 60 = 13.
        // Width and height must not be zero.
        const double x = std::fmod(i * 37.7, w);
        const double y = std::fmod(i * 19.3, h * 0.6);
        p.setPen(QColor(220, 230, 255, 80 + (i * 23) % 150));
        p.drawPoint(QPointF(x, y));
    }
    const QPointF c(w / 2, h * 0.58);
    const double r = std::min(w, h) * 0.36;
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.5);
    g.setColorAt(0, QColor(130, 200, 255));
    g.setColorAt(0.6, QColor(30, 100, 180));
    g.setColorAt(1, QColor(10, 40, 90));
    p.setPen(QPen(QColor(200, 230, 255), 1.2));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 230, 255, 140), 1));
    // Ellipses of full height but reduced width read as meridians on a sphere.
    p.drawEllipse(c, r * 0.45, r);
    p.drawEllipse(c, r * 0.85, r);
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
    // continents as soft green blobs
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 170, 90, 170));
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.2), r * 0.28, r * 0.22);
    p.drawEllipse(c + QPointF(r * 0.3, r * 0.25), r * 0.22, r * 0.3);
    // two ships far apart, linked through the sky
    const ShipPainter ships(12);
    const QImage ship = ships.Ship(3, false);
    // Subtracting the ship's width from the right position leaves equal margins of 0.12 of the
    // width on both sides.
    const QPointF a(w * 0.12, h * 0.3), b(w * 0.88 - ship.width(), h * 0.3);
    p.drawImage(a - QPointF(0, ship.height() / 2.0), ship);
    p.drawImage(b - QPointF(0, ship.height() / 2.0), ship);
    QPainterPath arc;
    arc.moveTo(a + QPointF(ship.width() / 2.0, -4));
    // The control point lies above the picture, but a quadratic curve rises just halfway to it: at
    // height 100 the top of the arc is at y = 10.5.
    arc.quadTo(QPointF(w / 2, -h * 0.05), b + QPointF(ship.width() / 2.0, -4));
    p.setPen(QPen(PaintKit::BrassLight(), 1.6, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setFont(PaintKit::Font(13, true));
    // The caption box can overlap the bottom of the globe, so the text has to come after it.
    PaintKit::ShadowText(p, QRectF(0, h - 20, w, 18), Qt::AlignCenter, "INTERNET", PaintKit::BrassLight());
    Frame(p, size);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}
