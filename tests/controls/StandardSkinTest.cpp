/*
 * Builds the main window's digits, buttons and bars from the standard skin in the build folder,
 * and checks that they lie on the background and that buttons and bars change its pixels. ReadSkin
 * turns the configuration into a map of keys, and a prefix such as "ind_score_" picks the settings
 * of one control. The controls share one TMainGraphics, whose background is loaded, sized and
 * painted before they are made. The same controls then go to a TPlacementStrip, which runs one
 * placement stage with the skin's own pictures.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "ControlsTestSupport.h"
#include "definitions/ConfigLines.h"
#include "presentation/TDigitsIndicator.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TPictureButton.h"
#include "presentation/TPlacementStrip.h"
#include "presentation/TProgressIndicator.h"

using namespace karvel;
using namespace controls_test;

namespace {

// KARVEL_BUILD_DIR must be a string literal set by the build, since QStringLiteral works on it at
// compile time.
QString SkinDir() { return QStringLiteral(KARVEL_BUILD_DIR) + "/assets/standard-skin"; }

struct Skin {
    std::map<QString, QString> keys;
    // A missing key gives an empty string and no error. Int then returns 0, and File returns the
    // skin folder with a trailing slash.
    QString Text(const QString& key) const {
        auto it = keys.find(key);
        return it == keys.end() ? QString() : it->second;
    }
    int Int(const QString& key) const { return Text(key).toInt(); }
    QString File(const QString& key) const { return SkinDir() + "/" + Text(key); }
};

Skin ReadSkin() {
    Skin skin;
    for (const QString& line : LoadPreparedConfigFile(SkinDir() + "/skin.cfg")) {
        const int eq = static_cast<int>(line.indexOf('='));
        // Skips lines without "=" (index -1) or with an empty key (index 0). Only the first "="
        // splits, so "a=b=c" gives key "a" and value "b=c". emplace keeps the first value when a
        // key is repeated.
        if (eq > 0) skin.keys.emplace(line.left(eq), line.mid(eq + 1));
    }
    return skin;
}

// True when some pixel of the rectangle differs between the two images.
bool Differs(const QImage& a, const QImage& b, const QRect& rect) {
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=.
    // An empty rectangle has no pixels and gives false.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (Rgb(a, x, y) != Rgb(b, x, y)) return true;
    return false;
}

}  // namespace

// The generated skin drawn the way the main window repaints it: every control loads from it, lies
// on the background and shows something. KARVEL_CONTROLS_PNG names a folder for pictures of it.
TEST(StandardSkin, MainWindowControlsDrawOnTheBackground) {
    if (!QFileInfo::exists(SkinDir() + "/skin.cfg")) GTEST_SKIP() << "standard skin not built";
    const Skin skin = ReadSkin();
    FakeArea area;
    TMainGraphics graphics(&area, 600, 800);
    ASSERT_TRUE(graphics.LoadBackground(skin.File("bgr_mainform_filenamebmp")));
    const QImage& background = graphics.GetBackground();
    // The constructor above takes the height first (600, then 800), while this call takes the
    // width first.
    graphics.SetScreenSize(background.width(), background.height());
    graphics.RepaintAll();

    std::vector<std::unique_ptr<TDigitsIndicator>> digits;
    for (const char* name : {"score", "time", "objleft", "objright", "level", "faceleftplayer", "facerightplayer"}) {
        const QString k = QString("ind_%1_").arg(name);
        digits.push_back(std::make_unique<TDigitsIndicator>(graphics, skin.Int(k + "numbersprites"),
                                                            skin.File(k + "spritesfilenamebmp"), skin.Int(k + "top"),
                                                            skin.Int(k + "left")));
        // Any text under "nvwset" gives tag 1, which makes the strip hide the control during
        // placement.
        digits.back()->SetTag(skin.Text(k + "nvwset").isEmpty() ? 0 : 1);
        digits.back()->SetText(skin.Text(k + "defaultvalue"));
    }
    std::vector<std::unique_ptr<TPictureButton>> buttons;
    // The order matters: the scroll buttons must stay at indexes 7 and 8, where SetScrollButtons
    // picks them up below.
    for (const char* name :
         {"newgame", "game", "settings", "help", "karvel", "minimize", "close", "scrollleft", "scrollright"}) {
        const QString k = QString("btn_%1_").arg(name);
        buttons.push_back(std::make_unique<TPictureButton>(
            graphics, &area, skin.Text(k + "defaulthint"), skin.Int(k + "numbersprites"),
            skin.File(k + "spritesfilenamebmp"), skin.Int(k + "top"), skin.Int(k + "left")));
        buttons.back()->SetTag(skin.Text(k + "nvwset").isEmpty() ? 0 : 1);
        buttons.back()->Paint();
    }
    std::vector<std::unique_ptr<TProgressIndicator>> bars;
    for (const char* name : {"leftplayer", "rightplayer"}) {
        const QString k = QString("prg_%1_").arg(name);
        bars.push_back(std::make_unique<TProgressIndicator>(graphics, skin.File(k + "spritesfilenamebmp"),
                                                            skin.Int(k + "top"), skin.Int(k + "left"),
                                                            skin.Int(k + "orientation")));
        bars.back()->SetTag(skin.Text(k + "nvwset").isEmpty() ? 0 : 1);
        bars.back()->SetPosition(skin.Int(k + "defaultvalue"));
    }

    const QImage& screen = graphics.ScreenImage();
    for (const auto& button : buttons) {
        SCOPED_TRACE(button->Hint().toStdString());
        EXPECT_TRUE(background.rect().contains(button->Rect()));
        // Fails for a button that was never painted or whose picture is wholly see-through.
        EXPECT_TRUE(Differs(screen, background, button->Rect()));
        // HitTest looks at the drawn pixel, so the middle of each button must not be see-through.
        EXPECT_TRUE(button->HitTest(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2));
    }
    for (const auto& bar : bars) {
        const QRect rect(bar->Left(), bar->Top(), bar->Width(), bar->Height());
        EXPECT_TRUE(background.rect().contains(rect));
        EXPECT_TRUE(Differs(screen, background, rect));
    }
    for (const auto& display : digits) {
        // The width is that of the glyphs drawn: three glyphs of 10 pixels would take 30. Displays
        // are checked for their place only, not for changed pixels.
        const QRect rect(display->Left(), display->Top(), display->GlyphWidth() * display->DrawnLength(),
                         display->GlyphHeight());
        EXPECT_TRUE(background.rect().contains(rect)) << display->Text().toStdString();
    }
    const QString pngDir = qEnvironmentVariable("KARVEL_CONTROLS_PNG");
    if (!pngDir.isEmpty()) screen.save(pngDir + "/main.png");

    // The placement stage with the skin's own object pictures.
    QStringList pictures = QDir(SkinDir()).entryList({"setship*.bmp", "setmine.bmp"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pictures.isEmpty());
    QStringList names;
    // baseName stops at the first dot, so "setmine.bmp" becomes the type "setmine" and each
    // picture stands for one entry.
    for (const QString& p : pictures) names << QFileInfo(p).baseName();
    TPlacementStrip strip(graphics, &area);
    // The callback holds names and pictures by reference. Both are declared before the strip and
    // so outlive it.
    strip.SetEntrySource({[&](QStringList& n, QStringList& p) {
                              n = names;
                              p = pictures;
                              return static_cast<int>(n.size());
                          },
                          [](const QString&) { return true; },
                          {}});
    strip.SetPackageFolder(SkinDir());
    std::array<QPoint, 8> positions;
    for (int i = 0; i < 8; ++i)
        positions[static_cast<size_t>(i)] =
            QPoint(skin.Int(QString("btn_set_left%1").arg(i)), skin.Int(QString("btn_set_top%1").arg(i)));
    strip.SetSlots(positions);
    strip.SetPanel(skin.Int("bgr_setmain_left"), skin.Int("bgr_setmain_top"), skin.File("bgr_setmain_filenamebmp"));
    // The strip gets plain pointers. The vectors of unique_ptr keep ownership and, being declared
    // earlier, are destroyed after it.
    std::vector<TPictureButton*> main;
    for (auto& b : buttons) main.push_back(b.get());
    strip.SetMainButtons(main);
    strip.SetScrollButtons(buttons[7].get(), buttons[8].get());
    std::vector<TDigitsIndicator*> d;
    for (auto& x : digits) d.push_back(x.get());
    std::vector<TProgressIndicator*> p;
    for (auto& x : bars) p.push_back(x.get());
    strip.SetDisplays(d, p);
    strip.EnterPlacement();
    // Only the first eight entries have a slot at offset 0, so later buttons are not expected to
    // be visible.
    for (int i = 0; i < std::min(strip.ObjectButtonCount(), 8); ++i) {
        const TPictureButton* b = strip.ObjectButton(i);
        EXPECT_TRUE(background.rect().contains(b->Rect())) << names.at(i).toStdString();
        EXPECT_TRUE(b->Visible());
    }
    if (!pngDir.isEmpty()) screen.save(pngDir + "/placing.png");
    strip.LeavePlacement();
    EXPECT_FALSE(graphics.HasOverlay());
}
