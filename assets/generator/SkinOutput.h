#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

// The generated skin folder: every picture and text file goes through here, so the contact
// sheet can show each bitmap under its file name.
class SkinOutput {
public:
    explicit SkinOutput(const QString& folder);

    QString Path(const QString& fileName) const;
    void SaveBmp(const QString& fileName, const QImage& image);
    void SaveText(const QString& fileName, const QString& text);
    void SaveJpeg(const QString& fileName, const QImage& image);
    // Pictures of files that are not bitmaps (cursors), shown on the contact sheet too.
    void AddPreview(const QString& fileName, const QImage& image);

    struct Picture {
        QString fileName;
        QImage image;
    };
    const std::vector<Picture>& Pictures() const { return pictures_; }

private:
    QString folder_;
    std::vector<Picture> pictures_;
};
