#include "platform/TJpegPicture.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace karvel {

namespace {

// libjpeg's default error handler ends the process. Ours jumps back to the decoder, which only
// libjpeg's own C frames lie between, so no C++ object is skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Warnings (a damaged stream that libjpeg patches up) are not printed; the picture still shows.
void OnMessage(j_common_ptr) {}

// CMYK and YCCK pictures come out as CMYK; Adobe's writers store the inks inverted.
void CmykToRgb32(QImage& target, const QImage& cmyk, bool inverted) {
    for (int y = 0; y < cmyk.height(); ++y) {
        const uchar* in = cmyk.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < cmyk.width(); ++x, in += 4) {
            int c = in[0], m = in[1], yellow = in[2], k = in[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yellow = 255 - yellow;
                k = 255 - k;
            }
            out[x] = qRgb(c * k / 255, m * k / 255, yellow * k / 255);
        }
    }
}

// Fills *image (owned by the caller, outside any jump) and says whether the whole decode worked.
// Everything between setjmp and a longjmp here is plain C data.
bool DecodeInto(const unsigned char* data, unsigned long size, QImage* image, bool* cmykInverted) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    QImage::Format format = QImage::Format_RGB888;
    switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            info.out_color_space = JCS_GRAYSCALE;
            format = QImage::Format_Grayscale8;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            info.out_color_space = JCS_CMYK;
            format = QImage::Format_RGBA8888;  // four bytes a pixel; converted afterwards
            *cmykInverted = info.saw_Adobe_marker;
            break;
        default:
            info.out_color_space = JCS_RGB;
            break;
    }
    jpeg_calc_output_dimensions(&info);
    const qint64 pixels = static_cast<qint64>(info.output_width) * info.output_height;
    if (pixels <= 0 || pixels > TJpegPicture::MaxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), format);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

QImage TJpegPicture::DecodeData(const QByteArray& data) {
    if (data.isEmpty()) return {};
    QImage image;
    bool cmykInverted = false;
    if (!DecodeInto(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()),
                    &image, &cmykInverted))
        return {};
    if (image.format() == QImage::Format_RGBA8888) {
        QImage rgb(image.size(), QImage::Format_RGB32);
        CmykToRgb32(rgb, image, cmykInverted);
        return rgb;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage TJpegPicture::Decode(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) return {};
    return DecodeData(file.readAll());
}

}  // namespace karvel
