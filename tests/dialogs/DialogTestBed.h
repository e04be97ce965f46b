#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include "presentation/SkinElements.h"

namespace karvel::test {

void EnsureApplication();

// Small pictures and region files written into a temporary folder, and skin records naming them.
class SkinFiles {
public:
    SkinFiles();
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Four cells of `cellWidth` x `height`: key colour at every cell's corner, cell i filled with
    // CellColour(i) elsewhere.
    QString ButtonStrip(const QString& name, int cellWidth = 12, int height = 8);
    static QColor CellColour(int cell);
    static QColor KeyColour() { return QColor(255, 0, 255); }
    // Black in `caption`, white elsewhere.
    QString DragMask(const QString& name, QSize size, QRect caption);
    QString Picture(const QString& name, QSize size, QColor colour);
    QString Region(const QString& name, const QVector<QRect>& rects);
    // Seven icon cells of 10 x 10, cell i filled with IconColour(i).
    QString Icons(const QString& name);
    static QColor IconColour(int cell) { return QColor(10 + cell * 30, 200, 100); }

    TDialogFrameSkin Frame(const QString& prefix, QSize size);
    TInformationSkin Information();
    TSetupSkin Setup();
    TNetworkSkin Network();

private:
    QTemporaryDir dir_;
};

// The records of the generated standard skin, read from its skin.cfg (for the look tests).
QString StandardSkinDir();
bool ReadStandardSkin(TInformationSkin& info, TSetupSkin& setup, TNetworkSkin& network, QString& error);

}  // namespace karvel::test
