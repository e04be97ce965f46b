#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// A throw-away skin folder for reader tests.
class DefinitionFolder {
public:
    QString Path() const { return dir_.path() + QLatin1Char('/'); }
    QString Write(const QString& name, const QByteArray& text) const {
        QFile f(Path() + name);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return Path() + name;
    }
    void WriteBmp(const QString& name, const QImage& image) const { image.save(Path() + name + ".bmp", "BMP"); }

private:
    QTemporaryDir dir_;
};
