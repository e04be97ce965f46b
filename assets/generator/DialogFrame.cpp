/*
 * Paints the background of a dialog and keeps a second image, as high as the title bar, that marks
 * where the window can be dragged. The constructor opens a painter on the background, and it stays
 * open while callers add captions, wells and groups. Finish closes it, saves the files and records
 * their keys, so drawing and KeepOffMask must come before it. The background can still be read
 * afterwards, through Image and ColourAt.
 */
#include "DialogFrame.h"

#include "PaintKit.h"
#include "RegionWriter.h"
#include "SkinConfigWriter.h"
#include "SkinOutput.h"

DialogFrame::DialogFrame(int width, int height, const QString& titleText)
    : image_(PaintKit::Blank(width, height, PaintKit::Steel())), title_(titleText) {
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    PaintKit::MetalPlate(painter_, QRectF(0, 0, width, height), 10, QColor(50, 70, 96), width * 7 + height);
    PaintKit::MetalPlate(painter_, QRectF(3, 3, width - 6, TitleHeight - 4), 8, QColor(30, 48, 74), width + 3);
    painter_.setPen(QPen(PaintKit::Brass(), 1.2));
    painter_.drawLine(QPointF(12, TitleHeight + 0.5), QPointF(width - 12, TitleHeight + 0.5));
    // An empty title leaves the bar bare, for a caption that is placed there by other means.
    if (!title_.isEmpty()) {
        painter_.setFont(PaintKit::Font(14, true));
        PaintKit::ShadowText(painter_, QRectF(16, 3, width - 32, TitleHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                             title_, PaintKit::BrassLight());
    }
    for (int x = 14; x < width - 8; x += 22) PaintKit::Rivet(painter_, QPointF(x, height - 6), 1.5);
    mask_ = PaintKit::Blank(width, TitleHeight, Qt::black);
}

void DialogFrame::Caption(const QRect& r, const QString& text, int flags) {
    painter_.setFont(PaintKit::Font(12, true));
    PaintKit::ShadowText(painter_, r, flags, text, PaintKit::Ink());
}

void DialogFrame::Note(const QRect& r, const QString& text) {
    painter_.setFont(PaintKit::Font(11, false, true));
    PaintKit::ShadowText(painter_, r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, QColor(176, 194, 212));
}

void DialogFrame::EditWell(const QRect& r) {
    // Drawn one pixel larger on each side, so the rim stays visible around a field that fills r.
    PaintKit::Well(painter_, QRectF(r).adjusted(-1, -1, 1, 1), 3, QColor(20, 28, 40));
}

void DialogFrame::Group(const QRect& r) {
    painter_.save();
    painter_.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter_.setBrush(QColor(0, 0, 0, 40));
    // The half-pixel inset puts the one-pixel line on pixel centres, which keeps its straight
    // edges sharp under antialiasing.
    painter_.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter_.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    painter_.restore();
}

void DialogFrame::KeepOffMask(const QRect& r) {
    QPainter mp(&mask_);
    // The mask shares the dialog's origin, so r needs no shifting; anything below the title bar is
    // clipped.
    mp.fillRect(r, Qt::white);
}

// Samples two pixels inside the given corner, and returns whatever has been painted there so far,
// including the shade of a group.
QColor DialogFrame::ColourAt(QPoint at) const { return image_.pixelColor(at.x() + 2, at.y() + 2); }

void DialogFrame::Finish(SkinOutput& out, SkinConfigWriter& cfg, const QString& base, const QString& mskKey,
                         const QString& bgrKey, const QString& capKey) {
    painter_.end();
    out.SaveBmp(base + ".bmp", image_);
    // The radius of 10 must equal that of the plate drawn in the constructor, or the window's
    // corners would not follow the painted ones.
    RegionWriter::Write(RegionWriter::RoundedShape(image_.width(), image_.height(), 10), out.Path(base + ".rgn"));
    out.SaveBmp(base + "cap.bmp", mask_);
    // mskKey names the window shape, not the drag mask, which goes under capKey.
    cfg.File(mskKey, base + ".rgn");
    cfg.File(bgrKey, base + ".bmp");
    cfg.File(capKey, base + "cap.bmp");
}
