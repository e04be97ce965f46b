#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class DialogFrame;
class SkinConfigWriter;
class SkinOutput;
struct QSize;

// The six skinned windows besides the main window: information, skin, sound, Internet
// settings, new game and the network window, with their buttons and skin keys.
class DialogPainter {
public:
    DialogPainter(SkinOutput& output, SkinConfigWriter& config);
    void WriteAll();

private:
    void CommonButtons();
    void Information();
    void ChangeSkin();
    void ChangeSound();
    void InternetSettings();
    void NewGame();
    void Network();
    // A dialog-only button strip saved under `file`, keyed over the frame under it.
    QString Button(DialogFrame& frame, const QString& file, const QString& text, QPoint at, QSize cell);
    void Switch(DialogFrame& frame, const QString& file, const QString& text, int litStates, QPoint at, QSize cell);

    // A picture of the dialog as the player meets it, for the contact sheet.
    void MockStart(DialogFrame& frame);
    void MockButton(QPoint at, const QString& file, int state = 0);
    void MockEdit(const QRect& r, const QString& text, bool dark = false);
    void MockPicture(QPoint at, const QImage& picture);
    void MockText(const QRect& r, const QString& text);
    void MockEnd(const QString& name);

    SkinOutput& out_;
    SkinConfigWriter& cfg_;
    QImage mock_;
    QColor body_;  // the plate colour the shared buttons are blended over
};
