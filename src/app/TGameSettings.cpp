#include "app/TGameSettings.h"

#include <QFileInfo>

#include "app/TNPXRegistry.h"
#include "platform/PackagePassword.h"

namespace karvel {

TGameSettings::TGameSettings(TNPXRegistry& registry, QString defaultSkin, QString defaultSound)
    : registry_(registry), skinFileName_(std::move(defaultSkin)), soundFileName_(std::move(defaultSound)) {}

bool TGameSettings::ParseDecimal(const QString& text, int& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == n) return false;
    long long magnitude = 0;
    for (; i < n; ++i) {
        const ushort c = text[i].unicode();
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 2147483648LL) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > 2147483647LL) return false;
    value = static_cast<int>(signedValue);
    return true;
}

int TGameSettings::ReadNumber(const QString& name, int fallback) const {
    int value = 0;
    return ParseDecimal(registry_.ReadValue(name), value) ? value : fallback;
}

std::uint8_t TGameSettings::ReadByte(const QString& name, std::uint8_t fallback) const {
    return static_cast<std::uint8_t>(ReadNumber(name, fallback) & 0xFF);
}

QString TGameSettings::ReadExistingFile(const QString& name, const QString& current) const {
    const QString stored = registry_.ReadValue(name);
    return !stored.isEmpty() && QFileInfo(stored).isFile() ? stored : current;
}

void TGameSettings::ReadSettings() {
    level_ = ReadNumber(QStringLiteral("Level"), 0);
    checkAround_ = ReadCheckAround();
    skinFileName_ = ReadExistingFile(QStringLiteral("SkinFilename"), skinFileName_);
    soundFileName_ = ReadExistingFile(QStringLiteral("SoundsFilename"), soundFileName_);
    soundEnabled_ = ReadByte(QStringLiteral("SoundEnabled"), 1);
    trayMode_ = ReadByte(QStringLiteral("TrayMode"), 1);
    const QString name = registry_.ReadValue(QStringLiteral("PlayerName"));
    playerName_ = name.isEmpty() ? QStringLiteral("Noname") : name;
    gameType_ = ReadByte(QStringLiteral("GameType"), 0);
    const QString address = registry_.ReadValue(QStringLiteral("IPAddress"));
    ipAddress_ = address.isEmpty() ? QStringLiteral("10.0.0.1") : address;
    availableForInternet_ = ReadByte(QStringLiteral("AvailableForInternet"), 0);
    isMaster_ = ReadByte(QStringLiteral("IsMaster"), 1);
    isInternet_ = ReadByte(QStringLiteral("isInternet"), 0);
}

int TGameSettings::ReadRightPlayerType() {
    rightPlayerType_ = ReadNumber(QStringLiteral("RightPlayerType"), 1);
    return rightPlayerType_;
}

bool TGameSettings::ReadCheckAround() {
    int value = 0;
    if (ParseDecimal(registry_.ReadValue(QStringLiteral("CheckAround")), value)) checkAround_ = value != 0;
    return checkAround_;
}

QString TGameSettings::PackagePassword() const {
    const QString stored = registry_.ReadValue(QStringLiteral("PackagePassword"));
    return stored.isEmpty() ? QString::fromLatin1(kDefaultPackagePassword) : stored;
}

void TGameSettings::Write(const QString& name, const QString& text) const { registry_.WriteValue(name, text); }

void TGameSettings::WriteNumber(const QString& name, int value) const { Write(name, QString::number(value)); }

void TGameSettings::SetLevel(int level) {
    level_ = level;
    WriteNumber(QStringLiteral("Level"), level);
}

void TGameSettings::SetCheckAround(bool on) {
    checkAround_ = on;
    WriteNumber(QStringLiteral("CheckAround"), on ? 1 : 0);
}

void TGameSettings::SetTrayMode(bool on) {
    trayMode_ = on ? 1 : 0;
    WriteNumber(QStringLiteral("TrayMode"), trayMode_);
}

void TGameSettings::SetSkinFileName(const QString& path) {
    skinFileName_ = path;
    Write(QStringLiteral("SkinFilename"), path);
}

void TGameSettings::SetSoundFileName(const QString& path) {
    soundFileName_ = path;
    Write(QStringLiteral("SoundsFilename"), path);
}

void TGameSettings::SetSoundEnabled(bool on) {
    soundEnabled_ = on ? 1 : 0;
    WriteNumber(QStringLiteral("SoundEnabled"), soundEnabled_);
}

void TGameSettings::StoreSetup(const QString& playerName, int rightPlayerType, std::uint8_t isInternet,
                               std::uint8_t gameType, const QString& address, std::uint8_t availableForInternet,
                               std::uint8_t isMaster) {
    const QString name = playerName.trimmed();
    if (!name.isEmpty()) playerName_ = name;
    rightPlayerType_ = rightPlayerType;
    isInternet_ = isInternet;
    gameType_ = gameType;
    ipAddress_ = address;
    availableForInternet_ = availableForInternet;
    isMaster_ = isMaster;
    Write(QStringLiteral("PlayerName"), playerName_);
    WriteNumber(QStringLiteral("RightPlayerType"), rightPlayerType_);
    WriteNumber(QStringLiteral("IsInternet"), isInternet_);
    WriteNumber(QStringLiteral("GameType"), gameType_);
    if (isInternet_ == 0) Write(QStringLiteral("IPAddress"), ipAddress_);
    WriteNumber(QStringLiteral("AvailableForInternet"), availableForInternet_);
    WriteNumber(QStringLiteral("IsMaster"), isMaster_);
}

}  // namespace karvel
