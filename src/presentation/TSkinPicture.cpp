#include "presentation/TSkinPicture.h"

#include <QImageReader>
#include <QtGlobal>

#include "platform/GameError.h"

namespace karvel {

TSkinPicture TSkinPicture::Open(const QString& file) {
    TSkinPicture picture;
    picture.file_ = file;
    QImageReader reader(file);
    if (!reader.canRead()) throw EFOpenError(file);
    const QSize size = reader.size();
    if (!size.isValid()) {
        // No size without the pixels: this format is decoded at once, as every picture once was.
        picture.Image();
        if (picture.image_.isNull()) throw EFOpenError(file);
        picture.size_ = picture.image_.size();
        return picture;
    }
    // What QImage would refuse to allocate is refused now, as the decode once did at this point.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    const int limitMiB = QImageReader::allocationLimit();
    if (limitMiB > 0 && bytes > qint64(limitMiB) * 1024 * 1024) throw EFOpenError(file);
    picture.size_ = size;
    return picture;
}

const QImage& TSkinPicture::Image() const {
    if (decoded_ || file_.isEmpty()) return image_;
    decoded_ = true;
    image_ = QImage(file_);
    if (image_.isNull()) qWarning("The picture %s does not decode; it is left out.", qUtf8Printable(file_));
    return image_;
}

}  // namespace karvel
