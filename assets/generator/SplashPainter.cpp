/*
 * Paints a shot hitting water, seen from above, and lays the frames side by side in a one-row
 * sheet. Sheet asks Frame for each column from 0 to Block - 1, passes the picture through Keyed
 * and draws it at its cell. In Frame the value Mark selects a still picture and returns early,
 * while other values paint a step of the animation.
 */
#include "SplashPainter.h"

#include <QRadialGradient>
#include <cmath>

#include "EffectPainter.h"
#include "PaintKit.h"

SplashPainter::SplashPainter(int cellSize) : cell_(cellSize) {}

QImage SplashPainter::Frame(int frame) const {
    const double c = cell_;
    const QPointF centre(c / 2, c / 2);
    QImage canvas = PaintKit::Clear(cell_, cell_);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    if (frame == Mark) {
        // A foam disc with a dark core and one ripple ring: a shot that found only water.
        QRadialGradient g(centre, c * 0.34);
        g.setColorAt(0, QColor(250, 252, 255, 255));
        g.setColorAt(0.55, QColor(215, 232, 248, 240));
        g.setColorAt(0.85, QColor(160, 200, 235, 150));
        g.setColorAt(1, QColor(120, 170, 220, 0));
        p.setBrush(g);
        p.drawEllipse(centre, c * 0.34, c * 0.34);
        p.setBrush(QColor(60, 110, 160));
        p.drawEllipse(centre, c * 0.07, c * 0.07);
        p.setPen(QPen(QColor(225, 240, 252, 200), 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, c * 0.42, c * 0.42);
        p.end();
        return canvas;
    }

    // The cast keeps the division from being an integer one, which would give 0 until the last
    // frame. The core factor below goes 0.12, 0.22, 0.32 for frames 0 to 2, then 0.18, 0.12, 0.06,
    // and never drops under 0.04.
    const double t = frame / double(Frames - 1);
    // Rising column seen from above: a bright core that grows, then spreads into rings.
    const double core = c * (frame < 3 ? 0.12 + 0.1 * frame : std::max(0.04, 0.36 - 0.06 * frame));
    QRadialGradient g(centre, std::max(1.0, core * 1.6));
    g.setColorAt(0, QColor(255, 255, 255, 255));
    g.setColorAt(0.6, QColor(220, 238, 252, 230));
    g.setColorAt(1, QColor(170, 210, 240, 0));
    p.setBrush(g);
    p.drawEllipse(centre, core * 1.6, core * 1.6);

    // Droplets thrown out on rays
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6 + (i % 2) * 0.2;
        // The distance grows from 0.1 to 0.44 cells and stays there once t passes 1 / 1.3, about
        // 0.77; droplets whose index is not a multiple of 3 reach 80 percent of it.
        const double d = c * (0.1 + 0.34 * std::sin(std::min(1.0, t * 1.3) * M_PI / 2)) * (i % 3 == 0 ? 1.0 : 0.8);
        const double r = 1.6 * (1 - t * 0.6);
        p.setBrush(QColor(235, 245, 255, int(240 * (1 - t * 0.5))));
        p.drawEllipse(centre + QPointF(std::cos(a) * d, std::sin(a) * d), r, r);
    }
    if (frame >= 3) {
        const double ring = c * (0.2 + 0.05 * (frame - 3));
        p.setPen(QPen(QColor(230, 244, 255, int(230 - 30 * (frame - 3))), 1.6 - 0.15 * (frame - 3)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, ring, ring * 0.95);
        EffectPainter::Foam(p, centre, ring * 0.8, 0.4, 200 - 20 * frame, 300 + frame);
    }
    p.end();
    return canvas;
}

QImage SplashPainter::Sheet() const {
    QImage sheet(Block * cell_, cell_, QImage::Format_RGB32);
    sheet.fill(PaintKit::Key());
    QPainter p(&sheet);
    for (int f = 0; f < Block; ++f) p.drawImage(f * cell_, 0, PaintKit::Keyed(Frame(f), PaintKit::WaterMid()));
    p.end();
    return sheet;
}
