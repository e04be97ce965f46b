#include "ButtonPainter.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "PaintKit.h"

namespace {

// Pure black is "off the button" in the hit test of mask-cell buttons; keep the art clear of it.
void NoPureBlack(QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0) img.setPixel(x, y, qRgb(8, 8, 10));
}

QImage Render(QSize cell, const ButtonPainter::FaceArt& art, int state) {
    QImage img = PaintKit::Clear(cell.width(), cell.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    art(p, QRectF(0.5, 0.5, cell.width() - 1.0, cell.height() - 1.0), state);
    p.end();
    return img;
}

QPolygonF Segment(QPointF a, QPointF b, double w) {
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const double h = w / 2;
    // A small gap at each end keeps neighbouring segments apart at the corners.
    a += u * 0.7;
    b -= u * 0.7;
    return QPolygonF({a, a + u * h + n * h, b - u * h + n * h, b, b - u * h - n * h, a + u * h - n * h});
}

}  // namespace

QColor ButtonPainter::StateInk(int state) {
    switch (state) {
        case 1:
            return PaintKit::BrassLight();
        case 2:
            return QColor(205, 214, 224);
        case 3:
            return QColor(128, 132, 138);
        default:
            return PaintKit::Ink();
    }
}

void ButtonPainter::PlateState(QPainter& p, const QRectF& r, int state, const QColor& accent, double radius) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor top = accent.lighter(150), mid = accent, bottom = accent.darker(150);
    if (state == 1) {
        top = accent.lighter(185);
        mid = accent.lighter(125);
    } else if (state == 2) {
        std::swap(top, bottom);
        mid = accent.darker(120);
    } else if (state == 3) {
        top = QColor(110, 112, 116);
        mid = QColor(90, 92, 96);
        bottom = QColor(72, 74, 78);
    }
    g.setColorAt(0, top);
    g.setColorAt(0.5, mid);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(10, 14, 20), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (state != 2) {
        p.setPen(QPen(QColor(255, 255, 255, state == 3 ? 40 : 90), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    }
    if (state == 1) {
        p.setPen(QPen(PaintKit::Brass(), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.8, 0.8, -0.8, -0.8), radius, radius);
    }
    p.restore();
}

QImage ButtonPainter::FourState(QSize cell, const FaceArt& art, const QColor& shownOver, double) {
    QImage strip(cell.width() * 4, cell.height(), QImage::Format_RGB32);
    strip.fill(PaintKit::Key());
    QPainter p(&strip);
    for (int s = 0; s < 4; ++s) p.drawImage(s * cell.width(), 0, PaintKit::Keyed(Render(cell, art, s), shownOver));
    p.end();
    // The first cell's top-left pixel names the transparent colour.
    strip.setPixel(0, 0, PaintKit::Key().rgb());
    return strip;
}

QImage ButtonPainter::FiveCell(QSize cell, const FaceArt& art, const QColor& shownOver, double) {
    const int w = cell.width();
    QImage strip(w * 5, cell.height(), QImage::Format_RGB32);
    strip.fill(shownOver);
    QPainter p(&strip);
    QImage shape;
    for (int s = 0; s < 4; ++s) {
        const QImage art4 = Render(cell, art, s);
        if (s == 0) shape = art4.convertToFormat(QImage::Format_ARGB32);
        p.fillRect(QRect(s * w, 0, w, cell.height()), shownOver);
        p.drawImage(s * w, 0, art4);
    }
    p.end();
    NoPureBlack(strip, QRect(0, 0, w * 4, cell.height()));
    // Mask cell: black where the button shows, white where it is transparent.
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < w; ++x)
            strip.setPixel(4 * w + x, y, qAlpha(shape.pixel(x, y)) >= 96 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return strip;
}

ButtonPainter::FaceArt ButtonPainter::TextFace(const QString& text, int pixelSize, const QColor& accent) {
    return [text, pixelSize, accent](QPainter& p, const QRectF& r, int state) {
        PlateState(p, r, state, accent, std::min(6.0, r.height() / 3));
        p.setFont(PaintKit::Font(pixelSize, true));
        const QRectF t = state == 2 ? r.translated(1, 1) : r;
        PaintKit::ShadowText(p, t, Qt::AlignCenter, text, StateInk(state), QColor(0, 0, 0, state == 3 ? 60 : 160));
    };
}

ButtonPainter::FaceArt ButtonPainter::IconFace(const std::function<void(QPainter&, const QRectF&, int)>& icon,
                                               const QColor& accent, bool round) {
    return [icon, accent, round](QPainter& p, const QRectF& r, int state) {
        if (round) {
            p.save();
            QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.25), r.width() * 0.75);
            QColor a = state == 3 ? QColor(92, 94, 98) : (state == 1 ? accent.lighter(135) : accent);
            g.setColorAt(0, state == 2 ? a.darker(130) : a.lighter(160));
            g.setColorAt(1, state == 2 ? a.lighter(110) : a.darker(160));
            p.setPen(QPen(state == 1 ? PaintKit::Brass() : QColor(10, 14, 20), state == 1 ? 1.8 : 1.2));
            p.setBrush(g);
            p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
            p.restore();
        } else {
            PlateState(p, r, state, accent, std::min(6.0, r.height() / 3));
        }
        const double inset = std::min(r.width(), r.height()) * 0.22;
        QRectF inner = r.adjusted(inset, inset, -inset, -inset);
        if (state == 2) inner.translate(1, 1);
        icon(p, inner, state);
    };
}

ButtonPainter::FaceArt ButtonPainter::PictureFace(const QImage& picture, const QString& caption) {
    return [picture, caption](QPainter& p, const QRectF& r, int state) {
        PlateState(p, r, state, QColor(40, 74, 110), 5);
        // A water window behind the ship so it reads as the ship on the field.
        QRectF well = r.adjusted(4, 4, -4, -4);
        p.save();
        p.setPen(QPen(QColor(10, 20, 30), 1));
        p.setBrush(state == 3 ? QColor(60, 66, 74) : QColor(28, 80, 132));
        p.drawRoundedRect(well, 3, 3);
        p.restore();
        QImage pic = picture;
        if (state == 3) {
            QImage faded = pic.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < faded.height(); ++y)
                for (int x = 0; x < faded.width(); ++x) {
                    const QRgb c = faded.pixel(x, y);
                    const int g = qGray(c) / 2 + 50;
                    faded.setPixel(x, y, qRgba(g, g, g + 4, qAlpha(c)));
                }
            pic = faded;
        }
        const QPointF at =
            well.center() - QPointF(pic.width() / 2.0, pic.height() / 2.0) + (state == 2 ? QPointF(1, 1) : QPointF());
        p.drawImage(at, pic);
        if (!caption.isEmpty()) {
            p.setFont(PaintKit::Font(10, true));
            PaintKit::ShadowText(p, well.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignBottom, caption,
                                 StateInk(state));
        }
        if (state == 1) {
            p.setPen(QPen(PaintKit::BrassLight(), 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(well, 3, 3);
        }
    };
}

ButtonPainter::FaceArt ButtonPainter::SwitchFace(const QString& text, int litStates, int pixelSize) {
    return [text, litStates, pixelSize](QPainter& p, const QRectF& r, int state) {
        const bool on = (litStates >> state) & 1;
        const QColor accent = on ? QColor(40, 96, 70) : QColor(62, 84, 110);
        const int look = (on && state == 3) ? 2 : state;
        PlateState(p, r, look, accent, std::min(6.0, r.height() / 3));
        const QRectF t = look == 2 ? r.translated(1, 1) : r;
        const QPointF lamp(t.left() + r.height() * 0.5, t.center().y());
        const double lr = r.height() * 0.17;
        QRadialGradient g(lamp - QPointF(lr * 0.3, lr * 0.3), lr * 1.4);
        if (on) {
            g.setColorAt(0, QColor(210, 255, 200));
            g.setColorAt(0.5, QColor(70, 220, 90));
            g.setColorAt(1, QColor(20, 110, 40));
        } else {
            g.setColorAt(0, QColor(110, 120, 110));
            g.setColorAt(1, QColor(30, 36, 32));
        }
        p.setPen(QPen(QColor(10, 14, 12), 0.8));
        p.setBrush(g);
        p.drawEllipse(lamp, lr, lr);
        p.setFont(PaintKit::Font(pixelSize, true));
        PaintKit::ShadowText(p, t.adjusted(r.height() * 0.85, 0, -4, 0), Qt::AlignCenter, text,
                             on ? QColor(236, 250, 236) : StateInk(state));
    };
}

ButtonPainter::FaceArt ButtonPainter::CheckFace(bool checked) {
    return [checked](QPainter& p, const QRectF& r, int state) {
        PlateState(p, r, state, QColor(50, 70, 94), 4);
        if (!checked) return;
        const QRectF t = (state == 2 ? r.translated(1, 1) : r)
                             .adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
        QPainterPath tick;
        tick.moveTo(t.left(), t.center().y());
        tick.lineTo(t.left() + t.width() * 0.38, t.bottom());
        tick.lineTo(t.right(), t.top());
        p.setPen(QPen(QColor(0, 0, 0, 120), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick.translated(0.8, 0.8));
        p.setPen(QPen(state == 3 ? QColor(140, 140, 140) : PaintKit::BrassLight(), 2.6, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(tick);
    };
}

QImage ButtonPainter::DigitStrip(QSize cell, const QColor& lit, const QColor& shownOver) {
    // Segments a..g of the digits 0..9.
    static const char* kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const int w = cell.width();
    const int h = cell.height();
    QImage strip(w * 12, h, QImage::Format_RGB32);
    strip.fill(PaintKit::Key());
    QPainter sp(&strip);
    for (int g = 0; g < 11; ++g) {
        QImage art = PaintKit::Clear(w, h);
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        const double sw = std::max(2.4, w * 0.2);
        const double l = sw * 0.5 + 1.5, r = w - sw * 0.5 - 2.5;
        const double t = sw * 0.5 + 1, b = h - sw * 0.5 - 1, m = h / 2.0;
        const double slant = w * 0.08;  // a little italic lean, like real displays
        auto pt = [&](double x, double y) { return QPointF(x + slant * (m - y) / (m - t), y); };
        if (g == 10) {
            p.setPen(Qt::NoPen);
            p.setBrush(lit);
            p.drawEllipse(pt(w / 2.0, h * 0.33), sw * 0.55, sw * 0.55);
            p.drawEllipse(pt(w / 2.0, h * 0.7), sw * 0.55, sw * 0.55);
        } else {
            const QString segs = kSegments[g];
            const struct {
                char id;
                QPointF a, b;
            } lines[] = {{'a', pt(l, t), pt(r, t)}, {'b', pt(r, t), pt(r, m)}, {'c', pt(r, m), pt(r, b)},
                         {'d', pt(l, b), pt(r, b)}, {'e', pt(l, m), pt(l, b)}, {'f', pt(l, t), pt(l, m)},
                         {'g', pt(l, m), pt(r, m)}};
            for (const auto& s : lines) {
                const bool on = segs.contains(QChar(s.id));
                // Unlit segments stay faintly visible, as on a real display.
                p.setPen(Qt::NoPen);
                if (on) {
                    p.setBrush(QColor(lit.red(), lit.green(), lit.blue(), 100));
                    p.drawPolygon(Segment(s.a, s.b, sw * 1.6));
                }
                auto dim = [&](int c, int under) { return (c * 11 + under * 89) / 100; };
                p.setBrush(on ? lit
                              : QColor(dim(lit.red(), shownOver.red()), dim(lit.green(), shownOver.green()),
                                       dim(lit.blue(), shownOver.blue())));
                p.drawPolygon(Segment(s.a, s.b, sw));
            }
        }
        p.end();
        sp.drawImage(g * w, 0, PaintKit::Keyed(art, shownOver));
    }
    sp.end();
    strip.setPixel(0, 0, PaintKit::Key().rgb());
    return strip;
}

QImage ButtonPainter::FaceStrip(int size, const QColor& rim, const QColor& shownOver) {
    QImage strip(size * 3, size, QImage::Format_RGB32);
    strip.fill(PaintKit::Key());
    QPainter sp(&strip);
    for (int kind = 0; kind < 3; ++kind) {
        QImage art = PaintKit::Clear(size, size);
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(1.5, 1.5, size - 3, size - 3);
        const QPointF c = r.center();
        QRadialGradient bg(c - QPointF(size * 0.15, size * 0.2), size * 0.7);
        bg.setColorAt(0, QColor(70, 120, 170));
        bg.setColorAt(1, QColor(14, 34, 60));
        p.setPen(QPen(rim, 3));
        p.setBrush(bg);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        p.setPen(QPen(rim.darker(170), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(-0.5, -0.5, 0.5, 0.5));
        p.save();
        QPainterPath clip;
        clip.addEllipse(r.adjusted(3, 3, -3, -3));
        p.setClipPath(clip);
        const double s = size;
        if (kind == 0) {
            // A sailor: shoulders with a collar, head, white cap with a dark band.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(26, 40, 82));
            p.drawEllipse(QPointF(c.x(), s * 0.98), s * 0.36, s * 0.26);
            p.setBrush(QColor(235, 238, 245));
            QPolygonF collar(
                {QPointF(c.x() - s * 0.16, s * 0.74), QPointF(c.x(), s * 0.88), QPointF(c.x() + s * 0.16, s * 0.74)});
            p.drawPolygon(collar);
            p.setBrush(QColor(232, 190, 150));
            p.drawEllipse(QPointF(c.x(), s * 0.52), s * 0.15, s * 0.17);
            p.setBrush(QColor(245, 246, 250));
            p.drawEllipse(QPointF(c.x(), s * 0.36), s * 0.2, s * 0.08);
            p.setBrush(QColor(20, 24, 40));
            p.drawRect(QRectF(c.x() - s * 0.15, s * 0.38, s * 0.3, s * 0.04));
            p.setBrush(QColor(40, 30, 20));
            p.drawEllipse(QPointF(c.x() - s * 0.055, s * 0.53), s * 0.015, s * 0.02);
            p.drawEllipse(QPointF(c.x() + s * 0.055, s * 0.53), s * 0.015, s * 0.02);
        } else if (kind == 1) {
            // The computer: a monitor with a radar sweep.
            const QRectF scr(c.x() - s * 0.26, s * 0.26, s * 0.52, s * 0.38);
            p.setPen(QPen(QColor(20, 22, 26), 1));
            p.setBrush(QColor(170, 175, 182));
            p.drawRoundedRect(scr.adjusted(-3, -3, 3, 3), 3, 3);
            p.drawRect(QRectF(c.x() - s * 0.06, scr.bottom() + 3, s * 0.12, s * 0.08));
            p.drawRoundedRect(QRectF(c.x() - s * 0.2, scr.bottom() + s * 0.1, s * 0.4, s * 0.06), 2, 2);
            p.setBrush(QColor(10, 40, 20));
            p.drawRect(scr);
            p.setPen(QPen(QColor(60, 230, 110), 1));
            p.setBrush(Qt::NoBrush);
            const QPointF rc = scr.center();
            p.drawEllipse(rc, scr.height() * 0.38, scr.height() * 0.38);
            p.drawLine(rc, rc + QPointF(scr.height() * 0.3, -scr.height() * 0.22));
            p.setBrush(QColor(150, 255, 170));
            p.drawEllipse(rc + QPointF(-scr.width() * 0.18, scr.height() * 0.1), 1.5, 1.5);
        } else {
            // The network: a globe with meridians.
            const double gr = s * 0.28;
            QRadialGradient g(c - QPointF(gr * 0.4, gr * 0.4), gr * 1.5);
            g.setColorAt(0, QColor(140, 210, 255));
            g.setColorAt(1, QColor(20, 80, 160));
            p.setPen(QPen(QColor(220, 240, 255), 1));
            p.setBrush(g);
            p.drawEllipse(c, gr, gr);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, gr * 0.45, gr);
            p.drawLine(c - QPointF(gr, 0), c + QPointF(gr, 0));
            p.drawLine(c - QPointF(0, gr), c + QPointF(0, gr));
            p.drawArc(QRectF(c.x() - gr * 0.95, c.y() - gr * 0.75, gr * 1.9, gr * 0.7), 200 * 16, 140 * 16);
            p.drawArc(QRectF(c.x() - gr * 0.95, c.y() + gr * 0.05, gr * 1.9, gr * 0.7), 20 * 16, 140 * 16);
            p.setPen(QPen(PaintKit::BrassLight(), 1.6));
            p.drawArc(QRectF(c.x() - gr * 1.35, c.y() - gr * 1.35, gr * 2.7, gr * 2.7), 30 * 16, 60 * 16);
            p.drawArc(QRectF(c.x() - gr * 1.35, c.y() - gr * 1.35, gr * 2.7, gr * 2.7), 210 * 16, 60 * 16);
        }
        p.restore();
        p.end();
        sp.drawImage(kind * size, 0, PaintKit::Keyed(art, shownOver));
    }
    sp.end();
    strip.setPixel(0, 0, PaintKit::Key().rgb());
    return strip;
}

QImage ButtonPainter::Bar(QSize size, const QColor& from, const QColor& to, const QColor& shownOver) {
    QImage art = PaintKit::Clear(size.width(), size.height());
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.setPen(QPen(QColor(8, 12, 16), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // Gloss: a lighter band on the upper half, kept below pure white (white never shows).
    QLinearGradient gloss(r.topLeft(), r.bottomLeft());
    gloss.setColorAt(0, QColor(250, 250, 250, 150));
    gloss.setColorAt(0.5, QColor(250, 250, 250, 20));
    gloss.setColorAt(1, QColor(0, 0, 0, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(r.adjusted(1.5, 1.2, -1.5, -1.2), r.height() / 2 - 1, r.height() / 2 - 1);
    // Tick marks every tenth
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    for (int i = 1; i < 10; ++i) {
        const double x = r.left() + r.width() * i / 10;
        p.drawLine(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2));
    }
    p.end();
    QImage out = PaintKit::Keyed(art, shownOver);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if ((out.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) out.setPixel(x, y, qRgb(250, 250, 250));
    out.setPixel(0, 0, PaintKit::Key().rgb());
    return out;
}
