// The game definitions of the generated skin, read back through the game's own readers.

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

#include "SkinFolder.h"
#include "definitions/ConfigLines.h"
#include "definitions/ObjectBitmapList.h"
#include "definitions/SpriteConfiguration.h"
#include "definitions/TBitmapResource.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TConfigurationParameters.h"
#include "definitions/TObjectConfigurationParameters.h"
#include "definitions/TPlajerObjectsConfigurationParameters.h"
#include "definitions/TPoleConfigurationParameters.h"

using namespace karvel;

namespace {

// File names taken from one game type's configuration; all three stay empty when the type is not
// listed.
struct GameType {
    QString bitmaps, kinds, allotments;
};

// Works in two steps: gtypes.cfg maps the type's name to a file, and that file names the three
// lists. Callers detect an unknown type by an empty field.
GameType ReadGameType(const QString& name) {
    QString file;
    // The "=" belongs to the prefix, so "Standard" does not match a line starting "Standard2=".
    // For "Standard" the value starts at position 9. If a name is listed twice, the later line
    // wins.
    for (const QString& line : LoadPreparedConfigFile(SkinFolder::Path("gtypes.cfg")))
        if (line.startsWith(name + "=")) file = line.mid(name.size() + 1);
    if (file.isEmpty()) return {};
    TConfigurationParameters cfg(SkinFolder::Path(file));
    GameType t;
    t.bitmaps = cfg.TakeValue("objectsresources");
    t.kinds = cfg.TakeValue("objects");
    t.allotments = cfg.TakeValue("playersobjects");
    return t;
}

// The search stops at the first empty slot, so entries must fill the table from the front. The
// pointer still belongs to the table and is valid while the table lives; null means no such name.
const TObjectConfigurationParameters* Kind(const TObjectKindTable& kinds, const QString& name) {
    for (const auto& k : kinds) {
        if (!k) break;
        if (k->name == name) return k.get();
    }
    return nullptr;
}

// Ship cell counts per player, sorted from the largest, and the number of mines.
std::map<int, std::pair<std::vector<int>, int>> Fleets(const TObjectKindTable& kinds,
                                                       const TAllotmentTable& allotments) {
    std::map<int, std::pair<std::vector<int>, int>> fleets;
    for (const auto& a : allotments) {
        if (!a) break;
        const auto* kind = Kind(kinds, a->objectName);
        // ASSERT cannot be used in a function that returns a value, so a missing kind is reported
        // here and skipped below.
        EXPECT_NE(kind, nullptr) << a->objectName.toStdString();
        // Type 2 is the splash kind and counts as neither ship nor mine. A player with nothing but
        // splashes gets no entry in the map.
        if (!kind || kind->type == 2) continue;
        // A fixed count wins; zero means the minimum is used, so 0 copies with a minimum of 2
        // counts as 2.
        const int copies = a->numberOfCopies != 0 ? a->numberOfCopies : a->minNumberOfCopies;
        for (int i = 0; i < copies; ++i) {
            if (kind->type == 1) ++fleets[a->playerId].second;
            else fleets[a->playerId].first.push_back(kind->numberOfCells);
        }
    }
    // Sorting through reverse iterators puts the largest first, {1, 4, 2} becoming {4, 2, 1}. The
    // lists are later compared element by element, so the order must not depend on the file.
    for (auto& [player, fleet] : fleets) std::sort(fleet.first.rbegin(), fleet.first.rend());
    return fleets;
}

}  // namespace

TEST(SkinFields, EveryFieldReadsBackWithACellRecordForEveryCell) {
    const TCfgPoleList list("polelist.cfg", SkinFolder::Path());
    ASSERT_GE(list.Lines().size(), 2);
    int fieldsWithShoals = 0;
    for (const QString& line : list.Lines()) {
        // Without an "=" indexOf() gives -1, so the whole line is taken as the file name.
        const QString file = line.mid(line.indexOf('=') + 1);
        TPoleConfigurationParameters field;
        ASSERT_TRUE(ReadFieldFile(SkinFolder::Path(file), field)) << file.toStdString();
        ASSERT_EQ(field.width, 21);
        ASSERT_EQ(field.height, 10);
        // The right and bottom edges are the last column and row, inclusive: 21 - 1 and 10 - 1.
        EXPECT_EQ(field.right, 20);
        EXPECT_EQ(field.bottom, 9);
        bool shoalLeft = false, shoalRight = false;
        for (int r = 0; r < field.height; ++r)
            for (int c = 0; c < field.width; ++c) {
                // Cells are stored row by row: row 3, column 4 is cell 3 * 21 + 4 = 67.
                const auto* cell = field.Cell(r * field.width + c);
                ASSERT_NE(cell, nullptr) << file.toStdString() << " cell " << r << "," << c;
                EXPECT_TRUE(QFileInfo::exists(SkinFolder::Path(cell->resource + ".bmp")))
                    << cell->resource.toStdString();
                if (c == 10) {
                    // The breakwater: never marked, and nobody's.
                    EXPECT_EQ(cell->cellType, 0);
                    EXPECT_TRUE(cell->playerId != 0 && cell->playerId != 1);
                    continue;
                }
                // Column 10 splits the 21 columns evenly: 0 to 9 belong to player 0, and 11 to 20
                // to player 1.
                EXPECT_EQ(cell->playerId, c < 10 ? 0 : 1) << r << "," << c;
                // Type 1 is the ordinary cell; another non-zero type counts as a shoal on its
                // side.
                if (cell->cellType != 1) {
                    EXPECT_NE(cell->cellType, 0);
                    (c < 10 ? shoalLeft : shoalRight) = true;
                }
            }
        // Cut at the field's cell size, the first cell's picture must give exactly one frame, so
        // the picture and the field agree on the size.
        const TBitmapResource sample(field.Cell(0)->resource, field.cellWidth, field.cellHeight, SkinFolder::Path(), 0);
        EXPECT_EQ(sample.Count(), 1);
        // A field counts only with shoals on both sides, so neither player alone has them.
        if (shoalLeft && shoalRight) ++fieldsWithShoals;
    }
    EXPECT_GE(fieldsWithShoals, 1);
}

TEST(SkinGameTypes, StandardHasAFleetAndMinesClassicTheTenShips) {
    const GameType standard = ReadGameType("Standard");
    const GameType classic = ReadGameType("Classic");
    ASSERT_FALSE(standard.kinds.isEmpty());
    ASSERT_FALSE(classic.kinds.isEmpty());
    for (const bool isClassic : {false, true}) {
        const GameType& t = isClassic ? classic : standard;
        TObjectKindTable kinds;
        TAllotmentTable allotments;
        ASSERT_TRUE(ReadObjectKinds(SkinFolder::Path(t.kinds), kinds));
        ASSERT_TRUE(ReadAllotments(SkinFolder::Path(t.allotments), allotments));
        const auto fleets = Fleets(kinds, allotments);
        // Checked before at() is used below, which throws for a player without an entry.
        ASSERT_EQ(fleets.size(), 2u);
        // The pair holds ships and mines, so one comparison covers both.
        EXPECT_EQ(fleets.at(0), fleets.at(1)) << "both players get the same fleet";
        if (isClassic) {
            // Ten ships on 20 cells, written largest first to match the order Fleets() returns.
            EXPECT_EQ(fleets.at(0).first, (std::vector<int>{4, 3, 3, 2, 2, 2, 1, 1, 1, 1}));
            EXPECT_EQ(fleets.at(0).second, 0);
        } else {
            EXPECT_GE(fleets.at(0).first.size(), 5u);
            EXPECT_GT(fleets.at(0).second, 0);
        }
        // Both players have a splash to mark their misses.
        for (int player : {0, 1}) {
            bool splash = false;
            for (const auto& a : allotments)
                if (a && a->playerId == player && Kind(kinds, a->objectName) && Kind(kinds, a->objectName)->type == 2)
                    splash = true;
            EXPECT_TRUE(splash) << player;
        }
    }
}

TEST(SkinGameTypes, KindsMatchTheirShapesSheetsAndButtons) {
    for (const char* name : {"Standard", "Classic"}) {
        const GameType t = ReadGameType(name);
        std::vector<TObjectBitmapEntry> bitmaps;
        ASSERT_TRUE(ReadObjectBitmapList(SkinFolder::Path(t.bitmaps), bitmaps));
        TObjectKindTable kinds;
        ASSERT_TRUE(ReadObjectKinds(SkinFolder::Path(t.kinds), kinds));
        int count = 0;
        for (const auto& kind : kinds) {
            if (!kind) break;
            ++count;
            const std::string label = std::string(name) + " " + kind->name.toStdString();
            const std::vector<int> shape = SplitIntegerList(kind->configurationCells);
            // The shape list must name one position for each cell of the kind.
            ASSERT_EQ(int(shape.size()), kind->numberOfCells) << label;
            for (int position : shape) EXPECT_TRUE(position >= 0 && position < 100) << label;
            // The kind refers to its sheet by resource name. The matching entry must be in use,
            // and it supplies the mask colour the sheet is loaded with.
            const auto bitmap = std::find_if(bitmaps.begin(), bitmaps.end(), [&](const TObjectBitmapEntry& e) {
                return e.used && e.name == kind->resource;
            });
            ASSERT_NE(bitmap, bitmaps.end()) << label;
            const TBitmapResource sheet(kind->resource, 32, 32, SkinFolder::Path(), bitmap->maskColour);
            const QString sprite = SkinFolder::Path(kind->resourceConfigFileName);
            ASSERT_TRUE(QFileInfo::exists(sprite)) << label;
            const int n = kind->numberOfCells;
            if (kind->type == 2) {
                const auto s = TAnimationSpriteConfigurationParameters::Read(sprite);
                EXPECT_GT(s.afterBang, 0) << label << ": a miss leaves a mark";
                // Each further part shifts the animation by the step. With a stop of 5, a step of
                // 6 and two cells, the last frame is 5 + 6 = 11, so the sheet needs at least 12
                // frames.
                EXPECT_LT(s.bangStop + s.dispToNextPart * (n - 1), sheet.Count()) << label;
                EXPECT_LT(s.afterBang, sheet.Count()) << label;
                // The added commas make this a match on a whole number: "0,3" becomes ",0,3," and
                // passes, while "10,20" does not.
                EXPECT_TRUE(("," + kind->reliefTypes + ",").contains(",0,")) << label << ": plays on the cells' relief";
                // Splash kinds end here, since the ship sprite and set-button checks below do not
                // apply to them.
                continue;
            }
            const auto s = TShipSpriteConfigurationParameters::Read(sprite);
            // The highest frame any part names in either orientation lies on the sheet.
            const int last = std::max({s.stayOnPole, s.cannotStay, s.hitStop, s.burningStop, s.afterBurning,
                                       s.crashStop, s.destroyed}) +
                             s.dispToNextChimney * (2 * n - 1);
            // Three cells in two orientations make six parts, so the last is shifted 2 * 3 - 1 = 5
            // steps. With a highest base frame of 10 and a step of 1 that is frame 15, and the
            // sheet needs at least 16.
            EXPECT_LT(last, sheet.Count()) << label;
            EXPECT_LT(s.hitStart, s.hitStop);
            EXPECT_LT(s.burningStart, s.burningStop);
            EXPECT_LT(s.crashStart, s.crashStop);
            // The name is tested before the file because an empty one would become the path of the
            // skin folder itself, which exists.
            ASSERT_FALSE(kind->pictureForSetButton.isEmpty()) << label;
            EXPECT_TRUE(QFileInfo::exists(SkinFolder::Path(kind->pictureForSetButton))) << label;
            // A kind that turns has its second picture; a single cell has nothing to turn.
            if (n > 1) {
                EXPECT_TRUE(QFileInfo::exists(SkinFolder::Path(kind->pictureForTurnedSetButton))) << label;
            } else {
                EXPECT_TRUE(kind->pictureForTurnedSetButton.isEmpty()) << label;
            }
        }
        // Keeps an empty or shortened table from passing just because the loop had little to
        // check.
        EXPECT_GE(count, 5) << name;
    }
}
