#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "platform/GameError.h"
#include "presentation/TMainGraphics.h"

using namespace karvel;
using namespace controls_test;

namespace {

const QRgb kBlue = qRgb(0, 0, 200), kRed = qRgb(220, 0, 0), kGreen = qRgb(0, 180, 0), kYellow = qRgb(230, 230, 0),
           kGrey = qRgb(90, 90, 90);

// A 4 x 2 cell: the left half red, the right half transparent.
QImage HalfCell() {
    QImage cell(4, 2, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) cell.setPixel(x, y, kRed);
    return cell;
}

class MainGraphics : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        blueFile = SaveBmp(dir, "blue.bmp", Filled(20, 10, kBlue));
        greenFile = SaveBmp(dir, "green.bmp", Filled(20, 10, kGreen));
        panelFile = SaveBmp(dir, "panel.bmp", Filled(6, 4, kYellow));
        graphics.SetMessageHandler([this](const QString& text) { messages.push_back(text); });
        ASSERT_TRUE(graphics.LoadBackground(blueFile));
        graphics.RepaintAll();
        area.changed.clear();
    }

    QRgb Screen(int x, int y) const { return Rgb(graphics.ScreenImage(), x, y); }
    QRgb Back(int x, int y) const { return Rgb(graphics.GetBackground(), x, y); }

    QTemporaryDir dir;
    QString blueFile, greenFile, panelFile;
    FakeArea area;
    // Height comes first here: 10 high and 20 wide, the size of the blue picture, while
    // SetScreenSize takes the width first. The area is declared earlier, so it outlives the
    // graphics that were given its address.
    TMainGraphics graphics{&area, 10, 20};
    std::vector<QString> messages;
};

}  // namespace

TEST_F(MainGraphics, DrawModesTouchBufferAndScreenAsDocumented) {
    struct Case {
        int mode;
        QRgb screenOpaque, screenTransparent, backOpaque;
        bool reportsChange;
    };
    // Mode 0 draws on both images, 1 on the background alone and 2 on the screen alone; 3 copies
    // the background back to the screen. In modes 0 and 2 the transparent half turns blue, not
    // grey: the cell is laid over the background, so earlier screen drawing under it is lost.
    const Case cases[] = {
        {0, kRed, kBlue, kRed, true},
        {1, kGrey, kGrey, kRed, false},
        {2, kRed, kBlue, kBlue, true},
        {3, kBlue, kBlue, kBlue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Modes 0 and 1 leave red in the background. Without a fresh load, mode 2 would find red
        // where it expects blue.
        ASSERT_TRUE(graphics.LoadBackground(blueFile));
        graphics.RepaintAll();
        // Something drawn on the screen alone before, which only a restore takes away.
        QPainter(graphics.Screen()).fillRect(QRect(5, 3, 4, 2), kGrey);
        area.changed.clear();

        graphics.DrawImage(c.mode, HalfCell(), 5, 3);
        EXPECT_EQ(Screen(5, 3), c.screenOpaque);
        EXPECT_EQ(Screen(8, 4), c.screenTransparent);
        EXPECT_EQ(Back(5, 3), c.backOpaque);
        EXPECT_EQ(Back(8, 4), kBlue);
        EXPECT_EQ(Screen(4, 3), kBlue);  // outside the cell
        if (c.reportsChange) EXPECT_EQ(area.changed, std::vector<QRect>{QRect(5, 3, 4, 2)});
        else EXPECT_TRUE(area.changed.empty());
    }
}

TEST_F(MainGraphics, ChangesAreClippedToTheScreen) {
    // The cell would cover x 18 to 21 and y 9 to 10. A 20 x 10 screen keeps columns 18 and 19 of
    // row 9, hence 2 x 1.
    graphics.DrawImage(2, HalfCell(), 18, 9);
    EXPECT_EQ(area.changed, std::vector<QRect>{QRect(18, 9, 2, 1)});
    area.changed.clear();
    graphics.DrawImage(2, HalfCell(), 40, 40);
    EXPECT_TRUE(area.changed.empty());
}

TEST_F(MainGraphics, MissingBackgroundShowsTheMessageAndKeepsTheOldOne) {
    const QString missing = dir.filePath("nothere.bmp");
    EXPECT_FALSE(graphics.LoadBackground(missing));
    EXPECT_EQ(messages, std::vector<QString>{"Error: Can't found background image:" + missing});
    EXPECT_EQ(Back(0, 0), kBlue);

    // Not a picture at all counts the same.
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a bitmap");
    junk.close();
    EXPECT_FALSE(graphics.LoadBackground(junk.fileName()));
    EXPECT_EQ(messages.size(), 2u);

    // A good picture gives the background its own size.
    const QString wide = SaveBmp(dir, "wide.bmp", Filled(30, 12, kGreen));
    EXPECT_TRUE(graphics.LoadBackground(wide));
    EXPECT_EQ(graphics.GetBackground().size(), QSize(30, 12));
}

TEST_F(MainGraphics, OverlayKeepsTheTrueBackgroundAcrossShowsAndSkinChanges) {
    // The panel is 6 x 4 with left edge 2 and top 3, so (2, 3) is its first pixel and (7, 6) its
    // last.
    graphics.ShowOverlay(2, 3, panelFile);
    EXPECT_TRUE(graphics.HasOverlay());
    EXPECT_EQ(Back(2, 3), kYellow);
    EXPECT_EQ(Screen(7, 6), kYellow);

    // A second show keeps the first saved area: hiding brings back blue, not the panel.
    graphics.ShowOverlay(2, 3, panelFile);
    graphics.HideOverlay();
    EXPECT_FALSE(graphics.HasOverlay());
    EXPECT_EQ(Back(2, 3), kBlue);
    EXPECT_EQ(Screen(7, 6), kBlue);
    graphics.HideOverlay();  // nothing to take down
    EXPECT_EQ(Back(2, 3), kBlue);

    // Panel down, new skin, panel up and down again: the new skin's background comes back.
    graphics.ShowOverlay(2, 3, panelFile);
    graphics.HideOverlay();
    ASSERT_TRUE(graphics.LoadBackground(greenFile));
    graphics.ShowOverlay(2, 3, panelFile);
    graphics.HideOverlay();
    EXPECT_EQ(Back(2, 3), kGreen);
    EXPECT_EQ(Screen(7, 6), kGreen);

    // A skin loaded while the panel is up forgets the old skin's saved area.
    graphics.ShowOverlay(2, 3, panelFile);
    ASSERT_TRUE(graphics.LoadBackground(blueFile));
    // Putting back the piece saved before the load would paste green into the blue background.
    graphics.HideOverlay();
    EXPECT_EQ(Back(2, 3), kBlue);
}

TEST_F(MainGraphics, MissingOverlayPictureRaisesAndSavesNothing) {
    EXPECT_THROW(graphics.ShowOverlay(0, 0, dir.filePath("nopanel.bmp")), EFOpenError);
    EXPECT_FALSE(graphics.HasOverlay());
}

TEST_F(MainGraphics, HintsReachTheAreaAndNoAreaIsNeeded) {
    graphics.SetHint("Start a new game");
    EXPECT_EQ(area.toolTip, "Start a new game");
    graphics.SetHint(QString());
    EXPECT_EQ(area.toolTip, QString());

    // With a null area there is nobody to report to, yet drawing, panels and hints must still run
    // and the pixels must land in the screen image.
    TMainGraphics headless(nullptr, 10, 20);
    ASSERT_TRUE(headless.LoadBackground(blueFile));
    headless.RepaintAll();
    headless.DrawImage(0, HalfCell(), 1, 1);
    headless.ShowOverlay(0, 0, panelFile);
    headless.HideOverlay();
    headless.SetHint("x");
    EXPECT_EQ(Rgb(headless.ScreenImage(), 1, 1), kRed);
}

TEST_F(MainGraphics, ScreenPointerSurvivesAResize) {
    // The resize keeps the same QImage object, so a widget that was given this pointer need not be
    // told again.
    QImage* screen = graphics.Screen();
    graphics.SetScreenSize(40, 30);
    EXPECT_EQ(graphics.Screen(), screen);
    EXPECT_EQ(screen->size(), QSize(40, 30));
    EXPECT_EQ(Screen(0, 0), kBlue);  // what was shown stays until the next repaint
}

TEST_F(MainGraphics, TheSurfaceIsBlackUntilTheSkinFillsItAtWhateverSizeItTakes) {
    // As stored, so that a pixel never written (not even with its opaque alpha) shows.
    auto raw = [](const QImage& image, int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    };
    const QRgb black = qRgb(0, 0, 0);
    TMainGraphics fresh(&area, 10, 20);
    EXPECT_EQ(fresh.ShownScreen(), fresh.Screen());
    EXPECT_EQ(fresh.GetBackground().size(), QSize(20, 10));
    EXPECT_EQ(raw(fresh.GetBackground(), 19, 9), black);
    EXPECT_EQ(fresh.ScreenImage().size(), QSize(20, 10));
    EXPECT_EQ(raw(fresh.ScreenImage(), 0, 0), black);

    // Resized before anything is drawn, then given a background smaller than the screen.
    TMainGraphics skinned(&area, 10, 20);
    area.changed.clear();
    skinned.SetScreenSize(30, 12);
    EXPECT_EQ(area.changed, std::vector<QRect>{QRect(0, 0, 30, 12)});
    ASSERT_TRUE(skinned.LoadBackground(blueFile));
    skinned.RepaintAll();
    EXPECT_EQ(skinned.ScreenImage().size(), QSize(30, 12));
    EXPECT_EQ(Rgb(skinned.ScreenImage(), 19, 9), kBlue);
    EXPECT_EQ(raw(skinned.ScreenImage(), 20, 0), black);
    EXPECT_EQ(raw(skinned.ScreenImage(), 0, 11), black);

    // A screen shrunk and grown again keeps what it showed and is black where it grew.
    skinned.SetScreenSize(10, 5);
    skinned.SetScreenSize(25, 8);
    EXPECT_EQ(Rgb(skinned.ScreenImage(), 9, 4), kBlue);
    EXPECT_EQ(raw(skinned.ScreenImage(), 10, 4), black);
    EXPECT_EQ(raw(skinned.ScreenImage(), 0, 5), black);
}
