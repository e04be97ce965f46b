#include <gtest/gtest.h>
#include <memory>

#include "ControlsTestSupport.h"
#include "platform/GameError.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TPictureButton.h"

using namespace karvel;
using namespace controls_test;

namespace {

const QRgb kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0), kBack = qRgb(0, 0, 120), kMagenta = qRgb(255, 0, 255);
// State colours of the fixture strips: normal, hot, pressed, disabled.
const std::vector<QRgb> kStateColours{qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(128, 128, 128)};

class PictureButton : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        graphics.LoadBackground(SaveBmp(dir, "back.bmp", Filled(100, 60, kBack)));
        graphics.RepaintAll();
        // Four 10 x 8 cells keyed white; the top-left pixel of each cell is see-through.
        fourFile = SaveBmp(dir, "four.bmp", Strip(4, 10, 8, kStateColours, kWhite));
    }

    std::unique_ptr<TPictureButton> Make(const QString& file, int count, int top = 20, int left = 30) {
        auto button = std::make_unique<TPictureButton>(graphics, &area, "Start a new game", count, file, top, left);
        button->SetOnClick([this] { ++clicks; });
        return button;
    }
    QRgb Screen(int x, int y) const { return Rgb(graphics.ScreenImage(), x, y); }

    QTemporaryDir dir;
    FakeArea area;
    TMainGraphics graphics{&area, 60, 100};
    QString fourFile;
    int clicks = 0;
};

}  // namespace

TEST_F(PictureButton, StripCountDecidesCellsAndKeyColour) {
    const QImage strip = Strip(5, 10, 8, kStateColours, kMagenta);
    struct Case {
        int count;
        int cellWidth;
        QRgb key;
    };
    for (const Case& c : {Case{4, 12, kMagenta}, Case{5, 10, kBlack}, Case{3, 16, kBlack}}) {
        SCOPED_TRACE(c.count);
        const QString file = SaveBmp(dir, QString("strip%1.bmp").arg(c.count), strip);
        auto button = Make(file, c.count);
        EXPECT_EQ(button->Width(), c.cellWidth);
        EXPECT_EQ(button->Height(), 8);
        EXPECT_EQ(button->KeyColor() | 0xFF000000u, c.key);
        if (c.count != 5) {
            EXPECT_EQ(qAlpha(button->Cell(0).pixel(0, 0)), 0);  // key colour is see-through
        }
    }
    EXPECT_THROW(Make(dir.filePath("missing.bmp"), 4), EFOpenError);
    EXPECT_THROW(Make(fourFile, 0), EFOpenError);
}

TEST_F(PictureButton, HitTestReadsTheDrawnPixel) {
    auto four = Make(fourFile, 4);
    EXPECT_TRUE(four->HitTest(31, 20));
    EXPECT_FALSE(four->HitTest(30, 20));  // the key-coloured corner
    EXPECT_FALSE(four->HitTest(40, 20));  // one past the right edge
    EXPECT_FALSE(four->HitTest(35, 28));  // one past the bottom
    four->SetVisible(false);
    EXPECT_FALSE(four->HitTest(31, 20));

    // Five cells: the mask makes a pixel see-through; seen on white it differs from the black key,
    // so only the cell's own black pixels are off the button.
    QImage strip = Strip(5, 10, 8, kStateColours, kStateColours[0]);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) strip.setPixel(40 + x, y, x < 5 ? kBlack : kWhite);  // mask cell
    strip.setPixel(3, 6, kBlack);
    auto five = Make(SaveBmp(dir, "five.bmp", strip), 5);
    EXPECT_EQ(qAlpha(five->Cell(0).pixel(7, 1)), 0);
    EXPECT_EQ(qAlpha(five->Cell(0).pixel(2, 1)), 255);
    EXPECT_TRUE(five->HitTest(32, 21));
    EXPECT_TRUE(five->HitTest(37, 21));
    EXPECT_FALSE(five->HitTest(33, 26));
}

TEST_F(PictureButton, ClickAndCancelByDrag) {
    auto button = Make(fourFile, 4);
    button->MouseMove(35, 24);
    EXPECT_EQ(button->State(), TPictureButton::bsHot);
    EXPECT_EQ(area.toolTip, "Start a new game");
    EXPECT_TRUE(area.captured);
    EXPECT_EQ(Screen(35, 24), kStateColours[1]);

    button->MouseDown(35, 24, 1);  // right button: nothing
    EXPECT_EQ(button->State(), TPictureButton::bsHot);
    button->MouseDown(35, 24, 0);
    EXPECT_EQ(button->State(), TPictureButton::bsPressed);
    EXPECT_EQ(Screen(35, 24), kStateColours[2]);
    button->MouseUp(35, 24, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), TPictureButton::bsNormal);
    EXPECT_FALSE(area.captured);

    // Press, drag off, come back, release: no click; the press was cancelled on leaving.
    button->MouseMove(35, 24);
    button->MouseDown(35, 24, 0);
    EXPECT_FALSE(button->MouseMove(90, 50));
    EXPECT_EQ(button->State(), TPictureButton::bsNormal);
    EXPECT_TRUE(button->MouseMove(35, 24));
    EXPECT_EQ(button->State(), TPictureButton::bsHot);
    button->MouseUp(35, 24, 0);
    EXPECT_EQ(clicks, 1);

    // Press, drag off, release elsewhere.
    button->MouseDown(35, 24, 0);
    button->MouseMove(90, 50);
    button->MouseUp(90, 50, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), TPictureButton::bsNormal);
    EXPECT_EQ(Screen(35, 24), kStateColours[0]);
}

TEST_F(PictureButton, DisabledIgnoresTheMouseUntilEnabled) {
    auto button = Make(fourFile, 4);
    button->SetEnabled(false);
    EXPECT_EQ(Screen(35, 24), kStateColours[3]);
    button->MouseMove(35, 24);
    button->MouseDown(35, 24, 0);
    button->MouseUp(35, 24, 0);
    EXPECT_EQ(button->State(), TPictureButton::bsDisabled);
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    EXPECT_EQ(button->State(), TPictureButton::bsNormal);
}

TEST_F(PictureButton, HidingErasesOnceAndHiddenButtonsDrawNothing) {
    auto button = Make(fourFile, 4);
    button->Paint();
    EXPECT_EQ(Screen(35, 24), kStateColours[0]);
    button->SetVisible(false);
    EXPECT_EQ(Screen(35, 24), kBack);

    area.changed.clear();
    button->Paint();
    button->SetEnabled(false);
    EXPECT_TRUE(area.changed.empty());
    EXPECT_FALSE(button->MouseMove(35, 24));

    // Made hidden (object buttons): nothing is drawn at all, not even an erase at (0, 0).
    area.changed.clear();
    TPictureButton quiet(graphics, &area, QString(), 4, fourFile, 0, 0, false);
    quiet.Paint();
    EXPECT_TRUE(area.changed.empty());
}

TEST_F(PictureButton, ClickMayDestroyTheButton) {
    auto button = Make(fourFile, 4);
    TPictureButton* raw = button.get();
    bool ran = false;
    raw->SetOnClick([&] {
        button.reset();  // a new game reloads the skin and rebuilds every button
        ran = true;
    });
    raw->MouseMove(35, 24);
    raw->MouseDown(35, 24, 0);
    raw->MouseUp(35, 24, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(button, nullptr);
}
