#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

// Collects skin.cfg as the painters lay out their elements, so every position written is the
// position something was drawn at.
class SkinConfigWriter {
public:
    struct Font {
        QString name = "Liberation Sans";
        int size = 9;  // points
        QColor colour = Qt::black;
        bool bold = false;
        bool italic = false;
    };
    struct Shadow {
        QColor colour = Qt::black;
        int position = 2;  // right-bottom
        int size = 1;
    };

    void Comment(const QString& text);
    void Int(const QString& key, int value);
    void Text(const QString& key, const QString& value);
    void Colour(const QString& key, const QColor& value);
    void Place(const QString& prefix, QPoint at);
    void Bounds(const QString& prefix, const QRect& r);
    void FontKeys(const QString& prefix, const Font& font, bool dialogStyle);
    void ShadowKeys(const QString& prefix, const Shadow& shadow);
    // A dialog button: place and its four-cell strip.
    void DialogButton(const QString& name, QPoint at, const QString& file);
    // An edit field or list of a dialog.
    void Edit(const QString& prefix, const QRect& r, const QColor& background, const Font& font);

    static QString ColourText(const QColor& c);
    QString Result() const { return lines_.join("\n") + "\n"; }
    // Every file name value written, for the self-check of the generator.
    const QStringList& Files() const { return files_; }
    void File(const QString& key, const QString& fileName);

private:
    QStringList lines_;
    QStringList files_;
};
