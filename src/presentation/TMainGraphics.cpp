#include "presentation/TMainGraphics.h"

#include <QFileInfo>
#include <QPainter>

#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "platform/TBmpPicture.h"
#include "presentation/TDrawingArea.h"
#include "presentation/TMarkFrame.h"

namespace karvel {

namespace {
// Both images are opaque; alpha only ever comes from the cells drawn over them.
constexpr QImage::Format kSurfaceFormat = QImage::Format_RGB32;

QSize SurfaceSize(int width, int height) { return QSize(qMax(width, 0), qMax(height, 0)); }

// Left unfilled when the caller writes every pixel itself.
QImage NewImage(const QSize& size, bool black) {
    QImage image(size, kSurfaceFormat);
    if (black) image.fill(Qt::black);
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
    : area_(area), unmadeScreen_(SurfaceSize(width, height)), unmadeBackground_(SurfaceSize(width, height)) {}

QImage& TMainGraphics::MadeScreen(bool black) const {
    if (unmadeScreen_.isValid()) {
        screen_ = NewImage(unmadeScreen_, black);
        unmadeScreen_ = QSize();
    }
    return screen_;
}

QImage& TMainGraphics::Background() const {
    if (unmadeBackground_.isValid()) {
        background_ = NewImage(unmadeBackground_, true);
        unmadeBackground_ = QSize();
    }
    return background_;
}

QRect TMainGraphics::ScreenRect() const {
    return unmadeScreen_.isValid() ? QRect(QPoint(0, 0), unmadeScreen_) : screen_.rect();
}

bool TMainGraphics::LoadBackground(const QString& path) {
    QImage picture;
    if (QFileInfo(path).isFile()) picture = TBmpPicture::Read(path);
    if (picture.isNull()) {
        const QString message = QStringLiteral("Error: Can't found background image:") + path;
        if (showMessage_) showMessage_(message);
        else PresentError(message);
        return false;
    }
    background_ = std::move(picture).convertToFormat(kSurfaceFormat);
    unmadeBackground_ = QSize();
    savedArea_.reset();
    return true;
}

void TMainGraphics::SetScreenSize(int width, int height) {
    const QRect old = ScreenRect();
    if (old.width() == width && old.height() == height) return;
    if (unmadeScreen_.isValid()) {
        // Black stays black at any size.
        unmadeScreen_ = SurfaceSize(width, height);
    } else {
        const QSize size = SurfaceSize(width, height);
        const QRect kept = screen_.rect() & QRect(QPoint(0, 0), size);
        // What the old screen covers is copied over; only the rest needs its black.
        QImage resized = NewImage(size, kept.size() != size);
        if (!kept.isEmpty()) Blit(resized, screen_, kept);
        screen_ = std::move(resized);
    }
    Changed(ScreenRect());
}

void TMainGraphics::RepaintAll() {
    const QImage& background = Background();
    QImage& screen = MadeScreen(false);
    // Only where the background does not reach is the screen left black.
    if ((screen.rect() & background.rect()) != screen.rect()) screen.fill(Qt::black);
    CopyToScreen(screen.rect());
}

void TMainGraphics::CopyToScreen(const QRect& rect) {
    QImage& screen = MadeScreen();
    const QImage& background = Background();
    const QRect part = rect & background.rect() & screen.rect();
    if (!part.isEmpty()) Blit(screen, background, part);
    Changed(rect);
}

void TMainGraphics::Changed(const QRect& rect) {
    const QRect part = rect & ScreenRect();
    if (area_ && !part.isEmpty()) area_->ScreenChanged(part);
}

void TMainGraphics::DrawMark(const QRect& rect) {
    const QRect part = rect.intersected(ScreenRect());
    if (part.isEmpty()) return;
    {
        QPainter painter(&MadeScreen());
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
            DrawOver(Background(), cell, left, top);
            CopyToScreen(rect);
            break;
        case dmBufferOnly:
            if (!cell.isNull()) DrawOver(Background(), cell, left, top);
            break;
        case dmOverRestored:
            CopyToScreen(rect);
            if (!cell.isNull()) DrawOver(MadeScreen(), cell, left, top);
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
    if (QFileInfo(path).isFile()) picture = TBmpPicture::Read(path);
    if (picture.isNull()) throw EFOpenError(path);
    picture = picture.convertToFormat(kSurfaceFormat);
    savedLeft_ = left;
    savedTop_ = top;
    if (!savedArea_) savedArea_ = Background().copy(left, top, picture.width(), picture.height());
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
