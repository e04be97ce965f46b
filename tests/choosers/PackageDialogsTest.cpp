/*
 * Exercises the dialogs that choose a skin or a sound package, and the place where the choosers
 * open. A test builds small packages in a PackageBed, browses to them, and reads the path field,
 * the preview and the notices recorded by the main window hooks. A package is chosen once its
 * version passes, but it is handed over only on OK. The skin dialog asks first, and only when the
 * skin differs; the sound dialog hands over path and switch without asking. Prepare sets a dialog
 * back to the current state, so it comes before each new use.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "ChooserTestBed.h"
#include "network/TConfigurationForm.h"
#include "network/TInternetSettings.h"
#include "platform/HandlerGuard.h"
#include "presentation/TChangeSkinForm.h"
#include "presentation/TChangeSoundForm.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TPackageVersion.h"

using namespace karvel;
using namespace karvel::test;

namespace {

const QString kCurrentSkin = "/opt/skins/current.ksk";

// A skin dialog over a package bed, skinned with the standard skin, whose current skin's picture
// lies in the package folder.
struct SkinDialog {
    // The form's callbacks point into this struct, so the members they use are declared before the
    // form and outlive it. The struct must not be moved once built.
    PackageBed bed;
    MainWindowHooks main;
    QStringList handedOver;
    std::unique_ptr<TChangeSkinForm> form;

    SkinDialog() {
        EnsureApplication();
        QFile picture(bed.PackageDir() + "aboutksk.jpg");
        // The size serves as a marker: 100 by 90 is the current skin's picture, while a package
        // made by SkinPackage shows 40 by 30.
        if (picture.open(QIODevice::WriteOnly)) picture.write(PackageBed::Jpeg(100, 90));
        picture.close();
        form = std::make_unique<TChangeSkinForm>(bed.PackageDir(), bed.PreviewDir());
        form->SetShowInfo([this](int kind, const QString& text) { return main.ShowInfo(kind, text); });
        form->SetHelp([this](const QString& topic) { main.topics << topic; });
        form->SetExtractPackage(
            [this](TPackageExtract k, const QString& t, const QString& a) { return bed.Extract(k, t, a); });
        form->SetSkinChangePending([this](const QString& path) { handedOver << path; });
        form->ApplySkin(StandardChangeSkin());
        form->Prepare(kCurrentSkin);
    }
};

// Prepare is left to the tests, because they start from different switch states.
struct SoundDialog {
    PackageBed bed;
    MainWindowHooks main;
    std::vector<std::pair<QString, bool>> handedOver;
    std::unique_ptr<TChangeSoundForm> form;

    SoundDialog() {
        EnsureApplication();
        form = std::make_unique<TChangeSoundForm>(bed.PackageDir(), bed.PreviewDir());
        form->SetShowInfo([this](int kind, const QString& text) { return main.ShowInfo(kind, text); });
        form->SetExtractPackage(
            [this](TPackageExtract k, const QString& t, const QString& a) { return bed.Extract(k, t, a); });
        form->SetSoundPackage([this](const QString& path, bool on) { handedOver.emplace_back(path, on); });
        form->ApplySkin(StandardChangeSound());
    }
};

bool ShownAndUsable(const QWidget* w) { return !w->isHidden() && w->isEnabledTo(w->parentWidget()); }

}  // namespace

TEST(ChangeSkinForm, VersionTestTakesTenToNineteenAndRefusesTheRestWithTheSkinNotice) {
    // Ten and nineteen are both inside the accepted range. The key has to match to the letter:
    // spaces around the equals sign, or the sound key, bring the same notice as a version out of
    // range.
    const struct {
        QByteArray versionLine;
        bool taken;
    } cases[] = {{"skinversion=19", true}, {"skinversion=10", true},   {"skinversion=20", false},
                 {"skinversion=9", false}, {"soundversion=15", false}, {"skinversion = 15", false}};
    for (const auto& c : cases) {
        SkinDialog d;
        const QString package = d.bed.SkinPackage("s.ksk", c.versionLine);
        d.form->BrowseTo(package);
        EXPECT_EQ(d.form->PathEdit()->text(), c.taken ? package : kCurrentSkin) << c.versionLine.toStdString();
        if (c.taken) {
            EXPECT_TRUE(d.main.infos.empty());
            EXPECT_EQ(d.form->Preview().size(), QSize(40, 30));
        } else {
            ASSERT_EQ(d.main.infos.size(), 1u) << c.versionLine.toStdString();
            EXPECT_EQ(d.main.infos[0], std::make_pair(0, TPackageVersion::kSkinNotCompatible));
            EXPECT_EQ(d.form->Preview().size(), QSize(100, 90));  // still the current skin's picture
        }
        // The preview folder is empty after either outcome, so the form must hold the picture in
        // memory and cannot go back to the extracted file.
        EXPECT_TRUE(d.bed.PreviewFiles().isEmpty()) << c.versionLine.toStdString();
    }
}

TEST(ChangeSkinForm, FilesThatGiveNoVersionChangeNothingAndSayNothing) {
    SkinDialog d;
    const QString notAPackage = d.bed.dir.filePath("text.ksk");
    QFile text(notAPackage);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an archive");
    text.close();
    // One package has a picture but no version file, the other a version in range but no picture;
    // both parts are needed before a choice is taken.
    const QString noVersion = d.bed.Package("nover.ksk", {{"aboutksk.jpg", PackageBed::Jpeg(8, 8)}});
    const QString noPicture = d.bed.Package("nopic.ksk", {{"verksk.cfg", "skinversion=15\r\n"}});

    for (const QString& file : {notAPackage, noVersion, noPicture, d.bed.dir.filePath("missing.ksk")}) {
        d.form->BrowseTo(file);
        EXPECT_EQ(d.form->PathEdit()->text(), kCurrentSkin) << file.toStdString();
        EXPECT_TRUE(d.bed.PreviewFiles().isEmpty()) << file.toStdString();
    }
    EXPECT_TRUE(d.main.infos.empty());

    // A refused package's version file is gone before the next one is judged.
    d.form->BrowseTo(d.bed.SkinPackage("old.ksk", "skinversion=25"));
    // If the 25 from the refused package were still in the preview folder, this package would be
    // judged by it and a second notice would appear.
    d.form->BrowseTo(noVersion);
    EXPECT_EQ(d.main.infos.size(), 1u);
}

TEST(ChangeSkinForm, PreviewThatIsNotAJpegLeavesTheBoxEmptyAndTheDialogUsable) {
    SkinDialog d;
    // The picture entry is found despite its capital letters, and it only has to exist: bytes that
    // do not decode still let the package be chosen, with a null preview.
    const QString package =
        d.bed.Package("odd.ksk", {{"verksk.cfg", "skinversion=12\r\n"}, {"ABOUTKSK.JPG", "BM not a jpeg"}});
    d.form->BrowseTo(package);
    EXPECT_EQ(d.form->PathEdit()->text(), package);
    EXPECT_TRUE(d.form->Preview().isNull());
    EXPECT_TRUE(d.form->InfoImage()->pixmap().isNull());

    // The question gets the default answer of MainWindowHooks, which has to mean yes for the
    // package to be handed over.
    d.form->OkPicButtonClick();
    EXPECT_EQ(d.handedOver, QStringList{package});
}

TEST(ChangeSkinForm, OkAsksOnlyForAnotherSkinAndHandsItOverOnYes) {
    {
        SkinDialog d;  // OK without browsing
        d.form->OkPicButtonClick();
        EXPECT_TRUE(d.main.infos.empty());
        EXPECT_TRUE(d.handedOver.isEmpty());
        EXPECT_EQ(d.form->result(), 1);
    }
    {
        SkinDialog d;  // browsing away and back to the current skin
        d.form->BrowseTo(d.bed.SkinPackage("other.ksk", "skinversion=15"));
        const QString current = d.bed.SkinPackage("current.ksk", "skinversion=15");
        // The current skin must be a real package here, because browsing back to a missing file
        // would change nothing and leave other.ksk chosen.
        d.form->Prepare(current);
        d.form->BrowseTo(d.bed.dir.filePath("other.ksk"));
        d.form->BrowseTo(current);
        d.form->OkPicButtonClick();
        EXPECT_TRUE(d.main.infos.empty());
        EXPECT_TRUE(d.handedOver.isEmpty());
    }
    // Of these answers 6 means yes. With 2 nothing is handed over, yet the dialog still closes
    // with result 1, so the result does not tell whether the skin changes.
    for (const int answer : {6, 2}) {
        SkinDialog d;
        d.main.answer = answer;
        const QString package = d.bed.SkinPackage("new.ksk", "skinversion=19");
        d.form->BrowseTo(package);
        d.form->OkPicButtonClick();
        ASSERT_EQ(d.main.infos.size(), 1u);
        EXPECT_EQ(d.main.infos[0], std::make_pair(1, TChangeSkinForm::kQuestion));
        EXPECT_EQ(d.handedOver, answer == 6 ? QStringList{package} : QStringList{});
        EXPECT_EQ(d.form->result(), 1);
    }
}

TEST(ChangeSkinForm, ButtonsRunTheirHandlersAndCancelForgetsTheChoice) {
    SkinDialog d;
    d.form->show();
    QTest::mouseClick(d.form->HelpPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(d.main.topics, QStringList{"karvel.chm::/change_skin.htm"});

    d.form->BrowseTo(d.bed.SkinPackage("new.ksk", "skinversion=19"));
    QTest::mouseClick(d.form->CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(d.form->result(), 2);
    EXPECT_TRUE(d.handedOver.isEmpty());

    // Opening again shows the current skin, its picture and path.
    d.form->Prepare(kCurrentSkin);
    // Prepare replaces path and picture alike, so the cancelled new.ksk leaves neither its name
    // nor its 40 by 30 preview behind.
    EXPECT_EQ(d.form->PathEdit()->text(), kCurrentSkin);
    EXPECT_EQ(d.form->Preview().size(), QSize(100, 90));
}

TEST(ChangeSkinForm, BrowseStartsInTheFolderOfTheShownPath) {
    SkinDialog d;
    QString startedIn;
    const QString package = d.bed.SkinPackage("b.ksk", "skinversion=11");
    d.form->SetFileChooser([&](const QString& folder) {
        startedIn = folder;
        return package;
    });
    d.form->OpenPicButtonClick();
    EXPECT_EQ(startedIn, "/opt/skins");
    EXPECT_EQ(d.form->PathEdit()->text(), package);
}

TEST(ChangeSoundForm, SwitchTogglesAtTheSkinsPlaceAndOnlyOkStoresIt) {
    SoundDialog d;
    const QPoint place = StandardChangeSound().enableSound.place;
    d.form->Prepare("/opt/sounds/current.snd", true);
    EXPECT_EQ(d.form->ToggleLeft(), place.x());
    // The Enable button is the one shown while the sound is on, and clicking it turns the sound
    // off; the Disable button is its mirror.
    EXPECT_TRUE(ShownAndUsable(d.form->EnablePicButton()));
    EXPECT_FALSE(ShownAndUsable(d.form->DisablePicButton()));

    d.form->EnablePicButtonClick();
    EXPECT_FALSE(d.form->SoundOn());
    EXPECT_TRUE(ShownAndUsable(d.form->DisablePicButton()));
    EXPECT_EQ(d.form->DisablePicButton()->pos(), place);
    EXPECT_TRUE(d.form->EnablePicButton()->isHidden());
    EXPECT_FALSE(d.form->EnablePicButton()->isEnabled());
    // The idle button is hidden, disabled and also parked 500 pixels to the right, so showing it
    // again means moving it back to the skin's place as well.
    EXPECT_EQ(d.form->EnablePicButton()->pos(), place + QPoint(500, 0));

    d.form->CancelPicButtonClick();
    EXPECT_TRUE(d.handedOver.empty());
    d.form->Prepare("/opt/sounds/current.snd", true);
    EXPECT_TRUE(ShownAndUsable(d.form->EnablePicButton()));
    EXPECT_EQ(d.form->EnablePicButton()->pos(), place);

    // Off and on again before OK: stored as on, and stored all the same.
    d.form->EnablePicButtonClick();
    d.form->DisablePicButtonClick();
    d.form->OkPicButtonClick();
    // The skin dialog skips an unchanged choice, but this one hands over path and switch even when
    // nothing changed.
    ASSERT_EQ(d.handedOver.size(), 1u);
    EXPECT_EQ(d.handedOver[0], std::make_pair(QString("/opt/sounds/current.snd"), true));

    d.form->Prepare("/opt/sounds/current.snd", false);
    EXPECT_TRUE(ShownAndUsable(d.form->DisablePicButton()));
    EXPECT_TRUE(d.form->EnablePicButton()->isHidden());
}

TEST(ChangeSoundForm, BrowsedPackageIsTestedAndHandedOverWithTheSwitch) {
    SoundDialog d;
    d.form->Prepare("/opt/sounds/current.snd", true);
    d.form->BrowseTo(d.bed.SoundPackage("loud.snd", "soundversion=20"));
    EXPECT_EQ(d.form->PathEdit()->text(), "/opt/sounds/current.snd");
    ASSERT_EQ(d.main.infos.size(), 1u);
    EXPECT_EQ(d.main.infos[0], std::make_pair(0, TPackageVersion::kSoundNotCompatible));

    // A skin package offered to the sound dialog has no sound version file.
    d.form->BrowseTo(d.bed.SkinPackage("skin.ksk", "skinversion=15"));
    // This refusal is silent: the count of notices is still one at the end of the test.
    EXPECT_EQ(d.form->PathEdit()->text(), "/opt/sounds/current.snd");

    const QString quiet = d.bed.SoundPackage("quiet.snd", "soundversion=19");
    d.form->BrowseTo(quiet);
    EXPECT_EQ(d.form->PathEdit()->text(), quiet);
    d.form->EnablePicButtonClick();
    d.form->show();
    QTest::mouseClick(d.form->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(d.handedOver.size(), 1u);
    EXPECT_EQ(d.handedOver[0], std::make_pair(quiet, false));
    EXPECT_EQ(d.main.infos.size(), 1u);  // no question
}

TEST(ChangeSoundForm, BrokenVersionValueReportsTheConversionErrorAndChangesNothing) {
    SoundDialog d;
    QStringList errors;
    SetErrorPresenter([&](const QString& message) { errors << message; });
    const QString package = d.bed.SoundPackage("bad.snd", "soundversion=ten");
    d.form->Prepare("/opt/sounds/current.snd", true);
    d.form->SetFileChooser([&](const QString&) { return package; });
    d.form->show();
    // The conversion error arises inside the click handler; a real click lets it end at the
    // presenter, not in the test.
    QTest::mouseClick(d.form->OpenPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    SetErrorPresenter({});
    EXPECT_EQ(errors, QStringList{"'ten' is not a valid integer value"});
    EXPECT_EQ(d.form->PathEdit()->text(), "/opt/sounds/current.snd");
    // The extracted version file has to go on the error path too, or it would be left lying there
    // for the next package.
    EXPECT_TRUE(d.bed.PreviewFiles().isEmpty());
}

// The skin and Internet settings dialogs open centred over the main window, also after the player
// dragged one away the time before.
TEST(ChooserPlace, OpensCentredOverTheMainWindowEachTime) {
    EnsureApplication();
    PackageBed bed;
    QWidget main;
    main.setGeometry(120, 90, 700, 500);
    main.show();
    // Both dialogs are stack objects with main as their parent, so they must be declared after it.
    // Destroyed first, they leave its child list; otherwise main would delete them itself.
    TChangeSkinForm skin(bed.PackageDir(), bed.PreviewDir(), &main);
    skin.ApplySkin(StandardChangeSkin());
    TInternetSettings settings;
    TConfigurationForm internet(
        settings, [](const QString&) { return QString(); }, {}, &main);
    internet.ApplySkin(StandardInternetSettings());
    const std::pair<QDialog*, std::function<void()>> dialogs[] = {
        {&skin, [&] { skin.Execute(QStringLiteral("/usr/share/karvel/Skins/standard.ksk")); }},
        {&internet, [&] { internet.Execute(); }},
    };
    for (const auto& [dialog, open] : dialogs) {
        for (int time = 0; time < 2; ++time) {
            QPoint middle;
            // Execute blocks until the dialog closes, so the closing is queued beforehand and runs
            // inside the dialog's event loop. The dialog is captured with an initialiser because
            // C++17 does not let a lambda capture a structured binding by name.
            QTimer::singleShot(0, [&, dialog = dialog] {
                // The centre is read before the move, which plays the player's drag and gives the
                // second pass something to undo.
                middle = dialog->frameGeometry().center();
                dialog->move(3, 3);
                dialog->done(2);
            });
            open();
            // Centres are whole numbers: without a window frame, main's is x = (120 + 819) / 2 =
            // 469 and y = (90 + 589) / 2 = 339, both rounded down. A dialog's own centre may round
            // differently, so one pixel is allowed.
            EXPECT_LE((middle - main.frameGeometry().center()).manhattanLength(), 1)
                << dialog->metaObject()->className() << " time " << time << " at " << middle.x() << "," << middle.y();
        }
    }
}

// By keys alone: OK has the focus when the dialog opens, Tab visits every usable control in an
// order that follows the buttons, Space presses the focused button and Enter from the path is OK.
TEST(ChangeSkinForm, KeysReachEveryButtonAndEnterIsOk) {
    SkinDialog d;
    d.form->show();
    QApplication::setActiveWindow(d.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.form.get()));
    EXPECT_EQ(d.form->focusWidget(), d.form->OkPicButton());
    std::vector<QWidget*> order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(d.form->focusWidget(), Qt::Key_Tab);
        order.push_back(d.form->focusWidget());
    }
    // Five steps from OK end at OK again, so these controls are the whole cycle.
    const std::vector<QWidget*> expected = {d.form->HelpPicButton(), d.form->CancelPicButton(), d.form->PathEdit(),
                                            d.form->OpenPicButton(), d.form->OkPicButton()};
    EXPECT_EQ(order, expected);
    QTest::keyClick(d.form->OkPicButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d.form->focusWidget(), d.form->OpenPicButton());
    d.form->HelpPicButton()->setFocus();
    QTest::keyClick(d.form->HelpPicButton(), Qt::Key_Space);
    EXPECT_EQ(d.main.topics, QStringList{"karvel.chm::/change_skin.htm"});
    EXPECT_TRUE(d.form->isVisible());
    d.form->PathEdit()->setFocus();
    // The current skin is still the chosen one, so OK closes the dialog without a question.
    QTest::keyClick(d.form->PathEdit(), Qt::Key_Return);
    EXPECT_FALSE(d.form->isVisible());
    EXPECT_EQ(d.form->result(), 1);
}
