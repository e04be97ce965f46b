#pragma once

#include <QImage>
#include <QSize>

// The new-game dialog's two pictures of the kind of network game: two ships linked over a
// local network, and a globe with the matchmaking server.
class PartPicturePainter {
public:
    static QImage Lan(QSize size);
    static QImage Internet(QSize size);
};
