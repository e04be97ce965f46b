#include "app/TSavedGame.h"

#include <QFileInfo>

#include "app/TScrambledFile.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

namespace karvel {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString OneLine(QString name) {
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

int LevelFrom(const QString& text, int lowest) {
    const int value = StrToIntStrict(text);
    if (value < lowest || value > TSavedGame::MaxLevel)
        throw EConvertError::Custom(QStringLiteral("'%1' is not a valid level").arg(text));
    return value;
}

}  // namespace

bool TSavedGame::CanSave(bool rightIsComputer, TPlayerStage humanStage, int rightPlayerType) {
    return rightIsComputer && humanStage == psIdle && rightPlayerType == 1;
}

bool TSavedGame::CanLoad(bool rightIsComputer, int rightPlayerType) { return rightIsComputer && rightPlayerType == 1; }

QString TSavedGame::BuildText(const TKVPlayer::SaveInfo& human, const TKVPlayer::SaveInfo& computer, int levelSetting) {
    const QStringList lines{OneLine(human.name),
                            QString::number(human.wins),
                            OneLine(computer.name),
                            QString::number(computer.wins),
                            QString::number(computer.level),
                            QString::number(levelSetting)};
    return lines.join(kLineEnd) + kLineEnd;
}

QStringList TSavedGame::SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

TSavedMatch TSavedGame::ParseText(const QString& text) {
    const QStringList lines = SplitLines(text);
    // The level setting is the line read first, so a short file reports its index.
    if (lines.size() < LineCount) throw EListError(LineCount - 1);
    TSavedMatch match;
    match.levelSetting = LevelFrom(lines[5], 0);
    match.humanName = lines[0];
    match.humanWins = StrToIntStrict(lines[1]);
    match.computerName = lines[2];
    match.computerWins = StrToIntStrict(lines[3]);
    match.computerLevel = LevelFrom(lines[4], 1);
    return match;
}

void TSavedGame::Save(const QString& fileName, const TKVPlayer::SaveInfo& human, const TKVPlayer::SaveInfo& computer,
                      int levelSetting) {
    TScrambledFile::WriteScrambled(fileName, BuildText(human, computer, levelSetting).toUtf8());
}

bool TSavedGame::SaveGame(const QString& fileName, const TKVPlayer& human, const TKVPlayer& right, int levelSetting) {
    if (human.GetKind() != pkHuman || right.GetKind() != pkComputer || human.GetStage() != psIdle) return false;
    Save(fileName, human.GetSaveInfo(), right.GetSaveInfo(), levelSetting);
    return true;
}

std::optional<TSavedMatch> TSavedGame::Load(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return std::nullopt;
    return ParseText(QString::fromUtf8(TScrambledFile::ReadScrambled(fileName)));
}

}  // namespace karvel
