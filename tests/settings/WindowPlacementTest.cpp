/*
 * Covers restoring a window's position, first as a pure calculation on rectangles and then with
 * real widgets. PlaceOnScreens gets a saved point, a size and the screens; Save and Restore carry
 * the point through registry values named after the form plus "Left" and "Top". The widget tests
 * call App first, since a QWidget needs a QApplication.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <memory>

#include "SettingsTestSupport.h"
#include "app/TNPXRegistry.h"
#include "app/TWindowPlacement.h"

using namespace karvel;

namespace {

// Reuses an application that already exists, because Qt allows one per process. The arguments are
// static since QApplication refers to them for its whole life.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_settings";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

using WindowPlacement = karvel::test::FreshUser;

}  // namespace

TEST(WindowPlacementRule, APositionWhoseScreenIsGoneMovesOntoThePrimaryScreen) {
    const QRect primary(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const QSize size(800, 600);
    struct Case {
        const char* what;
        QPoint saved;
        QList<QRect> screens;
        QPoint expected;
    };
    // A stray position is clamped so that the window fits: x becomes 1920 - 800 = 1120, y becomes
    // 1080 - 600 = 480. At x = -700 a strip of 100 pixels is still visible, so that position is
    // kept.
    const Case cases[] = {
        {"on the primary screen", {100, 50}, {primary}, {100, 50}},
        {"on a second screen that is still there", {2000, 100}, {primary, right}, {2000, 100}},
        {"on a second screen that is gone", {2000, 100}, {primary}, {1120, 100}},
        {"above and left of every screen", {-3000, -500}, {primary}, {0, 0}},
        {"below the screen", {300, 5000}, {primary}, {300, 480}},
        {"partly off to the left but grabbable", {-700, 10}, {primary}, {-700, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TWindowPlacement::PlaceOnScreens(c.saved, size, c.screens, primary), c.expected);
    }
}

TEST_F(WindowPlacement, AWindowReopensWhereItWasAndNeverOffScreen) {
    App();
    TNPXRegistry registry;
    TWindowPlacement placement(registry, QStringLiteral("MainForm"));
    QWidget window;
    window.resize(200, 100);

    window.move(40, 30);
    placement.Save(window);
    QWidget reopened;
    reopened.resize(200, 100);
    placement.Restore(reopened);
    EXPECT_EQ(reopened.pos(), QPoint(40, 30));

    // Writing the values directly stands for a position saved on a screen far outside the present
    // ones.
    registry.WriteValue("MainFormLeft", "60000");
    registry.WriteValue("MainFormTop", "-60000");
    placement.Restore(reopened);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(reopened.pos())) << reopened.pos().x() << "," << reopened.pos().y();
}

TEST_F(WindowPlacement, NothingStoredLeavesTheWindowAlone) {
    App();
    TNPXRegistry registry;
    QWidget window;
    window.move(12, 34);
    TWindowPlacement(registry, QStringLiteral("MainForm")).Restore(window);
    EXPECT_EQ(window.pos(), QPoint(12, 34));
}
