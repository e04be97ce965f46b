#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace karvel {

// A colour as skins write it: red in the lowest byte, then green, then blue.
using TColour = std::int32_t;
constexpr TColour clBlack = 0x000000;
constexpr TColour clNone = 0x1FFFFFFF;

constexpr TColour RgbColour(int red, int green, int blue) {
    return static_cast<TColour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
inline QColor ColourToQColor(TColour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Integers: leading spaces, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x", "X", "0x" or "0X". Nothing may follow. Hexadecimal covers the full 32-bit pattern.
bool TryStrToInt(QStringView text, int& result);
// As TryStrToInt, raising EConvertError "'text' is not a valid integer value" on failure.
int StrToIntStrict(QStringView text);

// A colour identifier in any case (clRed, clbtnface, ...) or an integer. System colours become the
// desktop's current colour at this moment (see SystemColours.h). Raises EConvertError.
TColour StrToColour(const QString& text);
// As StrToColour, but a system colour stays as written (0x80000000 + n): whether a mask colour is
// 0 ("drawn opaque") is decided on the written value, and the desktop colour is taken only when a
// sheet is keyed (DesktopColour).
TColour StrToMaskColour(const QString& text);

// A decimal number written with "." or with the locale's separator. Raises EConvertError.
double StrToFloatAny(const QString& text);

// A file named by a skin file, below the skin folder: "\" separates folders and case is ignored
// where no exact match exists (PackageFileResolver). A name that finds nothing gives the folder
// followed by the name as written, so that the reader's error names what the skin wrote.
QString SkinFileName(const QString& folder, const QString& value);
// A bitmap named by a skin file: the value is written without ".bmp", whose case is ignored too.
QString SkinBitmapFileName(const QString& folder, const QString& name);

}  // namespace karvel
