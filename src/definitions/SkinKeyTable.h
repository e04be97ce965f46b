#pragma once

#include <QString>
#include <vector>

namespace karvel {

// How the skin loader converts a key of skin.cfg, and what a missing key does.
enum class TSkinValueKind {
    Integer,          // required; a missing or malformed value stops the load
    Colour,           // required; a colour identifier or an integer
    Text,             // optional; missing gives the empty text
    Flag,             // optional; any non-empty text sets it (nvwset)
    MainStyle,        // optional; "1" sets bold/italic of a main-window label, anything else leaves it off
    DialogStyle,      // required integer; 1 sets bold/italic of a dialog control
    Picture,          // required BMP file; missing stops the load
    OptionalPicture,  // BMP file loaded only when it exists (dialog backgrounds, the icon strip)
    Background,       // the main background: missing shows a message, the load goes on
    Region,           // window-shape file; missing shows a message, the load goes on
    SlotLeft,         // optional integer (btn_set_leftN); when given, the matching top is required
    SlotTop,          // integer required only when its slot's left key is given
};

// One key, in the order the skin loader takes it (a failing key stops the load there).
struct TSkinKey {
    QString name;
    TSkinValueKind kind = TSkinValueKind::Text;
    int minimum = 0;  // integer range when hasRange; pictures: cell count when cells > 0
    int maximum = 0;
    bool hasRange = false;
    int cells = 0;         // Picture: the strip holds this many equal cells side by side
    QString cellCountKey;  // Picture: or as many as this integer key says
    QString pairedKey;     // SlotTop: its left key
};

// Every key of skin.cfg, in loading order: main window, its buttons, displays and labels, then
// the information, skin, sound, Internet settings and new-game dialogs and the network window.
const std::vector<TSkinKey>& SkinLayoutKeys();

// Finds a key of the table; nullptr when the name is not one of them.
const TSkinKey* FindSkinLayoutKey(const QString& name);

// The five cursor files of a skin, as name without extension and slot number, in loading order.
struct TSkinCursor {
    const char* name;
    int slot;
};
constexpr TSkinCursor kSkinCursors[] = {{"set", 10}, {"block", 11}, {"attack", 12}, {"desship", 13}, {"default", 15}};

}  // namespace karvel
