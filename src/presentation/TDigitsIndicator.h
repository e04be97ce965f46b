#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <vector>

namespace karvel {

class TMainGraphics;

// A display of up to eleven characters drawn from a glyph strip of "0123456789: ".
class TDigitsIndicator {
public:
    static constexpr int kMaxLength = 11;
    static const QString& GlyphMap();

    // The strip's top-left pixel colour is transparent. Raises EFOpenError when it cannot be read.
    TDigitsIndicator(TMainGraphics& graphics, int glyphCount, const QString& path, int top, int left);

    // An equal text changes nothing; characters past the eleventh are not shown.
    void SetText(const QString& text);
    // Draws the text and erases the places a longer previous text took.
    void Paint();
    void SetVisible(bool visible);

    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }
    const QString& Text() const { return text_; }
    bool Visible() const { return visible_; }
    int GlyphWidth() const { return glyphWidth_; }
    int GlyphHeight() const { return glyphHeight_; }
    int DrawnLength() const { return drawnLength_; }
    int Left() const { return left_; }
    int Top() const { return top_; }

private:
    void Erase(int place);

    TMainGraphics& graphics_;
    int top_;
    int left_;
    int glyphCount_;
    QString text_;
    std::array<int, kMaxLength> glyphs_{};
    int length_ = 0;
    std::vector<QImage> images_;
    int glyphWidth_ = 0;
    int glyphHeight_ = 0;
    int drawnLength_ = 0;
    bool repaintPending_ = false;
    bool visible_ = true;
    int tag_ = 0;
};

}  // namespace karvel
