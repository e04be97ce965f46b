#include "presentation/TDialogPicButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/GameError.h"

namespace karvel {

TDialogPicButton::TDialogPicButton(QWidget* parent) : QWidget(parent) {
    resize(0, 0);
    setFocusPolicy(Qt::StrongFocus);
}

void TDialogPicButton::LoadPicture(const QString& spritesFile) {
    QImage strip(spritesFile);
    if (strip.isNull()) throw EFOpenError(spritesFile);
    SetPicture(strip);
}

void TDialogPicButton::SetPicture(const QImage& strip) {
    waiting_ = TSkinPicture();
    cellSize_ = CellSizeOf(strip.size());
    MakeCells(strip);
    resize(cellSize_);
    update();
}

QSize TDialogPicButton::CellSizeOf(QSize strip) {
    // The cell width is the picture's width over four to the nearest pixel, a half going to the
    // even neighbour.
    int cellWidth = strip.width() / 4;
    const int rest = strip.width() % 4;
    if (rest > 2 || (rest == 2 && (cellWidth & 1))) ++cellWidth;
    return {cellWidth, strip.height()};
}

void TDialogPicButton::MakeCells(const QImage& strip) const {
    const QImage rgb = strip.convertToFormat(QImage::Format_RGB32);
    const int cellWidth = CellSizeOf(rgb.size()).width();
    const QRgb key = rgb.isNull() ? 0 : rgb.pixel(0, 0);
    for (int i = 0; i < 4; ++i) {
        QImage cell = rgb.copy(i * cellWidth, 0, cellWidth, rgb.height()).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < cell.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
        }
        cells_[i] = cell;
    }
}

void TDialogPicButton::ApplySkin(QPoint place, const QString& spritesFile) {
    move(place);
    TSkinPicture picture = TSkinPicture::Open(spritesFile);
    // Nothing of the previous skin stays, and nothing of this one is decoded before it shows.
    waiting_ = std::move(picture);
    for (QImage& cell : cells_) cell = QImage();
    cellSize_ = CellSizeOf(waiting_.Size());
    resize(cellSize_);
    if (isVisible()) DecodeWaiting();
    update();
}

void TDialogPicButton::DecodeWaiting() const {
    if (waiting_.IsNull()) return;
    // The size came from the header; pixels that did not decode leave the button blank, still
    // clickable where the skin put it.
    const QImage strip = waiting_.Image();
    waiting_ = TSkinPicture();
    if (!strip.isNull()) MakeCells(strip);
}

const QImage& TDialogPicButton::Cell(int index) const {
    DecodeWaiting();
    return cells_[index];
}

void TDialogPicButton::showEvent(QShowEvent* event) {
    DecodeWaiting();
    QWidget::showEvent(event);
}

TDialogPicButton::State TDialogPicButton::CurrentState() const { return isEnabled() ? state_ : Disabled; }

void TDialogPicButton::SetState(State state) {
    if (state_ == state) return;
    state_ = state;
    update();
}

void TDialogPicButton::paintEvent(QPaintEvent*) {
    const QImage& cell = Cell(CurrentState());
    if (cell.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, cell);
    if (hasFocus()) {
        // Dark and light dashes, so the frame reads on any picture.
        const QRect frame = rect().adjusted(1, 1, -2, -2);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(frame);
    }
}

void TDialogPicButton::keyPressEvent(QKeyEvent* event) {
    // As a push button: Space clicks on its release, Enter at once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = true;
        SetState(Pressed);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDialogPicButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spaceHeld_) {
        spaceHeld_ = false;
        SetState(Normal);
        emit clicked();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TDialogPicButton::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void TDialogPicButton::focusOutEvent(QFocusEvent* event) {
    // Space let go elsewhere clicks nothing.
    if (spaceHeld_) {
        spaceHeld_ = false;
        SetState(Normal);
    }
    update();
    QWidget::focusOutEvent(event);
}

void TDialogPicButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    held_ = true;
    SetState(Pressed);
}

void TDialogPicButton::mouseMoveEvent(QMouseEvent* event) {
    const bool over = rect().contains(event->position().toPoint());
    if (held_) SetState(over ? Pressed : Normal);
    else SetState(over ? Hot : Normal);
}

void TDialogPicButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !held_) return;
    held_ = false;
    const bool over = rect().contains(event->position().toPoint());
    SetState(over ? Hot : Normal);
    if (over) emit clicked();
}

void TDialogPicButton::enterEvent(QEnterEvent*) {
    if (!held_) SetState(Hot);
}

void TDialogPicButton::leaveEvent(QEvent*) {
    if (!held_) SetState(Normal);
}

void TDialogPicButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Coming back from disabled starts afresh, as no press can be pending.
        held_ = false;
        spaceHeld_ = false;
        state_ = Normal;
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace karvel
