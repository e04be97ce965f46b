#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace karvel {

// A skin's picture whose file was checked when the skin was loaded and whose pixels are decoded
// the first time someone needs them: a dialog's pictures cost neither time nor memory until the
// dialog opens. Opening reads the header only (the format and the size); pixels that then fail to
// decode (a file cut short after a sound header) give a null picture and a warning, never an
// error, as that happens while a dialog shows or paints.
class TSkinPicture {
public:
    TSkinPicture() = default;

    // Raises EFOpenError when `file` is no picture (missing, unreadable, an unknown format, no size
    // in its header, or more pixels than a picture may have). A format whose header gives no size
    // is decoded here and now.
    static TSkinPicture Open(const QString& file);

    bool IsNull() const { return file_.isEmpty(); }
    const QString& File() const { return file_; }
    // From the header: the size the picture will have once decoded.
    QSize Size() const { return size_; }
    bool Decoded() const { return decoded_; }

    // The pixels, decoded at the first call and kept; null when they did not decode.
    const QImage& Image() const;

private:
    QString file_;
    QSize size_;
    mutable QImage image_;
    mutable bool decoded_ = false;
};

}  // namespace karvel
