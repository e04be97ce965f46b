#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

class DialogFrame;
class SkinConfigWriter;
class SkinOutput;
struct QSize;

// The six skinned windows besides the main window: information, skin, sound, Internet
// settings, new game and the network window, with their buttons and skin keys.
class DialogPainter
{
public:
    DialogPainter(SkinOutput &output, SkinConfigWriter &config);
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
    QString Button(DialogFrame &frame, const QString &file, const QString &text, QPoint at, QSize cell);
    void Switch(DialogFrame &frame, const QString &file, const QString &text, int litStates, QPoint at, QSize cell);

    SkinOutput &out;
    SkinConfigWriter &cfg;
    QColor body; // the plate colour the shared buttons are blended over
};
