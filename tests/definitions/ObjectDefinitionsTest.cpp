#include <gtest/gtest.h>

#include "DefinitionFiles.h"
#include "definitions/ObjectBitmapList.h"
#include "definitions/TObjectConfigurationParameters.h"
#include "definitions/TPlajerObjectsConfigurationParameters.h"
#include "platform/GameError.h"

using namespace karvel;

TEST(ReadObjectKinds, AnyNumberedLineMakesTheKindAndLaterLinesWin) {
    DefinitionFolder dir;
    const QString path = dir.Write("objkv.cfg",
                                   "type[0]=0\nname[0]=Cruiser\nnumbercells[0]=3\ndefaultstate[0]=258\n"
                                   "configurationcells[0]=0,1,2\nresource[0]=ships\n"
                                   "resourcecfgfilename[0]=cruiser.cfg\npictureforsetbtn[0]=btn3\n"
                                   "pictureforsetabtn[0]=btn3a\narmor[0]=1\nhits[0]=2\ndepth[0]=3\n"
                                   "name[0]=Frigate\n"
                                   "name[3]=Lonely\n"
                                   "type[2]=2\nlistofrelieftypesforthisanimation[2]=0,1\n"
                                   "name=no number\n");
    TObjectKindTable kinds;
    ASSERT_TRUE(ReadObjectKinds(path, kinds));
    ASSERT_TRUE(kinds[0]);
    EXPECT_EQ(kinds[0]->name, QStringLiteral("Frigate"));
    EXPECT_EQ(kinds[0]->numberOfCells, 3);
    EXPECT_EQ(kinds[0]->defaultState, 258);
    EXPECT_EQ(kinds[0]->configurationCells, QStringLiteral("0,1,2"));
    EXPECT_EQ(kinds[0]->resourceConfigFileName, QStringLiteral("cruiser.cfg"));
    EXPECT_EQ(kinds[0]->pictureForTurnedSetButton, QStringLiteral("btn3a"));
    EXPECT_EQ(kinds[0]->depth, 3);
    EXPECT_FALSE(kinds[1]);
    ASSERT_TRUE(kinds[2]);
    EXPECT_EQ(kinds[2]->type, 2);
    EXPECT_EQ(kinds[2]->reliefTypes, QStringLiteral("0,1"));
    ASSERT_TRUE(kinds[3]);  // only a name: a ship without parts
    EXPECT_EQ(kinds[3]->type, 0);
    EXPECT_EQ(kinds[3]->numberOfCells, 0);

    TObjectKindTable none;
    EXPECT_FALSE(ReadObjectKinds(dir.Path() + "missing.cfg", none));
}

TEST(ReadObjectKinds, NumbersOutsideTheTableAreRefusedAndEarlierKindsStay) {
    DefinitionFolder dir;
    TObjectKindTable kinds;
    EXPECT_THROW(ReadObjectKinds(dir.Write("k.cfg", "name[0]=A\nname[100]=B\n"), kinds), EListError);
    ASSERT_TRUE(kinds[0]);
    EXPECT_EQ(kinds[0]->name, QStringLiteral("A"));
    TObjectKindTable more;
    EXPECT_THROW(ReadObjectKinds(dir.Write("k.cfg", "name[-3]=A\n"), more), EListError);
    EXPECT_THROW(ReadObjectKinds(dir.Write("k.cfg", "numbercells[1]=four\n"), more), EConvertError);
}

TEST(ReadAllotments, EmptiesTheTableAndReadsEveryField) {
    DefinitionFolder dir;
    TAllotmentTable table;
    table[5] = std::make_unique<TPlajerObjectsConfigurationParameters>();
    const QString path = dir.Write("plobj.cfg",
                                   "playerid[0]=1\nobjectname[0]=Cruiser\nnumberobjectcopy[0]=0\n"
                                   "minnumberobjectcopy[0]=3\nmaxnumberobjectcopy[0]=9\n"
                                   "objectname[1]=Mine\n");
    ASSERT_TRUE(ReadAllotments(path, table));
    ASSERT_TRUE(table[0]);
    EXPECT_EQ(table[0]->playerId, 1);
    EXPECT_EQ(table[0]->objectName, QStringLiteral("Cruiser"));
    EXPECT_EQ(table[0]->numberOfCopies, 0);
    EXPECT_EQ(table[0]->minNumberOfCopies, 3);
    EXPECT_EQ(table[0]->maxNumberOfCopies, 9);
    ASSERT_TRUE(table[1]);
    EXPECT_EQ(table[1]->playerId, 0);
    EXPECT_FALSE(table[5]);
    EXPECT_FALSE(ReadAllotments(dir.Path() + "missing.cfg", table));
    EXPECT_FALSE(table[0]);
    EXPECT_THROW(ReadAllotments(dir.Write("p.cfg", "playerid[100]=0\n"), table), EListError);
}

TEST(ReadObjectBitmapList, KeepsLinePositionsForLinesThatDoNotParse) {
    DefinitionFolder dir;
    const QString path = dir.Write("objres.cfg", "ships=clFuchsia\n// comment\nnot a bitmap\nsplash=0\n");
    std::vector<TObjectBitmapEntry> entries;
    ASSERT_TRUE(ReadObjectBitmapList(path, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].used);
    EXPECT_EQ(entries[0].name, QStringLiteral("ships"));
    EXPECT_EQ(entries[0].maskColour, RgbColour(255, 0, 255));
    EXPECT_FALSE(entries[1].used);
    EXPECT_EQ(entries[2].name, QStringLiteral("splash"));
    EXPECT_EQ(entries[2].maskColour, 0);
    EXPECT_FALSE(ReadObjectBitmapList(dir.Path() + "missing.cfg", entries));
    EXPECT_THROW(ReadObjectBitmapList(dir.Write("o.cfg", "a=clPink\n"), entries), EConvertError);
}
