/*
 * Lays out the three dialogs with the standard skin, checks that their visible controls stay
 * within the background picture, and saves a grab of each. The skin is applied first because the
 * background, which gives the dialog its size, comes from it.
 */
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "ChooserTestBed.h"
#include "network/TConfigurationForm.h"
#include "presentation/TChangeSkinForm.h"
#include "presentation/TChangeSoundForm.h"
#include "presentation/TDialogPicButton.h"

using namespace karvel;
using namespace karvel::test;

namespace {

// Every control lies inside the background, so the skin's picture frames the whole dialog.
void ExpectInside(const QWidget& dialog, const QImage& background, const QString& name) {
    const QRect area(QPoint(0, 0), background.size());
    // Direct children only: a deeper widget's geometry is relative to its own parent and could not
    // be compared with this area.
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A hidden control may lie outside: the sound dialog moves the unused button of its switch
        // 500 pixels to the right.
        if (child->isHidden()) continue;
        EXPECT_TRUE(area.contains(child->geometry())) << name.toStdString() << ' ' << child->metaObject()->className();
    }
}

// The grabs go beside the build for a look by eye.
void Save(QWidget& dialog, const QString& name) {
    dialog.grab().toImage().save(QStringLiteral(KARVEL_BUILD_DIR) + "/" + name + ".png");
}

}  // namespace

TEST(ChooserLook, StandardSkinLaysOutTheThreeDialogsInsideTheirBackgrounds) {
    EnsureApplication();
    PackageBed bed;
    TChangeSkinForm skin(StandardSkinDir(), bed.PreviewDir());
    skin.ApplySkin(StandardChangeSkin());
    skin.Prepare(QStringLiteral("/usr/share/karvel/Skins/standard.ksk"));
    skin.resize(skin.Background().size());
    EXPECT_FALSE(skin.Background().isNull());
    EXPECT_FALSE(skin.Preview().isNull());
    ExpectInside(skin, skin.Background(), "skin");
    Save(skin, "choosers-skin");

    const TChangeSoundSkin soundSkin = StandardChangeSound();
    // absolutePath() ends without a slash, so one is added to make the folder usable as a prefix
    // for file names.
    TChangeSoundForm sound(QFileInfo(soundSkin.frame.dragMaskFile).absolutePath() + "/", bed.PreviewDir());
    sound.ApplySkin(soundSkin);
    sound.Prepare(QStringLiteral("/usr/share/karvel/Sounds/standard.snd"), false);
    sound.resize(sound.Background().size());
    EXPECT_FALSE(sound.Preview().isNull());
    ExpectInside(sound, sound.Background(), "sound");
    Save(sound, "choosers-sound");

    TInternetSettings settings;
    // Use proxy and Have IP read as empty, so both switches open off. The writer can stay empty
    // because OK is not pressed.
    TConfigurationForm internet(settings,
                                [](const QString& name) {
                                    return name == "Proxy"        ? QStringLiteral("proxy.example")
                                           : name == "Proxy port" ? QStringLiteral("3128")
                                                                  : QString();
                                },
                                {});
    internet.ApplySkin(StandardInternetSettings());
    internet.resize(internet.Background().size());
    // This dialog loads its values on showing, where the other two use Prepare, so it is shown
    // before the check and the grab.
    internet.show();
    ExpectInside(internet, internet.Background(), "internet");
    Save(internet, "choosers-internet");
}
