#pragma once

#include <QString>

namespace karvel {

// The settings of the current user: text values in one INI file per application title
// (~/.config/npx/Karvel.ini for "Karvel"). Value names are compared without regard to case, so
// "isInternet" reads what "IsInternet" wrote. Every call opens and closes the file, so short-lived
// stores in other windows see each other's writes at once.
class TNPXRegistry {
public:
    explicit TNPXRegistry(const QString& title = QStringLiteral("Karvel"));

    const QString& FileName() const { return fileName_; }

    // The stored text, or the empty text when the value is absent (absent and empty are alike).
    QString ReadValue(const QString& name) const;
    // Stores the text under `name`, replacing a value whose name differs only in case. False when
    // the file cannot be written, and when it is not a settings file: it is never written over then.
    bool WriteValue(const QString& name, const QString& text) const;

    // Why the settings cannot be used (a file that cannot be read or written, or that is not an
    // INI file: its values read as absent), for the player; empty when all is well.
    QString Problem() const;

private:
    QString fileName_;
};

}  // namespace karvel
