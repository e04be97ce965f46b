/*
 * Tests the list of game types parsed from "name=file" lines, and the lookup from a type's index
 * to its file. An index stands for a known name, 0 for Standard and 1 for Classic, and not for a
 * place in the file.
 */
#include <gtest/gtest.h>

#include "SkinTestFiles.h"
#include "presentation/TGameTypeList.h"

using namespace karvel;

TEST(GameTypeList, KeepsTheFileOrderAndFindsTypesByTheirKnownNames) {
    // Classic comes first here although its index is 1. The comment and the line without "=" are
    // dropped; the repeated Standard stays in the lists, but lookup takes its first file.
    const TGameTypeList list = TGameTypeList::FromLines(
        {"// game types", "Classic=classic.cfg", "not a pair", "Standard=standard.cfg", "Standard=later.cfg"});
    EXPECT_EQ(list.Names(), QStringList({"Classic", "Standard", "Standard"}));
    EXPECT_EQ(list.Files(), QStringList({"classic.cfg", "standard.cfg", "later.cfg"}));
    EXPECT_EQ(list.GameTypeFile(TGameTypeList::kStandard), QStringLiteral("standard.cfg"));
    EXPECT_EQ(list.GameTypeFile(TGameTypeList::kClassic), QStringLiteral("classic.cfg"));
    EXPECT_TRUE(list.HasGameType(0));
    EXPECT_TRUE(list.HasGameType(1));
    // An index no name belongs to (a peer may send one) is never a listed type.
    EXPECT_FALSE(list.HasGameType(2));
    EXPECT_EQ(list.GameTypeFile(2), QStringLiteral("classic.cfg"));
}

TEST(GameTypeList, OnlyClassicListedGivesItsFileForStandardButNoStandardType) {
    const TGameTypeList list = TGameTypeList::FromLines({"Classic=classic.cfg"});
    // GameTypeFile still answers for an unlisted type, so HasGameType is the call that tells
    // whether the type exists.
    EXPECT_EQ(list.GameTypeFile(0), QStringLiteral("classic.cfg"));
    EXPECT_FALSE(list.HasGameType(0));
    EXPECT_TRUE(list.HasGameType(1));
}

TEST(GameTypeList, AnEmptyListGivesAnEmptyFileName) {
    const TGameTypeList list = TGameTypeList::FromLines({"// nothing", ""});
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GameTypeFile(0), QString());
    EXPECT_FALSE(list.HasGameType(0));
}

TEST(GameTypeList, IndexOfANameIsClassicOrElseStandard) {
    EXPECT_EQ(TGameTypeList::GameTypeIndex("Classic"), 1);
    EXPECT_EQ(TGameTypeList::GameTypeIndex("Standard"), 0);
    // The comparison is case-sensitive, so "classic" counts as unknown and gives 0.
    EXPECT_EQ(TGameTypeList::GameTypeIndex("classic"), 0);
    EXPECT_EQ(TGameTypeList::GameTypeIndex("Blitz"), 0);
}

TEST(GameTypeList, ReadsTheStandardSkinsFile) {
    const TGameTypeList list = TGameTypeList::FromFile(karvel::test::StandardSkin(QStringLiteral("gtypes.cfg")));
    EXPECT_EQ(list.Names(), QStringList({"Standard", "Classic"}));
    EXPECT_EQ(list.GameTypeFile(1), QStringLiteral("classic.cfg"));
}
