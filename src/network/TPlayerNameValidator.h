#pragma once

#include <QString>
#include <QValidator>

namespace karvel {

// The player's name travels to the peer and to the matchmaking server in Windows-1252, the code
// page the copies at the other end read: the name field takes only what that code page carries
// (and no control characters), so nobody sees a "?" where the player typed a letter.
class TPlayerNameValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
    // Whether every character of the name can travel.
    static bool Carries(const QString& name);
    // What the field says when it refuses a character.
    static QString Hint();
};

}  // namespace karvel
