#include <gtest/gtest.h>
#include <set>

#include "DefinitionFiles.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TPoleConfigurationParameters.h"
#include "platform/GameError.h"

using namespace karvel;

TEST(ChooseField, FallsBackToTheFirstEntryWhenTheDrawnFileIsMissing) {
    DefinitionFolder dir;
    dir.Write("polelist.cfg", "First=first.cfg\nMissing=missing.cfg\nbroken line\n");
    dir.Write("first.cfg", "width=1\n");
    TCfgPoleList list(QStringLiteral("polelist.cfg"), dir.Path());
    std::set<QString> chosen;
    TGameRandom random(7);
    for (int i = 0; i < 60; ++i) {
        QString name, file;
        list.ChooseField(random, name, file);
        chosen.insert(name + "=" + file);
    }
    EXPECT_EQ(chosen, std::set<QString>{QStringLiteral("First=first.cfg")});
}

TEST(ChooseField, DrawsEveryExistingFieldAndFailsOnAnEmptyList) {
    DefinitionFolder dir;
    dir.Write("polelist.cfg", "A=a.cfg\nB=b.cfg\n");
    dir.Write("a.cfg", "");
    dir.Write("b.cfg", "");
    TCfgPoleList list(QStringLiteral("polelist.cfg"), dir.Path());
    std::set<QString> chosen;
    TGameRandom random(3);
    for (int i = 0; i < 60; ++i) {
        QString name, file;
        list.ChooseField(random, name, file);
        chosen.insert(file);
    }
    EXPECT_EQ(chosen.size(), 2u);

    dir.Write("empty.cfg", "// nothing\n");
    TCfgPoleList empty(QStringLiteral("empty.cfg"), dir.Path());
    QString name, file;
    try {
        empty.ChooseField(random, name, file);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (0)"));
    }
    EXPECT_THROW(TCfgPoleList(QStringLiteral("nolist.cfg"), dir.Path()), EFOpenError);
}

TEST(ReadFieldFile, ReadsGridAndCellsWithLaterLinesWinning) {
    DefinitionFolder dir;
    const QString path = dir.Write("field.cfg",
                                   "version=1.5\n"
                                   "width=5\nwidth=3\nheight=2\ncellwidth=32\ncellheight=30\n"
                                   "leftcoord=0\ntopcoord=0\nrightcoord=2\nbottomcoord=1\n"
                                   "crresource[0]=early      // before the cell exists: ignored\n"
                                   "ctype[0]=1\nctype[0]=257\ncplayerid[0]=1\ncrresource[0]=water\n"
                                   "crmaskcolor[0]=clFuchsia\ncrtype[0]=300\ncrheight[0]=4\n"
                                   "crtraficability[0]=2\ncrdefaultstate[0]=9\n"
                                   "ctype[5]=2\ncrmaskcolor[5]=clBlack\n"
                                   "ctype[9999]=3\nunknown=1\nctype=4\n");
    TPoleConfigurationParameters p;
    ASSERT_TRUE(ReadFieldFile(path, p));
    EXPECT_DOUBLE_EQ(p.version, 1.5);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.cellWidth, 32);
    EXPECT_EQ(p.cellHeight, 30);
    EXPECT_EQ(p.right, 2);
    EXPECT_EQ(p.bottom, 1);
    const auto* c0 = p.Cell(0);
    ASSERT_NE(c0, nullptr);
    EXPECT_EQ(c0->cellType, 1);  // 257, low 8 bits
    EXPECT_EQ(c0->playerId, 1);
    EXPECT_EQ(c0->resource, QStringLiteral("water"));
    EXPECT_EQ(c0->maskColour, RgbColour(255, 0, 255));
    EXPECT_EQ(c0->reliefType, 300 & 0xFF);
    EXPECT_EQ(c0->height, 4);
    EXPECT_EQ(c0->trafficability, 2);
    EXPECT_EQ(c0->defaultState, 9);
    ASSERT_NE(p.Cell(5), nullptr);
    EXPECT_EQ(p.Cell(5)->maskColour, 0);
    EXPECT_EQ(p.Cell(5)->trafficability, 5);  // default
    EXPECT_NE(p.Cell(9999), nullptr);         // outside the grid: filled, never used
    EXPECT_EQ(p.Cell(1), nullptr);
    EXPECT_EQ(p.Cell(10000), nullptr);
}

TEST(ReadFieldFile, MissingFileReadsNothingAndBadLinesStopWithWhatWasRead) {
    DefinitionFolder dir;
    TPoleConfigurationParameters p;
    EXPECT_FALSE(ReadFieldFile(dir.Path() + "none.cfg", p));
    EXPECT_EQ(p.width, 0);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {{"width=7\nheight=1 0\nctype[0]=1\n", "'1 0' is not a valid integer value"},
               {"width=7\nctype[x]=1\n", "'x' is not a valid integer value"},
               {"width=7\nctype[10000]=1\n", "List index out of bounds (10000)"},
               {"width=7\nctype[0]=1\ncrmaskcolor[0]=clPink\n", "'clPink' is not a valid integer value"},
               {"width=7\nversion=v1\n", "'v1' is not a valid floating point value"}};
    for (const auto& b : bad) {
        TPoleConfigurationParameters q;
        const QString path = dir.Write("bad.cfg", b.text);
        try {
            ReadFieldFile(path, q);
            ADD_FAILURE() << "no error for " << b.text;
        } catch (const EGameError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(b.message));
        }
        EXPECT_EQ(q.width, 7) << b.text;
    }
}
