/*
 * Paints fire, smoke, foam and damage marks with plain painter calls and a seeded random
 * generator. The methods keep no state between calls, and each brackets its work with save and
 * restore, so the caller's pen, brush and hints come back unchanged. The seed fixes the shapes: an
 * animation can move its phase or frame while the spikes and tongues stay the same ones. Blast
 * also calls Smoke for its late phase.
 */
#include "EffectPainter.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

void EffectPainter::Blast(QPainter& p, QPointF centre, double radius, double phase, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // Growth follows a quarter sine and is complete at phase 1 / 1.4, about 0.71, while fading
    // starts at 0.55 and reaches zero at 1. At phase 0 the ball already has 0.35 of its radius.
    const double grow = std::sin(std::min(1.0, phase * 1.4) * M_PI / 2);
    const double fade = phase < 0.55 ? 1.0 : std::max(0.0, 1.0 - (phase - 0.55) / 0.45);
    const double r = radius * (0.35 + 0.65 * grow);

    // Spiky outer flash
    QPainterPath star;
    const int spikes = 11;
    // Even points are tips at 0.95 to 1.2 r, odd ones notches at 0.55 r. The jitter of up to 0.2
    // stays below the step of pi / 11, about 0.286, so the angles rise from point to point.
    for (int i = 0; i <= spikes * 2; ++i) {
        const double a = M_PI * i / spikes + u(rng) * 0.2;
        const double rr = (i % 2 == 0) ? r * (0.95 + 0.25 * u(rng)) : r * 0.55;
        const QPointF pt = centre + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0) star.moveTo(pt);
        else star.lineTo(pt);
    }
    star.closeSubpath();
    QRadialGradient g(centre, r);
    g.setColorAt(0, QColor(255, 255, 230, int(255 * fade)));
    g.setColorAt(0.3, QColor(255, 230, 90, int(250 * fade)));
    g.setColorAt(0.65, QColor(250, 130, 20, int(235 * fade)));
    g.setColorAt(1, QColor(180, 40, 10, int(200 * fade)));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(star);

    // Late phase: the fireball turns to smoke
    if (phase > 0.45) Smoke(p, centre + QPointF(0, -radius * 0.15), r * 0.7, int(170 * (phase - 0.3)), seed + 1);

    // Sparks flying out
    p.setPen(QPen(QColor(255, 240, 160, int(230 * fade)), 1.1, Qt::SolidLine, Qt::RoundCap));
    // Smoke runs on a generator of its own, so the sparks keep their directions when it sets in.
    // Each starts at 0.7 to 1.0 r and grows longer up to a quarter of radius.
    for (int i = 0; i < 8; ++i) {
        const double a = u(rng) * 2 * M_PI;
        const double d0 = r * (0.7 + 0.3 * u(rng));
        const double d1 = d0 + radius * 0.25 * grow;
        p.drawLine(centre + QPointF(std::cos(a) * d0, std::sin(a) * d0),
                   centre + QPointF(std::cos(a) * d1, std::sin(a) * d1));
    }
    p.restore();
}

void EffectPainter::Flames(QPainter& p, QPointF base, double size, int frame, int frameCount, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // Pass the same seed for every frame of a loop: ph is then fixed for each tongue and only t
    // moves. The sines below take t or 2t, so frame == frameCount would equal frame 0. frameCount
    // must not be zero.
    const double t = 2 * M_PI * frame / frameCount;
    const int tongues = 4;
    for (int k = 0; k < tongues; ++k) {
        const double ph = u(rng) * 2 * M_PI;
        const double x = base.x() + (k - (tongues - 1) / 2.0) * size * 0.22 + std::sin(t + ph) * size * 0.04;
        // The sine swings the height between 0.45 and 0.70 of size before the last factor. At size
        // 100 the two middle tongues reach about 52 to 80 pixels, the outer ones 36 to 56.
        const double h =
            size * (0.45 + 0.25 * (0.5 + 0.5 * std::sin(t * (1 + k % 2) + ph))) * (k == 1 || k == 2 ? 1.15 : 0.8);
        const double w = size * 0.17;
        const double sway = std::sin(t + ph * 1.3) * size * 0.08;
        QPainterPath flame;
        flame.moveTo(x - w, base.y());
        flame.cubicTo(x - w * 1.1, base.y() - h * 0.5, x + sway - w * 0.2, base.y() - h * 0.8, x + sway, base.y() - h);
        flame.cubicTo(x + sway + w * 0.2, base.y() - h * 0.8, x + w * 1.1, base.y() - h * 0.5, x + w, base.y());
        flame.closeSubpath();
        QLinearGradient g(QPointF(x, base.y()), QPointF(x, base.y() - h));
        g.setColorAt(0, QColor(255, 250, 200));
        g.setColorAt(0.25, QColor(255, 210, 60));
        g.setColorAt(0.6, QColor(245, 110, 20));
        g.setColorAt(1, QColor(190, 30, 10, 160));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(flame);
    }
    // Glow at the seat of the fire
    QRadialGradient glow(base, size * 0.35);
    glow.setColorAt(0, QColor(255, 240, 170, 220));
    glow.setColorAt(1, QColor(255, 120, 20, 0));
    p.setBrush(glow);
    p.drawEllipse(base, size * 0.35, size * 0.2);
    p.restore();
}

void EffectPainter::Smoke(QPainter& p, QPointF centre, double radius, int alpha, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    alpha = std::max(0, std::min(255, alpha));
    for (int i = 0; i < 6; ++i) {
        const QPointF c = centre + QPointF((u(rng) - 0.5) * radius, (u(rng) - 0.5) * radius * 0.8);
        const double r = radius * (0.35 + 0.3 * u(rng));
        // The gradient centre sits up and to the left of the puff, which lights it from there.
        // Tone runs from 60 to 109, so the offsets of -20 to +42 stay within the colour range.
        QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.2);
        const int tone = 60 + int(u(rng) * 50);
        g.setColorAt(0, QColor(tone + 40, tone + 40, tone + 42, alpha));
        g.setColorAt(0.7, QColor(tone, tone, tone + 4, alpha * 3 / 4));
        g.setColorAt(1, QColor(tone - 20, tone - 20, tone - 18, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

void EffectPainter::Scorch(QPainter& p, QPointF centre, double radius, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    QRadialGradient g(centre, radius);
    g.setColorAt(0, QColor(20, 16, 14, 240));
    g.setColorAt(0.55, QColor(45, 36, 30, 190));
    g.setColorAt(1, QColor(60, 50, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius * 0.8);
    // The shell hole: a jagged black opening with a glowing rim
    QPainterPath hole;
    const int n = 9;
    for (int i = 0; i <= n; ++i) {
        // The tenth point returns to angle 0 through i % n but draws a fresh radius, so the
        // outline ends with a short radial edge.
        const double a = 2 * M_PI * (i % n) / n;
        const double rr = radius * (0.22 + 0.18 * u(rng));
        const QPointF pt = centre + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.75);
        if (i == 0) hole.moveTo(pt);
        else hole.lineTo(pt);
    }
    hole.closeSubpath();
    p.setBrush(QColor(8, 6, 6));
    p.setPen(QPen(QColor(200, 80, 20, 200), 0.9));
    p.drawPath(hole);
    p.restore();
}

void EffectPainter::Foam(QPainter& p, QPointF centre, double radius, double spread, int alpha, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    alpha = std::max(0, std::min(255, alpha));
    for (int i = 0; i < 26; ++i) {
        const double a = u(rng) * 2 * M_PI;
        // spread is the full width of the ring as a share of radius: 0.4 puts the flecks between
        // 0.8 and 1.2 of it.
        const double d = radius * (1 - spread * 0.5 + spread * u(rng));
        const QPointF c = centre + QPointF(std::cos(a) * d, std::sin(a) * d * 0.9);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 238, 248, int(alpha * (0.6 + 0.4 * u(rng)))));
        p.drawEllipse(c, 1.0 + u(rng) * radius * 0.12, 0.8 + u(rng) * radius * 0.09);
    }
    p.restore();
}

void EffectPainter::Bubbles(QPainter& p, QPointF centre, double radius, int count, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // The bubbles fill a square reaching radius to each side, at 0.8 to 2.6 pixels whatever the
    // radius; a count of zero or less draws none.
    for (int i = 0; i < count; ++i) {
        const QPointF c = centre + QPointF((u(rng) - 0.5) * 2 * radius, (u(rng) - 0.5) * 2 * radius);
        const double r = 0.8 + u(rng) * 1.8;
        p.setPen(QPen(QColor(230, 245, 255, 220), 0.8));
        p.setBrush(QColor(160, 210, 240, 120));
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

void EffectPainter::Embers(QPainter& p, QPointF centre, double radius, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 6; ++i) {
        // Only the scatter follows radius, half of it to either side; the ember size is constant.
        const QPointF c = centre + QPointF((u(rng) - 0.5) * radius, (u(rng) - 0.5) * radius * 0.7);
        QRadialGradient g(c, 2.2);
        g.setColorAt(0, QColor(255, 220, 120));
        g.setColorAt(1, QColor(230, 70, 10, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 2.2, 2.2);
    }
    p.restore();
}
