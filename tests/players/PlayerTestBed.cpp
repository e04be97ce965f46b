#include "PlayerTestBed.h"

#include <QGuiApplication>
#include <algorithm>

#include "field/TKVShipGameObject.h"

namespace karvel::test {

namespace {
// The field cuts and paints images; one application for the whole test program.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_players";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}
}  // namespace

RecordingHost::RecordingHost() : screen(400, 200, QImage::Format_ARGB32_Premultiplied) { screen.fill(Qt::black); }

int RecordingHost::ShowInfo(int kind, const QString& text) {
    infos.emplace_back(kind, text);
    return 6;
}

void RecordingHost::ShowLeftPlayer(const QString& name, const QString& stageText, int percent, const QString&,
                                   const QString& scoreText, const QString& shipsAfloat) {
    leftName = name;
    leftStage = stageText;
    leftPercent = percent;
    leftScore = scoreText;
    leftShips = shipsAfloat;
}

void RecordingHost::ShowRightPlayer(const QString& name, const QString& levelText, int percent,
                                    const QString& shipsAfloat) {
    rightName = name;
    rightLevel = levelText;
    rightPercent = percent;
    rightShips = shipsAfloat;
}

static QString MakeFolder(QTemporaryDir& dir, const std::vector<SkinKind>& kinds) {
    EnsureApplication();
    const QString folder = dir.path() + QLatin1Char('/');
    WriteTestSkin(folder, kinds);
    return folder;
}

PlayerTestBed::PlayerTestBed(const std::vector<SkinKind>& kinds)
    : folder(MakeFolder(dir, kinds)), field(host, scheduler, folder), human(scheduler), computer(scheduler, random) {}

PlayerTestBed::~PlayerTestBed() {
    human.Reset();
    computer.Reset();
    field.ClearField();
}

void PlayerTestBed::NewGame(bool checkAround, int computerLevel) {
    human.Reset();
    computer.Reset();
    field.ClearField();
    human.NewGame(&field, &computer, QStringLiteral("Ann"), 0, checkAround, 0, false);
    computer.NewGame(&field, &human, QStringLiteral("Computer"), 0, false, computerLevel, false);
    field.Setup(QStringLiteral("pole.cfg"), &human, host.screen, folder + "objres.cfg", folder + "objkv.cfg",
                folder + "plobj.cfg", 0, 0, &computer);
}

void PlayerTestBed::BeginPlacement() {
    human.BeginPlacement();
    computer.BeginPlacement();
}

void PlayerTestBed::Place(TKVPlayer& player, const std::vector<Spot>& spots) {
    for (const Spot& spot : spots) {
        if (player.CurrentObject() && player.CurrentObject()->Orientation() != spot.orientation)
            player.Move(spot.row, spot.column, 1);
        player.Move(spot.row, spot.column, 0);
    }
}

std::vector<SkinKind> SmallFleet() {
    return {
        {"ship2", 0, "0,1", 2, true, 1, 1},
        {"ship1", 0, "0", 1, false, 1, 1},
        {"mine", 1, "0", 1, false, 1, 1},
    };
}

std::vector<Spot> LeftSpots() { return {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}; }
std::vector<Spot> RightSpots() { return {{0, 11, 0}, {2, 11, 0}, {4, 11, 0}}; }

QStringList CellsOf(int firstColumn, int lastColumn) {
    QStringList cells;
    for (int row = 0; row < 10; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) cells.append(TPole::CellText(row, column));
    return cells;
}

bool HasCue(const RecordingHost& host, int cue) {
    return std::find(host.cues.begin(), host.cues.end(), cue) != host.cues.end();
}

}  // namespace karvel::test
