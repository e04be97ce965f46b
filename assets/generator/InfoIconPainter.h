#pragma once

#include <QColor>
#include <QImage>

// The information dialog's icon strip, seven cells: notice, question, opponent, mine, lose,
// win, error. Cut without a mask, so each cell carries its own backdrop.
class InfoIconPainter {
public:
    static constexpr int Cells = 7;
    static QImage Strip(int size, const QColor& backdrop);

private:
    static void Icon(QPainter& p, const QRectF& r, int kind);
};
