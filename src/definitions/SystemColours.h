#pragma once

#include <QString>

#include "definitions/ValueConversions.h"

namespace karvel {

// The desktop colours a skin may name (clBtnFace, clWindowText, ...). Skins written for the old
// desktop mean "whatever the user's desktop shows"; here that is the application palette.
//
// Number  identifier              palette group / role
//  0      clScrollBar             Active   / Button
//  1      clBackground            Active   / Dark
//  2      clActiveCaption         Active   / Highlight
//  3      clInactiveCaption       Inactive / Mid
//  4      clMenu                  Active   / Button
//  5      clWindow                Active   / Base
//  6      clWindowFrame           Active   / WindowText
//  7      clMenuText              Active   / ButtonText
//  8      clWindowText            Active   / Text
//  9      clCaptionText           Active   / HighlightedText
// 10      clActiveBorder          Active   / Button
// 11      clInactiveBorder        Inactive / Button
// 12      clAppWorkSpace          Active   / Mid
// 13      clHighlight             Active   / Highlight
// 14      clHighlightText         Active   / HighlightedText
// 15      clBtnFace               Active   / Button
// 16      clBtnShadow             Active   / Dark
// 17      clGrayText              Disabled / Text
// 18      clBtnText               Active   / ButtonText
// 19      clInactiveCaptionText   Inactive / WindowText
// 20      clBtnHighlight          Active   / Light
// 21      cl3DDkShadow            Active   / Shadow
// 22      cl3DLight               Active   / Midlight
// 23      clInfoText              Active   / ToolTipText
// 24      clInfoBk                Active   / ToolTipBase
//
// In files they are also written as numbers: the high bit set and the number below it
// (2147483648 + n, $80000000 + n).
constexpr int kSystemColourCount = 25;

// The identifier's number, if text names a system colour (any case).
bool SystemColourNumber(const QString& text, int& number);
bool IsSystemColourValue(TColour value);
// The palette's colour for system colour number 0..24, as a plain RGB colour.
TColour SystemColourRgb(int number);
// The value a file writes for system colour number n: 0x80000000 + n.
constexpr TColour SystemColourValue(int number) {
    return static_cast<TColour>(0x80000000u | static_cast<std::uint32_t>(number & 0xFF));
}
// A colour as this desktop shows it: a system colour value becomes the palette's colour now,
// any other value is returned unchanged.
TColour DesktopColour(TColour colour);

}  // namespace karvel
