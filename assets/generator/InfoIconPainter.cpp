/*
 * Paints a row of round badges with a symbol on each into one image. Strip lays out the square
 * cells and calls Icon once per cell, with the cell number as the kind; Icon draws the badge first
 * and the symbol over it, scaled by the badge width. All cells share one painter, so a case that
 * clips or transforms must undo that before it ends.
 */
#include "InfoIconPainter.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "MinePainter.h"
#include "PaintKit.h"
#include "ShipPainter.h"

namespace {

void Badge(QPainter& p, const QRectF& r, const QColor& colour) {
    // The gradient starts up and left of the centre, so the badge looks like a lit ball.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.18, r.height() * 0.22), r.width() * 0.7);
    g.setColorAt(0, colour.lighter(160));
    g.setColorAt(0.7, colour);
    g.setColorAt(1, colour.darker(170));
    p.setPen(QPen(PaintKit::Brass(), 2.2));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(3, 3, -3, -3));
}

void Glyph(QPainter& p, const QRectF& r, const QString& text, int size) {
    p.setFont(PaintKit::Font(size, true));
    PaintKit::ShadowText(p, r, Qt::AlignCenter, text, QColor(250, 250, 245), QColor(0, 0, 0, 170), QPointF(1.5, 1.5));
}

}  // namespace

void InfoIconPainter::Icon(QPainter& p, const QRectF& r, int kind) {
    const double s = r.width();
    const QPointF c = r.center();
    switch (kind) {
        case 0:
            Badge(p, r, QColor(40, 100, 180));
            Glyph(p, r, "i", int(s * 0.6));
            break;
        case 1:
            Badge(p, r, QColor(40, 140, 110));
            Glyph(p, r, "?", int(s * 0.6));
            break;
        case 2: {
            Badge(p, r, QColor(110, 80, 150));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(235, 230, 245));
            p.drawEllipse(c + QPointF(-s * 0.06, -s * 0.14), s * 0.12, s * 0.13);
            // Qt counts these angles in sixteenths of a degree, so the chord is the upper half of
            // the ellipse: the shoulders under the head.
            p.drawChord(QRectF(c.x() - s * 0.3, c.y() + s * 0.02, s * 0.48, s * 0.42), 0, 180 * 16);
            p.setPen(QPen(PaintKit::BrassLight(), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(c + QPointF(s * 0.12, s * 0.02), c + QPointF(s * 0.32, s * 0.02));
            p.drawLine(c + QPointF(s * 0.25, -s * 0.06), c + QPointF(s * 0.33, s * 0.02));
            p.drawLine(c + QPointF(s * 0.25, s * 0.10), c + QPointF(s * 0.33, s * 0.02));
            break;
        }
        case 3: {
            Badge(p, r, QColor(150, 60, 40));
            const MinePainter mine(int(s * 0.9));
            const QImage m = mine.Mine();
            p.drawImage(c - QPointF(m.width() / 2.0, m.height() / 2.0), m);
            break;
        }
        case 4: {
            // A ship going down by the bow
            Badge(p, r, QColor(40, 70, 110));
            // The clip keeps ship and water inside the badge. Without the restore at the end it
            // would also cut away the next cell.
            p.save();
            QPainterPath clip;
            clip.addEllipse(r.adjusted(3, 3, -3, -3));
            p.setClipPath(clip);
            const ShipPainter ships(int(s * 0.3));
            QImage ship = ships.Ship(3, false);
            p.translate(c + QPointF(0, s * 0.05));
            p.rotate(-32);
            p.drawImage(QPointF(-ship.width() / 2.0, -ship.height() / 2.0), ship);
            // The water uses r and c directly, so it needs the untransformed coordinates again;
            // the clip stays where it was set. This would drop a transform of the caller's too,
            // but Strip sets none. The water comes after the ship to cover its lower part.
            p.resetTransform();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 90, 160, 230));
            p.drawRect(QRectF(r.left(), c.y() + s * 0.12, s, s * 0.5));
            p.setPen(QPen(QColor(220, 240, 255, 200), 1.5));
            p.drawLine(QPointF(r.left(), c.y() + s * 0.12), QPointF(r.right(), c.y() + s * 0.12));
            p.restore();
            break;
        }
        case 5: {
            // A gold star for the winner
            Badge(p, r, QColor(30, 110, 70));
            QPainterPath star;
            // Points alternate between 0.34 and 0.14 of the width in steps of 36 degrees, starting
            // straight up; point 10 falls on point 0 and closes the outline.
            for (int i = 0; i <= 10; ++i) {
                const double a = -M_PI / 2 + M_PI * i / 5;
                const double rr = (i % 2 == 0) ? s * 0.34 : s * 0.14;
                const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
                if (i == 0) star.moveTo(pt);
                else star.lineTo(pt);
            }
            QLinearGradient g(c - QPointF(0, s * 0.3), c + QPointF(0, s * 0.3));
            g.setColorAt(0, QColor(255, 240, 150));
            g.setColorAt(1, QColor(210, 150, 30));
            p.setPen(QPen(QColor(90, 60, 10), 1.2));
            p.setBrush(g);
            p.drawPath(star);
            break;
        }
        // Any kind outside 0 to 5 gets the red cross; in Strip that is cell 6.
        default:
            Badge(p, r, QColor(170, 40, 36));
            p.setPen(QPen(QColor(250, 245, 240), s * 0.1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-s * 0.17, -s * 0.17), c + QPointF(s * 0.17, s * 0.17));
            p.drawLine(c + QPointF(s * 0.17, -s * 0.17), c + QPointF(-s * 0.17, s * 0.17));
            break;
    }
}

QImage InfoIconPainter::Strip(int size, const QColor& backdrop) {
    QImage strip = PaintKit::Blank(size * Cells, size, backdrop);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The inset of 3 pixels leaves room for the brass rim, whose 2.2 wide pen reaches 1.1 past the
    // rectangle. At size 48, kind 2 starts at x = 99 and is 42 wide.
    for (int k = 0; k < Cells; ++k) Icon(p, QRectF(k * size + 3, 3, size - 6, size - 6), k);
    p.end();
    return strip.convertToFormat(QImage::Format_RGB32);
}
