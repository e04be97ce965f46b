/*
 * Tests a player name one code point at a time and turns the answer into a validator state, so
 * that an edit with an unsuitable character is refused at once.
 */
#include "network/TPlayerNameValidator.h"

#include <QList>

#include "platform/TWindows1252.h"

namespace karvel {

QValidator::State TPlayerNameValidator::validate(QString& input, int&) const {
    return Carries(input) ? Acceptable : Invalid;
}

bool TPlayerNameValidator::Carries(const QString& name) {
    // toUcs4() joins surrogate pairs, so a character above U+FFFF is tested as one value. An empty
    // name passes.
    for (const char32_t c : name.toUcs4())
        if (c < 0x20 || c == 0x7f || !TWindows1252::Holds(c)) return false;
    return true;
}

QString TPlayerNameValidator::Hint() {
    return QStringLiteral(
        "A player name can use the letters and signs of Western European languages only (the Windows-1252 "
        "characters): other players' copies and the game server could not show the rest.");
}

}  // namespace karvel
