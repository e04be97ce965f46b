/*
 * Draws the cursors of the skin with antialiasing and has them written as .cur and .ani files.
 * Each block of WriteAll starts from a cleared canvas, paints with the helpers below, ends the
 * painter, and then passes the image on twice: to CursorWriter with a hot spot, and to the
 * SkinOutput as a preview. Shapes and hot spots are set separately, so moving a shape means moving
 * its hot spot too.
 */
#include "CursorPainter.h"

#include <QPainterPath>
#include <cmath>

#include "CursorWriter.h"
#include "PaintKit.h"
#include "SkinOutput.h"

namespace {

QImage Canvas() { return PaintKit::Clear(CursorPainter::Size, CursorPainter::Size); }

// The tip lies at (1, 1), which is also the hot spot that WriteAll gives to both arrow cursors.
QPainterPath ArrowPath() {
    QPainterPath a;
    a.moveTo(1, 1);
    a.lineTo(1, 22);
    a.lineTo(6, 17);
    a.lineTo(10, 26);
    a.lineTo(13.5, 24.5);
    a.lineTo(9.5, 16);
    a.lineTo(16.5, 16);
    a.closeSubpath();
    return a;
}

void Arrow(QPainter& p, const QColor& top, const QColor& bottom) {
    QLinearGradient g(QPointF(0, 0), QPointF(14, 26));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(10, 12, 16), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(ArrowPath());
}

// Draws the same lines twice, first wide and dark, then half as wide in the given colour, which
// leaves a dark rim that shows on light backgrounds. All lengths scale with s: for s = 8 the shank
// ends 6.4 below c, just where the arc has its lowest point. Arc angles are in sixteenths of a
// degree, so it runs from 200 to 340 degrees, through the bottom. The pen and brush stay changed
// on return.
void Anchor(QPainter& p, QPointF c, double s, const QColor& colour) {
    p.setPen(QPen(QColor(10, 12, 16), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(c + QPointF(0, -s * 0.8), s * 0.22, s * 0.22);
        p.drawLine(c + QPointF(0, -s * 0.58), c + QPointF(0, s * 0.8));
        p.drawLine(c + QPointF(-s * 0.4, -s * 0.3), c + QPointF(s * 0.4, -s * 0.3));
        p.drawArc(QRectF(c.x() - s * 0.75, c.y() - s * 0.45, s * 1.5, s * 1.25), 200 * 16, 140 * 16);
    }
}

// A ring of radius r with four ticks a quarter turn apart, each running from gap to 3.5 beyond the
// ring. turn is in radians. The painter's state is restored, so the caller's pen and brush
// survive.
void Reticle(QPainter& p, QPointF c, double r, const QColor& colour, double turn, double gap) {
    p.save();
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(
            QPen(pass == 0 ? QColor(10, 10, 12, 220) : colour, pass == 0 ? 3.4 : 1.7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
        for (int i = 0; i < 4; ++i) {
            const double a = turn + i * M_PI / 2;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(c + d * gap, c + d * (r + 3.5));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, 1.3, 1.3);
    p.restore();
}

}  // namespace

void CursorPainter::WriteAll(SkinOutput& out) {
    // This is the middle of pixel 15, so drawings around it are centred on the hot spot (15, 15).
    const QPointF centre(15.5, 15.5);
    {
        QImage img = Canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Arrow(p, QColor(245, 246, 248), QColor(170, 180, 194));
        p.end();
        CursorWriter::WriteCur(img, QPoint(1, 1), out.Path("default.cur"));
        out.AddPreview("default.cur", img);
    }
    {
        QImage img = Canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Arrow(p, PaintKit::BrassLight(), PaintKit::Brass().darker(130));
        Anchor(p, QPointF(23, 22), 8, QColor(120, 230, 140));
        p.end();
        CursorWriter::WriteCur(img, QPoint(1, 1), out.Path("set.cur"));
        out.AddPreview("set.cur", img);
    }
    {
        QImage img = Canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int pass = 0; pass < 2; ++pass) {
            p.setPen(QPen(pass == 0 ? QColor(10, 10, 12, 220) : QColor(235, 50, 40), pass == 0 ? 5 : 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, 10, 10);
            // The slash reaches about 9.9 from the centre on either side, so its ends meet the
            // ring of radius 10.
            p.drawLine(centre + QPointF(-7, -7), centre + QPointF(7, 7));
        }
        p.end();
        CursorWriter::WriteCur(img, QPoint(15, 15), out.Path("block.cur"));
        out.AddPreview("block.cur", img);
    }
    {
        QImage img = Canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Reticle(p, centre, 9, QColor(255, 150, 40), M_PI / 4, 3);
        // A small flame: the own ship goes down by our own hand.
        QPainterPath flame;
        flame.moveTo(25, 31);
        flame.cubicTo(19, 29, 21, 23, 24, 19);
        flame.cubicTo(25, 23, 28, 23, 27, 20);
        flame.cubicTo(31, 24, 31, 30, 25, 31);
        p.setPen(QPen(QColor(10, 10, 12), 1));
        QLinearGradient g(QPointF(25, 31), QPointF(25, 19));
        g.setColorAt(0, QColor(255, 240, 150));
        g.setColorAt(1, QColor(230, 60, 20));
        p.setBrush(g);
        p.drawPath(flame);
        p.end();
        CursorWriter::WriteCur(img, QPoint(15, 15), out.Path("desship.cur"));
        out.AddPreview("desship.cur", img);
    }
    {
        // The gun sight breathes and turns slowly while the player aims.
        std::vector<QImage> frames;
        const int count = 8;
        for (int i = 0; i < count; ++i) {
            QImage img = Canvas();
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // t runs through one full sine period in eight frames, so the size and colour after
            // the last frame lead back to the first. The radius goes from 9.5 to 11 at frame 2 and
            // down to 8 at frame 6, while green moves between 60 and 100.
            const double t = 2 * M_PI * i / count;
            const double r = 9.5 + 1.5 * std::sin(t);
            const int g = 60 + int(40 * (0.5 + 0.5 * std::sin(t)));
            // Over the whole loop t / 4 adds up to a quarter turn, 11.25 degrees a frame. The four
            // ticks look the same after a quarter turn, so the animation repeats without a jump.
            Reticle(p, centre, r, QColor(255, g, 40), t / 4, 3.5);
            p.end();
            frames.push_back(img);
        }
        CursorWriter::WriteAni(frames, QPoint(15, 15), 6, out.Path("attack.ani"));
        out.AddPreview("attack.ani (frame 0)", frames[0]);
        // Frames 0 and 4 have the same radius and colour and differ by 45 degrees of turn.
        out.AddPreview("attack.ani (frame 4)", frames[4]);
    }
}
