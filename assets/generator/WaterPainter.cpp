#include "WaterPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

#include "PaintKit.h"

namespace {

struct Wave {
    int m, n;
    double amplitude, phase;
};

// Integer wave numbers over the period keep the pattern seamless.
const Wave kSwell[] = {{1, 2, 1.0, 0.3}, {2, -1, 0.8, 1.7}, {3, 1, 0.55, 4.1}, {-1, 3, 0.5, 2.2}, {4, 3, 0.25, 0.9}};
const Wave kRipple[] = {{5, 2, 1.0, 0.0}, {-3, 5, 0.9, 2.5}, {6, -4, 0.6, 5.1}, {2, 7, 0.5, 1.1}};

double Sum(const Wave* waves, int count, double x, double y, double period) {
    double h = 0;
    for (int i = 0; i < count; ++i)
        h += waves[i].amplitude * std::sin(2 * M_PI * (waves[i].m * x + waves[i].n * y) / period + waves[i].phase);
    return h;
}

int Clamp(double v) { return std::max(0, std::min(255, int(std::lround(v)))); }

}  // namespace

WaterPainter::WaterPainter(int cellSize) : cell_(cellSize) {}

QRgb WaterPainter::WaterPixel(double x, double y) const {
    const double period = Period * cell_;
    double r = 0, g = 0, b = 0;
    // Nine samples per pixel: the caustic lines are thinner than a pixel and would break into dots.
    for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
            const double px = x + (sx - 1) / 3.0, py = y + (sy - 1) / 3.0;
            const double swell = Sum(kSwell, 5, px, py, period) / 3.1;
            const double ripple = Sum(kRipple, 4, px, py, period);
            // Caustics: bright where the ripple field crosses zero, sharpened by a power.
            const double c1 = std::pow(std::max(0.0, 1.0 - std::fabs(std::sin(ripple * 1.15 + swell * 2.0))), 7.0);
            const double c2 =
                std::pow(std::max(0.0, 1.0 - std::fabs(std::sin(ripple * 0.7 - swell * 3.0 + 1.3))), 10.0);
            const double caustic = std::min(1.0, c1 * 0.8 + c2 * 0.35);
            const double depth = 0.5 + 0.5 * swell;
            r += 14 + 22 * depth + 125 * caustic;
            g += 62 + 50 * depth + 135 * caustic;
            b += 120 + 60 * depth + 95 * caustic;
        }
    return qRgb(Clamp(r / 9), Clamp(g / 9), Clamp(b / 9));
}

QImage WaterPainter::Water(int width, int height, double shade) const {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = WaterPixel(x, y);
            img.setPixel(x, y, qRgb(Clamp(qRed(c) * shade), Clamp(qGreen(c) * shade), Clamp(qBlue(c) * shade)));
        }
    return img;
}

QImage WaterPainter::Tile(int row, int column) const {
    QImage img(cell_, cell_, QImage::Format_RGB32);
    const int ox = (column % Period) * cell_;
    const int oy = (row % Period) * cell_;
    for (int y = 0; y < cell_; ++y)
        for (int x = 0; x < cell_; ++x) img.setPixel(x, y, WaterPixel(ox + x, oy + y));
    // Grid: a dark line on the top and left edges and a faint light line inside it, so the
    // lines read as engraved whichever cell they border.
    auto scale = [&](int x, int y, double f, int add) {
        const QRgb c = img.pixel(x, y);
        img.setPixel(x, y, qRgb(Clamp(qRed(c) * f + add), Clamp(qGreen(c) * f + add), Clamp(qBlue(c) * f + add)));
    };
    for (int i = 0; i < cell_; ++i) {
        scale(i, 0, 0.45, 0);
        scale(0, i, 0.45, 0);
    }
    for (int i = 1; i < cell_; ++i) {
        scale(i, 1, 1.0, 14);
        scale(1, i, 1.0, 14);
    }
    return img;
}

QImage WaterPainter::Separator(int row) const {
    // A stone breakwater between the two areas, with foam against both faces.
    QImage img(cell_, cell_, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < cell_; ++y)
        for (int x = 0; x < cell_; ++x) {
            const QRgb c = WaterPixel(x + 3 * cell_, y + (row % 2) * cell_);
            img.setPixel(x, y, qRgb(qRed(c) * 0.7, qGreen(c) * 0.7, qBlue(c) * 0.75));
        }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(1000 + row);
    std::uniform_real_distribution<double> u(0, 1);
    // Foam
    for (int i = 0; i < 14; ++i) {
        const double y = u(rng) * cell_;
        const double side = (i % 2) ? cell_ * 0.2 : cell_ * 0.8;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 240, 250, 90 + int(u(rng) * 80)));
        p.drawEllipse(QPointF(side + (u(rng) - 0.5) * 4, y), 1.5 + u(rng) * 2, 1 + u(rng) * 1.5);
    }
    // Two stone blocks per cell, offset on odd rows like laid masonry.
    const double w = cell_ * 0.56;
    const double x0 = (cell_ - w) / 2;
    const double split = (row % 2) ? cell_ * 0.35 : cell_ * 0.65;
    const QRectF blocks[] = {QRectF(x0, -2, w, split + 1), QRectF(x0, split + 1, w, cell_ - split + 1)};
    for (int i = 0; i < 2; ++i) {
        QLinearGradient g(blocks[i].topLeft(), blocks[i].topRight());
        const int tone = 118 + int(u(rng) * 30);
        g.setColorAt(0, QColor(tone + 30, tone + 26, tone + 18));
        g.setColorAt(0.6, QColor(tone, tone - 4, tone - 12));
        g.setColorAt(1, QColor(tone - 50, tone - 52, tone - 56));
        p.setPen(QPen(QColor(40, 38, 36), 1));
        p.setBrush(g);
        p.drawRoundedRect(blocks[i], 3, 3);
        // Weathering specks
        for (int k = 0; k < 10; ++k) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 70, 50, 60 + int(u(rng) * 60)));
            p.drawEllipse(
                QPointF(blocks[i].left() + u(rng) * blocks[i].width(), blocks[i].top() + u(rng) * blocks[i].height()),
                0.6 + u(rng), 0.6 + u(rng));
        }
    }
    // A brass bollard every other stone.
    if (row % 2 == 0) PaintKit::Rivet(p, QPointF(cell_ / 2.0, split / 2.0 + 1), cell_ * 0.09);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage WaterPainter::Shoal(int row, int column, int variant) const {
    QImage img = Tile(row, column).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(77 + variant * 31 + row * 7 + column);
    std::uniform_real_distribution<double> u(0, 1);
    const QPointF centre(cell_ / 2.0 + (u(rng) - 0.5) * 3, cell_ / 2.0 + (u(rng) - 0.5) * 3);

    // Shallow water ring, then sand, then rock.
    QRadialGradient shallow(centre, cell_ * 0.55);
    shallow.setColorAt(0, QColor(110, 190, 200, 200));
    shallow.setColorAt(0.7, QColor(70, 150, 180, 110));
    shallow.setColorAt(1, QColor(60, 130, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shallow);
    p.drawEllipse(centre, cell_ * 0.55, cell_ * 0.55);

    auto blob = [&](double radius, int points) {
        QPainterPath path;
        for (int i = 0; i <= points; ++i) {
            const double a = 2 * M_PI * (i % points) / points;
            const double rr = radius * (0.78 + 0.3 * u(rng));
            const QPointF pt = centre + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.85);
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        path.closeSubpath();
        return path;
    };
    p.setBrush(QColor(214, 196, 140));
    p.setPen(QPen(QColor(235, 240, 235, 170), 1.2));  // surf line
    p.drawPath(blob(cell_ * 0.36, 11));
    QLinearGradient rock(centre - QPointF(cell_ * 0.2, cell_ * 0.2), centre + QPointF(cell_ * 0.2, cell_ * 0.2));
    rock.setColorAt(0, QColor(150, 140, 128));
    rock.setColorAt(1, QColor(70, 64, 58));
    p.setBrush(rock);
    p.setPen(QPen(QColor(45, 40, 36), 0.8));
    p.drawPath(blob(cell_ * 0.24, 8));
    if (variant % 3 == 1) {
        // a tuft of grass on the bigger islets
        p.setPen(QPen(QColor(70, 130, 50), 1.2));
        for (int i = 0; i < 5; ++i)
            p.drawLine(centre + QPointF(-3 + i * 1.5, 1), centre + QPointF(-4 + i * 2, -4 - u(rng) * 3));
    }
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}
