/*
 * Builds a configuration text in memory as key=value lines, in the order of the calls. The methods
 * for places, fonts, shadows and controls join a prefix with fixed suffixes and end in Int, Text,
 * Colour or File, which append to lines_. Values are not escaped, so a line break in one would
 * start a new line.
 */
#include "SkinConfigWriter.h"

void SkinConfigWriter::Comment(const QString& text) {
    lines_ << ""
           << "// " + text;
}

void SkinConfigWriter::Int(const QString& key, int value) { lines_ << key + "=" + QString::number(value); }

void SkinConfigWriter::Text(const QString& key, const QString& value) { lines_ << key + "=" + value; }

// Used instead of Text for file names so that the name also lands in files_; a name written twice
// is listed twice.
void SkinConfigWriter::File(const QString& key, const QString& fileName) {
    lines_ << key + "=" + fileName;
    files_ << fileName;
}

// Eight hex digits follow the dollar sign, the top two zero, and alpha is dropped: red 230, green
// 30, blue 30 gives $001E1EE6.
QString SkinConfigWriter::ColourText(const QColor& c) {
    // Blue, green and red from the high byte down, as the colour reader wants it.
    const unsigned v = (unsigned(c.blue()) << 16) | (unsigned(c.green()) << 8) | unsigned(c.red());
    return QString("$%1").arg(v, 8, 16, QChar('0')).toUpper();
}

void SkinConfigWriter::Colour(const QString& key, const QColor& value) { lines_ << key + "=" + ColourText(value); }

void SkinConfigWriter::Place(const QString& prefix, QPoint at) {
    Int(prefix + "_left", at.x());
    Int(prefix + "_top", at.y());
}

void SkinConfigWriter::Bounds(const QString& prefix, const QRect& r) {
    Place(prefix, r.topLeft());
    Int(prefix + "_width", r.width());
    Int(prefix + "_height", r.height());
}

void SkinConfigWriter::FontKeys(const QString& prefix, const Font& font, bool dialogStyle) {
    Text(prefix + "_fontname", font.name);
    Int(prefix + "_fontsize", font.size);
    Colour(prefix + "_fontcolor", font.colour);
    // Main-window labels take "1" or nothing; dialog controls need an integer either way.
    Text(prefix + "_fontboldenabled", font.bold ? "1" : (dialogStyle ? "0" : ""));
    Text(prefix + "_fontitalicenabled", font.italic ? "1" : (dialogStyle ? "0" : ""));
}

void SkinConfigWriter::ShadowKeys(const QString& prefix, const Shadow& shadow) {
    Colour(prefix + "_shadowcolor", shadow.colour);
    Int(prefix + "_shadowpos", shadow.position);
    Int(prefix + "_shadowsize", shadow.size);
}

void SkinConfigWriter::DialogButton(const QString& name, QPoint at, const QString& file) {
    Place("btn_" + name, at);
    File("btn_" + name + "_spritesfilenamebmp", file);
}

// Passes true for dialogStyle, so a plain font writes 0 for bold and italic instead of an empty
// value.
void SkinConfigWriter::Edit(const QString& prefix, const QRect& r, const QColor& background, const Font& font) {
    Bounds(prefix, r);
    Colour(prefix + "_color", background);
    FontKeys(prefix, font, true);
}
