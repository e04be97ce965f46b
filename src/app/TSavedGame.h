#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "players/PlayerTypes.h"
#include "players/TKVPlayer.h"

namespace karvel {

// A match against the computer between two games, as a saved file holds it.
struct TSavedMatch {
    QString humanName;
    int humanWins = 0;
    QString computerName;
    int computerWins = 0;
    int computerLevel = 1;  // the level for the next game, 1..7
    int levelSetting = 0;   // 0 Auto, 1..7 fixed
};

// Saved matches (.kvs): six lines, each ended by CR LF, scrambled by TScrambledFile:
//   0 human name, 1 human wins, 2 computer name, 3 computer wins, 4 computer level, 5 level setting.
// No board is saved: resuming starts a fresh game with these names, scores and level.
class TSavedGame {
public:
    static constexpr int LineCount = 6;
    static constexpr int MaxLevel = 7;

    // The enabling rules of "Save..." and "Load".
    static bool CanSave(bool rightIsComputer, TPlayerStage humanStage, int rightPlayerType);
    static bool CanLoad(bool rightIsComputer, int rightPlayerType);

    // The plain text of a save. A line break inside a name would shift every later line, so it
    // becomes a blank.
    static QString BuildText(const TKVPlayer::SaveInfo& human, const TKVPlayer::SaveInfo& computer, int levelSetting);
    // Checks every line before it returns anything, so a broken text changes nothing: fewer than six
    // lines raise EListError (with the index of the line the load asked for first, 5), a number
    // that does not read raises EConvertError, a level outside 1..7 or a level setting outside
    // 0..7 raises EConvertError too.
    static TSavedMatch ParseText(const QString& text);
    // A carriage return, a line feed or both end a line; a break at the very end adds no line.
    static QStringList SplitLines(const QString& text);

    // Writes the save; raises the write error of TScrambledFile and leaves any old file unchanged.
    static void Save(const QString& fileName, const TKVPlayer::SaveInfo& human, const TKVPlayer::SaveInfo& computer,
                     int levelSetting);
    // Saves only between games against the computer: does nothing and returns false unless `human`
    // is the human, `right` is the computer and the human is idle.
    static bool SaveGame(const QString& fileName, const TKVPlayer& human, const TKVPlayer& right, int levelSetting);
    // No value when the file does not exist. Raises EFOpenError when it cannot be read, and the
    // errors of ParseText for a broken file.
    static std::optional<TSavedMatch> Load(const QString& fileName);
};

}  // namespace karvel
