#include "presentation/TMainGraphics.h"

#include <QFileInfo>
#include <QPainter>

#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "presentation/TDrawingArea.h"
#include "presentation/TMarkFrame.h"

namespace karvel {

namespace {
// Both images are opaque; alpha only ever comes from the cells drawn over them.
constexpr QImage::Format kSurfaceFormat = QImage::Format_RGB32;

QImage BlankImage(int width, int height) {
    QImage image(qMax(width, 0), qMax(height, 0), kSurfaceFormat);
    image.fill(Qt::black);
    return image;
}

void Blit(QImage& target, const QImage& source, const QRect& rect) {
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), source, rect);
}

void DrawOver(QImage& target, const QImage& cell, int left, int top) {
    QPainter painter(&target);
    painter.drawImage(left, top, cell);
}
}  // namespace

TMainGraphics::TMainGraphics(TDrawingArea* area, int height, int width)
    : area_(area), screen_(BlankImage(width, height)), background_(BlankImage(width, height)) {}

bool TMainGraphics::LoadBackground(const QString& path) {
    QImage picture;
    if (QFileInfo(path).isFile()) picture.load(path);
    if (picture.isNull()) {
        const QString message = QStringLiteral("Error: Can't found background image:") + path;
        if (showMessage_) showMessage_(message);
        else PresentError(message);
        return false;
    }
    background_ = picture.convertToFormat(kSurfaceFormat);
    savedArea_.reset();
    return true;
}

void TMainGraphics::SetScreenSize(int width, int height) {
    if (screen_.width() == width && screen_.height() == height) return;
    QImage resized = BlankImage(width, height);
    Blit(resized, screen_, screen_.rect() & resized.rect());
    screen_ = std::move(resized);
    Changed(screen_.rect());
}

void TMainGraphics::RepaintAll() {
    screen_.fill(Qt::black);
    CopyToScreen(screen_.rect());
}

void TMainGraphics::CopyToScreen(const QRect& rect) {
    const QRect part = rect & background_.rect() & screen_.rect();
    if (!part.isEmpty()) Blit(screen_, background_, part);
    Changed(rect);
}

void TMainGraphics::Changed(const QRect& rect) {
    const QRect part = rect & screen_.rect();
    if (area_ && !part.isEmpty()) area_->ScreenChanged(part);
}

void TMainGraphics::DrawMark(const QRect& rect) {
    const QRect part = rect.intersected(screen_.rect());
    if (part.isEmpty()) return;
    {
        QPainter painter(&screen_);
        painter.setClipRect(part);
        TMarkFrame::Draw(painter, rect);
    }
    Changed(part);
}

void TMainGraphics::DrawImage(int mode, const QImage& cell, int left, int top) {
    const QRect rect(left, top, cell.width(), cell.height());
    switch (mode) {
        case dmBufferAndScreen:
            if (cell.isNull()) return;
            DrawOver(background_, cell, left, top);
            CopyToScreen(rect);
            break;
        case dmBufferOnly:
            if (!cell.isNull()) DrawOver(background_, cell, left, top);
            break;
        case dmOverRestored:
            CopyToScreen(rect);
            if (!cell.isNull()) DrawOver(screen_, cell, left, top);
            break;
        case dmRestore:
            CopyToScreen(rect);
            break;
        default:
            break;
    }
}

void TMainGraphics::Restore(const QRect& rect) { CopyToScreen(rect); }

void TMainGraphics::ShowOverlay(int left, int top, const QString& path) {
    QImage picture;
    if (QFileInfo(path).isFile()) picture.load(path);
    if (picture.isNull()) throw EFOpenError(path);
    picture = picture.convertToFormat(kSurfaceFormat);
    savedLeft_ = left;
    savedTop_ = top;
    if (!savedArea_) savedArea_ = background_.copy(left, top, picture.width(), picture.height());
    DrawImage(dmBufferAndScreen, picture, left, top);
}

void TMainGraphics::HideOverlay() {
    if (!savedArea_) return;
    const QImage saved = std::move(*savedArea_);
    savedArea_.reset();
    // Mode 0 writes every pixel: the saved copy is opaque, so the panel is wholly replaced.
    DrawImage(dmBufferAndScreen, saved, savedLeft_, savedTop_);
}

void TMainGraphics::SetHint(const QString& text) {
    hint_ = text;
    if (area_) area_->SetToolTip(text);
}

}  // namespace karvel
