#include "presentation/TDigitsIndicator.h"

#include <QRect>
#include <algorithm>

#include "presentation/SpriteStrip.h"
#include "presentation/TMainGraphics.h"

namespace karvel {

const QString& TDigitsIndicator::GlyphMap() {
    static const QString map = QStringLiteral("0123456789: ");
    return map;
}

TDigitsIndicator::TDigitsIndicator(TMainGraphics& graphics, int glyphCount, const QString& path, int top, int left)
    : graphics_(graphics), top_(top), left_(left), glyphCount_(glyphCount) {
    const QImage picture = SpriteStrip::LoadPicture(path, glyphCount);
    images_ = SpriteStrip::CutKeyed(picture, glyphCount, SpriteStrip::TopLeft(picture));
    glyphWidth_ = picture.width() / glyphCount;
    glyphHeight_ = picture.height();
}

void TDigitsIndicator::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    length_ = std::min<int>(static_cast<int>(text.size()), kMaxLength);
    for (int i = 0; i < length_; ++i)
        glyphs_[static_cast<size_t>(i)] = static_cast<int>(GlyphMap().indexOf(text.at(i)));
    Paint();
}

void TDigitsIndicator::Erase(int place) {
    graphics_.Restore(QRect(left_ + place * glyphWidth_, top_, glyphWidth_, glyphHeight_));
}

void TDigitsIndicator::Paint() {
    if (visible_) {
        drawnLength_ = std::max(drawnLength_, length_);
        for (int i = 0; i < drawnLength_; ++i) {
            const int glyph = i < length_ ? glyphs_[static_cast<size_t>(i)] : -1;
            // A character without a glyph, or a glyph the strip lacks, leaves the background.
            if (glyph >= 0 && glyph < static_cast<int>(images_.size()))
                graphics_.DrawImage(TMainGraphics::dmOverRestored, images_[static_cast<size_t>(glyph)],
                                    left_ + i * glyphWidth_, top_);
            else Erase(i);
        }
        drawnLength_ = length_;
    } else if (repaintPending_) {
        for (int i = 0; i < drawnLength_; ++i) Erase(i);
        repaintPending_ = false;
    }
}

void TDigitsIndicator::SetVisible(bool visible) {
    visible_ = visible;
    repaintPending_ = true;
    Paint();
}

}  // namespace karvel
