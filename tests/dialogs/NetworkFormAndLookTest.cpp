// The network window's face, and every dialog skinned with the standard skin, saved as pictures.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "DialogTestBed.h"
#include "network/TNetworkForm.h"
#include "network/TSettingsForm.h"
#include "platform/TRegionFile.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TInformationForm.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TWindowShape.h"

namespace karvel {
namespace {

using test::SkinFiles;

class NetworkFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetShapeMessageHandler([](const QString&) {});
    }
    void TearDown() override { SetShapeMessageHandler({}); }
    // Its constructor makes sure a QApplication exists before a test body creates its widgets.
    SkinFiles files;
};

TEST_F(NetworkFormTest, SkinPlacesTheControlsAndChatNeedsAConnection) {
    QWidget main;
    main.setGeometry(100, 100, 300, 200);
    TNetworkForm form(&main);
    // The expected geometry below repeats the numbers in SkinFiles::Network(), so the two must be
    // changed together.
    form.ApplySkin(files.Network());
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(form.ChatMemo()->geometry(), QRect(10, 40, 380, 200));
    EXPECT_TRUE(form.ChatMemo()->isReadOnly());
    EXPECT_EQ(form.ChatMemo()->palette().color(QPalette::Base), QColor(Qt::darkBlue));
    EXPECT_EQ(form.MessageEdit()->maxLength(), 255);
    EXPECT_EQ(form.CaptionLabel()->geometry(), QRect(10, 5, 200, 20));
    EXPECT_EQ(form.CancelPicButton()->pos(), QPoint(370, 5));
    for (QLabel* label : {form.SLabel(), form.RLabel(), form.ELabel()}) {
        // The three counters start at zero, and plain text format keeps Qt from reading their
        // content as markup.
        EXPECT_EQ(label->text(), "0");
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // Nothing connects in this test, so the message field and its Send button must be disabled
    // even though the skin has been applied.
    EXPECT_FALSE(form.IsConnected());
    EXPECT_FALSE(form.MessageEdit()->isEnabled());
    EXPECT_FALSE(form.SendMessagePicButton()->isEnabled());
}

TEST_F(NetworkFormTest, ButtonsRunTheirHooksAndShowingPlacesItBelowTheMainWindow) {
    QWidget main;
    // Without a window frame the position and the client geometry are the same, which the exact
    // position check further down needs.
    main.setWindowFlags(Qt::FramelessWindowHint);
    main.setGeometry(100, 120, 300, 200);
    TNetworkForm form(&main);
    form.ApplySkin(files.Network());
    // The hooks append to one list, so a single comparison covers which ones ran, in what order
    // and with which help topic.
    QStringList calls;
    form.SetMessages([&] { calls << "messages"; });
    form.SetMinimize([&] { calls << "minimize"; });
    form.SetCancel([&] { calls << "cancel"; });
    form.SetHelp([&](const QString& topic) { calls << topic; });

    // Set by hand so that the check after show() proves that showing the window clears it.
    form.SetHiddenByMinimize(true);
    form.show();  // the main window is hidden: showing the chat shows it again
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(form.HiddenByMinimize());
    // The main window covers rows 120 to 319 and the chat opens at row 321, with its left edge at
    // the same x of 100.
    EXPECT_EQ(form.pos(), QPoint(100, 321));
    form.hide();
    form.move(10, 10);
    form.show();
    EXPECT_EQ(form.pos(), QPoint(10, 10));  // only the first show places it

    for (TDialogPicButton* b : {form.MessagesPicButton(), form.MinimizePicButton(), form.HelpPicButton()})
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(form.CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(form.isVisible());  // as the open chat window Cancel does not hide it
    EXPECT_EQ(calls, (QStringList{"messages", "minimize", "karvel.chm::/chat.htm", "cancel"}));

    // Hidden first so that exec() opens it afresh as a modal window, where Cancel does end the
    // wait. The click is queued beforehand because exec() blocks.
    form.hide();
    QTimer::singleShot(0, [&] { QTest::mouseClick(form.CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3)); });
    EXPECT_EQ(form.exec(), 2);  // a modal wait ends with 2
}

// Looking at the dialogs: each skinned with the standard skin and saved under build/dialogs-look.
TEST(StandardSkinLook, DialogsTakeTheirShapesAndSaveAsPictures) {
    test::EnsureApplication();
    TInformationSkin info;
    TSetupSkin setup;
    TNetworkSkin network;
    QString error;
    // Needs the generated standard skin in the build folder. Stopping here is harmless to later
    // tests, because the shape message handler has not been replaced yet.
    ASSERT_TRUE(test::ReadStandardSkin(info, setup, network, error)) << error.toStdString();
    QStringList messages;
    // Collects the shape messages instead of dropping them, since the standard skin must load
    // without a single one. The handler refers to the local list and so is reset before the test
    // ends.
    SetShapeMessageHandler([&](const QString& m) { messages << m; });
    const QString out = QStringLiteral(KARVEL_BUILD_DIR) + "/dialogs-look/";
    // Saving a picture does not create missing folders.
    QDir().mkpath(out);

    // Reads the expected window size from the region file itself, so the test holds for whatever
    // size the skin has. EXPECT is used because ASSERT cannot be used in a function that returns a
    // value.
    const auto extent = [](const QString& regionFile) {
        TRegionFile region;
        EXPECT_TRUE(region.Load(regionFile)) << region.Error().toStdString();
        return QSize(region.ExtentRight(), region.ExtentBottom());
    };

    TInformationForm infoForm;
    infoForm.ApplySkin(info);
    // The markup and the carriage return are there to be seen in the saved picture; no check
    // compares how they are drawn.
    infoForm.Prepare("Do you want to play with <b>Ann</b> in game 'Standard'?\rA second line", 1, true);
    EXPECT_EQ(infoForm.size(), extent(info.frame.shapeFile));
    EXPECT_TRUE(infoForm.grab().save(out + "information.png"));

    TSettingsForm setupForm;
    setupForm.ApplySkin(setup);
    setupForm.FillSettings({"Standard", "Classic"}, 0, "Ann", 2, false, "10.0.0.1", true, false);
    EXPECT_EQ(setupForm.size(), extent(setup.frame.shapeFile));
    EXPECT_TRUE(setupForm.grab().save(out + "setup-lan.png"));
    // The same form is filled three times, so each call has to replace what the one before it
    // showed. The fourth and fifth arguments select the picture: 2 and false for LAN, 1 and false
    // for computer, 2 and true for internet.
    setupForm.FillSettings({"Standard", "Classic"}, 0, "Ann", 1, false, "10.0.0.1", true, true);
    EXPECT_TRUE(setupForm.grab().save(out + "setup-computer.png"));
    setupForm.FillSettings({"Standard", "Classic"}, 0, "Ann", 2, true, "10.0.0.1", true, false);
    EXPECT_TRUE(setupForm.grab().save(out + "setup-internet.png"));

    TNetworkForm netForm;
    netForm.ApplySkin(network);
    netForm.CaptionLabel()->SetText("Waiting for enemy...");
    netForm.ChatMemo()->appendPlainText("Ann::hello");
    EXPECT_EQ(netForm.size(), extent(network.frame.shapeFile));
    EXPECT_TRUE(netForm.grab().save(out + "network.png"));

    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    SetShapeMessageHandler({});
}

}  // namespace
}  // namespace karvel
