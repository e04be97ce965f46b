/*
 * Paints ships from above with vector shapes and cuts them into sprite cells. Hull draws the whole
 * ship lying with its bow to the right, Oriented turns that picture if asked, and Frame adds the
 * state of one part, such as a hit, a fire or sinking, before cutting out that part's cell. Sheet
 * calls Frame for both orientations, each part and each frame number below ShipFrameLayout::Block,
 * while Icon and Ship use the undamaged picture. The only state is the cell size, and much of the
 * drawing is measured in fractions of it.
 */
#include "ShipPainter.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

#include "EffectPainter.h"
#include "PaintKit.h"
#include "ShipFrameLayout.h"

namespace {

// The barrels go first so the body covers their inner ends. The body is a circle joined with a
// rectangle over the half away from the barrels, which gives a round front and a square back;
// normalized is needed because the rectangle's width is negative when the turret faces astern.
void Turret(QPainter& p, QPointF at, double r, bool facingBow) {
    const double dir = facingBow ? 1 : -1;
    p.setPen(QPen(QColor(40, 42, 46), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at + QPointF(0, -r * 0.28), at + QPointF(dir * r * 2.1, -r * 0.28));
    p.drawLine(at + QPointF(0, r * 0.28), at + QPointF(dir * r * 2.1, r * 0.28));
    QRadialGradient g(at - QPointF(r * 0.3, r * 0.4), r * 1.3);
    g.setColorAt(0, QColor(175, 180, 186));
    g.setColorAt(1, QColor(88, 92, 98));
    p.setPen(QPen(QColor(35, 36, 40), 0.9));
    p.setBrush(g);
    QPainterPath body;
    body.addEllipse(at, r, r);
    body.addRect(QRectF(at.x() - dir * r, at.y() - r, dir * r, 2 * r).normalized());
    p.drawPath(body.simplified());
}

void Funnel(QPainter& p, QPointF at, double w, double h) {
    QLinearGradient g(at - QPointF(0, h / 2), at + QPointF(0, h / 2));
    g.setColorAt(0, QColor(190, 170, 120));
    g.setColorAt(1, QColor(120, 100, 60));
    p.setPen(QPen(QColor(40, 34, 24), 0.9));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), h / 2, h / 2);
    p.setBrush(QColor(25, 22, 20));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(at.x() - w / 2 + 1.5, at.y() - h / 2 + 1.5, w - 3, h - 3), h / 3, h / 3);
}

void Superstructure(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(215, 218, 222));
    g.setColorAt(1, QColor(140, 145, 152));
    p.setPen(QPen(QColor(40, 42, 46), 0.9));
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    // bridge windows towards the bow
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 50, 70));
    p.drawRect(QRectF(r.right() - 2.5, r.top() + 1.5, 1.5, r.height() - 3));
    // mast
    p.setPen(QPen(QColor(50, 50, 55), 1));
    p.drawLine(QPointF(r.center().x(), r.top() + 2), QPointF(r.center().x(), r.bottom() - 2));
    p.drawEllipse(r.center(), 1.2, 1.2);
}

void Lifeboats(QPainter& p, double x0, double x1, double yTop, double yBottom) {
    p.setPen(QPen(QColor(70, 60, 50), 0.6));
    p.setBrush(QColor(235, 230, 215));
    // Boats are 5 long at a step of 7 and must fit whole before x1. With 40-pixel cells a
    // three-part ship passes 31.2 to 50.4, so pairs start at 31.2, 38.2 and 45.2.
    for (double x = x0; x + 5 <= x1; x += 7) {
        p.drawRoundedRect(QRectF(x, yTop, 5, 2.2), 1, 1);
        p.drawRoundedRect(QRectF(x, yBottom - 2.2, 5, 2.2), 1, 1);
    }
}

}  // namespace

ShipPainter::ShipPainter(int cellSize) : cell_(cellSize) {}

QImage ShipPainter::Hull(int length) const {
    const double c = cell_;
    const double L = length * c;
    QImage img = PaintKit::Clear(int(L), cell_);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const bool carrier = length >= 5;
    const double half = carrier ? c * 0.40 : (length == 1 ? c * 0.22 : c * 0.30);
    const double mid = c / 2;
    const double stern = 2.5;
    const double bow = L - 1.5;
    const double bowStart = L - (length == 1 ? c * 0.45 : c * 0.95);

    QPainterPath hull;
    hull.moveTo(stern + half * 0.5, mid - half);
    hull.lineTo(bowStart, mid - half);
    hull.cubicTo(bowStart + (bow - bowStart) * 0.6, mid - half, bow - 2, mid - half * 0.35, bow, mid);
    hull.cubicTo(bow - 2, mid + half * 0.35, bowStart + (bow - bowStart) * 0.6, mid + half, bowStart, mid + half);
    hull.lineTo(stern + half * 0.5, mid + half);
    hull.cubicTo(stern, mid + half, stern, mid + half * 0.6, stern, mid);
    hull.cubicTo(stern, mid - half * 0.6, stern, mid - half, stern + half * 0.5, mid - half);
    hull.closeSubpath();

    // Shadow on the water, then the hull sides, then the deck inset.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(5, 20, 40, 110));
    p.drawPath(hull.translated(1.5, 2));
    QLinearGradient side(QPointF(0, mid - half), QPointF(0, mid + half));
    side.setColorAt(0, QColor(150, 156, 164));
    side.setColorAt(0.5, QColor(112, 118, 128));
    side.setColorAt(1, QColor(70, 74, 82));
    p.setPen(QPen(QColor(24, 26, 30), 1.1));
    p.setBrush(side);
    p.drawPath(hull);

    // Scales about the hull's centre instead of the origin, so the deck stays centred. The long
    // sides come in by 1.75 pixels each, and the strip of hull left uncovered reads as the ship's
    // side.
    QTransform inset;
    inset.translate(L / 2, mid);
    inset.scale((L - 5) / L, (2 * half - 3.5) / (2 * half));
    inset.translate(-L / 2, -mid);
    const QPainterPath deck = inset.map(hull);
    QLinearGradient deckFill(QPointF(0, mid - half), QPointF(0, mid + half));
    if (carrier) {
        deckFill.setColorAt(0, QColor(96, 100, 106));
        deckFill.setColorAt(1, QColor(70, 74, 80));
    } else {
        deckFill.setColorAt(0, QColor(196, 182, 148));
        deckFill.setColorAt(1, QColor(160, 146, 112));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(deckFill);
    p.drawPath(deck);

    // The clip lets deck markings run past the outline, as the planks do over the full length. It
    // has to be dropped again by restore, or the fittings drawn afterwards would be clipped to the
    // deck too.
    p.save();
    p.setClipPath(deck);
    if (carrier) {
        // Flight deck: centre line, edge lines and a few parked aircraft.
        p.setPen(QPen(QColor(235, 235, 230), 1.2, Qt::DashLine));
        p.drawLine(QPointF(c * 0.3, mid + 1), QPointF(L - c * 0.5, mid + 1));
        p.setPen(QPen(QColor(220, 200, 60), 0.8));
        p.drawLine(QPointF(c * 0.25, mid + half - 3), QPointF(L - c * 0.7, mid + half - 3));
        p.setPen(QPen(QColor(210, 214, 220), 1.0));
        for (int i = 0; i < 3; ++i) {
            const QPointF a(c * (0.9 + i * 0.8), mid + half * 0.45);
            p.drawLine(a + QPointF(-3, 0), a + QPointF(3, 0));
            p.drawLine(a + QPointF(1, -3.5), a + QPointF(1, 3.5));
            p.drawLine(a + QPointF(-3, -1.5), a + QPointF(-3, 1.5));
        }
    } else {
        p.setPen(QPen(QColor(120, 104, 76, 120), 0.6));
        for (double y = mid - half; y < mid + half; y += 2.5) p.drawLine(QPointF(0, y), QPointF(L, y));
    }
    p.restore();

    const double tr = std::min(c * 0.15, half * 0.62);
    // Positions along the ship are mostly fractions of its length while sizes are fractions of the
    // cell, so fittings are not stretched with the hull. Later shapes cover earlier ones where
    // they overlap. Lengths of 5 and more take the default branch, matching the carrier deck
    // above.
    switch (length) {
        case 1:
            Superstructure(p, QRectF(c * 0.25, mid - half * 0.6, c * 0.35, half * 1.2));
            p.setPen(QPen(QColor(40, 42, 46), 1.2));
            p.drawLine(QPointF(c * 0.72, mid), QPointF(c * 0.88, mid));
            break;
        case 2:
            Turret(p, QPointF(L * 0.74, mid), tr, true);
            Superstructure(p, QRectF(L * 0.42, mid - half * 0.55, c * 0.42, half * 1.1));
            Funnel(p, QPointF(L * 0.32, mid), c * 0.22, half * 0.8);
            Turret(p, QPointF(L * 0.13, mid), tr * 0.8, false);
            break;
        case 3:
            Turret(p, QPointF(L * 0.80, mid), tr, true);
            Turret(p, QPointF(L * 0.67, mid), tr * 0.85, true);
            Superstructure(p, QRectF(L * 0.44, mid - half * 0.55, c * 0.6, half * 1.1));
            Funnel(p, QPointF(L * 0.36, mid), c * 0.25, half * 0.8);
            Lifeboats(p, L * 0.26, L * 0.42, mid - half + 2, mid + half - 2);
            Turret(p, QPointF(L * 0.14, mid), tr, false);
            break;
        case 4:
            Turret(p, QPointF(L * 0.83, mid), tr, true);
            Turret(p, QPointF(L * 0.72, mid), tr, true);
            Superstructure(p, QRectF(L * 0.48, mid - half * 0.6, c * 0.75, half * 1.2));
            Funnel(p, QPointF(L * 0.42, mid), c * 0.3, half * 0.85);
            Funnel(p, QPointF(L * 0.33, mid), c * 0.26, half * 0.75);
            Lifeboats(p, L * 0.24, L * 0.47, mid - half + 2, mid + half - 2);
            Turret(p, QPointF(L * 0.15, mid), tr, false);
            break;
        default: {
            // Carrier island on the starboard edge
            const QRectF island(L * 0.55, mid - half + 1.5, c * 0.9, half * 0.5);
            Superstructure(p, island);
            Funnel(p, QPointF(island.left() + c * 0.25, island.center().y()), c * 0.22, half * 0.35);
            break;
        }
    }
    p.end();
    return img;
}

QImage ShipPainter::Oriented(const QImage& horizontal, bool turned) const {
    if (!turned) return horizontal;
    // Clockwise: the stern (part 0) comes to the top, as the transposed shape puts it.
    return horizontal.transformed(QTransform().rotate(90));
}

QImage ShipPainter::Ship(int length, bool turned) const { return Oriented(Hull(length), turned); }

// Draws the state on a canvas as large as the whole ship and returns only the cell of the given
// part, so effects that spill over are cut at the cell edge while the hull continues into the
// neighbouring cells. A frame number outside the layout gives an empty, transparent cell.
QImage ShipPainter::Frame(int length, bool turned, int part, int frame) const {
    using F = ShipFrameLayout;
    const double c = cell_;
    QImage ship = Oriented(Hull(length), turned);
    const QPointF partCentre = turned ? QPointF(c / 2, part * c + c / 2) : QPointF(part * c + c / 2, c / 2);
    // Independent of the frame, so the scorch mark gets the same seed from one damaged frame to
    // the next. Part 2 of a turned three-part ship gets 3000 + 74 + 500 = 3574.
    const int seed = length * 1000 + part * 37 + (turned ? 500 : 0);

    QImage canvas = PaintKit::Clear(ship.width(), ship.height());
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    // Source-atop paints only where the canvas already has pixels, which keeps the soot off the
    // water; the ship must therefore be drawn first. The mode is set back so that blast, flames
    // and smoke can reach beyond the hull.
    auto damagedShip = [&]() {
        p.drawImage(0, 0, ship);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        EffectPainter::Scorch(p, partCentre, c * 0.42, seed);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    };

    if (frame == F::Stay) {
        p.drawImage(0, 0, ship);
    } else if (frame == F::CannotStay) {
        p.drawImage(0, 0, ship);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(canvas.rect(), QColor(230, 30, 30, 150));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(QColor(255, 60, 40), 1.5));
        const QRectF r(partCentre - QPointF(c * 0.18, c * 0.18), QSizeF(c * 0.36, c * 0.36));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    } else if (frame >= F::HitStart && frame <= F::HitStop) {
        // Runs 0, 1/3, 2/3, 1 over frames 2 to 5. The first frame shows the ship still unmarked;
        // the scorch appears from the second on, under the blast.
        const double phase = double(frame - F::HitStart) / (F::HitStop - F::HitStart);
        if (frame == F::HitStart) p.drawImage(0, 0, ship);
        else damagedShip();
        EffectPainter::Blast(p, partCentre, c * 0.5, phase, seed + frame);
    } else if (frame >= F::BurnStart && frame <= F::BurnStop) {
        damagedShip();
        // k counts 0 to 5 and n is 6. The smoke climbs 0.6 pixels per frame, while its seed cycles
        // through three values, so steps 0 and 3 share one.
        const int k = frame - F::BurnStart;
        const int n = F::BurnStop - F::BurnStart + 1;
        EffectPainter::Smoke(p, partCentre + QPointF(c * 0.12, -c * 0.28 - k * 0.6), c * 0.28, 150, seed + k % 3);
        EffectPainter::Flames(p, partCentre + QPointF(0, c * 0.18), c * 0.62, k, n, seed);
    } else if (frame == F::AfterBurning) {
        damagedShip();
        EffectPainter::Embers(p, partCentre, c * 0.35, seed + 3);
        EffectPainter::Smoke(p, partCentre + QPointF(c * 0.1, -c * 0.2), c * 0.22, 130, seed + 4);
    } else if (frame >= F::CrashStart && frame <= F::CrashStop) {
        // The ship breaks up: blasts first, then the hull settles and the sea closes over it.
        const int k = frame - F::CrashStart;
        // Goes from 0 to 1 over the eight crash frames. It drives the blue tint, whose alpha rises
        // from 40 to 240, the shrinking of the hull and the foam.
        const double sink = k / double(F::CrashStop - F::CrashStart);
        p.drawImage(0, 0, ship);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        EffectPainter::Scorch(p, partCentre, c * 0.45, seed);
        p.fillRect(canvas.rect(), QColor(20, 60, 100, int(40 + 200 * sink)));
        // Destination-in keeps the canvas only where the mask is opaque. The mask spans the whole
        // canvas because the mode acts only where the image is drawn, and a smaller one would
        // leave the outer pixels untouched.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // Water takes the hull from its edges inwards.
        QImage keep = PaintKit::Clear(canvas.width(), canvas.height());
        {
            QPainter kp(&keep);
            kp.setRenderHint(QPainter::Antialiasing);
            kp.setPen(Qt::NoPen);
            kp.setBrush(Qt::black);
            // With 40-pixel cells the last frame gives 12.8: the full amount comes off each long
            // side and a fifth, 2.56, off each end. The turned flag swaps the two axes.
            const double shrink = sink * c * 0.32;
            kp.drawRect(QRectF(canvas.rect())
                            .adjusted(shrink * (turned ? 1 : 0.2), shrink * (turned ? 0.2 : 1),
                                      -shrink * (turned ? 1 : 0.2), -shrink * (turned ? 0.2 : 1)));
        }
        p.drawImage(0, 0, keep);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        EffectPainter::Foam(p, partCentre, c * 0.38, 0.5, int(120 + 120 * sink), seed + k);
        // The first four frames carry a blast, its phase going 0.25, 0.45, 0.65, 0.85 and its
        // centre jumping 3 pixels left and right. Later ones pass Bubbles a value rising from 8 to
        // 11 and Smoke one falling from 90 to 15.
        if (k < 4)
            EffectPainter::Blast(p, partCentre + QPointF((k % 2 ? 3 : -3), 0), c * 0.5, 0.25 + k * 0.2, seed + 11 + k);
        else {
            EffectPainter::Bubbles(p, partCentre, c * 0.3, 4 + k, seed + k);
            EffectPainter::Smoke(p, partCentre + QPointF(0, -c * 0.15), c * 0.3, int(190 - 25 * k), seed + 20 + k);
        }
    } else if (frame == F::Destroyed) {
        // Wreck: the dark hull under the surface, an oil slick and floating debris.
        QImage sunk = ship;
        {
            // Painting detaches sunk from ship, which keeps its own pixels for the outline test
            // further down.
            QPainter sp(&sunk);
            sp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            sp.fillRect(sunk.rect(), QColor(16, 34, 52, 215));
        }
        p.drawImage(0, 0, sunk);
        // Rust on the sunken plates, and the sea lapping along the hull's outline.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        EffectPainter::Embers(p, partCentre + QPointF(c * 0.1, 0), c * 0.5, seed + 7);
        p.fillRect(canvas.rect(), QColor(120, 60, 20, 60));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QImage hull = ship.convertToFormat(QImage::Format_ARGB32);
        // Positions outside the picture count as water, so the neighbour tests below need no
        // bounds checks and hull pixels on the border belong to the outline. The threshold of 128
        // also leaves out the hull's shadow, painted with alpha 110.
        auto inside = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < hull.width() && y < hull.height() && qAlpha(hull.pixel(x, y)) > 128;
        };
        for (int y = 0; y < hull.height(); ++y)
            for (int x = 0; x < hull.width(); ++x)
                if (inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1))) {
                    const bool lit = ((x * 7 + y * 3) % 5) != 0;
                    canvas.setPixel(x, y, lit ? qRgba(176, 206, 226, 255) : qRgba(90, 130, 160, 255));
                }
        QRadialGradient oil(partCentre, c * 0.42);
        oil.setColorAt(0, QColor(10, 16, 22, 210));
        oil.setColorAt(0.6, QColor(28, 40, 50, 140));
        oil.setColorAt(1, QColor(40, 70, 90, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(oil);
        p.drawEllipse(partCentre, c * 0.42, c * 0.36);
        p.setPen(QPen(QColor(15, 12, 10), 1.6, Qt::SolidLine, Qt::RoundCap));
        const double d = c * 0.16;
        p.drawLine(partCentre + QPointF(-d, -d), partCentre + QPointF(d, d));
        p.drawLine(partCentre + QPointF(d, -d), partCentre + QPointF(-d, d));
        p.setPen(QPen(QColor(120, 100, 70), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(partCentre + QPointF(-c * 0.3, c * 0.22), partCentre + QPointF(-c * 0.18, c * 0.26));
        p.drawLine(partCentre + QPointF(c * 0.22, -c * 0.28), partCentre + QPointF(c * 0.3, -c * 0.2));
    }
    p.end();

    const QRect slice = turned ? QRect(0, part * cell_, cell_, cell_) : QRect(part * cell_, 0, cell_, cell_);
    return canvas.copy(slice);
}

QImage ShipPainter::Sheet(int length) const {
    using F = ShipFrameLayout;
    // One column per frame and one row per part, the turned parts after the normal ones: with
    // length 3, part 1 turned is row 4. The format has no alpha, so the sheet starts filled with
    // the key colour and the cells go through Keyed before they are drawn.
    QImage sheet(F::Block * cell_, 2 * length * cell_, QImage::Format_RGB32);
    sheet.fill(PaintKit::Key());
    QPainter p(&sheet);
    for (int o = 0; o < 2; ++o)
        for (int part = 0; part < length; ++part)
            for (int f = 0; f < F::Block; ++f)
                p.drawImage(f * cell_, (part + length * o) * cell_,
                            PaintKit::Keyed(Frame(length, o == 1, part, f), PaintKit::WaterMid()));
    p.end();
    return sheet;
}

// The aspect ratio is kept, so the result can be smaller than box: a 160 × 40 ship in an 80 × 80
// box comes out as 80 × 20.
QImage ShipPainter::Icon(int length, bool turned, QSize box) const {
    const QImage ship = Ship(length, turned);
    return ship.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
