#include "TSimHost.h"

namespace karvel {

TSimHost::TSimHost(bool draw, int width, int height) : draw_(draw) {
    if (draw_) {
        screen_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        screen_.fill(Qt::black);
    }
}

int TSimHost::ShowInfo(int /*kind*/, const QString& /*text*/) {
    // Every question is answered yes, every notice closed at once.
    return 6;
}

}  // namespace karvel
