// The pieces every skinned window is made of: window shapes, drag masks, the four-state dialog
// button and the shadowed label.

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "DialogTestBed.h"
#include "platform/GameError.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TDragMask.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TWindowShape.h"

namespace karvel {
namespace {

using test::SkinFiles;

// Checks window shapes, drag masks, picture buttons and the shadowed label by feeding them small
// generated files, images and mouse events. Results are read back from the outside: window
// geometry and masks, counts of events that got through, button states and single pixel colours.
// Each fixture builds one window with known numbers, so the expected positions and sizes can be
// worked out by hand. Tests that create widgets without a fixture first make sure that an
// application object exists, because Qt widgets cannot be built without one.
class WindowShape : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler writes into this fixture's list, so TearDown has to replace it before the
        // fixture is destroyed; a later message would otherwise go to a dead object.
        SetShapeMessageHandler([this](const QString& m) { messages << m; });
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(50, 40);
    }
    void TearDown() override { SetShapeMessageHandler({}); }

    SkinFiles files;
    QWidget window;
    QStringList messages;
};

TEST_F(WindowShape, ClientAreaReachesTheRegionsRightAndBottomEdges) {
    // The shape starts 20 pixels in: the strip left of it is outside the shape but inside the window.
    const QVector<QRect> rects = {QRect(20, 0, 100, 30), QRect(20, 30, 120, 50)};
    QWidget area(&window);
    area.setGeometry(0, 15, 10, 10);

    // The result is the bottom edge of the region: the lower rectangle starts at 30 and is 50
    // high, giving 80. The width comes from the same rectangle, 20 + 120 = 140, so the empty strip
    // on the left still counts towards the window.
    EXPECT_EQ(ApplyWindowShape(&window, files.Region("s.rgn", rects), &area), 80);

    EXPECT_EQ(window.size(), QSize(140, 80));
    QRegion expected;
    for (const QRect& r : rects) expected += r;
    EXPECT_EQ(window.mask(), expected);
    EXPECT_FALSE(window.mask().contains(QPoint(10, 10)));
    // The area was placed at y 15, and the call moves it to the top of the window.
    EXPECT_EQ(area.y(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

// Two kinds of failure, a missing file and one that holds no region, both return 0 and each leaves
// one message. The small mask set first makes a kept shape distinguishable from a cleared one.
TEST_F(WindowShape, UnusableFileLeavesShapeAndSizeAndSaysSo) {
    window.setMask(QRegion(0, 0, 30, 30));
    QFile empty(files.Path("zero.rgn"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write(QByteArray(4, '\0'));  // a length of 0: no region at all
    // Closing writes the buffered bytes out, so the file has its content before it is read by
    // name.
    empty.close();

    const QString missing = files.Path("nothing.rgn");
    EXPECT_EQ(ApplyWindowShape(&window, missing), 0);
    EXPECT_EQ(ApplyWindowShape(&window, empty.fileName()), 0);

    EXPECT_EQ(window.size(), QSize(50, 40));
    EXPECT_EQ(window.mask(), QRegion(0, 0, 30, 30));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Can not found " + missing);
    EXPECT_TRUE(messages[1].contains(empty.fileName()));
}

// Counts what reaches the widget past the drag mask.
class MouseCounter : public QWidget {
public:
    int presses = 0, releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// The window is 60 high but the mask covers just its top 20 rows, which gives three areas to test:
// black pixels, white pixels and the part below the mask.
class DragMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(200, 150, 100, 60);
        // Black on the left half of the top 20 rows, white elsewhere.
        QImage mask(100, 20, QImage::Format_RGB32);
        mask.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is passed on.
        QPainter(&mask).fillRect(0, 0, 50, 20, Qt::black);
        drag.SetMask(mask);
        // Returning false says that the system did not take over the move, so the mask has to move
        // the window itself from the mouse positions.
        drag.SetSystemMove([](QWindow*) { return false; });  // as with no window manager
        drag.Install(&window);
    }
    void Send(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
        const QPoint global = target->mapToGlobal(local);
        QMouseEvent e(type, QPointF(local), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // A press at `at`, a move by `by` with the button held, a release there.
    void Drag(QWidget* target, QPoint at, QPoint by) {
        // The global press point is worked out once and the later positions are derived from it.
        // The window moves during the drag, so mapping the local point again for the release would
        // add the distance a second time.
        const QPoint pressGlobal = target->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(pressGlobal), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(at + by), QPointF(pressGlobal + by), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + by), QPointF(pressGlobal + by), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    // Members are built in declaration order, so this one creates the application before the
    // window below it. It has to stay above the widgets.
    struct ApplicationFirst {
        ApplicationFirst() { test::EnsureApplication(); }
    } application;
    MouseCounter window;
    TDragMask drag;
};

TEST_F(DragMaskTest, BlackPixelsDragByMouseDeltasWhiteOnesAreClientArea) {
    // The point (10, 5) lies on black, so the window goes from (200, 150) by (30, 40) to (230,
    // 190), and neither the press nor the release reaches it.
    Drag(&window, QPoint(10, 5), QPoint(30, 40));
    EXPECT_EQ(window.pos(), QPoint(230, 190));
    EXPECT_EQ(window.presses, 0);
    EXPECT_EQ(window.releases, 0);

    for (QPoint client : {QPoint(70, 5), QPoint(10, 30)}) {  // white pixel; below the mask
        Drag(&window, client, QPoint(30, 40));
        EXPECT_EQ(window.pos(), QPoint(230, 190));
    }
    EXPECT_EQ(window.presses, 2);
    EXPECT_EQ(window.releases, 2);
    EXPECT_FALSE(drag.Dragging());
}

TEST_F(DragMaskTest, OffsetAndChildWidgetAreMappedToTheWindow) {
    // As on the main window: the mouse reaches a child, the mask starts at the caption bar's place.
    MouseCounter area;
    area.setParent(&window);
    area.setGeometry(0, 10, 100, 50);
    TDragMask areaDrag;
    // Window point (40, 20) now corresponds to mask pixel (0, 0), which is black, and one pixel
    // further left is outside the mask.
    areaDrag.SetMask(drag.Mask(), QPoint(40, 20));
    areaDrag.SetSystemMove([](QWindow*) { return false; });
    areaDrag.Install(&area);

    EXPECT_TRUE(areaDrag.IsCaption(QPoint(40, 20)));
    EXPECT_FALSE(areaDrag.IsCaption(QPoint(39, 20)));
    Drag(&area, QPoint(45, 15), QPoint(5, 5));  // window point (45, 25) = mask (5, 5): black
    EXPECT_EQ(window.pos(), QPoint(205, 155));
    // Child point (35, 15) is window point (35, 25), five pixels left of the mask, so nothing
    // moves and the child receives its release.
    Drag(&area, QPoint(35, 15), QPoint(5, 5));  // left of the mask
    EXPECT_EQ(window.pos(), QPoint(205, 155));
    EXPECT_EQ(area.releases, 1);
}

// The window system is asked to move the window only once the pressed pointer has gone the drag
// distance: a tap (press and release at once, as tap-to-click sends them) asked it for a move
// whose release had already passed, and the window followed the pointer until the next click.
TEST_F(DragMaskTest, TheSystemMoveStartsOnlyPastTheDragDistance) {
    int systemMoves = 0;
    drag.SetSystemMove([&](QWindow*) { return ++systemMoves, true; });
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    const QPoint start = window.pos();

    Send(&window, QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton);  // a tap: 0 ms between
    Send(&window, QEvent::MouseButtonRelease, QPoint(10, 5), Qt::NoButton);
    Send(&window, QEvent::MouseMove, QPoint(40, 15), Qt::NoButton);
    EXPECT_EQ(systemMoves, 0);
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(window.pos(), start);
    EXPECT_EQ(window.releases, 0) << "a click on the caption is no click on the window";

    Drag(&window, QPoint(10, 5), QPoint(distance - 1, 0));  // a hand that shakes a little
    EXPECT_EQ(systemMoves, 0);
    EXPECT_EQ(window.pos(), start);

    Drag(&window, QPoint(10, 5), QPoint(distance, 0));
    EXPECT_EQ(systemMoves, 1);
    EXPECT_EQ(window.releases, 0) << "the release after a system move is no click";

    // A release that never came must not eat the next click on the client area.
    Send(&window, QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton);
    Send(&window, QEvent::MouseButtonPress, QPoint(70, 5), Qt::LeftButton);
    Send(&window, QEvent::MouseButtonRelease, QPoint(70, 5), Qt::NoButton);
    EXPECT_EQ(window.releases, 1);
}

TEST(DragMaskFile, MissingMaskRaisesTheFileError) {
    TDragMask drag;
    // Caught by hand instead of with EXPECT_THROW because the message, which includes the path, is
    // checked as well.
    try {
        drag.Load("/nonexistent/cap.bmp");
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file /nonexistent/cap.bmp");
    }
}

class DialogButton : public ::testing::Test {
protected:
    void SetUp() override {
        parent.resize(100, 100);
        // The parent owns the button and deletes it, so the fixture keeps a plain pointer.
        button = new TDialogPicButton(&parent);
        button->ApplySkin(QPoint(20, 30), files.ButtonStrip("b.bmp", 12, 8));
        parent.show();
    }
    SkinFiles files;
    QWidget parent;
    TDialogPicButton* button = nullptr;
};

// The colour of the corner pixel becomes transparent in each of the four cells, while a pixel well
// inside keeps the colour of its cell.
TEST_F(DialogButton, OneCellInSizeWithTheCornerColourTransparent) {
    EXPECT_EQ(button->geometry(), QRect(20, 30, 12, 8));
    for (int cell = 0; cell < 4; ++cell) {
        const QImage& image = button->Cell(cell);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << cell;
        EXPECT_EQ(image.pixelColor(5, 5), SkinFiles::CellColour(cell)) << cell;
    }
}

// A quarter of the width is rounded to the nearest whole number, with exact halves going to the
// even one. 43 gives 10.75 and so 11, 41 gives 10.25 and so 10, 42 gives 10.5 and so 10, and 46
// gives 11.5 and so 12.
TEST_F(DialogButton, CellWidthIsAQuarterToTheNearestEvenHalf) {
    const struct { int width, cell; } cases[] = {{48, 12}, {43, 11}, {41, 10}, {42, 10}, {46, 12}};
    for (const auto& c : cases) {
        button->SetPicture(QImage(c.width, 5, QImage::Format_RGB32));
        EXPECT_EQ(button->width(), c.cell) << c.width;
    }
}

TEST_F(DialogButton, StatesFollowTheMouseAndOnlyAReleaseOverItClicks) {
    QSignalSpy clicks(button, &TDialogPicButton::clicked);
    EXPECT_EQ(button->CurrentState(), TDialogPicButton::Normal);
    // The three positions describe one point: (3, 3) in the button, (23, 33) in the parent since
    // the button sits at (20, 30), and the same point on the screen.
    QEnterEvent enter(QPointF(3, 3), QPointF(23, 33), button->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->CurrentState(), TDialogPicButton::Hot);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(button->CurrentState(), TDialogPicButton::Pressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);

    // Pressed, dragged off and released elsewhere: no click, normal again.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
    // The button is 12 pixels wide, so x 40 is well outside it. The left button is still held,
    // which makes this a drag off the button rather than a plain move.
    QMouseEvent away(QEvent::MouseMove, QPointF(40, 3), button->mapToGlobal(QPointF(40, 3)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &away);
    EXPECT_EQ(button->CurrentState(), TDialogPicButton::Normal);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 3));
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DialogButton, DisabledShowsTheFourthCellAndIgnoresTheMouse) {
    QSignalSpy clicks(button, &TDialogPicButton::clicked);
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentState(), TDialogPicButton::Disabled);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 0);
    // Reads the drawn pixel as well as the state, so a button that changes state without painting
    // the matching cell fails.
    EXPECT_EQ(button->grab().toImage().pixelColor(5, 5), SkinFiles::CellColour(3));

    button->setEnabled(true);
    EXPECT_EQ(button->CurrentState(), TDialogPicButton::Normal);
    EXPECT_EQ(button->grab().toImage().pixelColor(5, 5), SkinFiles::CellColour(0));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(DialogButtonFile, MissingPictureRaisesTheFileError) {
    test::EnsureApplication();
    TDialogPicButton button;
    EXPECT_THROW(button.LoadPicture("/nonexistent/ok.bmp"), EFOpenError);
}

// The bounding box of the pixels of one colour in an image.
QRect PixelsOf(const QImage& image, QColor colour) {
    // Starts empty and grows by one pixel at a time, so a colour that does not occur gives an
    // empty box. The match is exact, which is why the fonts below are drawn without smoothing.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(ShadowLabel, CarriageReturnsBreakLinesAndMarkupStaysText) {
    test::EnsureApplication();
    TShadowLabel label;
    // Covers both forms: a lone carriage return becomes a line break, and a carriage return with a
    // line feed becomes one break, not two.
    label.SetText("You lose\r:(\r\nagain");
    EXPECT_EQ(label.DisplayText(), "You lose\n:(\nagain");

    // Markup is drawn as its characters: the rich text would be much narrower than the plain one.
    label.resize(400, 40);
    QFont font("Liberation Sans", 12);
    font.setStyleStrategy(QFont::NoAntialias);
    label.setFont(font);
    label.SetTextColour(Qt::white);
    const auto inkWidth = [&](const QString& text) {
        label.SetText(text);
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        label.render(&image);
        return PixelsOf(image, Qt::white).width();
    };
    // Drawn as plain text the string has eight characters against one; read as markup it would be
    // a single bold x and fall far short of three times the width.
    EXPECT_GT(inkWidth("<b>x</b>"), 3 * inkWidth("x"));
}

// The positions run 0 up and left, 1 down and left, 2 down and right, 3 up and right, each by the
// size of 2 on both axes.
TEST(ShadowLabel, ShadowLiesTowardsItsPositionByItsSize) {
    test::EnsureApplication();
    QFont font("Liberation Sans", 14);
    font.setStyleStrategy(QFont::NoAntialias);
    const struct {
        int position;
        QPoint offset;
    } cases[] = {{0, {-2, -2}}, {1, {-2, 2}}, {2, {2, 2}}, {3, {2, -2}}};
    for (const auto& c : cases) {
        TShadowLabel label;
        label.resize(120, 40);
        label.setFont(font);
        label.SetText("l");  // one upright stroke: its shadow shows on two sides of it
        label.SetTextColour(Qt::white);
        label.SetShadow(Qt::red, c.position, 2);
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        label.render(&image);
        const QRect text = PixelsOf(image, Qt::white);
        // Text and shadow together must be two pixels wider and higher than the text alone. The
        // top left corner shifts just for negative offsets: position 1 with (-2, 2) moves it by
        // (-2, 0), and position 2 does not move it.
        const QRect both = text | PixelsOf(image, Qt::red);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(both.size(), text.size() + QSize(2, 2)) << c.position;
        EXPECT_EQ(both.topLeft() - text.topLeft(), QPoint(std::min(0, c.offset.x()), std::min(0, c.offset.y())))
            << c.position;
        // Centred: as much room on either side of the text.
        EXPECT_LE(std::abs(text.left() - (label.width() - 1 - text.right())), 4) << c.position;
    }
}

}  // namespace
}  // namespace karvel
