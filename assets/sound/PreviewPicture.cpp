#include "PreviewPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace karvel::soundgen {

QImage DrawSoundPreview() {
    // Twice the dialog's 100 x 90 box, so the stretched preview stays sharp.
    QImage image(200, 180, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0.0, QColor(12, 28, 64));
    sky.setColorAt(0.65, QColor(24, 70, 128));
    sky.setColorAt(1.0, QColor(10, 40, 80));
    p.fillRect(image.rect(), sky);

    // Sea waves along the bottom.
    for (int row = 0; row < 3; ++row) {
        QPainterPath wave;
        const double base = 138 + row * 13;
        wave.moveTo(0, base);
        for (int x = 0; x <= 200; x += 4) wave.lineTo(x, base + 4 * std::sin((x + row * 17) / 11.0));
        wave.lineTo(200, 180);
        wave.lineTo(0, 180);
        wave.closeSubpath();
        p.fillPath(wave, QColor(30 + row * 10, 90 + row * 20, 150 + row * 20, 200));
    }

    // A loudspeaker with its sound arcs.
    QPainterPath speaker;
    speaker.moveTo(46, 58);
    speaker.lineTo(62, 58);
    speaker.lineTo(84, 38);
    speaker.lineTo(84, 112);
    speaker.lineTo(62, 92);
    speaker.lineTo(46, 92);
    speaker.closeSubpath();
    p.fillPath(speaker, QColor(236, 214, 120));
    p.setPen(QPen(QColor(120, 90, 30), 2));
    p.drawPath(speaker);
    for (int i = 0; i < 3; ++i) {
        const int r = 20 + i * 16;
        p.setPen(QPen(QColor(236, 214, 120, 230 - i * 50), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(84 - r, 75 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(QRect(2, 4, 200, 28), Qt::AlignCenter, QStringLiteral("Standard sounds"));
    p.setPen(QColor(245, 245, 235));
    p.drawText(QRect(0, 2, 200, 28), Qt::AlignCenter, QStringLiteral("Standard sounds"));
    p.end();
    return image;
}

}  // namespace karvel::soundgen
