#pragma once

#include <QImage>
#include <QString>

// A game in progress, put together from the written sheets the way the field draws them
// (key colour transparent over the cell pictures): the check that the art works together,
// and the skin's preview picture.
class BattlePreview {
public:
    static QImage Compose(const QString& skinFolder, const QImage& background);
    // The same window in the placement stage: panel and object buttons instead of the counters.
    static QImage Placement(const QString& skinFolder, const QImage& battle);
};
