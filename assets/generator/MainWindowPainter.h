#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class SkinConfigWriter;
class SkinOutput;

// The main window: background with the field frame and display wells, window shape, drag mask,
// placement panel, the nine buttons, digit, face and bar strips, and the three labels.
class MainWindowPainter {
public:
    static constexpr int Width = 800;
    static constexpr int Height = 580;
    static QPoint FieldOrigin() { return QPoint(64, 128); }

    MainWindowPainter(SkinOutput& output, SkinConfigWriter& config);
    void WriteAll();
    // The whole window as a player sees it, for the preview picture.
    QImage Preview() const { return preview_; }

private:
    void Background();
    void PlacementPanel();
    void Buttons();
    void Displays();
    void Labels();
    void ComposePreview();

    SkinOutput& out_;
    SkinConfigWriter& cfg_;
    QImage background_;
    QImage panel_;
    QImage preview_;
};
