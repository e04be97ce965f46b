/*
 * Paints a sea mine in code and lays its animation states out as a sprite sheet. Mine draws the
 * intact body on transparency; Frame starts from that picture for most states and adds tint, lamp,
 * blast, smoke or spray; Sheet runs Frame for each column and flattens the result with
 * PaintKit::Keyed. Sizes scale mostly with the cell edge, the one value an object holds, so
 * nothing has to be called in a set order.
 */
#include "MinePainter.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "EffectPainter.h"
#include "PaintKit.h"
#include "ShipFrameLayout.h"

MinePainter::MinePainter(int cellSize) : cell_(cellSize) {}

QImage MinePainter::Mine() const {
    const double c = cell_;
    QImage img = PaintKit::Clear(cell_, cell_);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(c / 2, c / 2);
    const double r = c * 0.24;
    // ripple ring where the mine breaks the surface
    p.setPen(QPen(QColor(200, 225, 245, 160), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r * 1.7, r * 1.55);
    // horns
    for (int i = 0; i < 8; ++i) {
        // Horns sit 45 degrees apart, turned by 22.5 so that none lies on an axis. Tips reach 1.55
        // r, about 0.37 of the cell from the centre, so they stay inside the cell.
        const double a = M_PI * i / 4 + M_PI / 8;
        const QPointF tip = centre + QPointF(std::cos(a) * r * 1.55, std::sin(a) * r * 1.55);
        p.setPen(QPen(QColor(40, 40, 44), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(std::cos(a) * r * 0.8, std::sin(a) * r * 0.8), tip);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 160, 80));
        p.drawEllipse(tip, 1.6, 1.6);
    }
    // The body goes on after the horns and hides their roots, which start at 0.8 r. The gradient
    // centre is shifted up and left to give a highlight there.
    QRadialGradient g(centre - QPointF(r * 0.4, r * 0.4), r * 1.5);
    g.setColorAt(0, QColor(150, 150, 160));
    g.setColorAt(0.45, QColor(62, 64, 72));
    g.setColorAt(1, QColor(18, 18, 22));
    p.setPen(QPen(QColor(10, 10, 12), 0.9));
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
    // welded seam and a warning band
    p.setPen(QPen(QColor(170, 40, 30), 1.4));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 and sweeping 180 gives the lower half of the flat ellipse, so the band
    // bulges towards the viewer.
    p.drawArc(QRectF(centre.x() - r, centre.y() - r * 0.35, 2 * r, r * 0.7), 180 * 16, 180 * 16);
    p.end();
    return img;
}

// The mine is square, so the result is a square on the shorter side of the box: 40 by 24 gives 24
// by 24. Callers that need the full box must centre it themselves.
QImage MinePainter::Icon(QSize box) const { return Mine().scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation); }

// Paints one state on a transparent cell. A frame number that matches no branch leaves the cell
// empty, and Sheet then shows it as pure key colour.
QImage MinePainter::Frame(int frame) const {
    using F = ShipFrameLayout;
    const double c = cell_;
    const QPointF centre(c / 2, c / 2);
    const QImage mine = Mine();
    QImage canvas = PaintKit::Clear(cell_, cell_);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    // Red glow fading to nothing at 0.2 of the cell; it leaves the painter with no pen and its own
    // gradient as brush.
    auto lamp = [&](int alpha) {
        QRadialGradient g(centre, c * 0.2);
        g.setColorAt(0, QColor(255, 80, 60, alpha));
        g.setColorAt(1, QColor(255, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(centre, c * 0.2, c * 0.2);
    };

    if (frame == F::Stay) {
        p.drawImage(0, 0, mine);
    } else if (frame == F::CannotStay) {
        p.drawImage(0, 0, mine);
        // SourceAtop keeps the alpha already on the canvas, so the red colours just the mine. The
        // default mode would fill the whole cell with red.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(canvas.rect(), QColor(230, 30, 30, 150));
    } else if (frame >= F::HitStart && frame <= F::HitStop) {
        p.drawImage(0, 0, mine);
        // Progress runs from 0 on the first hit frame to 1 on the last, so the range needs at
        // least two frames to avoid dividing by zero.
        EffectPainter::Blast(p, centre, c * 0.45, double(frame - F::HitStart) / (F::HitStop - F::HitStart),
                             901 + frame);
    } else if (frame >= F::BurnStart && frame <= F::BurnStop) {
        p.drawImage(0, 0, mine);
        // Even offsets are dim and odd ones bright, which makes the lamp blink.
        lamp((frame - F::BurnStart) % 2 ? 230 : 90);
    } else if (frame == F::AfterBurning) {
        p.drawImage(0, 0, mine);
        EffectPainter::Smoke(p, centre + QPointF(0, -c * 0.15), c * 0.2, 120, 905);
    } else if (frame >= F::CrashStart && frame <= F::CrashStop) {
        // A water column: the blast lifts the sea, then the spray falls back in a widening ring.
        const int k = frame - F::CrashStart;
        const int n = F::CrashStop - F::CrashStart + 1;
        if (k < 2) p.drawImage(0, 0, mine);
        if (k < 5) EffectPainter::Blast(p, centre, c * 0.52, 0.15 + k * 0.2, 920 + k);
        // The ring grows from 0.12 of the cell to 0.46 on the last frame, just inside the half
        // cell. It needs n above 1.
        const double ring = c * (0.12 + 0.34 * k / (n - 1));
        EffectPainter::Foam(p, centre, ring, 0.35, 255 - k * 18, 940 + k);
        if (k >= 3) {
            QRadialGradient g(centre, ring);
            // Alpha is 160 at k = 3 and drops by 20 a frame; it would turn negative from k = 12,
            // so a longer crash range needs a gentler slope.
            g.setColorAt(0, QColor(235, 245, 255, 220 - k * 20));
            g.setColorAt(1, QColor(180, 220, 245, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(centre, ring, ring);
            EffectPainter::Bubbles(p, centre, c * 0.25, k, 960 + k);
        }
    } else if (frame == F::Destroyed) {
        QRadialGradient g(centre, c * 0.4);
        g.setColorAt(0, QColor(20, 18, 20, 230));
        g.setColorAt(0.5, QColor(60, 50, 45, 170));
        g.setColorAt(1, QColor(60, 50, 45, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(centre, c * 0.4, c * 0.36);
        p.setPen(QPen(QColor(50, 50, 56), 1.8, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 5; ++i) {
            // Steps of 1.3 radians put the five scraps at 0.4 to 5.6, short of a full turn, so
            // none lands on another.
            const double a = i * 1.3 + 0.4;
            const QPointF at = centre + QPointF(std::cos(a) * c * 0.26, std::sin(a) * c * 0.22);
            p.drawLine(at, at + QPointF(std::cos(a + 1) * 3, std::sin(a + 1) * 3));
        }
        p.setPen(QPen(QColor(210, 230, 245, 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, c * 0.42, c * 0.38);
    }
    p.end();
    return canvas;
}

QImage MinePainter::Sheet() const {
    using F = ShipFrameLayout;
    QImage sheet(F::Block * cell_, 2 * cell_, QImage::Format_RGB32);
    sheet.fill(PaintKit::Key());
    QPainter p(&sheet);
    // Both rows get identical pictures.
    for (int o = 0; o < 2; ++o)
        for (int f = 0; f < F::Block; ++f)
            p.drawImage(f * cell_, o * cell_, PaintKit::Keyed(Frame(f), PaintKit::WaterMid()));
    p.end();
    return sheet;
}
