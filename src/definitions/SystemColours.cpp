#include "definitions/SystemColours.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace karvel {

namespace {

struct SystemColour {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr std::array<SystemColour, kSystemColourCount> kSystemColours{{
    {"clScrollBar", QPalette::Active, QPalette::Button},
    {"clBackground", QPalette::Active, QPalette::Dark},
    {"clActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clInactiveCaption", QPalette::Inactive, QPalette::Mid},
    {"clMenu", QPalette::Active, QPalette::Button},
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowFrame", QPalette::Active, QPalette::WindowText},
    {"clMenuText", QPalette::Active, QPalette::ButtonText},
    {"clWindowText", QPalette::Active, QPalette::Text},
    {"clCaptionText", QPalette::Active, QPalette::HighlightedText},
    {"clActiveBorder", QPalette::Active, QPalette::Button},
    {"clInactiveBorder", QPalette::Inactive, QPalette::Button},
    {"clAppWorkSpace", QPalette::Active, QPalette::Mid},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clBtnFace", QPalette::Active, QPalette::Button},
    {"clBtnShadow", QPalette::Active, QPalette::Dark},
    {"clGrayText", QPalette::Disabled, QPalette::Text},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clInactiveCaptionText", QPalette::Inactive, QPalette::WindowText},
    {"clBtnHighlight", QPalette::Active, QPalette::Light},
    {"cl3DDkShadow", QPalette::Active, QPalette::Shadow},
    {"cl3DLight", QPalette::Active, QPalette::Midlight},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
}};

}  // namespace

bool SystemColourNumber(const QString& text, int& number) {
    for (int i = 0; i < kSystemColourCount; ++i) {
        if (text.compare(QLatin1String(kSystemColours[i].name), Qt::CaseInsensitive) == 0) {
            number = i;
            return true;
        }
    }
    return false;
}

bool IsSystemColourValue(TColour value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return (bits & 0xFFFFFF00u) == 0x80000000u && (bits & 0xFFu) < kSystemColourCount;
}

TColour SystemColourRgb(int number) {
    if (number < 0 || number >= kSystemColourCount) return clBlack;
    // Only a GUI application has a desktop palette; asking for it under a plain core application
    // (the command-line tools) crashes, and QPalette() then stands in.
    const bool gui = qobject_cast<const QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QPalette palette = gui ? QGuiApplication::palette() : QPalette();
    const SystemColour& c = kSystemColours[number];
    const QColor colour = palette.color(c.group, c.role);
    return RgbColour(colour.red(), colour.green(), colour.blue());
}

TColour DesktopColour(TColour colour) { return IsSystemColourValue(colour) ? SystemColourRgb(colour & 0xFF) : colour; }

}  // namespace karvel
