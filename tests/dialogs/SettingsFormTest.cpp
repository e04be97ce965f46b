// The new-game dialog: opponent modes, what ShowSettings shows, the values OK hands over, keys.

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

#include "DialogTestBed.h"
#include "network/TSettingsForm.h"
#include "platform/GameError.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TWindowShape.h"

namespace karvel {
namespace {

using test::SkinFiles;

// Holds the values OK passes to the setup hook, in the hook's argument order. The brace
// initialisers below depend on that order, so a field moved here must be moved in the table of
// expected values as well.
struct Applied {
    QString name;
    int kind = 0;
    bool internet = false;
    // -1 is neither of the type numbers expected below, so a default record cannot pass for a real
    // one.
    int gameType = -1;
    QString address;
    bool available = false;
    bool master = false;
    bool hasIp = false;
    QString chosen;
    // Compares field by field, so a field added later joins the checks without further work.
    bool operator==(const Applied&) const = default;
};

// Lets the test library print a readable record when two of them differ.
std::ostream& operator<<(std::ostream& os, const Applied& s) {
    return os << s.name.toStdString() << " kind " << s.kind << " inet " << s.internet << " type " << s.gameType
              << " addr " << s.address.toStdString() << " avail " << s.available << " master " << s.master << " ip "
              << s.hasIp << " chosen " << s.chosen.toStdString();
}

const QStringList kTypes = {"Standard", "Classic"};

// Tests the form mostly without showing it: FillSettings loads the values, the click methods stand
// for the user, and the setup hook stores what OK hands over. State stays in the form from one
// fill to the next within a test, and several tests depend on that.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetShapeMessageHandler([](const QString&) {});
        form.ApplySkin(files.Setup());
        // An empty `applied` after OK means that nothing was handed over, which is how refused
        // input is recognised.
        form.SetApplySetup([this](const QString& name, int kind, bool internet, int type, const QString& address,
                                  bool available, bool master, bool hasIp, const QString& chosen) {
            applied = Applied{name, kind, internet, type, address, available, master, hasIp, chosen};
        });
    }
    void TearDown() override { SetShapeMessageHandler({}); }

    // What a control shows, as the dialog set it.
    static bool Shown(QWidget* w) { return !w->isHidden(); }
    // Asks for the state relative to the parent, so a disabled parent does not count. Likewise the
    // helper above uses isHidden, because isVisible would be false for every control of a form
    // that is not shown.
    static bool Usable(QWidget* w) { return w->isEnabledTo(w->parentWidget()); }

    // Right type 1 opens the computer mode and 2 a network mode, where `internet` chooses between
    // LAN and Internet. Other kinds leave the mode as it was.
    void Fill(int rightType, bool internet, bool master, bool available, const QString& address = "10.0.0.9") {
        form.FillSettings(kTypes, 0, "Ann", rightType, internet, address, master, available);
    }

    SkinFiles files;
    TSettingsForm form;
    std::optional<Applied> applied;
};

TEST_F(SettingsTest, OpponentModesShowAndEnableTheirControls) {
    // Expected per mode 0, 1, 2: 'v' visible and enabled, 's' visible (enabled as before: still
    // enabled in a fresh dialog), 'h' hidden and disabled, '-' hidden (enabled as before).
    const struct {
        const char* control;
        // A pointer to the accessor and not to a button, because the same table is run against a
        // new form for each mode.
        TDialogPicButton* (TSettingsForm::*button)() const;
        const char* modes;
    } buttons[] = {
        {"ComputerOff", &TSettingsForm::ComputerOffPicButton, "hvv"},
        {"ComputerOn", &TSettingsForm::ComputerOnPicButton, "shh"},
        {"NetworkOff", &TSettingsForm::NetworkOffPicButton, "vhv"},
        {"NetworkOn", &TSettingsForm::NetworkOnPicButton, "hsh"},
        {"InternetOff", &TSettingsForm::InternetOffPicButton, "vvh"},
        {"InternetOn", &TSettingsForm::InternetOnPicButton, "hhs"},
        {"MasterOn", &TSettingsForm::MasterOnPicButton, "-s-"},
        {"MasterOff", &TSettingsForm::MasterOffPicButton, "-s-"},
        {"SearchOn", &TSettingsForm::SearchOpponentOnPicButton, "--s"},
        {"WaitingOn", &TSettingsForm::WaitingInternetOnPicButton, "s--"},
        {"WaitingOff", &TSettingsForm::WaitingInternetOffPicButton, "s--"},
    };
    for (int mode = 0; mode < 3; ++mode) {
        // A new form per mode, since some states in the table are those left by whatever happened
        // before.
        TSettingsForm fresh;
        fresh.ApplySkin(files.Setup());
        fresh.SetOpponentMode(mode);
        for (const auto& b : buttons) {
            QWidget* w = (fresh.*b.button)();
            const char e = b.modes[mode];
            EXPECT_EQ(Shown(w), e == 'v' || e == 's') << b.control << " mode " << mode;
            // unused
            if (e != '-') {
                EXPECT_EQ(Usable(w), e != 'h') << b.control << " mode " << mode;
            }
        }
        // Search is off after the Internet mode is chosen.
        if (mode == 2) {
            // The disabled button of the pair marks the current choice, so a disabled Off button
            // means that searching is off.
            EXPECT_FALSE(Usable(fresh.SearchOpponentOffPicButton()));
        }
        EXPECT_FALSE(Shown(fresh.AvailablePlayersComboBox())) << mode;
        EXPECT_EQ(Shown(fresh.IPEdit()), mode == 1) << mode;  // a fresh dialog has master chosen: no
        EXPECT_EQ(Shown(fresh.PartImage()), mode != 0) << mode;
        // The hint belongs to mode 2 alone: there `mode != 2` is false and the text must not be
        // empty.
        EXPECT_EQ(fresh.PartImage()->toolTip().isEmpty(), mode != 2) << mode;
    }
    EXPECT_EQ(form.PartImage()->toolTip(), "");
    form.SetOpponentMode(2);
    EXPECT_EQ(form.PartImage()->toolTip(), "Click the right mouse button to change Internet settings");
    EXPECT_EQ(form.PartImage()->size(), QSize(40, 30));
    // The picture's colour tells the modes apart: dark blue for the Internet here, dark green for
    // the LAN below.
    EXPECT_EQ(form.PartImage()->pixmap().toImage().pixelColor(1, 1), QColor(Qt::darkBlue));
    form.SetOpponentMode(1);
    EXPECT_EQ(form.PartImage()->pixmap().toImage().pixelColor(1, 1), QColor(Qt::darkGreen));
    form.SetOpponentMode(7);  // no such mode: nothing changes
    EXPECT_TRUE(Shown(form.NetworkOnPicButton()));
}

TEST_F(SettingsTest, ShowSettingsOpensInTheStoredMode) {
    // After a LAN game as master: LAN, master marked, the address shown.
    Fill(2, false, true, false);
    EXPECT_TRUE(Shown(form.NetworkOnPicButton()));
    // A master is marked by its On button being disabled while Off stays clickable. For a slave it
    // is the other way round.
    EXPECT_FALSE(Usable(form.MasterOnPicButton()));
    EXPECT_TRUE(Usable(form.MasterOffPicButton()));
    EXPECT_TRUE(Shown(form.IPEdit()));
    EXPECT_TRUE(Usable(form.IPEdit()));
    EXPECT_EQ(form.IPEdit()->text(), "10.0.0.9");
    EXPECT_EQ(form.LeftPlayerNameEdit()->text(), "Ann");

    // As a slave the address goes; as a master again (same dialog) it comes back.
    Fill(2, false, false, false);
    EXPECT_FALSE(Usable(form.MasterOffPicButton()));
    EXPECT_FALSE(Shown(form.IPEdit()));
    Fill(2, false, true, false);
    EXPECT_TRUE(Shown(form.IPEdit()));

    // Internet: searching is always off when the dialog opens, the hint is on.
    form.SearchOpponentOnPicButtonClick();
    Fill(2, true, true, false);
    EXPECT_TRUE(Shown(form.InternetOnPicButton()));
    EXPECT_TRUE(Usable(form.SearchOpponentOnPicButton()));
    EXPECT_FALSE(Usable(form.SearchOpponentOffPicButton()));
    EXPECT_FALSE(Shown(form.AvailablePlayersComboBox()));
    EXPECT_FALSE(Shown(form.IPEdit()));
    EXPECT_FALSE(form.PartImage()->toolTip().isEmpty());

    // The computer, with waiting in the background on and off.
    Fill(1, false, true, true);
    EXPECT_TRUE(Shown(form.ComputerOnPicButton()));
    // The waiting pair reads the opposite way to master and search: its enabled button shows the
    // current state. With waiting on, On is enabled and Off is not.
    EXPECT_TRUE(Usable(form.WaitingInternetOnPicButton()));
    EXPECT_FALSE(Usable(form.WaitingInternetOffPicButton()));
    Fill(1, false, true, false);
    EXPECT_FALSE(Usable(form.WaitingInternetOnPicButton()));
    EXPECT_TRUE(Usable(form.WaitingInternetOffPicButton()));

    // An unknown opponent kind keeps the mode.
    Fill(5, true, true, false);
    // Kind 5 comes with the Internet flag set, yet the form stays in the computer mode of the
    // previous fill.
    EXPECT_TRUE(Shown(form.ComputerOnPicButton()));
}

TEST_F(SettingsTest, GameTypeListSelectsByPosition) {
    form.FillSettings({"Classic", "Standard"}, 1, "Ann", 1, false, "", true, false);
    EXPECT_EQ(form.GameTypeComboBox()->count(), 2);
    EXPECT_EQ(form.GameTypeComboBox()->currentText(), "Standard");
    // Position 4 does not exist in a list of two, and the box ends up with no selection rather
    // than the first entry.
    form.FillSettings(kTypes, 4, "Ann", 1, false, "", true, false);
    EXPECT_EQ(form.GameTypeComboBox()->currentIndex(), -1);
}

// One form runs through all the rows, and each row refills it before acting. Against the computer
// the master flag comes out true whatever was stored, and the address is handed over even though
// that mode does not show it. On the Internet the flag says whether the player searches (true) or
// waits to be found (false).
TEST_F(SettingsTest, OkHandsOverTheValuesOfTheMode) {
    using Step = std::function<void(TSettingsForm&)>;
    const auto ok = [](TSettingsForm& f) { f.OkPicButtonClick(); };
    const struct {
        const char* what;
        int rightType;
        bool internet, master, available;
        Step act;
        Applied expected;
    } cases[] = {
        {"computer, waiting on", 1, false, true, true, ok, {"Ann", 1, false, 0, "10.0.0.9", true, true, true, ""}},
        {"computer, waiting off", 1, false, false, false, ok, {"Ann", 1, false, 0, "10.0.0.9", false, true, true, ""}},
        {"LAN master", 2, false, true, false, ok, {"Ann", 2, false, 0, "10.0.0.9", false, true, true, ""}},
        {"LAN slave", 2, false, false, false, ok, {"Ann", 2, false, 0, "10.0.0.9", false, false, true, ""}},
        // Waiting was on in the computer mode, but the LAN mode hides the toggle.
        {"LAN after waiting",
         1,
         false,
         true,
         true,
         [](TSettingsForm& f) {
             // The Off button is the one visible while the LAN is not chosen, so clicking it
             // switches the LAN on.
             f.NetworkOffPicButtonClick();
             f.OkPicButtonClick();
         },
         {"Ann", 2, false, 0, "10.0.0.9", false, true, true, ""}},
        {"Internet, waiting to be found",
         2,
         true,
         true,
         false,
         ok,
         {"Ann", 2, true, 0, "10.0.0.9", false, false, true, ""}},
        {"Internet, searching, empty list",
         2,
         true,
         true,
         false,
         [](TSettingsForm& f) {
             f.SearchOpponentOnPicButtonClick();
             f.OkPicButtonClick();
         },
         {"Ann", 2, true, 0, "10.0.0.9", false, true, true, ""}},
        {"Internet, searching, second entry",
         2,
         true,
         true,
         false,
         [](TSettingsForm& f) {
             f.SearchOpponentOnPicButtonClick();
             f.SetPlayerList({"Bob (Standard)", "Eve (Classic)"}, {{"1", "1.2.3.4"}, {"0", "5.6.7.8"}});
             f.AvailablePlayersComboBox()->setCurrentIndex(1);
             f.OkPicButtonClick();
         },
         {"Ann", 2, true, 0, "5.6.7.8", false, true, false, "Eve"}},
        {"Classic listed first",
         1,
         false,
         true,
         false,
         [](TSettingsForm& f) {
             f.GameTypeComboBox()->setCurrentIndex(1);
             f.OkPicButtonClick();
         },
         {"Ann", 1, false, 1, "10.0.0.9", false, true, true, ""}},
    };
    for (const auto& c : cases) {
        // Without this, a row in which OK hands over nothing would be compared with the record of
        // the row before.
        applied.reset();
        form.FillSettings({"Standard", "Classic"}, 0, "Ann", c.rightType, c.internet, "10.0.0.9", c.master,
                          c.available);
        c.act(form);
        // Stops the test here, because reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(applied.has_value()) << c.what;
        EXPECT_EQ(*applied, c.expected) << c.what;
    }
    applied.reset();
    // The type number follows the entry's name and not its position: "Extra" at position 2 gives
    // 0, and "Classic" at position 0 gives 1.
    form.FillSettings({"Classic", "Standard", "Extra"}, 2, "Ann", 1, false, "", true, false);
    form.OkPicButtonClick();
    EXPECT_EQ(applied->gameType, 0);
    form.GameTypeComboBox()->setCurrentIndex(0);
    form.OkPicButtonClick();
    EXPECT_EQ(applied->gameType, 1);
}

TEST_F(SettingsTest, SearchingWithEntriesButNoneChosenAppliesNothing) {
    Fill(2, true, true, false);
    form.SearchOpponentOnPicButtonClick();
    form.SetPlayerList({"Bob (Standard)"}, {{"1", "1.2.3.4"}});
    // With entries in the list one of them must be chosen. An empty list is different: in the
    // table above OK goes through with it.
    form.OkPicButtonClick();
    EXPECT_FALSE(applied.has_value());

    // A typed name that spells an entry chooses it; one that does not chooses nothing.
    form.AvailablePlayersComboBox()->setEditText("Nobody");
    form.OkPicButtonClick();
    EXPECT_FALSE(applied.has_value());
    // The typed text must equal the whole entry, game type included. What is handed over is again
    // just the name.
    form.AvailablePlayersComboBox()->setEditText("Bob (Standard)");
    form.OkPicButtonClick();
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->chosen, "Bob");

    // A have-IP flag from the server that is no number is an error, not a guess.
    form.SetPlayerList({"Bob (Standard)"}, {{"yes", "1.2.3.4"}});
    form.AvailablePlayersComboBox()->setCurrentIndex(0);
    // The flag is converted when OK is pressed. Setting the list and choosing the entry go through
    // without an error.
    EXPECT_THROW(form.OkPicButtonClick(), EConvertError);
}

TEST_F(SettingsTest, SearchAsksForTheListAndWaitingEnablesOk) {
    int requests = 0;
    Fill(2, true, true, false);
    // Filling the form puts this placeholder in the list and disables it until an answer arrives.
    EXPECT_EQ(form.AvailablePlayersComboBox()->currentText(), "Waiting for check...");
    EXPECT_FALSE(Usable(form.AvailablePlayersComboBox()));
    form.SearchOpponentOnPicButtonClick();  // no hook yet: the list stays as it was
    EXPECT_TRUE(Shown(form.AvailablePlayersComboBox()));
    EXPECT_EQ(form.AvailablePlayersComboBox()->currentText(), "Waiting for check...");

    // The hook receives the form and may change it directly. This one acts like an answer with no
    // players: it writes a notice and disables OK.
    form.SetRequestPlayerList([&](TSettingsForm& f) {
        ++requests;
        f.AvailablePlayersComboBox()->setEditText("No online players");
        f.OkPicButton()->setEnabled(false);
    });
    // Searching is already on from the click above, so it is switched off and on again. The count
    // of 1 shows that the earlier click was not made up for once the hook was set.
    form.SearchOpponentOffPicButtonClick();
    form.SearchOpponentOnPicButtonClick();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(Usable(form.OkPicButton()));
    EXPECT_FALSE(Usable(form.SearchOpponentOnPicButton()));
    form.SearchOpponentOffPicButtonClick();  // waiting to be found needs no list
    EXPECT_TRUE(Usable(form.OkPicButton()));
    EXPECT_FALSE(Shown(form.AvailablePlayersComboBox()));

    // Choosing an entry enables OK, as does typing.
    form.OkPicButton()->setEnabled(false);
    form.SearchOpponentOnPicButtonClick();
    // Disabled by hand, so that the enabled state checked below can come only from the typing.
    form.OkPicButton()->setEnabled(false);
    form.AvailablePlayersComboBox()->setEnabled(true);  // as a list answer leaves it
    // The key goes to the box's inner line edit, the part that takes the text.
    QTest::keyClicks(form.AvailablePlayersComboBox()->lineEdit(), "B");
    EXPECT_TRUE(Usable(form.OkPicButton()));

    // Choosing the Internet from the LAN hides the address and the roles and enables OK.
    Fill(2, false, true, false);
    // Disabled so that the mode change itself must enable it again.
    form.OkPicButton()->setEnabled(false);
    form.InternetOffPicButtonClick();
    EXPECT_FALSE(Shown(form.IPEdit()));
    EXPECT_FALSE(Shown(form.MasterOnPicButton()));
    EXPECT_FALSE(Shown(form.MasterOffPicButton()));
    EXPECT_TRUE(Usable(form.OkPicButton()));
}

// Enter works like OK from the name, the address, the game type list and the form itself. The OK
// button's own state must not matter, so it is disabled first.
TEST_F(SettingsTest, EnterRunsOkFromTheFieldsAndListsEvenWithOkDisabled) {
    for (QWidget* (*target)(TSettingsForm&) : {
             +[](TSettingsForm& f) -> QWidget* { return f.LeftPlayerNameEdit(); },
             +[](TSettingsForm& f) -> QWidget* { return f.IPEdit(); },
             +[](TSettingsForm& f) -> QWidget* { return f.GameTypeComboBox(); },
             +[](TSettingsForm& f) -> QWidget* { return &f; },
         }) {
        applied.reset();
        int result = 0;
        // ShowSettings blocks in a modal loop, so the key press is queued before the call. OK is
        // disabled inside the queued code, after the form has been filled and opened.
        QTimer::singleShot(0, [&] {
            form.OkPicButton()->setEnabled(false);
            QTest::keyClick(target(form), Qt::Key_Return);
        });
        // LAN with the master role, since that is the case in which the address field is shown and
        // can take the key.
        result = form.ShowSettings(kTypes, 1, "Ann", 2, false, "10.0.0.9", true, false);
        // The dialog answers 1 for OK and 2 for Cancel, unlike the 6 and 2 of the information
        // dialog.
        EXPECT_EQ(result, 1);
        ASSERT_TRUE(applied.has_value());
        // Position 1 of the list is "Classic", whose type number is 1.
        EXPECT_EQ(applied->gameType, 1);
    }
    // Enter in the player list too; Cancel closes without handing anything over.
    applied.reset();
    QTimer::singleShot(0, [&] { QTest::keyClick(form.AvailablePlayersComboBox()->lineEdit(), Qt::Key_Enter); });
    EXPECT_EQ(form.ShowSettings(kTypes, 0, "Ann", 1, false, "", true, false), 1);
    EXPECT_TRUE(applied.has_value());
    applied.reset();
    QTimer::singleShot(0, [&] { QTest::mouseClick(form.CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3)); });
    EXPECT_EQ(form.ShowSettings(kTypes, 0, "Ann", 1, false, "", true, false), 2);
    // Cancel must leave the hook uncalled, so the caller keeps its settings.
    EXPECT_FALSE(applied.has_value());
}

TEST_F(SettingsTest, NameAndAddressCannotBeTypedPastTheirLimits) {
    QTest::keyClicks(form.LeftPlayerNameEdit(), "ABCDEFGHIJKLMNOPQRST");
    // Twenty letters are typed and the first 15 stay, A to O. The address field below takes 50 of
    // 60 characters.
    EXPECT_EQ(form.LeftPlayerNameEdit()->text(), "ABCDEFGHIJKLMNO");
    QTest::keyClicks(form.IPEdit(), QString(60, '7'));
    EXPECT_EQ(form.IPEdit()->text(), QString(50, '7'));
}

// Types text as a keyboard with any layout does: one key event per character (QTest only knows ASCII).
void Type(QWidget* widget, const QString& text) {
    // Goes by code points and not by QChar: an emoji takes two QChars and must arrive as one key
    // event, not as two halves.
    for (const char32_t c : text.toUcs4()) {
        // The text of the event is what a line edit inserts. The key code can stay unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// The name goes to peers and to the server in Windows-1252: the field takes what that carries and
// says why it refuses the rest.
TEST_F(SettingsTest, NameTakesOnlyWhatTravelsAndSaysWhy) {
    QLineEdit* name = form.LeftPlayerNameEdit();
    // The euro sign and the low quote exist in Windows-1252 but not in Latin-1, so a check against
    // Latin-1 would refuse them.
    Type(name, QString::fromUtf8("Zoë €„"));
    EXPECT_EQ(name->text(), QString::fromUtf8("Zoë €„"));
    EXPECT_TRUE(form.NameHint().isEmpty());
    // A Cyrillic letter, a character outside the 16-bit range and a control character. Each must
    // leave the accepted text as it was.
    for (const char* refused : {"Ж", "🙂", "\x01"}) {
        Type(name, QString::fromUtf8(refused));
        EXPECT_EQ(name->text(), QString::fromUtf8("Zoë €„")) << refused;
    }
    EXPECT_TRUE(form.NameHint().contains(QStringLiteral("Windows-1252")));

    // A name stored before: OK keeps the dialog open until it is changed.
    Fill(1, false, true, false);
    // setText brings in a name that could not be typed, as a stored one may be. OK therefore has
    // to check the name as well and hand over nothing.
    name->setText(QString::fromUtf8("Жора"));
    form.OkPicButtonClick();
    EXPECT_FALSE(applied.has_value());
    name->setText(QStringLiteral("Jora"));
    form.OkPicButtonClick();
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->name, QStringLiteral("Jora"));
}

TEST_F(SettingsTest, HelpAndTheInternetSettingsHooks) {
    QStringList topics;
    // Counts the openings. The three clicks below show that both the Internet mode and the right
    // button are needed: LAN with right gives 0, Internet with left 0, Internet with right 1.
    int settingsOpened = 0;
    form.SetHelp([&](const QString& topic) { topics << topic; });
    form.SetOpenInternetSettings([&] { ++settingsOpened; });
    form.HelpPicButtonClick();
    // A single call with the page inside the help file, so one press gives one topic.
    EXPECT_EQ(topics, QStringList{"karvel.chm::/settings.htm"});

    Fill(2, false, true, false);
    QTest::mouseClick(form.PartImage(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(settingsOpened, 0);  // the LAN picture opens nothing
    Fill(2, true, true, false);
    QTest::mouseClick(form.PartImage(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(settingsOpened, 0);
    QTest::mouseClick(form.PartImage(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(SettingsTest, WaitingToggleTakesTheClickOnTheEnabledButton) {
    Fill(1, false, true, false);  // waiting off: the Off button is enabled and on top
    // The two toggle buttons share a place, so the one on top takes the click. childAt finds it
    // the way a real click would.
    QWidget* top = form.childAt(form.WaitingInternetOffPicButton()->geometry().center());
    EXPECT_EQ(top, form.WaitingInternetOffPicButton());
    form.show();
    // Clicking the visible Off button turns waiting on. After that the On button must be enabled
    // and on top in its turn.
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(Usable(form.WaitingInternetOnPicButton()));
    EXPECT_EQ(form.childAt(form.WaitingInternetOnPicButton()->geometry().center()), form.WaitingInternetOnPicButton());
    form.OkPicButtonClick();
    EXPECT_TRUE(applied->available);
}

// Centred over the main window each time it opens, wherever it was dragged to the time before.
TEST_F(SettingsTest, OpensCentredOverTheMainWindow) {
    QWidget main;
    main.setGeometry(120, 90, 700, 500);
    main.show();
    // Declared after its parent window, so it is destroyed first. In the other order the parent
    // would try to delete a child that lives on the stack.
    TSettingsForm dialog(&main);
    dialog.ApplySkin(files.Setup());
    for (int time = 0; time < 2; ++time) {
        QPoint middle;
        QTimer::singleShot(0, [&] {
            // Read before the move. Dragging to (3, 3) in the first round is what the second round
            // must not remember.
            middle = dialog.frameGeometry().center();
            dialog.move(3, 3);
            QTest::mouseClick(dialog.CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
        });
        dialog.ShowSettings(kTypes, 0, "Ann", 0, false, "", true, false);
        // One pixel of difference is allowed, because the centre of a rectangle with an even size
        // is rounded to a whole pixel.
        EXPECT_LE((middle - main.frameGeometry().center()).manhattanLength(), 1)
            << "time " << time << " at " << middle.x() << "," << middle.y();
    }
}

}  // namespace
}  // namespace karvel
