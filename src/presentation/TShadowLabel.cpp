/*
 * Shows a text with an offset copy of itself behind it as a shadow. The setters store text,
 * colours and shadow and ask for a repaint; paintEvent then derives the line breaks and the
 * shadow's offset afresh from those fields. ApplySkin sets everything but the text from one skin
 * record, through the same setters.
 */
#include "presentation/TShadowLabel.h"

#include <QPainter>

namespace karvel {

TShadowLabel::TShadowLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TShadowLabel::SetText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    update();
}

QString TShadowLabel::DisplayText() const {
    QString shown = text_;
    // The pair goes first: replacing single returns before it would turn "\r\n" into two line
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void TShadowLabel::SetTextColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void TShadowLabel::SetShadow(const QColor& colour, int position, int size) {
    shadowColour_ = colour;
    shadowPosition_ = position;
    shadowSize_ = size;
    update();
}

// Y grows downwards, so position 1 with size 2 gives (-2, 2), left and below. Size 0 gives a null
// offset for each position, and paintEvent then draws no shadow.
QPoint TShadowLabel::ShadowOffset() const {
    switch (shadowPosition_) {
        case 0:
            return {-shadowSize_, -shadowSize_};
        case 1:
            return {-shadowSize_, shadowSize_};
        case 2:
            return {shadowSize_, shadowSize_};
        case 3:
            return {shadowSize_, -shadowSize_};
        default:
            return {0, 0};  // a position the skin format does not know: no shadow
    }
}

QFont TShadowLabel::FontFromSkin(const TFontSkin& skin) {
    QFont font(skin.name);
    // QFont accepts only point sizes above 0; otherwise the default size stays.
    if (skin.size > 0) font.setPointSize(skin.size);
    font.setBold(skin.bold);
    font.setItalic(skin.italic);
    return font;
}

void TShadowLabel::ApplySkin(const TShadowTextSkin& skin) {
    setGeometry(skin.bounds);
    setFont(FontFromSkin(skin.font));
    SetTextColour(skin.font.colour);
    SetShadow(skin.shadow.colour, skin.shadow.position, skin.shadow.size);
}

void TShadowLabel::paintEvent(QPaintEvent*) {
    const QString shown = DisplayText();
    if (shown.isEmpty()) return;
    QPainter painter(this);
    painter.setFont(font());
    // QPainter::drawText never reads markup, so the text stays plain whatever it holds.
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QPoint offset = ShadowOffset();
    if (!offset.isNull()) {
        painter.setPen(shadowColour_);
        // The shadow comes first so that the text covers it. Its rectangle is moved but not
        // resized, so both copies wrap at the same words.
        painter.drawText(rect().translated(offset), flags, shown);
    }
    painter.setPen(colour_);
    painter.drawText(rect(), flags, shown);
}

}  // namespace karvel
