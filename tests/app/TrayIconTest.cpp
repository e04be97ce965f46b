/*
 * Checks the tray icon wrapper: when it counts as shown, which activation reasons run the restore
 * callback, and which sizes the program icon offers. Visibility is compared with the desktop's own
 * answer, so the first test suits machines with and without a tray.
 */
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/TTrayIcon.h"

using namespace karvel;

TEST(TTrayIcon, WithoutANotificationAreaThereIsNoIconAndNoError) {
    test::EnsureApplication();
    QMenu menu;
    menu.addAction(QStringLiteral("Restore Karvel"));
    TTrayIcon tray(&menu);
    EXPECT_EQ(TTrayIcon::IsTrayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    tray.Show();
    EXPECT_EQ(tray.IsShown(), TTrayIcon::IsTrayAvailable());
    tray.Hide();
    EXPECT_FALSE(tray.IsShown());
}

// A StatusNotifierItem tray reports a click as Trigger, an XEmbed tray a double click as DoubleClick:
// both restore; the menu's button and the middle button do not.
TEST(TTrayIcon, AClickOrADoubleClickRestores) {
    test::EnsureApplication();
    QMenu menu;
    TTrayIcon tray(&menu);
    int restored = 0;
    tray.SetOnRestore([&] { ++restored; });
    for (const auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) tray.HandleActivation(reason);
    EXPECT_EQ(restored, 0);
    tray.HandleActivation(QSystemTrayIcon::Trigger);
    EXPECT_EQ(restored, 1);
    tray.HandleActivation(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(restored, 2);
}

TEST(TTrayIcon, TheProgramIconComesFromTheIconsBesideTheDataFolder) {
    test::EnsureApplication();
    // Removes the variable for the whole process and does not put it back.
    qunsetenv("KARVEL_DATA_DIR");
    const QIcon icon = TTrayIcon::ProgramIcon();
    ASSERT_FALSE(icon.isNull()) << "the build draws share/icons/hicolor";
    // An icon built from pixmaps is scaled down but not up, so an exact 256 needs a source at
    // least that large.
    for (const int size : {16, 32, 256}) EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size));
}
