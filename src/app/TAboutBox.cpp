#include "app/TAboutBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QtMath>

#include "KarvelVersion.h"
#include "app/TWebLinks.h"
#include "platform/HandlerGuard.h"

namespace karvel {

namespace {

constexpr int kHorizon = 118;

void PaintSky(QPainter& p, const QRectF& r) {
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0.0, QColor(0x07, 0x13, 0x2a));
    sky.setColorAt(0.7, QColor(0x16, 0x35, 0x62));
    sky.setColorAt(1.0, QColor(0x2c, 0x5a, 0x8c));
    p.fillRect(QRectF(0, 0, r.width(), kHorizon), sky);

    // Dusk glow low behind the ship.
    QRadialGradient glow(QPointF(250, kHorizon), 150);
    glow.setColorAt(0.0, QColor(255, 190, 120, 110));
    glow.setColorAt(0.5, QColor(255, 150, 100, 30));
    glow.setColorAt(1.0, QColor(255, 150, 100, 0));
    p.fillRect(QRectF(0, 0, r.width(), kHorizon), glow);

    // Stars from a fixed sequence, so every run paints the same sky.
    quint32 seed = 20240611u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) & 0xffff;
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        const qreal x = next() % 340;
        const qreal y = next() % 84;
        const int alpha = 70 + int(next() % 150) - int(y);
        const qreal size = (next() % 5 == 0) ? 1.6 : 1.0;
        p.setBrush(QColor(230, 240, 255, qBound(30, alpha, 220)));
        p.drawEllipse(QPointF(x, y), size / 2, size / 2);
    }

    // A crescent moon.
    QPainterPath moon;
    moon.addEllipse(QPointF(296, 34), 12, 12);
    QPainterPath bite;
    bite.addEllipse(QPointF(302, 29), 11, 11);
    p.setBrush(QColor(0xf4, 0xf0, 0xd8));
    p.drawPath(moon.subtracted(bite));
}

void PaintSea(QPainter& p, const QRectF& r) {
    const qreal height = r.height();
    QLinearGradient sea(0, kHorizon, 0, height);
    sea.setColorAt(0.0, QColor(0x1e, 0x4a, 0x72));
    sea.setColorAt(0.35, QColor(0x0c, 0x2a, 0x4a));
    sea.setColorAt(1.0, QColor(0x03, 0x0d, 0x1c));
    p.fillRect(QRectF(0, kHorizon, r.width(), height - kHorizon), sea);

    // Swell lines, wider and fainter towards the viewer.
    p.setBrush(Qt::NoBrush);
    int row = 0;
    for (qreal y = kHorizon + 5; y < height; y += 4 + row * 1.3, ++row) {
        const qreal amplitude = 0.6 + row * 0.35;
        const qreal wavelength = 18 + row * 6;
        QPainterPath wave;
        wave.moveTo(0, y);
        for (qreal x = 0; x <= r.width(); x += 3)
            wave.lineTo(x, y + amplitude * qSin((x + row * 23) / wavelength * 2 * M_PI));
        p.setPen(QPen(QColor(120, 190, 230, qMax(18, 70 - row * 4)), 1.0));
        p.drawPath(wave);
    }

    // The moon's path on the water.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const qreal y = kHorizon + 4 + i * 4.5;
        const qreal half = 2 + i * 0.9;
        p.setBrush(QColor(244, 240, 216, 90 - i * 5));
        p.drawRect(QRectF(296 - half + ((i % 3) - 1) * 2, y, half * 2, 1.2));
    }
}

void PaintShip(QPainter& p) {
    const QColor steel(0x08, 0x11, 0x20);
    p.setPen(Qt::NoPen);
    p.setBrush(steel);

    QPolygonF hull;
    hull << QPointF(146, 108) << QPointF(306, 106) << QPointF(295, 121) << QPointF(156, 121);
    p.drawPolygon(hull);
    p.drawRect(QRectF(200, 96, 40, 12));  // deckhouse
    p.drawRect(QRectF(212, 86, 20, 11));  // bridge
    QPolygonF funnel;
    funnel << QPointF(246, 107) << QPointF(249, 90) << QPointF(259, 90) << QPointF(258, 107);
    p.drawPolygon(funnel);
    p.drawRoundedRect(QRectF(264, 100, 16, 7), 2, 2);  // fore turret
    p.drawRoundedRect(QRectF(170, 100, 16, 7), 2, 2);  // aft turret
    p.setPen(QPen(steel, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(278, 102), QPointF(294, 100));  // guns
    p.drawLine(QPointF(172, 102), QPointF(156, 100));
    p.setPen(QPen(steel, 1.2));
    p.drawLine(QPointF(222, 86), QPointF(222, 66));  // mast
    p.drawLine(QPointF(215, 73), QPointF(229, 73));
    p.drawLine(QPointF(222, 66), QPointF(150, 107));  // stays
    p.drawLine(QPointF(222, 66), QPointF(300, 106));

    // Smoke drifting aft.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor(150, 160, 180, 70 - i * 10));
        p.drawEllipse(QPointF(250 - i * 11, 86 - i * 3.5), 5 + i * 1.8, 3.5 + i * 1.2);
    }

    // Lit portholes.
    p.setBrush(QColor(255, 214, 140, 200));
    for (int x = 166; x < 290; x += 11) p.drawRect(QRectF(x, 112, 2, 1.6));
    p.drawRect(QRectF(216, 89, 12, 2));

    // Reflection.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(3, 10, 22, 120 - i * 28));
        p.drawRect(QRectF(158 + i * 3, 122 + i * 3, 134 - i * 8, 2));
    }
}

void PaintBoard(QPainter& p) {
    // A corner of the battle grid: a ship, a hit on it, and two misses.
    constexpr int cell = 12, left = 214, top = 144, columns = 9, rows = 8;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 40, 70, 120));
    p.drawRect(QRect(left, top, columns * cell, rows * cell));

    p.setBrush(QColor(150, 170, 190, 200));
    p.drawRoundedRect(QRectF(left + 2 * cell + 2, top + 3 * cell + 2, 4 * cell - 4, cell - 4), 3, 3);
    p.drawRoundedRect(QRectF(left + 7 * cell + 2, top + 1 * cell + 2, cell - 4, 3 * cell - 4), 3, 3);

    p.setPen(QPen(QColor(120, 220, 255, 70), 1));
    for (int c = 0; c <= columns; ++c)
        p.drawLine(QPointF(left + c * cell + 0.5, top), QPointF(left + c * cell + 0.5, top + rows * cell));
    for (int r = 0; r <= rows; ++r)
        p.drawLine(QPointF(left, top + r * cell + 0.5), QPointF(left + columns * cell, top + r * cell + 0.5));

    const QPointF hit(left + 4 * cell + cell / 2.0, top + 3 * cell + cell / 2.0);
    QRadialGradient fire(hit, 9);
    fire.setColorAt(0.0, QColor(255, 230, 120, 230));
    fire.setColorAt(0.5, QColor(255, 110, 40, 150));
    fire.setColorAt(1.0, QColor(255, 60, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fire);
    p.drawEllipse(hit, 9, 9);
    p.setPen(QPen(QColor(230, 40, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hit + QPointF(-3.5, -3.5), hit + QPointF(3.5, 3.5));
    p.drawLine(hit + QPointF(-3.5, 3.5), hit + QPointF(3.5, -3.5));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 245, 255, 200), 1.2));
    for (const QPoint& miss : {QPoint(1, 6), QPoint(5, 1)}) {
        const QPointF centre(left + miss.x() * cell + cell / 2.0, top + miss.y() * cell + cell / 2.0);
        p.drawEllipse(centre, 3, 3);
        p.drawPoint(centre);
    }
}

void PaintTitle(QPainter& p) {
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(40);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    QPainterPath text;
    text.addText(QPointF(19, 62), title, QStringLiteral("KARVEL"));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(text.translated(2, 2));
    QLinearGradient fill(0, 30, 0, 62);
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(1.0, QColor(140, 225, 255));
    p.setBrush(fill);
    p.setPen(QPen(QColor(20, 60, 100), 0.8));
    p.drawPath(text);

    QFont tagline(QStringLiteral("Arial"));
    tagline.setPixelSize(10);
    tagline.setBold(true);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
    p.setFont(tagline);
    p.setPen(QColor(150, 215, 240, 220));
    p.drawText(QPointF(22, 80), QStringLiteral("NAVAL BATTLE"));
}

}  // namespace

QImage TAboutBox::PaintPicture(const QSize& size, qreal devicePixelRatio) {
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 340 x 254 plan and stretched to the size asked for, as the box stretches its picture.
    p.scale(qreal(size.width()) / kWidth, qreal(size.height()) / kHeight);
    const QRectF plan(0, 0, kWidth, kHeight);
    PaintSky(p, plan);
    PaintSea(p, plan);
    PaintShip(p);
    PaintBoard(p);
    PaintTitle(p);
    p.setPen(QPen(QColor(110, 190, 225, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plan.adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

namespace {

// The labels lie on the picture: they paint their text only, never a background of their own.
void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(kWidth, kHeight);

    version_ = new QLabel(QStringLiteral("Version " KARVEL_VERSION), this);
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPointSize(10);
    versionFont.setBold(true);
    version_->setFont(versionFont);
    // A palette, not a style sheet: the style sheet engine took a tenth of the start-up.
    SetTextColour(version_, Qt::white);
    version_->setTextFormat(Qt::PlainText);
    version_->move(21, 148);
    version_->adjustSize();
    // Its clicks reach the box, which closes, as a click on the picture does.
    version_->setAttribute(Qt::WA_TransparentForMouseEvents);

    webLink_ = MakeLink(TWebLinks::DisplayedHomePage(), 21, 187);
    mailLink_ = MakeLink(TWebLinks::EMail(), 21, 202);

    opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

TAboutBox::~TAboutBox() = default;

QLabel* TAboutBox::MakeLink(const QString& text, int x, int y) {
    auto* label = new QLabel(text, this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setUnderline(true);
    label->setFont(font);
    SetTextColour(label, QColor(0, 255, 255));
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::PointingHandCursor);
    label->move(x, y);
    label->adjustSize();
    label->installEventFilter(this);
    return label;
}

void TAboutBox::SetUrlOpener(TUrlOpener opener) { opener_ = std::move(opener); }

void TAboutBox::CentreOnScreen() {
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where) return;
    const QRect area = where->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TAboutBox::ShowSplash() {
    CentreOnScreen();
    show();
    raise();
    QCoreApplication::processEvents();
}

int TAboutBox::ShowModal() {
    hide();
    CentreOnScreen();
    return exec();
}

void TAboutBox::paintEvent(QPaintEvent*) {
    Guarded([&] {
        const qreal ratio = devicePixelRatioF();
        if (picture_.isNull() || picture_.devicePixelRatio() != ratio)
            picture_ = QPixmap::fromImage(PaintPicture(size(), ratio));
        QPainter p(this);
        p.drawPixmap(rect(), picture_);
    });
}

void TAboutBox::hideEvent(QHideEvent* event) {
    picture_ = QPixmap();
    QDialog::hideEvent(event);
}

void TAboutBox::mouseReleaseEvent(QMouseEvent* event) {
    Guarded([&] {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) close();
    });
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == webLink_ || watched == mailLink_)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            Guarded([&] { OpenLink(watched == webLink_ ? TWebLinks::HomePageUrl() : TWebLinks::EMailUrl()); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::OpenLink(const QUrl& url) {
    if (opener_) opener_(url);
}

}  // namespace karvel
