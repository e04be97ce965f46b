#include "field/TKVPole.h"

#include <cmath>

#include "field/TFieldHost.h"
#include "field/TFieldOwner.h"
#include "field/TKVShipGameObject.h"

namespace karvel {

TKVPole::TKVPole(TFieldHost& host, TScheduler& scheduler, const QString& skinFolder)
    : TPole(host, scheduler, skinFolder) {}

TKVPole::~TKVPole() = default;

void TKVPole::Setup(const QString& fieldFile, TFieldOwner* human, const QImage& background, const QString& bitmapsFile,
                    const QString& kindsFile, const QString& allotmentsFile, int originX, int originY,
                    TFieldOwner* opponent) {
    SetPlayers(human, opponent);
    BuildField(fieldFile, background, bitmapsFile, kindsFile, allotmentsFile, originX, originY);
}

bool TKVPole::CanPreviewAt(int row, int column) {
    if (!activeHuman_ || !selected_ || activeHuman_->GetStage() != psSetShips) return false;
    const TPoleCell* cell = Cell(row, column);
    return cell && cell->Owner() == activeHuman_;
}

TShotResult TKVPole::ShootAt(const TFieldOwner* /*player*/, int row, int column, bool ownShipsOnly) {
    const TPoleCell* cell = Cell(row, column);
    TKVShipGameObject* object = cell ? cell->Object() : nullptr;
    if (!object) return srMiss;
    if (ownShipsOnly && object->GetObjectType() != otShip) return srMiss;
    return object->Hit(cell->ObjectPart());
}

void TKVPole::TargetCells(const TFieldOwner* player, QStringList& list) const {
    list.clear();
    for (int row = 0; row < Height(); ++row) {
        for (int column = 0; column < Width(); ++column) {
            const TPoleCell* cell = Cell(row, column);
            if (cell && cell->Owner() && cell->Owner() != player) list.append(CellText(row, column));
        }
    }
}

void TKVPole::BeginPlacing(TFieldOwner* player) {
    activeHuman_ = player;
    SetCursors(crPlacing, crBlocked);
    Host().EnterPlacement();
}

void TKVPole::EndPlacing() {
    selected_ = nullptr;
    SetCursors(crBlocked, crBlocked);
    Host().LeavePlacement();
}

void TKVPole::BeginAttack() { SetCursors(crBlocked, crAttack); }

void TKVPole::BeginWaiting() { SetCursors(crBlocked, crBlocked); }

void TKVPole::BeginKillOwnShip() {
    SetCursors(crDestroyOwnShip, crBlocked);
    Host().ShowInfo(ikMine, QStringLiteral("You are exploded on mine. Select your ship to destroy."));
}

void TKVPole::GameOver(TFieldOwner* /*player*/, bool won) {
    // No text of our own: the dialog shows the kind's text and plays its cue.
    Host().ShowInfo(won ? ikWin : ikLose, QString());
}

QString TKVPole::StageText(int stage) {
    switch (stage) {
        case psSetShips:
            return QStringLiteral("Set ships");
        case psWaitForEnemy:
            return QStringLiteral("Wait for enemy...");
        case psAttack:
            return QStringLiteral("Attack");
        case psKillOwnShip:
            return QStringLiteral("Kill own ship");
        default:
            return QStringLiteral("Game over");
    }
}

QString TKVPole::ElapsedText(double elapsedTime) {
    constexpr double kDayMs = 86400000.0;
    // A match may outlast a day: the hours keep counting instead of starting again at midnight.
    long long ms = std::isfinite(elapsedTime) ? std::llround(elapsedTime * kDayMs) : 0;
    if (ms < 0) ms = 0;
    if (ms > 99999LL * 3600 * 1000) ms = 99999LL * 3600 * 1000;
    const long long seconds = ms / 1000;
    const long long hours = seconds / 3600;
    const int minutes = static_cast<int>(seconds / 60 % 60);
    // Made by hand: every status refresh formats it.
    char text[16];
    int n = 0;
    char digits[8];
    int d = 0;
    for (long long h = hours; d == 0 || h > 0; h /= 10) digits[d++] = static_cast<char>('0' + h % 10);
    if (d < 2) text[n++] = '0';  // "0:05:03" is one short of 8 characters
    while (d > 0) text[n++] = digits[--d];
    text[n++] = ':';
    text[n++] = static_cast<char>('0' + minutes / 10);
    text[n++] = static_cast<char>('0' + minutes % 10);
    text[n++] = ':';
    text[n++] = static_cast<char>('0' + seconds % 60 / 10);
    text[n++] = static_cast<char>('0' + seconds % 10);
    return QString::fromLatin1(text, n);
}

void TKVPole::ShowPlayerStatus(const TFieldOwner* player, const QString& name, int level, double elapsedTime,
                               const QString& scoreText, int percent, int shipsAfloat, int stage) {
    // Before the first Setup the field cannot tell the panels apart; the human's line would land
    // in the opponent's panel. The next recount after Setup shows both.
    if (!Player(0)) return;
    const QString stageText = StageText(stage);
    const QString timeText = ElapsedText(elapsedTime);
    if (player && player == Player(0))
        Host().ShowLeftPlayer(name, stageText, percent, timeText, scoreText, QString::number(shipsAfloat));
    else Host().ShowRightPlayer(name, QString::number(level), percent, QString::number(shipsAfloat));
}

}  // namespace karvel
