#pragma once

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "presentation/TDrawingArea.h"

namespace controls_test {

// Widgets, pixmaps and cursors need an application; one for the whole run.
inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_controls";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// Records what the surface and the controls tell the paint box.
class FakeArea : public karvel::TDrawingArea {
public:
    void ScreenChanged(const QRect& rect) override { changed.push_back(rect); }
    void SetToolTip(const QString& text) override { toolTip = text; }
    void SetMouseCapture(bool on) override { captured = on; }

    std::vector<QRect> changed;
    QString toolTip = QStringLiteral("(never set)");
    bool captured = false;
};

inline QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A strip of `count` cells of `cellWidth` x `height`, each filled with colours[i]; every cell's
// top-left pixel carries `key` so that the strip's top-left pixel is the key colour.
inline QImage Strip(int count, int cellWidth, int height, const std::vector<QRgb>& colours, QRgb key) {
    QImage image(count * cellWidth, height, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < cellWidth; ++x)
                image.setPixel(i * cellWidth + x, y, colours[static_cast<size_t>(i) % colours.size()]);
    for (int i = 0; i < count; ++i) image.setPixel(i * cellWidth, 0, key);
    return image;
}

inline QString SaveBmp(const QTemporaryDir& dir, const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
    return path;
}

inline QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

}  // namespace controls_test
