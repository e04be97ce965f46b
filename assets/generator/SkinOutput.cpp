/*
 * Writes pictures and texts into one folder and keeps the pictures in memory under their file
 * names, in the order they were added. The constructor creates the folder before the first save,
 * and Path joins it to each name.
 */
#include "SkinOutput.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "BmpWriter.h"

SkinOutput::SkinOutput(const QString& folderPath) : folder_(folderPath) {
    if (!QDir().mkpath(folder_)) throw std::runtime_error("cannot create " + folder_.toStdString());
}

QString SkinOutput::Path(const QString& fileName) const { return folder_ + "/" + fileName; }

void SkinOutput::SaveBmp(const QString& fileName, const QImage& image) {
    BmpWriter::Write(image, Path(fileName));
    pictures_.push_back({fileName, image.convertToFormat(QImage::Format_RGB32)});
}

void SkinOutput::SaveText(const QString& fileName, const QString& text) {
    QFile file(Path(fileName));
    // Definition files are single-byte text with Windows line ends, as the readers were made for.
    QString body = text;
    // Existing CRLF pairs are reduced to LF first; replacing LF alone would turn them into CR CR
    // LF.
    body.replace("\r\n", "\n").replace("\n", "\r\n");
    const QByteArray bytes = body.toLatin1();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

void SkinOutput::SaveJpeg(const QString& fileName, const QImage& image) {
    if (!image.convertToFormat(QImage::Format_RGB32).save(Path(fileName), "JPG", 90))
        throw std::runtime_error("cannot write " + fileName.toStdString());
    // Reached only after a successful save, so a failed one leaves no entry in pictures_.
    pictures_.push_back({fileName, image.convertToFormat(QImage::Format_RGB32)});
}

void SkinOutput::AddPreview(const QString& fileName, const QImage& image) { pictures_.push_back({fileName, image}); }
