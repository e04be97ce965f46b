// Draws the game's icon: a warship on a grid of the sea with a hit beside it. One description of the
// shapes feeds both the PNG sizes of the hicolor theme and the scalable SVG, so they always agree.
//
//   karvel-icongen OUTDIR     writes OUTDIR/<n>x<n>/apps/karvel.png and OUTDIR/scalable/apps/karvel.svg

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <QTextStream>
#include <QtMath>
#include <cstdio>
#include <vector>

namespace {

// Shapes() lists the drawing in painting order, later entries covering earlier ones. Render scales
// a painter from the plan to the wanted size and draws the list into an image, while Svg writes
// the same list as elements in plan units. Both clip to the rounded tile, but Svg spells out the
// tile's rectangle itself, so a change in Background() has to be repeated there. main writes one
// PNG per size and then the SVG, and stops at the first file that fails.
constexpr qreal kPlan = 256;  // every coordinate below is on a 256 x 256 plan

// Shapes() fills this by position, so the order of the fields must not change without changing
// every entry there. Radius and width are in plan units: a stroke of 6 is 0.75 pixels wide in a 32
// pixel icon.
struct TShape {
    enum Kind { Polygon, Circle, Polyline };
    Kind kind;
    QPolygonF points;  // Polygon, Polyline; Circle: centre in points[0]
    qreal radius = 0;  // Circle
    QColor fill;       // invalid: none
    QColor stroke;     // invalid: none
    qreal width = 0;
    int minSize = 0;  // left out below this icon size, where it would only blur
};

// Lists the four corners without repeating the first; both drawPolygon and the SVG polygon close
// the outline themselves.
QPolygonF Rect(qreal x, qreal y, qreal w, qreal h) {
    return QPolygonF{{QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)}};
}

// A period is 53 units long, so the span from 22 to 234 would hold four. With steps of 6 the last
// point falls on x = 232, which makes 36 points.
QPolygonF Wave(qreal y, qreal amplitude) {
    QPolygonF wave;
    for (qreal x = 22; x <= 234; x += 6) wave << QPointF(x, y + amplitude * qSin((x - 22) / 53.0 * 2 * M_PI));
    return wave;
}

// The flash of a hit: a star of the given number of points.
QPolygonF Burst(const QPointF& centre, qreal outer, qreal inner, int points) {
    QPolygonF star;
    // Even points lie on the outer radius, odd ones on the inner. The quarter turn taken off puts
    // the first tip at the top, as y grows downwards. With 12 tips there are 24 points, 15 degrees
    // apart.
    for (int i = 0; i < points * 2; ++i) {
        const qreal angle = M_PI * i / points - M_PI / 2;
        const qreal radius = (i % 2 == 0) ? outer : inner;
        star << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return star;
}

std::vector<TShape> Shapes() {
    const QColor grid(127, 212, 255, 70), hull(0xec, 0xf2, 0xf7), deck(0xc9, 0xd6, 0xe2);
    const QColor foam(127, 212, 255, 150);
    std::vector<TShape> shapes;
    for (int k = 1; k <= 3; ++k) {
        // The tile runs from 8 to 248, so lines at 68, 128 and 188 cut it into quarters.
        const qreal at = 8 + 60 * k;
        shapes.push_back({TShape::Polyline, {QPointF(at, 12), QPointF(at, 244)}, 0, {}, grid, 3, 32});
        shapes.push_back({TShape::Polyline, {QPointF(12, at), QPointF(244, at)}, 0, {}, grid, 3, 32});
    }
    shapes.push_back({TShape::Polyline, Wave(206, 5), 0, {}, foam, 6, 24});
    shapes.push_back({TShape::Polyline, Wave(226, 5), 0, {}, foam, 6, 48});
    // The lower end, at y = 104, is covered by the block from y = 102 that is added further down,
    // so no round cap shows there.
    shapes.push_back({TShape::Polyline, {QPointF(120, 104), QPointF(120, 66)}, 0, {}, hull, 6, 32});
    shapes.push_back({TShape::Polyline, {QPointF(106, 78), QPointF(134, 78)}, 0, {}, hull, 5, 48});
    // These two slanted lines end inside the small blocks that follow, which hide their inner
    // caps; they have to stay before them.
    shapes.push_back({TShape::Polyline, {QPointF(62, 142), QPointF(30, 134)}, 0, {}, hull, 8, 24});
    shapes.push_back({TShape::Polyline, {QPointF(196, 142), QPointF(228, 134)}, 0, {}, hull, 8, 24});
    shapes.push_back({TShape::Polygon, Rect(54, 134, 24, 16), 0, deck, {}, 0, 0});
    shapes.push_back({TShape::Polygon, Rect(178, 134, 24, 16), 0, deck, {}, 0, 0});
    shapes.push_back({TShape::Polygon, Rect(88, 124, 64, 28), 0, hull, {}, 0, 0});
    shapes.push_back({TShape::Polygon, Rect(104, 102, 32, 24), 0, hull, {}, 0, 0});
    shapes.push_back({TShape::Polygon,
                      {{QPointF(156, 152), QPointF(160, 110), QPointF(178, 110), QPointF(176, 152)}},
                      0,
                      deck,
                      {},
                      0,
                      0});
    // Comes after the blocks standing on it: its top edge, between y = 150 and 148, overlaps their
    // lower ends, so no gap shows between them.
    shapes.push_back({TShape::Polygon,
                      {{QPointF(26, 150), QPointF(232, 148), QPointF(212, 186), QPointF(46, 186)}},
                      0,
                      hull,
                      {},
                      0,
                      0});
    // Has to follow the block it sits on, or it would be covered. At 48 pixels it is only 1.5
    // pixels wide, and smaller icons leave it out.
    shapes.push_back({TShape::Polygon, Rect(116, 108, 8, 6), 0, QColor(0x0d, 0x3b, 0x66), {}, 0, 48});
    shapes.push_back({TShape::Polygon, Burst(QPointF(198, 62), 40, 24, 12), 0, QColor(0xff, 0x5a, 0x36),
                      QColor(0x8a, 0x12, 0x08), 4, 0});
    // Drawn over the middle of the star. Of the sizes main writes, only 16 goes without it, where
    // it would be under 2 pixels across.
    shapes.push_back({TShape::Circle, {QPointF(198, 62)}, 15, QColor(0xff, 0xd1, 0x66), {}, 0, 22});
    return shapes;
}

// Leaves 8 units free on every side, which stay transparent. Render uses the path twice, to fill
// the tile and to clip what is drawn on it.
QPainterPath Background() {
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    return path;
}

// The end points are plan coordinates and match the tile's top and bottom. Svg takes the colour
// stops from here but writes the end points itself.
QLinearGradient SeaGradient() {
    QLinearGradient sea(0, 8, 0, 248);
    sea.setColorAt(0.0, QColor(0x1e, 0x68, 0xa0));
    sea.setColorAt(1.0, QColor(0x06, 0x20, 0x3c));
    return sea;
}

QImage Render(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // kPlan is a qreal, so this does not round down to 0: size 16 gives 0.0625. It has to come
    // before the paths and the clip, which are all in plan units.
    p.scale(size / kPlan, size / kPlan);
    p.setPen(Qt::NoPen);
    p.setBrush(SeaGradient());
    p.drawPath(Background());
    p.setClipPath(Background());
    for (const TShape& s : Shapes()) {
        if (size < s.minSize) continue;
        // The painter keeps its pen and brush from one shape to the next, so both are set each
        // time, also to "none".
        p.setPen(s.stroke.isValid() ? QPen(s.stroke, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                    : QPen(Qt::NoPen));
        p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        switch (s.kind) {
            case TShape::Polygon:
                p.drawPolygon(s.points);
                break;
            case TShape::Circle:
                p.drawEllipse(s.points[0], s.radius, s.radius);
                break;
            case TShape::Polyline:
                p.drawPolyline(s.points);
                break;
        }
    }
    return image;
}

// Leaves out the alpha, which SvgPaint writes as a separate opacity: the grid colour becomes
// #7fd4ff with opacity 0.275, from 70 / 255.
QString SvgColour(const QColor& c) { return c.name(QColor::HexRgb); }

// A missing fill must be written as "none", because SVG fills with black by default. A missing
// stroke needs nothing, as none is the default there.
QString SvgPaint(const TShape& s) {
    QString paint;
    if (s.fill.isValid())
        paint +=
            QStringLiteral(" fill=\"%1\" fill-opacity=\"%2\"").arg(SvgColour(s.fill)).arg(s.fill.alphaF(), 0, 'f', 3);
    else paint += QStringLiteral(" fill=\"none\"");
    if (s.stroke.isValid())
        paint += QStringLiteral(
                     " stroke=\"%1\" stroke-opacity=\"%2\" stroke-width=\"%3\" stroke-linecap=\"round\""
                     " stroke-linejoin=\"round\"")
                     .arg(SvgColour(s.stroke))
                     .arg(s.stroke.alphaF(), 0, 'f', 3)
                     .arg(s.width);
    return paint;
}

// The fixed format with one decimal avoids exponents: two points become "62.0,142.0 30.0,134.0".
QString SvgPoints(const QPolygonF& points) {
    QStringList list;
    for (const QPointF& pt : points) list << QStringLiteral("%1,%2").arg(pt.x(), 0, 'f', 1).arg(pt.y(), 0, 'f', 1);
    return list.join(QLatin1Char(' '));
}

QString Svg() {
    QString svg;
    QTextStream out(&svg);
    const QLinearGradient sea = SeaGradient();
    // The viewBox equals the plan, so coordinates go out unscaled.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"sea\" x1=\"0\" y1=\"8\" x2=\"0\" y2=\"248\" gradientUnits=\"userSpaceOnUse\">\n";
    for (const auto& stop : sea.stops())
        out << "      <stop offset=\"" << stop.first << "\" stop-color=\"" << SvgColour(stop.second) << "\"/>\n";
    // These numbers repeat those in Background() and must stay equal to them. SVG takes the
    // missing ry from rx.
    out << "    </linearGradient>\n"
        << "    <clipPath id=\"tile\"><rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\"/></clipPath>\n"
        << "  </defs>\n"
        << "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\" fill=\"url(#sea)\"/>\n"
        << "  <g clip-path=\"url(#tile)\">\n";
    // minSize is not looked at here: the SVG holds every shape, whatever size it is later shown
    // at.
    for (const TShape& s : Shapes()) {
        switch (s.kind) {
            case TShape::Polygon:
                out << "    <polygon points=\"" << SvgPoints(s.points) << "\"" << SvgPaint(s) << "/>\n";
                break;
            case TShape::Polyline:
                out << "    <polyline points=\"" << SvgPoints(s.points) << "\"" << SvgPaint(s) << "/>\n";
                break;
            case TShape::Circle:
                out << "    <circle cx=\"" << s.points[0].x() << "\" cy=\"" << s.points[0].y() << "\" r=\"" << s.radius
                    << "\"" << SvgPaint(s) << "/>\n";
                break;
        }
    }
    out << "  </g>\n</svg>\n";
    return svg;
}

// The result of mkpath is not checked, because open fails anyway when the folder is missing.
// Writing fewer bytes than given counts as a failure.
bool Write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

}  // namespace

int main(int argc, char** argv) {
    // Shapes only, no text: painting on images needs no application object and no display.
    if (argc != 2) {
        std::fprintf(stderr, "usage: karvel-icongen OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The size fills both places of the path, as in "48x48". Files written before a failure stay
    // where they are.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral("%1/%2x%2/apps/karvel.png").arg(out).arg(size);
        // QImage::save does not create folders, so the path has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!Render(size).save(path, "PNG")) {
            std::fprintf(stderr, "karvel-icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString svg = out + QStringLiteral("/scalable/apps/karvel.svg");
    // Encoded as UTF-8, as the XML declaration in the text says.
    if (!Write(svg, Svg().toUtf8())) {
        std::fprintf(stderr, "karvel-icongen: cannot write %s\n", qPrintable(svg));
        return 1;
    }
    return 0;
}
