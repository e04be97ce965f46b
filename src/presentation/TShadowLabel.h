#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "presentation/SkinElements.h"

namespace karvel {

// A transparent, fixed-size text with a shadow: centred on each line, word-wrapped, always plain
// text (the text may come from a peer), a carriage return starting a new line. The shadow is the
// text again in the shadow colour, offset by its size towards its position (0 left-top,
// 1 left-bottom, 2 right-bottom, 3 right-top). Mouse input passes through to the window below,
// so a press on the text can drag the window and a click on it does nothing.
class TShadowLabel : public QWidget {
    Q_OBJECT
public:
    explicit TShadowLabel(QWidget* parent = nullptr);

    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // The text as laid out: every "\r\n" and "\r" made a line break.
    QString DisplayText() const;

    void SetTextColour(const QColor& colour);
    void SetShadow(const QColor& colour, int position, int size);
    QColor TextColour() const { return colour_; }
    QColor ShadowColour() const { return shadowColour_; }
    int ShadowPosition() const { return shadowPosition_; }
    int ShadowSize() const { return shadowSize_; }
    // Where the shadow is drawn relative to the text.
    QPoint ShadowOffset() const;

    // Bounds, font, colour and shadow from a skin record.
    void ApplySkin(const TShadowTextSkin& skin);

    static QFont FontFromSkin(const TFontSkin& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor colour_ = Qt::black;
    QColor shadowColour_ = Qt::black;
    int shadowPosition_ = 0;
    int shadowSize_ = 0;
};

}  // namespace karvel
