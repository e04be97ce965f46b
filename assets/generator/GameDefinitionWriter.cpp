/*
 * Writes the text definitions of fields, game types and object kinds together with the bitmaps
 * they name. The files are tied by plain strings: a field names cell pictures, a game type names
 * its kinds and allotment files, an allotment names a kind, and a kind names its sprite file and
 * button pictures, so a name changed in one place must change in the others. WriteAll saves the
 * water cells, then the fields, the object pictures and the game types. shoalCells_ carries state
 * from one field to the next.
 */
#include "GameDefinitionWriter.h"

#include <QStringList>

#include "ButtonPainter.h"
#include "MinePainter.h"
#include "PaintKit.h"
#include "ShipFrameLayout.h"
#include "ShipPainter.h"
#include "SkinOutput.h"
#include "SplashPainter.h"
#include "WaterPainter.h"

namespace {

// The water pattern repeats every Period cells, so the whole grid gets by with the Period x Period
// tiles saved by WriteCells.
QString WaterName(int row, int column) {
    return QString("wat%1%2").arg(row % WaterPainter::Period).arg(column % WaterPainter::Period);
}

// A shoal picture belongs to one cell, so the name holds the true position: row 2, column 17 gives
// shoal0217.
QString ShoalName(int row, int column) {
    return QString("shoal%1%2").arg(row, 2, 10, QChar('0')).arg(column, 2, 10, QChar('0'));
}

QString ShipSpriteText() {
    using F = ShipFrameLayout;
    // arg() fills the lowest numbered marker left, so the order of the calls must follow the
    // numbers. Two-digit markers are read whole: %1 does not match the start of %10 or %11.
    return QString(
               "// Frames of part 0; every part has a block of disptonextchimney frames,\n"
               "// first all parts lying along a row, then all parts turned.\n"
               "disptonextchimney=%1\nsistayonpole=%2\nsicannotstay=%3\nsiapodbilistart=%4\nsiapodbilistop=%5\n"
               "siaburningstart=%6\nsiaburningstop=%7\nsiafterburning=%8\nsiacrashstart=%9\nsiacrashstop=%10\n"
               "sidestroyed=%11\n")
        .arg(F::Block)
        .arg(F::Stay)
        .arg(F::CannotStay)
        .arg(F::HitStart)
        .arg(F::HitStop)
        .arg(F::BurnStart)
        .arg(F::BurnStop)
        .arg(F::AfterBurning)
        .arg(F::CrashStart)
        .arg(F::CrashStop)
        .arg(F::Destroyed);
}

}  // namespace

GameDefinitionWriter::GameDefinitionWriter(SkinOutput& output) : out_(output) {}

// Lists one number per cell, counting by ones, or by tens when turned: three cells give 0,1,2 or
// 0,10,20.
QString GameDefinitionWriter::ShapeText(int cells, bool turned) const {
    QStringList parts;
    for (int i = 0; i < cells; ++i) parts << QString::number(turned ? i * 10 : i);
    return parts.join(",");
}

void GameDefinitionWriter::WriteCells() {
    const WaterPainter water(CellSize);
    for (int r = 0; r < WaterPainter::Period; ++r)
        for (int c = 0; c < WaterPainter::Period; ++c) out_.SaveBmp(WaterName(r, c) + ".bmp", water.Tile(r, c));
    for (int r = 0; r < 2; ++r) out_.SaveBmp(QString("sep%1.bmp").arg(r), water.Separator(r));
}

void GameDefinitionWriter::WriteField(const QString& fileName, const std::vector<std::pair<int, int>>& shoals) {
    const WaterPainter water(CellSize);
    QStringList lines;
    lines << "// Both areas on one grid: columns 0-9 the left player's, 10 the breakwater, 11-20 the right player's."
          << "version=1" << QString("width=%1").arg(Columns) << QString("height=%1").arg(Rows)
          << QString("cellwidth=%1").arg(CellSize) << QString("cellheight=%1").arg(CellSize) << "leftcoord=0"
          << "topcoord=0" << QString("rightcoord=%1").arg(Columns - 1) << QString("bottomcoord=%1").arg(Rows - 1);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            // Cells are numbered row by row across both areas: row 2, column 17 is 2 * 21 + 17 =
            // 59.
            const int n = r * Columns + c;
            const bool separator = c == SeparatorColumn;
            bool shoal = false;
            for (auto [sr, sc] : shoals) shoal = shoal || (sr == r && sc == c);
            int type = 1;
            int player = c < SeparatorColumn ? 0 : 1;
            QString resource = WaterName(r, c);
            // The separator is tested first, so a shoal listed in column 10 has no effect.
            if (separator) {
                type = 0;
                player = NoPlayerId;
                resource = QString("sep%1").arg(r % 2);
            } else if (shoal) {
                type = 2;
                resource = ShoalName(r, c);
                bool known = false;
                // A shoal shared by several fields is saved once, as its file name depends only on
                // the position. Shoal also receives the number saved before it, so the order of
                // fields and cells counts.
                for (auto [kr, kc] : shoalCells_) known = known || (kr == r && kc == c);
                if (!known) {
                    out_.SaveBmp(resource + ".bmp", water.Shoal(r, c, int(shoalCells_.size())));
                    shoalCells_.emplace_back(r, c);
                }
            }
            lines << QString("ctype[%1]=%2").arg(n).arg(type) << QString("cplayerid[%1]=%2").arg(n).arg(player)
                  << QString("crresource[%1]=%2").arg(n).arg(resource) << QString("crmaskcolor[%1]=clBlack").arg(n)
                  << QString("crtype[%1]=0").arg(n) << QString("crheight[%1]=0").arg(n)
                  << QString("crtraficability[%1]=5").arg(n) << QString("crdefaultstate[%1]=0").arg(n);
        }
    out_.SaveText(fileName, lines.join("\n") + "\n");
}

void GameDefinitionWriter::WriteObjectPictures() {
    const ShipPainter ships(CellSize);
    for (int len = 1; len <= 5; ++len) out_.SaveBmp(QString("ship%1.bmp").arg(len), ships.Sheet(len));
    const MinePainter mine(CellSize);
    out_.SaveBmp("mine.bmp", mine.Sheet());
    out_.SaveBmp("splash.bmp", SplashPainter(CellSize).Sheet());

    const QSize cell = PlacementButtonCell();
    // Leaves 14 pixels over in each direction: 58 x 42 for the picture in a cell of 72 x 56.
    const QSize box(cell.width() - 14, cell.height() - 14);
    // The same colour is written out in MainWindowPainter::PlacementPanel; change both together.
    const QColor panel(20, 30, 44);  // the slot wells of the placement panel behind the buttons
    for (int len = 1; len <= 5; ++len) {
        const QString caption = QString::number(len);
        out_.SaveBmp(
            QString("setship%1.bmp").arg(len),
            ButtonPainter::FourState(cell, ButtonPainter::PictureFace(ships.Icon(len, false, box), caption), panel));
        // One-cell ships get no turned button. The boat has turns set to false, so WriteGameType
        // leaves the matching key empty.
        if (len > 1)
            out_.SaveBmp(
                QString("setship%1a.bmp").arg(len),
                ButtonPainter::FourState(cell, ButtonPainter::PictureFace(ships.Icon(len, true, box), caption), panel));
    }
    out_.SaveBmp("setmine.bmp",
                 ButtonPainter::FourState(cell, ButtonPainter::PictureFace(mine.Icon(QSize(34, 34)), ""), panel));

    out_.SaveText("objres.cfg",
                  "// Object bitmaps and their transparent colour; the line number is the slot.\n"
                  "ship1=clFuchsia\nship2=clFuchsia\nship3=clFuchsia\nship4=clFuchsia\nship5=clFuchsia\n"
                  "mine=clFuchsia\nsplash=clFuchsia\n");
    for (int len = 1; len <= 5; ++len) out_.SaveText(QString("ship%1.cfg").arg(len), ShipSpriteText());
    out_.SaveText("mine.cfg", ShipSpriteText());
    // Frames count from 0, so the last one of the bang is Frames - 1.
    out_.SaveText("splash.cfg", QString("disptonextpart=%1\nsiabangstart=0\nsiabangstop=%2\nsiafterbang=%3\n")
                                    .arg(SplashPainter::Block)
                                    .arg(SplashPainter::Frames - 1)
                                    .arg(SplashPainter::Mark));
}

void GameDefinitionWriter::WriteGameType(const QString& typeFile, const QString& kindsFile, const QString& allotFile,
                                         const std::vector<Kind>& kinds, const std::vector<Allotment>& fleet) {
    out_.SaveText(typeFile, QString("objres=objres.cfg\nobjectsresources=objres.cfg\nobjects=%1\nplayersobjects=%2\n")
                                .arg(kindsFile, allotFile));

    // Each kind begins with an empty entry, which the join makes into a blank line between blocks;
    // mid(1) drops the newline this leaves at the very top.
    QStringList k;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Kind& kind = kinds[i];
        const QString n = QString("[%1]=").arg(i);
        k << ""
          << "type" + n + QString::number(kind.type) << "name" + n + kind.name
          << "numbercells" + n + QString::number(kind.cells) << "configurationcells" + n + ShapeText(kind.cells, false)
          << "resource" + n + kind.resource << "resourcecfgfilename" + n + kind.resource + ".cfg";
        // The block of an animation ends here, without armour, hits or button pictures.
        if (kind.type == 2) {
            k << "listofrelieftypesforthisanimation" + n + "0";
            continue;
        }
        k << "defaultstate" + n + "0"
          << "armor" + n + "1"
          << "hits" + n + QString::number(kind.cells) << "depth" + n + "0";
        // Rebuilds the names saved by WriteObjectPictures: setmine for the mine, otherwise "set"
        // plus the resource, so ship3 gives setship3.bmp and setship3a.bmp.
        const QString pic = kind.type == 1 ? QString("setmine") : QString("set") + kind.resource;
        k << "pictureforsetbtn" + n + pic + ".bmp";
        k << "pictureforsetabtn" + n + (kind.turns ? pic + "a.bmp" : QString());
    }
    out_.SaveText(kindsFile, k.join("\n").mid(1) + "\n");

    QStringList a;
    // The index runs on across both players, as all rows share one list: with seven allotments
    // player 0 has 0 to 6 and player 1 has 7 to 13. Minimum and maximum equal the number of
    // copies, so the fleet size is settled.
    int index = 0;
    for (int player = 0; player < 2; ++player)
        for (const Allotment& item : fleet) {
            const QString n = QString("[%1]=").arg(index++);
            a << ""
              << "playerid" + n + QString::number(player) << "objectname" + n + item.kind
              << "numberobjectcopy" + n + QString::number(item.copies)
              << "minnumberobjectcopy" + n + QString::number(item.copies)
              << "maxnumberobjectcopy" + n + QString::number(item.copies);
        }
    out_.SaveText(allotFile, a.join("\n").mid(1) + "\n");
}

void GameDefinitionWriter::WriteAll() {
    WriteCells();
    WriteField("pole1.cfg", {});
    // A few shoals in each area: nothing can be placed there, but they can be shot at.
    WriteField("pole2.cfg", {{1, 2}, {4, 6}, {7, 3}, {8, 8}, {2, 17}, {5, 13}, {6, 19}, {9, 15}});
    out_.SaveText("polelist.cfg", "Open sea=pole1.cfg\nShoals=pole2.cfg\n");

    WriteObjectPictures();
    // The place of a kind in the list passed below becomes its index in the kinds file, so the
    // splash is 0 in both game types.
    const Kind splash{"Splash", 2, 1, "splash", false};
    const Kind carrier{"Carrier", 0, 5, "ship5", true};
    const Kind battleship{"Battleship", 0, 4, "ship4", true};
    const Kind cruiser{"Cruiser", 0, 3, "ship3", true};
    const Kind destroyer{"Destroyer", 0, 2, "ship2", true};
    const Kind boat{"Boat", 0, 1, "ship1", false};
    const Kind mine{"Mine", 1, 1, "mine", false};
    // Largest first, so a random placement still finds room for everything.
    WriteGameType(
        "standard.cfg", "objkv.cfg", "plobj.cfg", {splash, carrier, battleship, cruiser, destroyer, boat, mine},
        {{"Carrier", 1}, {"Battleship", 1}, {"Cruiser", 2}, {"Destroyer", 2}, {"Boat", 2}, {"Mine", 3}, {"Splash", 1}});
    // An allotment must name a kind from the list of its own game type; carrier and mine are left
    // out of both here. The ships cover 4 + 6 + 6 + 4 = 20 cells for each player.
    WriteGameType("classic.cfg", "objkvc.cfg", "plobjc.cfg", {splash, battleship, cruiser, destroyer, boat},
                  {{"Battleship", 1}, {"Cruiser", 2}, {"Destroyer", 3}, {"Boat", 4}, {"Splash", 1}});
    out_.SaveText("gtypes.cfg", "Standard=standard.cfg\nClassic=classic.cfg\n");
}
