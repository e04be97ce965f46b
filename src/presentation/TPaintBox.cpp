#include "presentation/TPaintBox.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QtMath>

#include "platform/HandlerGuard.h"
#include "platform/TStartupTrace.h"
#include "presentation/TMarkFrame.h"
#include "presentation/TSkinCursors.h"

namespace karvel {

namespace {
// -1 for buttons the game has no use for.
int ButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 0;
        case Qt::RightButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        default:
            return -1;
    }
}

QPoint LogicalPoint(const QMouseEvent* event) {
    const QPointF p = event->position();
    return QPoint(qFloor(p.x()), qFloor(p.y()));
}
}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Every pixel comes from the screen image: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::SetScreen(const QImage* screen) {
    screen_ = screen;
    update();
}

void TPaintBox::ScreenChanged(const QRect& rect) { update(rect); }

void TPaintBox::SetCellMark(const QRect& rect) {
    if (rect == mark_) return;
    update(mark_);
    mark_ = rect;
    update(mark_);
}

void TPaintBox::SetCellMarkPicture(const QImage& picture) {
    markPicture_ = QImage();
    if (!picture.isNull()) {
        QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = keyed.pixel(0, 0) & 0xFFFFFF;
        for (int y = 0; y < keyed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
        }
        markPicture_ = keyed;
    }
    update(mark_);
}

void TPaintBox::SetToolTip(const QString& text) {
    if (text.isEmpty()) {
        setToolTip(QString());
        QToolTip::hideText();
        return;
    }
    // Hints come from the skin: show them as plain text.
    setToolTip(Qt::mightBeRichText(text)
                   ? QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>")
                   : text);
}

void TPaintBox::SetCursorSlot(int slot) {
    Guarded([&] {
        cursorSlot_ = slot;
        if (cursors_) cursors_->Apply(this, slot);
        else setCursor(Qt::ArrowCursor);
    });
}

void TPaintBox::NudgePointer() { QCursor::setPos(QCursor::pos()); }

void TPaintBox::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        QPainter painter(this);
        // 1:1 in logical pixels; at an integer scale factor each pixel becomes a sharp block.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (!screen_ || screen_->isNull()) {
            painter.fillRect(event->rect(), Qt::black);
            return;
        }
        for (const QRect& rect : event->region()) {
            painter.drawImage(rect.topLeft(), *screen_, rect);
            // Beyond the screen image (the window grew before the surface did).
            const QRegion outside = QRegion(rect) - QRegion(screen_->rect());
            for (const QRect& part : outside) painter.fillRect(part, Qt::black);
        }
        if (!mark_.isEmpty() && event->region().intersects(mark_)) {
            painter.setClipRect(mark_);
            if (markPicture_.isNull()) TMarkFrame::Draw(painter, mark_);
            else painter.drawImage(mark_.topLeft(), markPicture_);
        }
        TStartupTrace::FirstPaint();
        if (onFirstPaint_) {
            QTimer::singleShot(0, this, [handler = std::move(onFirstPaint_)] { Guarded(handler); });
            onFirstPaint_ = nullptr;
        }
    });
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    Guarded([&] {
        const QPoint p = LogicalPoint(event);
        if (onMove_) onMove_(p.x(), p.y());
    });
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
    Guarded([&] {
        const int button = ButtonNumber(event->button());
        const QPoint p = LogicalPoint(event);
        if (button >= 0 && onDown_) onDown_(button, p.x(), p.y());
    });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    Guarded([&] {
        const int button = ButtonNumber(event->button());
        const QPoint p = LogicalPoint(event);
        if (button >= 0 && onUp_) onUp_(button, p.x(), p.y());
    });
}

void TPaintBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Qt delivers no moves outside the widget unless a button is held: a move far outside lets a
    // hot button turn normal, as a captured pointer leaving the area would.
    Guarded([&] {
        if (onMove_) onMove_(kOutside, kOutside);
    });
}

}  // namespace karvel
