#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "definitions/ConfigLines.h"
#include "definitions/TConfigurationParameters.h"
#include "platform/GameError.h"

using namespace karvel;

TEST(PrepareConfigLines, TrimsCutsCommentsAndDropsEmptyLines) {
    QStringList lines{QStringLiteral("  width=10// note"), QStringLiteral("\twidth=10 // note  "),
                      QStringLiteral("// only a comment"), QString(),
                      QStringLiteral(" \t \x01 "),         QStringLiteral("url=http://host/path"),
                      QStringLiteral("key = 5 ")};
    PrepareConfigLines(lines);
    const QStringList expected{QStringLiteral("width=10"), QStringLiteral("width=10 "), QStringLiteral("url=http:"),
                               QStringLiteral("key = 5")};
    EXPECT_EQ(lines, expected);
}

TEST(LoadConfigFile, SplitsAtEveryLineEndAndRefusesAMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.cfg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a=1\r\nb=2\rc=3\nd=\xe9");
    f.close();
    const QStringList expected{QStringLiteral("a=1"), QStringLiteral("b=2"), QStringLiteral("c=3"),
                               QStringLiteral("d=\u00e9")};
    EXPECT_EQ(LoadConfigFile(path), expected);

    const QString missing = dir.filePath(QStringLiteral("missing.cfg"));
    try {
        LoadConfigFile(missing);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file ") + missing);
    }
}

struct ParseCase {
    const char* line;
    bool parses;
    const char* name;
    const char* value;
    int index;
};

class ParseConfigLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseConfigLineTest, SplitsNameIndexAndValue) {
    const ParseCase& c = GetParam();
    QString name, value;
    int index = -2;
    ASSERT_EQ(ParseConfigLine(QString::fromLatin1(c.line), name, value, index), c.parses);
    if (!c.parses) return;
    EXPECT_EQ(name, QString::fromLatin1(c.name));
    EXPECT_EQ(value, QString::fromLatin1(c.value));
    EXPECT_EQ(index, c.index);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseConfigLineTest,
    ::testing::Values(ParseCase{"ctype[37]=1", true, "ctype", "1", 37}, ParseCase{"a=b=c", true, "a", "b=c", -1},
                      ParseCase{"key = 5", true, "key ", " 5", -1}, ParseCase{"=5", false, "", "", 0},
                      ParseCase{"empty=", true, "empty", "", -1}, ParseCase{"no equals sign", false, "", "", 0},
                      ParseCase{"[section]", false, "", "", 0}, ParseCase{"[3]=x", true, "", "x", 3},
                      ParseCase{"hint[ 2]=x", true, "hint", "x", 2}));

TEST(ParseConfigLine, IndexThatIsNotANumberRaisesTheConversionError) {
    QString name, value;
    int index;
    try {
        ParseConfigLine(QStringLiteral("ctype[x]=1"), name, value, index);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x' is not a valid integer value"));
    }
}

TEST(TakeValue, ConsumesLinesInOrderWithExactCaseNames) {
    auto params = TConfigurationParameters::FromLines({QStringLiteral("hint=one"), QStringLiteral("Width=3"),
                                                       QStringLiteral("hint[2]=two"), QStringLiteral("hintx=no"),
                                                       QStringLiteral("xhint=no")});
    EXPECT_EQ(params.TakeValue(QStringLiteral("width")), QString());
    EXPECT_EQ(params.TakeValue(QStringLiteral("hint")), QStringLiteral("one"));
    EXPECT_EQ(params.TakeValue(QStringLiteral("hint")), QStringLiteral("two"));
    EXPECT_EQ(params.TakeValue(QStringLiteral("hint")), QString());
    EXPECT_EQ(params.TakeValue(QStringLiteral("Width")), QStringLiteral("3"));
    EXPECT_EQ(params.Lines().size(), 2);
}

TEST(TakeValue, RaisesForALineBeforeTheMatchThatHoldsTheNameAndABadIndex) {
    auto params = TConfigurationParameters::FromLines({QStringLiteral("size=1"), QStringLiteral("sizes[x]=2"),
                                                       QStringLiteral("size=3"), QStringLiteral("other[y]=4")});
    EXPECT_EQ(params.TakeValue(QStringLiteral("size")), QStringLiteral("1"));
    EXPECT_THROW(params.TakeValue(QStringLiteral("size")), EConvertError);  // "sizes[x]" comes first now
    EXPECT_EQ(params.TakeValue(QStringLiteral("none")), QString());
    EXPECT_THROW(params.TakeValue(QStringLiteral("other")), EConvertError);  // none named so, but "other[y]" holds it
    EXPECT_EQ(params.Lines(),
              QStringList({QStringLiteral("sizes[x]=2"), QStringLiteral("size=3"), QStringLiteral("other[y]=4")}));
}

TEST(SplitNumberPair, SplitsRowAndColumnAndRefusesHalfAPair) {
    int a = 0, b = 0;
    SplitNumberPair(QStringLiteral("4,12"), a, b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 12);
    EXPECT_THROW(SplitNumberPair(QStringLiteral("4,"), a, b), EConvertError);
    EXPECT_THROW(SplitNumberPair(QStringLiteral("412"), a, b), EConvertError);
}
