/*
 * Checks the conversions that turn text into integers, colours and floating-point numbers. The
 * integer forms run from one table as a parameterised test, while colours and floats have tests of
 * their own; unreadable text must raise EConvertError instead of giving a default. Two pieces of
 * process-wide state are touched. The float tests save the default QLocale and put it back, and
 * two colour tests build a Qt application as a local object, so it is gone before another test
 * creates one.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <gtest/gtest.h>

#include "definitions/SystemColours.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

using namespace karvel;

// For a row with valid set to false, value is not compared, so the 0 written there means nothing.
struct IntCase {
    const char* text;
    bool valid;
    int value;
};

class IntegerConversion : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerConversion, AcceptsOnlyTheIntegerForms) {
    const IntCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    if (c.valid) {
        EXPECT_EQ(StrToIntStrict(text), c.value) << c.text;
    } else {
        // Caught by hand because the message is compared as well as the type. FAIL() records a
        // failure and returns without throwing, so the handler cannot take it for a conversion
        // error.
        try {
            StrToIntStrict(text);
            FAIL() << "accepted " << c.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

// $FFFFFFFF fits in 32 bits and reads as the bit pattern of -1, while $100000000 needs a 33rd bit
// and is refused. Decimal text does not wrap: 2147483648 is one past the largest int and fails.
// Leading spaces pass, but a trailing space or a leading tab does not. The smallest int is written
// as -2147483647 - 1 because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Forms, IntegerConversion,
                         ::testing::Values(IntCase{"10", true, 10}, IntCase{"+7", true, 7}, IntCase{"-42", true, -42},
                                           IntCase{"   5", true, 5}, IntCase{"$1F", true, 31}, IntCase{"x1f", true, 31},
                                           IntCase{"X10", true, 16}, IntCase{"0x10", true, 16},
                                           IntCase{"0XfF", true, 255}, IntCase{"-$10", true, -16},
                                           IntCase{"$FFFFFFFF", true, -1}, IntCase{"2147483647", true, 2147483647},
                                           IntCase{"-2147483648", true, -2147483647 - 1},
                                           IntCase{"2147483648", false, 0}, IntCase{"$100000000", false, 0},
                                           IntCase{"10 ", false, 0}, IntCase{"", false, 0}, IntCase{" ", false, 0},
                                           IntCase{"-", false, 0}, IntCase{"$", false, 0}, IntCase{"0x", false, 0},
                                           IntCase{"12a", false, 0}, IntCase{"\t5", false, 0}, IntCase{"1.5", false, 0},
                                           IntCase{"+-1", false, 0}));

TEST(ColourConversion, NamesInAnyCaseAndIntegers) {
    // Red is the low byte of a colour number, so plain 255 is pure red.
    const struct {
        const char* text;
        TColour value;
    } cases[] = {{"clFuchsia", RgbColour(255, 0, 255)},
                 {"clfuchsia", RgbColour(255, 0, 255)},
                 {"$00FF00FF", RgbColour(255, 0, 255)},
                 {"CLNAVY", RgbColour(0, 0, 128)},
                 {"clBlack", 0},
                 {"clNone", 0x1FFFFFFF},
                 {"255", RgbColour(255, 0, 0)},
                 {"clTeal", RgbColour(0, 128, 128)}};
    for (const auto& c : cases) EXPECT_EQ(StrToColour(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_THROW(StrToColour(QStringLiteral("clNoSuchColour")), EConvertError);
}

TEST(ColourConversion, SystemColoursTakeTheDesktopPalette) {
    // These must outlive app, which keeps using them, so they are declared before it.
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0};
    QGuiApplication app(argc, argv);
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(1, 2, 3));
    QGuiApplication::setPalette(palette);

    EXPECT_EQ(StrToColour(QStringLiteral("clBtnFace")), RgbColour(10, 20, 30));
    EXPECT_EQ(StrToColour(QStringLiteral("clbtnface")), RgbColour(10, 20, 30));
    EXPECT_EQ(StrToColour(QStringLiteral("clInfoBk")), RgbColour(1, 2, 3));
    // The same colour written as its number: high bit set, system colour 15 below it.
    EXPECT_EQ(StrToColour(QStringLiteral("$8000000F")), RgbColour(10, 20, 30));
    // Starts at -1 so that a lookup which leaves it untouched cannot pass for 21.
    int number = -1;
    EXPECT_TRUE(SystemColourNumber(QStringLiteral("cl3DDkShadow"), number));
    EXPECT_EQ(number, 21);
}

TEST(FloatConversion, AcceptsTheDotWhateverTheLocale) {
    const QLocale saved;
    // de_DE has to stay last: the comma check after the loop relies on it still being the default
    // locale.
    for (const char* name : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_DOUBLE_EQ(StrToFloatAny(QStringLiteral("1.5")), 1.5) << name;
        EXPECT_DOUBLE_EQ(StrToFloatAny(QStringLiteral("2")), 2.0) << name;
        EXPECT_THROW(StrToFloatAny(QStringLiteral("one")), EConvertError) << name;
    }
    EXPECT_DOUBLE_EQ(StrToFloatAny(QStringLiteral("1,25")), 1.25);  // the German separator too
    QLocale::setDefault(saved);
}

TEST(FloatConversion, AGroupSeparatorIsNotADecimalSeparator) {
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // In the C locale the comma groups thousands. Reading this as 1.0 or as 1000 would both count
    // as failures here.
    EXPECT_THROW(StrToFloatAny(QStringLiteral("1,000")), EConvertError);
    EXPECT_THROW(StrToFloatAny(QStringLiteral("1,000.5")), EConvertError);
    QLocale::setDefault(saved);
}

// The command-line tools read skins under a core application, which has no desktop palette.
TEST(ColourConversion, SystemColoursUnderACoreApplication) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0};
    QCoreApplication app(argc, argv);
    // The resulting colour is left open; what matters is that neither the name nor the number form
    // throws without a palette.
    EXPECT_NO_THROW(StrToColour(QStringLiteral("clBtnFace")));
    EXPECT_NO_THROW(StrToColour(QStringLiteral("$80000005")));
}
