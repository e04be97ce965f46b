#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "presentation/TDigitsIndicator.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TProgressIndicator.h"

using namespace karvel;
using namespace controls_test;

namespace {

const QRgb kBack = qRgb(0, 0, 120), kKey = qRgb(255, 0, 255), kWhite = qRgb(255, 255, 255), kBar = qRgb(0, 200, 0);

// Glyph g of the fixture strip is filled with this colour (its top-left pixel is the key).
QRgb GlyphColour(int g) { return qRgb(20 * g + 10, 100, 30); }

class Indicators : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        graphics.LoadBackground(SaveBmp(dir, "back.bmp", Filled(120, 40, kBack)));
        graphics.RepaintAll();
        std::vector<QRgb> colours;
        for (int g = 0; g < 12; ++g) colours.push_back(GlyphColour(g));
        digitsFile = SaveBmp(dir, "digits.bmp", Strip(12, 5, 7, colours, kKey));
    }
    QRgb Screen(int x, int y) const { return Rgb(graphics.ScreenImage(), x, y); }

    QTemporaryDir dir;
    FakeArea area;
    TMainGraphics graphics{&area, 40, 120};
    QString digitsFile;
};

}  // namespace

TEST_F(Indicators, DigitsDrawGlyphsAndEraseWhatALongerTextLeft) {
    TDigitsIndicator digits(graphics, 12, digitsFile, 10, 20);
    digits.SetText("12:34:56");
    for (int i = 0; i < 8; ++i) {
        const int glyph = TDigitsIndicator::GlyphMap().indexOf(QString("12:34:56").at(i));
        EXPECT_EQ(Screen(20 + i * 5 + 2, 13), GlyphColour(glyph)) << i;
    }
    EXPECT_EQ(Screen(20, 10), kBack);  // the key-coloured corner shows the background

    area.changed.clear();
    digits.SetText("7");
    EXPECT_EQ(Screen(22, 13), GlyphColour(7));
    for (int i = 1; i < 8; ++i) EXPECT_EQ(Screen(20 + i * 5 + 2, 13), kBack) << i;
    EXPECT_EQ(area.changed.size(), 8u);  // one place drawn, seven erased, nothing else
    EXPECT_EQ(digits.DrawnLength(), 1);

    area.changed.clear();
    digits.SetText("7");
    EXPECT_TRUE(area.changed.empty());

    // A character without a glyph leaves its place empty; blank and colon have cells.
    digits.SetText("1x :");
    EXPECT_EQ(Screen(22, 13), GlyphColour(1));
    EXPECT_EQ(Screen(27, 13), kBack);
    EXPECT_EQ(Screen(32, 13), GlyphColour(11));
    EXPECT_EQ(Screen(37, 13), GlyphColour(10));

    digits.SetVisible(false);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Screen(20 + i * 5 + 2, 13), kBack) << i;
    digits.SetText("99");
    EXPECT_EQ(Screen(22, 13), kBack);
    digits.SetVisible(true);
    EXPECT_EQ(Screen(22, 13), GlyphColour(9));
}

TEST(ProgressRounding, PartRectanglesRoundHalfToEven) {
    struct Case {
        int width, height, orientation, position;
        QRect part;
    };
    const Case cases[] = {
        {25, 6, 0, 50, QRect(0, 0, 12, 6)},  // 12.5 goes to the even 12
        {25, 6, 0, 100, QRect(0, 0, 25, 6)},
        {25, 6, 0, 0, QRect(0, 0, 0, 6)},
        {15, 6, 0, 50, QRect(0, 0, 8, 6)},    // 7.5 goes to the even 8
        {25, 6, 0, 2, QRect(0, 0, 0, 6)},     // 0.5 goes to 0
        {25, 6, 0, 6, QRect(0, 0, 2, 6)},     // 1.5 goes to 2
        {25, 6, 1, 50, QRect(12, 0, 13, 6)},  // grows from the right
        {6, 25, 2, 50, QRect(0, 12, 6, 13)},  // from the bottom
        {6, 25, 3, 50, QRect(0, 0, 6, 12)},   // from the top
        {25, 6, 4, 50, QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " o" << c.orientation << " p" << c.position);
        const QRect part = TProgressIndicator::PartRect(c.width, c.height, c.orientation, c.position);
        if (c.part.isNull()) EXPECT_TRUE(part.isEmpty());
        else EXPECT_EQ(part, c.part);
    }
}

TEST_F(Indicators, BarShowsItsPartButNeverWhiteOrTheKey) {
    // 25 x 6: key corner, a white column at x = 3, green elsewhere.
    QImage picture = Filled(25, 6, kBar);
    for (int y = 0; y < 6; ++y) picture.setPixel(3, y, kWhite);
    picture.setPixel(0, 0, kKey);
    TProgressIndicator bar(graphics, SaveBmp(dir, "bar.bmp", picture), 20, 40, 0);
    EXPECT_EQ(bar.Position(), 0);

    bar.SetPosition(50);
    EXPECT_EQ(Screen(40 + 11, 22), kBar);
    EXPECT_EQ(Screen(40 + 12, 22), kBack);  // 12 columns shown
    EXPECT_EQ(Screen(40 + 3, 22), kBack);   // white never shows
    EXPECT_EQ(Screen(40, 20), kBack);       // nor the key colour

    area.changed.clear();
    for (int ignored : {50, 101, -1}) bar.SetPosition(ignored);
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_TRUE(area.changed.empty());

    bar.SetPosition(100);
    EXPECT_EQ(Screen(40 + 24, 22), kBar);
    bar.SetPosition(20);  // shrinking restores what the longer bar covered
    EXPECT_EQ(Screen(40 + 5, 22), kBack);
    EXPECT_EQ(Screen(40 + 4, 22), kBar);

    bar.SetVisible(false);
    EXPECT_EQ(Screen(40 + 4, 22), kBack);
    area.changed.clear();
    bar.Paint();
    EXPECT_TRUE(area.changed.empty());
}
