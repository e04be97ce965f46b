/*
 * Checks what a field becomes when it is set up from a skin's text files and bitmaps: the grid and
 * its owners, the objects handed to each player, and the sheets they are drawn with. Most tests
 * write altered files into a private skin copy, run Setup with two fake owners, then look at the
 * cells, the owners' object lists and the messages the host collected. Several also cover missing,
 * contradictory or extreme files, where the field either carries on with less, posts a message or
 * throws. Tests that build repeatedly on one field empty the owners' lists and call ClearField
 * before the next Setup.
 */
#include <gtest/gtest.h>
#include <limits>

#include "FieldTestSupport.h"
#include "definitions/TBitmapResource.h"
#include "definitions/TPoleConfigurationParameters.h"
#include "field/TPoleGraphics.h"
#include "platform/GameError.h"

using namespace karvel;
using namespace karvel::test;

namespace {

// Keeps the order of the owner's list, so one comparison checks kinds, counts and order together.
QStringList Names(const FakeOwner& owner) {
    QStringList names;
    for (const auto& o : owner.objects) names << o->GetName();
    return names;
}

}  // namespace

TEST(FieldBuild, FixtureFieldHasTwoAreasAndAnUnownedSeparator) {
    FieldRig rig;
    const TKVPole& field = rig.field;
    ASSERT_EQ(field.Width(), 21);
    ASSERT_EQ(field.Height(), 10);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 21; ++column) {
            const TPoleCell* cell = field.Cell(row, column);
            ASSERT_NE(cell, nullptr);
            // Columns 0 to 9 belong to the human and 11 to 20 to the opponent; column 10 separates
            // them, with no owner and cell type 0.
            const TFieldOwner* expected = column < 10 ? &rig.human : column > 10 ? &rig.opponent : nullptr;
            EXPECT_EQ(cell->Owner(), expected) << row << "," << column;
            EXPECT_EQ(cell->CellType(), column == 10 ? 0 : 1);
            EXPECT_EQ(cell->Relief().ReliefType(), 0);
            EXPECT_EQ(cell->Relief().CurrentFrame(), 0);
        }
    }
    // Positions outside the grid give a null cell instead of a wrapped or clamped one; 10 and 21
    // are the first row and column past the end.
    EXPECT_EQ(field.Cell(10, 0), nullptr);
    EXPECT_EQ(field.Cell(0, 21), nullptr);
    EXPECT_EQ(field.Cell(-1, 0), nullptr);
    // The field picture starts as the background's rectangle at the origin, reliefs drawn over it.
    EXPECT_EQ(field.Graphics()->Buffer().size(), QSize(21 * 8, 10 * 8));
    EXPECT_EQ(field.Graphics()->Buffer().pixel(3, 3), qRgb(0, 0, 160));
    // Column 10 starts at x = 80, so this samples the separator's relief, which differs in colour
    // from the area cells.
    EXPECT_EQ(field.Graphics()->Buffer().pixel(10 * 8 + 3, 3), qRgb(96, 96, 96));
}

TEST(FieldBuild, AllotmentsGiveEachPlayerItsFleetInOrder) {
    // One ship4, two ship3, three ship2, four ship1 and three mines, 13 in all. The splash is
    // allotted too but goes to the animations list, so it is absent here.
    const QStringList standard{"ship4", "ship3", "ship3", "ship2", "ship2", "ship2", "ship1",
                               "ship1", "ship1", "ship1", "mine",  "mine",  "mine"};
    FieldRig rig;
    EXPECT_EQ(Names(rig.human), standard);
    EXPECT_EQ(Names(rig.opponent), standard);
    // Asserted rather than expected, because the next line and a later one index the first
    // animation.
    ASSERT_EQ(rig.human.animations.size(), 1u);
    EXPECT_EQ(rig.human.animations[0]->GetName(), "splash");
    for (const auto& o : rig.human.objects) {
        EXPECT_EQ(o->Owner(), &rig.human);
        // Fresh objects have no place on the field yet, and this is the state they start in.
        EXPECT_EQ(o->GetState(), ssCannotStay);
        EXPECT_NE(o->Frames(), nullptr);
        EXPECT_EQ(o->FrameInterval(), 150);
    }
    // The ten ships take indices 0 to 9, so index 10 is the first mine.
    EXPECT_EQ(rig.human.objects[10]->GetObjectType(), otMine);
    EXPECT_EQ(rig.human.animations[0]->FrameInterval(), 120);

    FieldRig classic(FixtureSkin(), "players_classic.cfg");
    // The classic allotment yields the same ten ships and no mines.
    EXPECT_EQ(Names(classic.human), standard.mid(0, 10));
}

TEST(FieldBuild, AllotmentEdgeCases) {
    struct Case {
        const char* what;
        QString allotments;
        QStringList human;
    };
    // The minimum replaces a copy count of 0, whether written or left out: with no count and a
    // minimum of 3, three ships are made. A count of -1 is not raised to the minimum and makes
    // none. Reading ends at the first index without an entry, so ship3 at index 3 is never reached
    // when index 2 is absent. Entries without a player id go to the human.
    const Case cases[] = {
        {"copies 0 takes the minimum", "objectname[0]=ship1\nminnumberobjectcopy[0]=3\n", {"ship1", "ship1", "ship1"}},
        {"copies and minimum 0", "objectname[0]=ship1\n", {}},
        {"negative copies", "objectname[0]=ship1\nnumberobjectcopy[0]=-1\nminnumberobjectcopy[0]=3\n", {}},
        {"unknown kind skipped",
         "objectname[0]=boat\nnumberobjectcopy[0]=1\nobjectname[1]=mine\nnumberobjectcopy[1]=1\n",
         {"mine"}},
        {"stops at the first gap",
         "objectname[0]=ship1\nnumberobjectcopy[0]=1\nobjectname[1]=ship2\nnumberobjectcopy[1]=1\n"
         "objectname[3]=ship3\nnumberobjectcopy[3]=1\n",
         {"ship1", "ship2"}},
        {"player id naming nobody", "playerid[0]=2\nobjectname[0]=ship1\nnumberobjectcopy[0]=2\n", {}},
        {"animation kind goes to the animations", "objectname[0]=splash\nnumberobjectcopy[0]=2\n", {}},
        {"at most 100 per player", "objectname[0]=ship1\nnumberobjectcopy[0]=150\n", QStringList(100, "ship1")},
    };
    for (const Case& c : cases) {
        SkinCopy skin;
        skin.Write("allot.cfg", c.allotments);
        FieldRig rig(skin.Path(), "allot.cfg");
        EXPECT_EQ(Names(rig.human), c.human) << c.what;
        // None of the entries names the opponent, so nothing may spill over to it, not even what
        // exceeds the human's limit of 100.
        EXPECT_TRUE(rig.opponent.objects.empty()) << c.what;
        EXPECT_TRUE(rig.host.messages.isEmpty()) << c.what;
    }
}

TEST(FieldBuild, KindLookupRules) {
    SkinCopy skin;
    // Kind 1 missing: kind 2 is never found. Kind 0 and 3 share a name; kind 4 has type 5;
    // kind 3 has only a name: a ship without parts.
    skin.Write("kinds.cfg",
               "type[0]=0\nname[0]=twin\nnumbercells[0]=2\nconfigurationcells[0]=0,1\nresource[0]=ship2\n"
               "type[2]=0\nname[2]=hidden\nnumbercells[2]=1\nresource[2]=ship1\n");
    // Here kinds 0 and 1 are both called twin, with 2 and 3 cells, so the part count tells which
    // one was picked.
    skin.Write("kinds2.cfg",
               "type[0]=0\nname[0]=twin\nnumbercells[0]=2\nconfigurationcells[0]=0,1\nresource[0]=ship2\n"
               "type[1]=0\nname[1]=twin\nnumbercells[1]=3\nresource[1]=ship3\n"
               "type[2]=5\nname[2]=odd\nresource[2]=ship1\n"
               "name[3]=bare\n");
    // Both kind files are used with this one allotment. Names that a kind file does not offer are
    // skipped, and the entries after them are still read.
    skin.Write("allot.cfg",
               "objectname[0]=hidden\nnumberobjectcopy[0]=1\nobjectname[1]=twin\nnumberobjectcopy[1]=1\n"
               "objectname[2]=odd\nnumberobjectcopy[2]=1\nobjectname[3]=bare\nnumberobjectcopy[3]=1\n");
    {
        FakeHost host;
        TVirtualScheduler scheduler;
        FakeOwner human, opponent;
        TKVPole field(host, scheduler, skin.Path());
        field.Setup("field.cfg", &human, QImage(), skin.Path() + "objres.cfg", skin.Path() + "kinds.cfg",
                    skin.Path() + "allot.cfg", 0, 0, &opponent);
        // Of the four allotted names just twin is usable: hidden sits behind the gap at index 1,
        // and the other two do not occur in this kind file.
        EXPECT_EQ(Names(human), QStringList{"twin"});

        field.ClearField();
        human.objects.clear();
        field.Setup("field.cfg", &human, QImage(), skin.Path() + "objres.cfg", skin.Path() + "kinds2.cfg",
                    skin.Path() + "allot.cfg", 0, 0, &opponent);
        // An object of type 5 is not added to the list, while a kind without a type counts as a
        // ship.
        ASSERT_EQ(Names(human), (QStringList{"twin", "bare"}));
        EXPECT_EQ(human.objects[0]->PartCount(), 2) << "the lower-numbered kind wins";
        EXPECT_EQ(human.objects[1]->PartCount(), 0);
        EXPECT_EQ(human.objects[1]->GetObjectType(), otShip);
        // "bare" names no bitmap: the lookup's message, and the object has no frames.
        EXPECT_EQ(human.objects[1]->Frames(), nullptr);
        // The full list is compared, so this also shows that neither build complained about twin.
        EXPECT_EQ(host.messages, QStringList{"Error: can't found resource '' im memory. Possible configuration "
                                             "file \"objres.cfg\" or \"objkv.cfg\" not valid"});
    }
}

TEST(FieldBuild, ObjectBitmapListProblems) {
    SkinCopy skin;
    // Slots follow the line numbers of the file: ship4 is 0, the unreadable line still takes up 1,
    // and ship2 stays at 2.
    skin.Write("objres.cfg", "ship4=clFuchsia\nno equals sign here\nship2=clFuchsia\n");
    FieldRig rig(skin.Path());
    EXPECT_NE(rig.field.ObjectBitmap(0), nullptr);
    EXPECT_EQ(rig.field.ObjectBitmap(1), nullptr) << "a line that does not parse leaves its slot empty";
    ASSERT_NE(rig.field.ObjectBitmap(2), nullptr);
    EXPECT_EQ(rig.field.ObjectBitmap(2)->Name(), "ship2");
    EXPECT_NE(rig.field.FindObjectBitmap("ship2"), nullptr);
    // ship3, ship1 and mine are missing: one message per object made.
    const QString message =
        "Error: can't found resource 'ship3' im memory. Possible configuration file "
        "\"objres.cfg\" or \"objkv.cfg\" not valid";
    // Each player gets two ship3 objects, and 2 * 2 makes four messages.
    EXPECT_EQ(rig.host.messages.count(message), 4);
    EXPECT_EQ(rig.human.Unplaced("ship3")->Frames(), nullptr);

    SkinCopy bare;
    QFile::remove(bare.Path() + "objres.cfg");
    FieldRig missing(bare.Path());
    // Only the first message is checked, since every object that then fails to find its bitmap may
    // add one of its own.
    EXPECT_EQ(missing.host.messages.first(),
              "Can not found object resource configuration file: " + bare.Path() + "objres.cfg");
    EXPECT_EQ(missing.human.objects.size(), 13u) << "the game goes on without pictures";
}

TEST(FieldBuild, MissingFieldFileGivesAFieldWithoutCells) {
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    TKVPole field(host, scheduler, FixtureSkin());
    // The named field file does not exist. Setup neither throws nor posts a message, and the
    // allotments are still carried out.
    field.Setup("nothing.cfg", &human, QImage(), FixtureSkin() + "objres.cfg", FixtureSkin() + "objkv.cfg",
                FixtureSkin() + "players_standard.cfg", 0, 0, &opponent);
    EXPECT_EQ(field.Width(), 0);
    EXPECT_EQ(field.Cell(0, 0), nullptr);
    EXPECT_EQ(human.objects.size(), 13u);
    EXPECT_TRUE(host.messages.isEmpty()) << "nothing to draw, nothing to complain about";
    int row = -1, column = -1;
    // With no cells, even the point at the window's origin must be a miss.
    for (int p : {0, 1, 5, 100}) EXPECT_FALSE(field.CellAtPoint(p, p, row, column));
    field.TrackPointer(3, 3);
    field.RedrawField();
    // Passes a null bitmap to a field of size zero: the request has to be dropped before any cell
    // is looked up.
    field.DrawCell(0, nullptr, 0, 0, 0);
    EXPECT_EQ(host.cursor, crFieldDefault);
}

TEST(FieldBuild, MissingCellBitmapStopsTheBuild) {
    SkinCopy skin;
    // A bitmap named by a cell is required, so its absence leaves Setup as an exception. A missing
    // list of object bitmaps, in contrast, is met with a message and play continues.
    QFile::remove(skin.Path() + "border.bmp");
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    TKVPole field(host, scheduler, skin.Path());
    EXPECT_THROW(field.Setup("field.cfg", &human, QImage(), skin.Path() + "objres.cfg", skin.Path() + "objkv.cfg",
                             skin.Path() + "players_standard.cfg", 0, 0, &opponent),
                 EFOpenError);
}

TEST(FieldBuild, CellBitmapsAreLoadedOncePerNameForTheWholeRun) {
    SkinCopy first, second;
    // The first cell to name "sea" loads it opaque; a later cell asks for a mask in vain.
    QString text;
    {
        QFile file(first.Path() + "field.cfg");
        file.open(QIODevice::ReadOnly);
        text = QString::fromLatin1(file.readAll());
    }
    // Cell 0 names the same bitmap without a mask and is built first, so the mask asked for by
    // cell 1 comes too late.
    first.Write("field.cfg", text + "\ncrmaskcolor[1]=clFuchsia\n");
    second.Write("field.cfg",
                 QString(text).replace("cellwidth=8", "cellwidth=16").replace("cellheight=8", "cellheight=16"));
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    TKVPole field(host, scheduler, first.Path());
    // The same field object is reused with another skin folder. SetSkinFolder has to precede
    // Setup, because the field file is given by bare name and looked up there.
    auto build = [&](const SkinCopy& skin) {
        human.objects.clear();
        opponent.objects.clear();
        field.ClearField();
        field.SetSkinFolder(skin.Path());
        field.Setup("field.cfg", &human, QImage(), skin.Path() + "objres.cfg", skin.Path() + "objkv.cfg",
                    skin.Path() + "players_standard.cfg", 0, 0, &opponent);
    };
    build(first);
    const TBitmapResource* sea = field.Cell(0, 1)->Relief().Frames();
    ASSERT_NE(sea, nullptr);
    // Colour 0 means that the sheet was loaded without the requested fuchsia mask.
    EXPECT_EQ(sea->MaskColour(), 0);
    EXPECT_EQ(sea, field.Cell(9, 20)->Relief().Frames());
    build(second);
    EXPECT_EQ(field.CellWidth(), 16);
    // The second skin has a bitmap file of its own under this name, yet the cell gets the very
    // sheet loaded before.
    EXPECT_EQ(field.Cell(0, 0)->Relief().Frames(), sea) << "the cache outlives the game";
    // Frames were cut when the sheet was loaded, so they stay 8 wide although the cells now
    // measure 16.
    EXPECT_EQ(sea->FrameWidth(), 8);
}

TEST(FieldBuild, FieldFilesBeyondTheTablesStayInBounds) {
    SkinCopy skin;
    // 150 columns, a record for a few cells only, an owner id of 7.
    skin.Write("wide.cfg",
               "width=150\nheight=2\ncellwidth=8\ncellheight=8\nleftcoord=0\ntopcoord=0\n"
               "rightcoord=149\nbottomcoord=1\nctype[0]=1\ncrresource[0]=sea\n"
               "ctype[151]=1\ncplayerid[151]=7\ncrresource[151]=sea\n");
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    TKVPole field(host, scheduler, skin.Path());
    field.Setup("wide.cfg", &human, QImage(), skin.Path() + "objres.cfg", skin.Path() + "objkv.cfg",
                skin.Path() + "players_standard.cfg", 0, 0, &opponent);
    // The file asks for 150 columns and the field keeps 100, so the last valid column is 99.
    EXPECT_EQ(field.Width(), 100);
    EXPECT_EQ(field.Cell(0, 0)->Owner(), &human);
    // Counted with the file's width of 150, record 151 is row 1, column 1, because 1 * 150 + 1 =
    // 151.
    EXPECT_EQ(field.Cell(1, 1)->Owner(), nullptr) << "player id 7 names nobody";
    EXPECT_EQ(field.Cell(0, 5)->CellType(), 0) << "a cell without record is blank";
    EXPECT_EQ(field.Cell(0, 5)->Relief().Frames(), nullptr);
    EXPECT_EQ(field.Cell(0, 100), nullptr);
    // The window still reaches to column 149 and most cells have no bitmap; drawing has to get
    // past both.
    field.RedrawField();
    field.DrawAllReliefs();
}

TEST(FieldBuild, ObjectSheetsFollowTheirFilesFromGameToGame) {
    SkinCopy skin;
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    TKVShipGameObject* first = nullptr;
    TKVPole field(host, scheduler, skin.Path());
    // Clearing the lists invalidates first, which merely points into the human's list, so every
    // successful build fetches it again.
    auto build = [&] {
        human.objects.clear();
        opponent.objects.clear();
        field.ClearField();
        field.Setup("field.cfg", &human, QImage(), skin.Path() + "objres.cfg", skin.Path() + "objkv.cfg",
                    skin.Path() + "players_standard.cfg", 0, 0, &opponent);
        first = human.objects.at(0).get();
    };
    build();
    // The first object is a ship4, so its frame count identifies the sheet in use: 80 for its own,
    // 20 for that of ship1.
    EXPECT_EQ(first->Frames()->Count(), 80);
    build();
    EXPECT_EQ(first->Frames()->Count(), 80);
    // A new skin unpacked over the old one: the sheet is read again.
    QFile::remove(skin.Path() + "ship4.bmp");
    // QFile::copy refuses to overwrite an existing file, which is why the old sheet is removed
    // first.
    QFile::copy(skin.Path() + "ship1.bmp", skin.Path() + "ship4.bmp");
    build();
    EXPECT_EQ(first->Frames()->Count(), 20);
    QFile::remove(skin.Path() + "ship4.bmp");
    // Unlike cell bitmaps, an object sheet loaded in an earlier game does not stand in for a file
    // that is gone.
    EXPECT_THROW(build(), EFOpenError);
}

TEST(FieldBuild, AbsurdSizesAndWindowsFromAFieldFileAreHandledWithoutOverflow) {
    struct Case {
        const char* what;
        const char* geometry;
        int originX, originY;
    };
    // Each case makes plain int arithmetic overflow: 21 * 300000000 is 6300000000, the second
    // window spans about 4.29 thousand million columns, and in the third the lowest y minus the
    // origin's 2147483600 falls far below the smallest int.
    const Case cases[] = {
        {"cells too large for any picture",
         "cellwidth=300000000\ncellheight=300000000\n"
         "leftcoord=0\ntopcoord=0\nrightcoord=20\nbottomcoord=9\n",
         0, 0},
        {"window at the ends of the integers",
         "cellwidth=8\ncellheight=8\nleftcoord=-2147483648\n"
         "topcoord=-2147483648\nrightcoord=2147483647\n"
         "bottomcoord=2147483647\n",
         0, 0},
        {"origin far off the screen",
         "cellwidth=8\ncellheight=8\nleftcoord=0\ntopcoord=0\n"
         "rightcoord=20\nbottomcoord=9\n",
         -2147483600, 2147483600},
    };
    for (const Case& c : cases) {
        SkinCopy skin;
        skin.Write("odd.cfg",
                   QString("width=21\nheight=10\n") + c.geometry + "ctype[0]=1\ncplayerid[0]=0\ncrresource[0]=sea\n");
        FakeHost host;
        TVirtualScheduler scheduler;
        FakeOwner human, opponent;
        TKVPole field(host, scheduler, skin.Path());
        field.Setup("odd.cfg", &human, QImage(), skin.Path() + "objres.cfg", skin.Path() + "objkv.cfg",
                    skin.Path() + "players_standard.cfg", c.originX, c.originY, &opponent);
        ASSERT_NE(field.Cell(0, 0), nullptr) << c.what;
        const int extremes[] = {std::numeric_limits<int>::min(), -1, 0, 5, std::numeric_limits<int>::max()};
        for (int y : extremes) {
            for (int x : extremes) {
                int row = -1, column = -1;
                // Whether a point hits is left open, but a hit must name a cell that exists.
                if (field.CellAtPoint(y, x, row, column)) {
                    EXPECT_NE(field.Cell(row, column), nullptr) << c.what;
                }
                field.TrackPointer(y, x);
            }
        }
        // The mode constants run from 0 to 4 without gaps, so the loop covers all five.
        for (int mode = dmBufferAndScreen; mode <= dmRelief; ++mode)
            field.DrawCell(mode, field.ObjectBitmap(0), 0, 0, 0);
        field.DrawAllReliefs();
        field.RedrawField();
        // Rectangles passed to the host must already be cut to the screen. A null rectangle would
        // fail as well, since QRect::contains answers false for it.
        for (const QRect& r : host.changed) EXPECT_TRUE(host.screen.rect().contains(r)) << c.what;
    }
}
