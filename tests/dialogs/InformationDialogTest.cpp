// The information dialog and ShowInfo: texts, icons, cues, answers and the second dialog.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "DialogTestBed.h"
#include "platform/GameError.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TInfoPresenter.h"
#include "presentation/TInformationForm.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TWindowShape.h"

namespace karvel {
namespace {

using test::SkinFiles;

// What a dialog showed while it was open.
struct Seen {
    QString text;
    // Starts at a value no table row expects, so a dialog that was never looked at fails the
    // check.
    int icon = -1;
    bool cancelUsable = false;
    QColor iconColour;
    bool bold = false;
    QPoint pos;
};

// Copies the values out while the dialog is open. The second dialog is gone once it is answered,
// so a kept pointer could not be read afterwards.
Seen Look(TInformationForm* d) {
    Seen s;
    s.text = d->InfoLabel()->Text();
    s.icon = d->IconCell();
    s.cancelUsable = d->CancelPicButton()->isEnabled();
    // (5, 5) is inside a 10 x 10 icon cell, so the colour tells which cell the picture holds,
    // independently of the number the dialog reports.
    s.iconColour = d->InfoImage()->pixmap().toImage().pixelColor(5, 5);
    s.bold = d->InfoLabel()->font().bold();
    s.pos = d->pos();
    return s;
}

// Runs `whileOpen` as soon as the modal loop of the next dialog runs.
void WhenOpen(std::function<void()> whileOpen) { QTimer::singleShot(0, qApp, std::move(whileOpen)); }

// Drives a skinned presenter over a real main window. ShowInfo blocks in a modal loop, so a test
// first queues its actions with WhenOpen and then makes the call; the queued code looks at the
// dialog and must end it, or the call does not return.
class InfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler is set through a free function and outlasts the fixture, so TearDown puts an
        // empty one back.
        SetShapeMessageHandler([](const QString&) {});
        main.setGeometry(100, 100, 600, 400);
        main.show();
        skin = files.Information();
        // Without a skin ShowInfo asks through a plain message box, and the clicks on the shared
        // dialog's buttons would have no target.
        presenter.ApplySkin(skin);
    }
    void TearDown() override { SetShapeMessageHandler({}); }

    // ShowInfo, answering with `answer` (the OK or Cancel button) once the dialog is open.
    int Show(int kind, const QString& text, Seen& seen, bool pressCancel = false) {
        // Queued before ShowInfo because nothing after that call runs until the dialog closes.
        // Capturing by reference works for the same reason: this function is still active when the
        // lambda runs.
        WhenOpen([&, pressCancel] {
            TInformationForm* d = presenter.SharedDialog();
            seen = Look(d);
            QTest::mouseClick(pressCancel ? d->CancelPicButton() : d->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
        });
        return presenter.ShowInfo(kind, text);
    }

    SkinFiles files;
    TInformationSkin skin;
    QWidget main;
    std::vector<int> cues;
    // Declared last, so it is built after the window and the cue list it refers to and destroyed
    // before them.
    TInfoPresenter presenter{&main, [this](int cue) { cues.push_back(cue); }};
};

// An empty text brings up the built-in one for mine, lose and win, while a question or error stays
// empty. Lose, win and error give their cue just with an empty text; both question kinds give 15
// with or without one.
TEST_F(InfoTest, KindsGiveTheirTextIconCancelAndCue) {
    const QString mine = "You are exploded on mine. Select your ship to destroy.";
    const struct {
        int kind;
        QString text, shown;
        int icon;
        bool cancel;
        std::vector<int> cues;
    } cases[] = {
        {ikNotice,
         "Please select a message from the list to delete",
         "Please select a message from the list to delete",
         0,
         false,
         {}},
        {ikQuestion, "Start now?", "Start now?", 1, true, {15}},
        {ikQuestion, "", "", 1, true, {15}},
        {ikOpponent, "Your opponent left the game", "Your opponent left the game", 2, false, {}},
        {ikMine, "", mine, 3, false, {}},
        {ikLose, "", "You lose\r:(", 4, false, {13}},
        {ikLose, "Ann left", "Ann left", 4, false, {}},
        {ikWin, "", "Congratulations!!!\rYou a winner :)))", 5, false, {12}},
        {ikWin, "You won the match", "You won the match", 5, false, {}},
        {ikError, "", "", 6, false, {14}},
        {ikError, "Socket error", "Socket error", 6, false, {}},
        {ikErrorQuestion, "Reconnect?", "Reconnect?", 6, true, {15}},
    };
    for (const auto& c : cases) {
        // The list belongs to the fixture and would otherwise still hold the cues of the previous
        // row.
        cues.clear();
        Seen seen;
        // OK answers 6 for each kind, also where there is no usable Cancel to choose instead.
        EXPECT_EQ(Show(c.kind, c.text, seen), 6) << c.kind;
        EXPECT_EQ(seen.text, c.shown) << c.kind;
        EXPECT_EQ(seen.icon, c.icon) << c.kind;
        EXPECT_EQ(seen.iconColour, SkinFiles::IconColour(c.icon)) << c.kind;
        EXPECT_EQ(seen.cancelUsable, c.cancel) << c.kind;
        EXPECT_EQ(cues, c.cues) << c.kind;
    }
}

TEST_F(InfoTest, CancelEscapeAndClosingAnswerTwo) {
    Seen seen;
    EXPECT_EQ(Show(ikQuestion, "Start now?", seen, true), 2);

    WhenOpen([&] { QTest::keyClick(presenter.SharedDialog(), Qt::Key_Escape); });
    EXPECT_EQ(presenter.ShowInfo(ikQuestion, "Start now?"), 2);
    WhenOpen([&] { presenter.SharedDialog()->close(); });
    // A notice has Cancel disabled, yet closing its window still counts as 2.
    EXPECT_EQ(presenter.ShowInfo(ikNotice, "x"), 2);
}

// The cases share one dialog and their order matters: the last one follows an Esc answer, and
// earlier ones leave the focus on Cancel. Each opening must bring the focus back to OK.
TEST_F(InfoTest, KeysAnswerWithTheFocusedButtonOkFirst) {
    // OK has the focus when a message opens, whatever answered the one before.
    struct Case {
        const char* what;
        int kind;
        std::vector<Qt::Key> keys;  // sent to the focused widget, else to the dialog
        int result;
    };
    const Case cases[] = {
        {"Enter on a question", ikQuestion, {Qt::Key_Return}, 6},
        {"keypad Enter on a notice", ikNotice, {Qt::Key_Enter}, 6},
        {"Space on a question", ikQuestion, {Qt::Key_Space}, 6},
        {"Tab to Cancel, then Space", ikQuestion, {Qt::Key_Tab, Qt::Key_Space}, 2},
        {"Tab to Cancel, then Enter", ikQuestion, {Qt::Key_Tab, Qt::Key_Return}, 2},
        {"Tab round to OK, then Enter", ikQuestion, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 6},
        {"Tab on a notice stays on OK", ikNotice, {Qt::Key_Tab, Qt::Key_Space}, 6},
        {"Esc on a question", ikQuestion, {Qt::Key_Escape}, 2},
        {"Enter after a Cancel answer", ikQuestion, {Qt::Key_Return}, 6},
    };
    for (const Case& c : cases) {
        bool okFocused = false;
        WhenOpen([&] {
            TInformationForm* d = presenter.SharedDialog();
            // Read before the first key, since a Tab would move the focus.
            okFocused = d->focusWidget() == d->OkPicButton();
            for (Qt::Key key : c.keys) {
                // Looked up again for each key, so that Space or Enter reaches the button a
                // preceding Tab moved to.
                QWidget* target = d->focusWidget() ? d->focusWidget() : d;
                QTest::keyClick(target, key);
            }
            // A key that answered nothing leaves the dialog open: close it apart from the case.
            if (d->isVisible()) d->done(99);
        });
        // If no key answered, the result here is 99, which no case expects, so the test fails with
        // the case's name and does not hang.
        EXPECT_EQ(presenter.ShowInfo(c.kind, "Message"), c.result) << c.what;
        EXPECT_TRUE(okFocused) << c.what;
    }
    // A click still answers, and the text and icon take no key.
    WhenOpen([&] { QTest::mouseClick(presenter.SharedDialog()->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3)); });
    EXPECT_EQ(presenter.ShowInfo(ikQuestion, "Start now?"), 6);
}

TEST_F(InfoTest, OnlyTheButtonsCloseIt) {
    WhenOpen([&] {
        TInformationForm* d = presenter.SharedDialog();
        QTest::mouseClick(d->CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3));  // disabled for a notice
        // The text, the icon and a bare spot near the lower right corner of the 300 x 150 dialog.
        // None of them may end the modal loop.
        for (QPoint p : {d->InfoLabel()->geometry().center(), d->InfoImage()->geometry().center(), QPoint(280, 140)})
            QTest::mouseClick(d, Qt::LeftButton, {}, p);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    });
    EXPECT_EQ(presenter.ShowInfo(ikNotice, "Hello"), 6);
}

// Two modal loops are nested here. The first dialog's queued code opens the second message, and
// that call returns only after the innermost code has clicked the second OK. The first dialog is
// then answered with Cancel, so the answers 6 and 2 show that each caller gets its own.
TEST_F(InfoTest, ASecondMessageWhileTheFirstIsOpenGetsItsOwnDialog) {
    Seen first, second;
    bool firstStillOpen = false;
    int secondAnswer = 0;
    WhenOpen([&] {
        TInformationForm* shared = presenter.SharedDialog();
        first = Look(shared);
        // Queued before the inner ShowInfo, for that call blocks too. It runs inside the second
        // dialog's loop.
        WhenOpen([&] {
            TInformationForm* d = presenter.SecondDialog();
            ASSERT_NE(d, nullptr);
            second = Look(d);
            QTest::mouseClick(d->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
        });
        secondAnswer = presenter.ShowInfo(ikError, "Socket error");
        // Checked between the two answers: closing the second dialog must not take the first one
        // with it.
        firstStillOpen = shared->isVisible();
        QTest::mouseClick(shared->CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    });
    EXPECT_EQ(presenter.ShowInfo(ikQuestion, "Do you want to play with Ann in game 'Standard'?"), 2);

    EXPECT_EQ(secondAnswer, 6);
    EXPECT_TRUE(firstStillOpen);
    EXPECT_EQ(presenter.SecondDialog(), nullptr);
    // The second dialog is shifted right and down by 25, so it does not fully cover the first.
    EXPECT_EQ(second.pos, first.pos + QPoint(25, 25));
    EXPECT_EQ(second.text, "Socket error");
    EXPECT_EQ(second.icon, 6);
    EXPECT_EQ(second.iconColour, SkinFiles::IconColour(6));
    EXPECT_FALSE(second.cancelUsable);
    EXPECT_TRUE(first.bold);
    EXPECT_FALSE(second.bold);  // built in the regular style
    // Nothing of the second dialog is left behind.
    EXPECT_EQ(main.findChildren<TInformationForm*>().size(), 1);
}

TEST_F(InfoTest, EveryMessageOpensCentredOverTheMainWindow) {
    const QRect desk = main.screen()->availableGeometry();
    // The dialog is 300 x 150; the main window 600 x 400.
    const struct {
        const char* what;
        QRect mainPlace;
        QPoint dragTo;  // where the player drags the open dialog; (-1, -1) for nowhere
        QPoint expected;
    } cases[] = {
        {"first message", QRect(100, 100, 600, 400), QPoint(-1, -1), QPoint(250, 225)},
        {"dragged away", QRect(100, 100, 600, 400), QPoint(5, 5), QPoint(250, 225)},
        {"after the dragged one", QRect(100, 100, 600, 400), QPoint(-1, -1), QPoint(250, 225)},
        {"main window moved", QRect(160, 120, 600, 400), QPoint(-1, -1), QPoint(310, 245)},
        {"main window half off the screen", QRect(desk.right() - 100, desk.bottom() - 100, 600, 400), QPoint(-1, -1),
         QPoint(desk.right() - 299, desk.bottom() - 149)},
    };
    for (const auto& c : cases) {
        // The window is placed before each message, since the position is worked out at opening.
        // For the first row it is 100 + (600 - 300) / 2 = 250 across and 100 + (400 - 150) / 2 =
        // 225 down. In the last row the dialog is pushed back inside the screen: QRect's right()
        // is the last pixel itself, so a width of 300 starts at right() - 299.
        main.setGeometry(c.mainPlace);
        QPoint openedAt;
        WhenOpen([&] {
            TInformationForm* d = presenter.SharedDialog();
            // Taken before the drag. The drag in the second row matters for the third, which must
            // open centred again.
            openedAt = d->pos();
            if (c.dragTo.x() >= 0) d->move(c.dragTo);
            QTest::mouseClick(d->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
        });
        presenter.ShowInfo(ikMine);
        EXPECT_EQ(openedAt, c.expected) << c.what << ": opened at " << openedAt.x() << "," << openedAt.y();
    }
}

// A skin load while a question waits (a peer's new game during "Start now?"): the question stays
// open in the new skin and the player's answer is the one returned.
TEST_F(InfoTest, ASkinLoadWhileAQuestionIsOpenReskinsItInPlace) {
    // A QPointer becomes null when its object is deleted, so it reveals a dialog that was replaced
    // and not reskinned.
    QPointer<TInformationForm> before = presenter.SharedDialog();
    TInformationSkin moved = skin;
    // Moves OK by a recognisable amount, which proves that the open dialog took the new skin.
    moved.ok.place += QPoint(7, 3);
    bool stillOpen = false;
    WhenOpen([&] {
        presenter.ApplySkin(moved);
        // Lets events queued by the skin load run before the state is judged.
        QCoreApplication::processEvents();
        TInformationForm* d = presenter.SharedDialog();
        // Being visible is not enough: the dialog must also still be the active modal one, or the
        // waiting question would have lost its loop.
        stillOpen = d == before.data() && d->isVisible() && QApplication::activeModalWidget() == d;
        EXPECT_EQ(d->OkPicButton()->pos(), moved.ok.place);
        EXPECT_EQ(d->InfoLabel()->Text(), QStringLiteral("Start now?"));
        QTest::mouseClick(d->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    });
    EXPECT_EQ(presenter.ShowInfo(ikQuestion, QStringLiteral("Start now?")), TInfoPresenter::kYes);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(before.isNull());
    EXPECT_EQ(main.findChildren<TInformationForm*>().size(), 1);
}

TEST(InformationForm, SkinPartsThatMayBeMissingAndThoseThatMayNot) {
    SkinFiles files;
    SetShapeMessageHandler([](const QString&) {});
    TInformationSkin skin = files.Information();
    skin.frame.backgroundFile = files.Path("none.bmp");
    skin.iconsFile = files.Path("none2.bmp");
    TInformationForm form;
    // The size the form has before any skin is applied.
    EXPECT_EQ(form.size(), QSize(370, 198));
    form.ApplySkin(skin);  // no background, no icons: both stay empty
    EXPECT_TRUE(form.Background().isNull());
    EXPECT_TRUE(form.InfoImage()->pixmap().isNull());
    EXPECT_EQ(form.OkPicButton()->pos(), QPoint(60, 110));
    EXPECT_EQ(form.InfoLabel()->geometry(), QRect(40, 30, 200, 60));
    EXPECT_TRUE(form.InfoLabel()->font().italic());

    // Takes the skin by value and uses a new form per call, so one broken skin cannot affect the
    // next check. The error must name the file that is missing.
    const auto expectFileError = [&](TInformationSkin broken, const QString& missing) {
        TInformationForm other;
        try {
            other.ApplySkin(broken);
            ADD_FAILURE() << "no error for " << missing.toStdString();
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + missing);
        }
    };
    // The drag mask and the OK sprites are required, unlike the background and the icons above,
    // which may be absent.
    TInformationSkin noMask = files.Information();
    noMask.frame.dragMaskFile = files.Path("nocap.bmp");
    expectFileError(noMask, noMask.frame.dragMaskFile);
    TInformationSkin noOk = files.Information();
    noOk.ok.spritesFile = files.Path("nook.bmp");
    expectFileError(noOk, noOk.ok.spritesFile);
    SetShapeMessageHandler({});
}

TEST(InformationForm, StripShowsFromItsLeftEdgeUntilTheFirstMessage) {
    SkinFiles files;
    SetShapeMessageHandler([](const QString&) {});
    TInformationForm form;
    form.ApplySkin(files.Information());
    EXPECT_EQ(form.InfoImage()->geometry(), QRect(10, 40, 10, 10));  // one cell of the 70 x 10 strip
    form.show();
    // No message has been prepared yet, so the label shows the strip's left edge, which is cell 0.
    EXPECT_EQ(form.InfoImage()->grab().toImage().pixelColor(5, 5), SkinFiles::IconColour(0));
    form.Prepare("x", 4, false);
    EXPECT_EQ(form.InfoImage()->grab().toImage().pixelColor(5, 5), SkinFiles::IconColour(4));
    // The next skin has no strip: nothing of this one stays, shown or waiting.
    TInformationSkin plain = files.Information();
    plain.iconsFile = files.Path("none2.bmp");
    form.ApplySkin(plain);
    // Asking for icon 2 after the change must not bring back a cell of the earlier strip.
    form.Prepare("y", 2, false);
    EXPECT_TRUE(form.InfoImage()->pixmap().isNull());
    EXPECT_TRUE(form.IconStrip().isNull());
    SetShapeMessageHandler({});
}

TEST(InfoPresenterUnskinned, BeforeAnySkinAPlainBoxStillAsks) {
    // The application object must exist before WhenOpen uses qApp and before a widget is made.
    test::EnsureApplication();
    std::vector<int> cues;
    TInfoPresenter presenter(nullptr, [&](int cue) { cues.push_back(cue); });
    QString text;
    WhenOpen([&] {
        // The fallback box is not reached through the presenter's dialog accessors here, so it is
        // picked up as the active modal widget.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(presenter.ShowInfo(ikErrorQuestion, "Reconnect?\rNow"), 2);
    // The carriage return that separates lines in the game's texts becomes a newline for the plain
    // box.
    EXPECT_EQ(text, "Reconnect?\nNow");
    EXPECT_EQ(cues, std::vector<int>{15});
}

}  // namespace
}  // namespace karvel
