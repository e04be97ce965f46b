#pragma once

#include <QString>
#include <cstdint>

namespace karvel {

class TNPXRegistry;

// The settings the main window keeps, read from and written to the settings store. A value that is
// absent, empty or not a decimal integer where a number belongs gives its default, so one damaged
// value never keeps the game from starting with the others.
class TGameSettings {
public:
    // Starts with the values of a fresh user; the packages are the given default files.
    TGameSettings(TNPXRegistry& registry, QString defaultSkin, QString defaultSound);

    // Reads, in this order, "Level", "CheckAround", "SkinFilename", "SoundsFilename",
    // "SoundEnabled", "TrayMode", "PlayerName", "GameType", "IPAddress", "AvailableForInternet",
    // "IsMaster" and "isInternet". An absent "CheckAround" keeps the option as it is; a stored
    // package file that no longer exists is ignored (the current one stays, the store is not
    // touched). The byte settings keep the low 8 bits of the stored number.
    void ReadSettings();
    // "RightPlayerType", 1 when absent (read by the setup dialog's opening, not by ReadSettings).
    int ReadRightPlayerType();
    // "CheckAround" as the command's update handler reads it: absent keeps the current state.
    bool ReadCheckAround();
    // The packages' password: "PackagePassword", kDefaultPackagePassword when absent.
    QString PackagePassword() const;

    int Level() const { return level_; }
    bool CheckAround() const { return checkAround_; }
    const QString& SkinFileName() const { return skinFileName_; }
    const QString& SoundFileName() const { return soundFileName_; }
    std::uint8_t SoundEnabled() const { return soundEnabled_; }
    std::uint8_t TrayMode() const { return trayMode_; }
    const QString& PlayerName() const { return playerName_; }
    std::uint8_t GameType() const { return gameType_; }
    const QString& IPAddress() const { return ipAddress_; }
    std::uint8_t AvailableForInternet() const { return availableForInternet_; }
    std::uint8_t IsMaster() const { return isMaster_; }
    std::uint8_t IsInternet() const { return isInternet_; }
    int RightPlayerType() const { return rightPlayerType_; }

    // Each writer sets the value and stores it at once.
    void SetLevel(int level);                    // "Level"
    void SetCheckAround(bool on);                // "CheckAround"
    void SetTrayMode(bool on);                   // "TrayMode"
    void SetSkinFileName(const QString& path);   // "SkinFilename"
    void SetSoundFileName(const QString& path);  // "SoundsFilename"
    void SetSoundEnabled(bool on);               // "SoundEnabled"
    // The name is trimmed and replaces the current one only when something is left. Stores, in
    // this order, "PlayerName", "RightPlayerType", "IsInternet", "GameType", "IPAddress" (only when
    // isInternet is 0, so an Internet game keeps the stored LAN address), "AvailableForInternet",
    // "IsMaster".
    void StoreSetup(const QString& playerName, int rightPlayerType, std::uint8_t isInternet, std::uint8_t gameType,
                    const QString& address, std::uint8_t availableForInternet, std::uint8_t isMaster);

    // A decimal integer with an optional sign and nothing else.
    static bool ParseDecimal(const QString& text, int& value);

private:
    int ReadNumber(const QString& name, int fallback) const;
    std::uint8_t ReadByte(const QString& name, std::uint8_t fallback) const;
    QString ReadExistingFile(const QString& name, const QString& current) const;
    void Write(const QString& name, const QString& text) const;
    void WriteNumber(const QString& name, int value) const;

    TNPXRegistry& registry_;
    int level_ = 0;
    bool checkAround_ = true;
    QString skinFileName_;
    QString soundFileName_;
    std::uint8_t soundEnabled_ = 1;
    std::uint8_t trayMode_ = 1;
    QString playerName_ = QStringLiteral("Noname");
    std::uint8_t gameType_ = 0;
    QString ipAddress_ = QStringLiteral("10.0.0.1");
    std::uint8_t availableForInternet_ = 0;
    std::uint8_t isMaster_ = 1;
    std::uint8_t isInternet_ = 0;
    int rightPlayerType_ = 1;
};

}  // namespace karvel
