#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

class SkinConfigWriter;
class SkinOutput;

// The common frame of a skinned dialog: a riveted steel plate with a title bar, its window
// shape and its drag mask (the title bar, less any buttons placed on it).
class DialogFrame {
public:
    static constexpr int TitleHeight = 30;
    static QSize ButtonCell() { return QSize(78, 26); }

    DialogFrame(int width, int height, const QString& title);

    QPainter& Painter() { return painter_; }
    QImage& Image() { return image_; }
    void Caption(const QRect& r, const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter);
    void Note(const QRect& r, const QString& text);
    void EditWell(const QRect& r);
    void Group(const QRect& r);
    // Leaves a title-bar rectangle out of the drag mask.
    void KeepOffMask(const QRect& r);
    QColor ColourAt(QPoint at) const;

    // Writes background, shape and drag mask, and their keys.
    void Finish(SkinOutput& out, SkinConfigWriter& cfg, const QString& base, const QString& mskKey,
                const QString& bgrKey, const QString& capKey);

private:
    QImage image_;
    QPainter painter_;
    QImage mask_;
    QString title_;
};
