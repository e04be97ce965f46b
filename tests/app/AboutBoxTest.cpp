/*
 * Exercises the about box from outside: its size, place and labels, what mouse clicks do, the
 * modal run and the painted picture. A fixture builds a new box for each of its tests and replaces
 * the URL opener with one that records the addresses, so no browser or mail program starts. The
 * tests show the box first, send clicks to it or to its labels, then read the outcome from its
 * visibility and from the recorded list.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/TAboutBox.h"
#include "app/TWebLinks.h"

using namespace karvel;

namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before the first widget is built, so this comes ahead of
        // the box.
        test::EnsureApplication();
        owned = std::make_unique<TAboutBox>();
        owned->SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    std::unique_ptr<TAboutBox> owned;
    TAboutBox& box() { return *owned; }
    std::vector<QUrl> opened;
};

}  // namespace

TEST_F(AboutBoxTest, IsABorderlessCentredBoxWithTheVersionAndBothLinksInPlace) {
    box().ShowSplash();
    EXPECT_TRUE(box().isVisible());
    EXPECT_FALSE(box().isModal());
    EXPECT_EQ(box().size(), QSize(340, 254));
    EXPECT_EQ(box().windowTitle(), "About");
    EXPECT_TRUE(box().windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() works in whole pixels, so an even size can land one pixel off: 340 pixels
    // from x 0 give (0 + 339) / 2 = 169. Hence the tolerance of 1.
    EXPECT_LE(qAbs(box().frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(qAbs(box().frameGeometry().center().y() - area.center().y()), 1);

    const struct {
        QLabel* label;
        QPoint at;
        QString text;
        QColor colour;
    } labels[] = {{box().VersionLabel(), {21, 148}, "Version 3.0", Qt::white},
                  {box().WebLinkLabel(), {21, 187}, TWebLinks::DisplayedHomePage(), QColor("aqua")},
                  {box().MailLinkLabel(), {21, 202}, TWebLinks::EMail(), QColor("aqua")}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text.toStdString());
        EXPECT_EQ(l.label->pos(), l.at);
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->palette().color(QPalette::WindowText), l.colour);
        EXPECT_TRUE(l.label->isVisible());
        EXPECT_TRUE(box().rect().contains(l.label->geometry()));
    }
    EXPECT_TRUE(box().WebLinkLabel()->font().underline());
    EXPECT_EQ(box().WebLinkLabel()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box().MailLinkLabel()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box().VersionLabel()->font().family(), "Arial");
}

TEST_F(AboutBoxTest, AClickOnThePictureOrTheVersionCloses) {
    // Both rounds use the same box, so the second ShowSplash() also proves that a closed box can
    // be shown again.
    for (const bool onVersion : {false, true}) {
        SCOPED_TRACE(onVersion ? "version" : "picture");
        box().ShowSplash();
        ASSERT_TRUE(box().isVisible());
        // The picture is clicked at (300, 20), well above the topmost label at y 148, so that
        // round tests the bare box.
        if (onVersion) QTest::mouseClick(box().VersionLabel(), Qt::LeftButton);
        else QTest::mouseClick(&box(), Qt::LeftButton, {}, QPoint(300, 20));
        EXPECT_FALSE(box().isVisible());
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(AboutBoxTest, TheLinksOpenTheHomePageAndANewMailAndKeepTheBoxOpen) {
    box().ShowSplash();
    QTest::mouseClick(box().WebLinkLabel(), Qt::LeftButton);
    QTest::mouseClick(box().MailLinkLabel(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], TWebLinks::HomePageUrl());
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_EQ(opened[1].path(), TWebLinks::EMail());
    EXPECT_TRUE(box().isVisible());
    // A right click on a link opens nothing.
    QTest::mouseClick(box().WebLinkLabel(), Qt::RightButton);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(AboutBoxTest, AboutHidesTheSplashAndRunsModallyUntilClicked) {
    box().ShowSplash();
    // Queued before ShowModal() because that call blocks. The timer fires inside the modal loop,
    // and its click is what ends the loop; without it the test would hang.
    QTimer::singleShot(0, &box(), [this] {
        EXPECT_TRUE(box().isVisible());
        EXPECT_TRUE(box().isModal());
        QTest::mouseClick(&box(), Qt::LeftButton, {}, QPoint(170, 60));
    });
    box().ShowModal();
    EXPECT_FALSE(box().isVisible());
}

TEST(AboutPicture, IsPaintedFromEdgeToEdgeWithLightTextAreaKeptDark) {
    test::EnsureApplication();
    const QImage picture = TAboutBox::PaintPicture(QSize(340, 254));
    ASSERT_EQ(picture.size(), QSize(340, 254));
    // Not a flat fill: the picture has a sky, a sea and a ship.
    QSet<QRgb> colours;
    // Sampling each seventh pixel gives 49 columns by 37 rows, 1813 samples, enough to tell a
    // painted scene from a plain fill without reading the whole picture.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 200);
    // White and aqua labels stay readable: where they sit the picture is dark.
    for (const QPoint& p : {QPoint(30, 154), QPoint(60, 192), QPoint(60, 207)})
        EXPECT_LT(qGray(picture.pixel(p)), 90) << p.x() << "," << p.y();
}
