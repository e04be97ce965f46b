#include "definitions/ValueConversions.h"

#include <QLocale>
#include <array>

#include "definitions/SystemColours.h"
#include "platform/GameError.h"
#include "platform/PackageFileResolver.h"

namespace karvel {

namespace {

int DigitValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

struct NamedColour {
    const char* name;
    TColour value;
};

constexpr std::array<NamedColour, 17> kNamedColours{{
    {"clBlack", RgbColour(0, 0, 0)},
    {"clMaroon", RgbColour(128, 0, 0)},
    {"clGreen", RgbColour(0, 128, 0)},
    {"clOlive", RgbColour(128, 128, 0)},
    {"clNavy", RgbColour(0, 0, 128)},
    {"clPurple", RgbColour(128, 0, 128)},
    {"clTeal", RgbColour(0, 128, 128)},
    {"clGray", RgbColour(128, 128, 128)},
    {"clSilver", RgbColour(192, 192, 192)},
    {"clRed", RgbColour(255, 0, 0)},
    {"clLime", RgbColour(0, 255, 0)},
    {"clYellow", RgbColour(255, 255, 0)},
    {"clBlue", RgbColour(0, 0, 255)},
    {"clFuchsia", RgbColour(255, 0, 255)},
    {"clAqua", RgbColour(0, 255, 255)},
    {"clWhite", RgbColour(255, 255, 255)},
    {"clNone", clNone},
}};

}  // namespace

bool TryStrToInt(QStringView text, int& result) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i == n) return false;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(text[i]);
        if (d < 0 || d >= base) return false;
        magnitude = magnitude * base + d;
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    std::int64_t value;
    if (base == 16) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    } else {
        if (magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
        value = static_cast<std::int64_t>(magnitude);
    }
    result = static_cast<int>(negative ? -value : value);
    return true;
}

int StrToIntStrict(QStringView text) {
    int value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(text.toString());
    return value;
}

TColour StrToColour(const QString& text) { return DesktopColour(StrToMaskColour(text)); }

TColour StrToMaskColour(const QString& text) {
    for (const NamedColour& c : kNamedColours)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.value;
    int number = 0;
    if (SystemColourNumber(text, number)) return SystemColourValue(number);
    return StrToIntStrict(text);
}

double StrToFloatAny(const QString& text) {
    QString normal = text;
    const QString separator = QLocale().decimalPoint();
    if (separator != QLatin1String(".")) normal.replace(separator, QLatin1String("."));
    // The C locale would take "," as a thousands separator and read "1,000" as 1000.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(normal, &ok);
    if (!ok) throw EConvertError::Custom(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QString SkinFileName(const QString& folder, const QString& value) {
    return PackageFileResolver::PathFor(folder, value);
}

QString SkinBitmapFileName(const QString& folder, const QString& name) {
    return PackageFileResolver::PathFor(folder, name + QStringLiteral(".bmp"));
}

}  // namespace karvel
