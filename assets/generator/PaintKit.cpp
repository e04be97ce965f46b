/*
 * Shared drawing helpers without any state of their own. Art is normally painted on a transparent
 * image from Clear, then Keyed flattens it to opaque pixels plus one key colour, and Unkeyed reads
 * that key again to lay a sprite over a background. The helpers that take a painter save and
 * restore it, so the caller's pen, brush and clip survive the call.
 */
#include "PaintKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <random>

QFont PaintKit::Font(int pixelSize, bool bold, bool italic) {
    QFont f("Liberation Sans");
    // Pixel size, unlike point size, keeps text the same height whatever the screen resolution.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QImage PaintKit::Blank(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// A new QImage holds undefined pixels, so the transparent fill is needed before painting on it.
QImage PaintKit::Clear(int w, int h) { return Blank(w, h, Qt::transparent); }

void PaintKit::MetalPlate(QPainter& p, const QRectF& r, double radius, const QColor& base, int seed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(0.45, base);
    g.setColorAt(1, base.darker(150));
    p.fillPath(path, g);

    // Brushed streaks: thin horizontal lines of random brightness, clipped to the plate.
    p.setClipPath(path);
    // A fixed seed gives the same streaks on each run, so regenerated pictures do not change.
    // Adding or reordering the u(rng) calls changes the pattern of existing plates.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (double y = r.top(); y < r.bottom(); y += 1.0) {
        const int a = int(u(rng) * 22);
        p.setPen(QColor(255, 255, 255, a));
        const double x0 = r.left() + u(rng) * r.width() * 0.3;
        p.drawLine(QPointF(x0, y + 0.5), QPointF(x0 + r.width() * (0.4 + u(rng) * 0.6), y + 0.5));
    }
    // The bevel lines are drawn unclipped so that their outer antialiased edge is not trimmed.
    p.setClipping(false);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.2));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.2));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void PaintKit::Well(QPainter& p, const QRectF& r, double radius, const QColor& fill) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The dark shape grows by 2 on all sides, the light one by 1 at left and top but 2 at right
    // and bottom. A dark lip thus remains at the upper left, which makes the area look sunken.
    // Callers need 2 pixels of room around the rectangle.
    p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    p.setBrush(QColor(255, 255, 255, 55));
    p.drawRoundedRect(r.adjusted(-1, -1, 2, 2), radius + 1, radius + 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.darker(125));
    g.setColorAt(1, fill);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(r.left() + radius, r.top() + 0.5), QPointF(r.right() - radius, r.top() + 0.5));
    p.restore();
}

void PaintKit::Rivet(QPainter& p, QPointF at, double radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(at - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
    g.setColorAt(0, BrassLight());
    g.setColorAt(0.6, Brass());
    g.setColorAt(1, Brass().darker(200));
    p.setPen(QPen(QColor(0, 0, 0, 140), 0.8));
    p.setBrush(g);
    p.drawEllipse(at, radius, radius);
    p.restore();
}

void PaintKit::ShadowText(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& colour,
                          const QColor& shadow, QPointF offset) {
    p.save();
    p.setPen(shadow);
    p.drawText(r.translated(offset), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

QImage PaintKit::Keyed(const QImage& art, const QColor& shownOver, const QColor& key) {
    // Plain ARGB32 holds colours not yet multiplied by alpha. With premultiplied input the mix
    // below would apply alpha twice and darken the edges.
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Coverage under about 38 percent becomes key colour; anything above ends up fully
            // opaque.
            if (a < 96) {
                o[x] = key.rgb();
                continue;
            }
            // White at alpha 128 over a red of 34 gives (255 * 128 + 34 * 127) / 255 = 144.
            auto mix = [a](int c, int under) { return (c * a + under * (255 - a)) / 255; };
            QRgb c = qRgb(mix(qRed(in[x]), shownOver.red()), mix(qGreen(in[x]), shownOver.green()),
                          mix(qBlue(in[x]), shownOver.blue()));
            // Art that happens to match the key would turn into a hole, so it is moved one step
            // away from it.
            if (c == key.rgb()) c = qRgb(254, 0, 254);
            o[x] = c;
        }
    }
    return out;
}

// The result has the background's size, with the sprite at the top left and any overhang cut off.
// The key must match exactly, so sprites that were scaled smoothly or compressed with loss keep a
// coloured fringe.
QImage PaintKit::Unkeyed(const QImage& sprite, const QImage& background, const QColor& key) {
    QImage out = background.convertToFormat(QImage::Format_RGB32).copy();
    const QImage src = sprite.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(out.height(), src.height()); ++y)
        for (int x = 0; x < std::min(out.width(), src.width()); ++x)
            if (src.pixel(x, y) != key.rgb()) out.setPixel(x, y, src.pixel(x, y));
    return out;
}
