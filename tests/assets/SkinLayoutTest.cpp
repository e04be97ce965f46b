// The layout file of the generated skin: every key the loader reads, every file it names, and
// strips that cut into their cells.

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "SkinFolder.h"
#include "definitions/SkinKeyTable.h"

namespace {

// Attribute names stand without the element's name; Add joins the two with an underscore, so
// "left" under "txt_status" becomes "txt_status_left".
const QStringList kLabel = {"left",     "top",       "width",           "height",           "fontname",
                            "fontsize", "fontcolor", "fontboldenabled", "fontitalicenabled"};
const QStringList kShadow = {"shadowcolor", "shadowpos", "shadowsize"};
// Built from kLabel during static initialisation, which follows the order of definition within a
// file, so kLabel must stay above. The result is the nine label attributes plus "color".
const QStringList kEdit = kLabel + QStringList{"color"};
const QStringList kButton = {"left", "top", "spritesfilenamebmp"};

// Appends without looking for repeats: a prefix added twice leaves its keys in the list twice, and
// KeyListMatchesTheCheckersTable then fails.
void Add(QStringList& keys, const QString& prefix, const QStringList& attributes) {
    for (const QString& a : attributes) keys << prefix + "_" + a;
}

// Every key the skin loader asks for, window by window.
QStringList RequiredKeys() {
    QStringList k = {
        "bgr_setmain_filenamebmp",  "bgr_setmain_left",         "bgr_setmain_top",   "captionbar_left",
        "captionbar_top",           "pole_position_left",       "pole_position_top", "captionbar_maskbitmapfilename",
        "bgr_mainform_filenamebmp", "bgr_mainform_filenamemask"};
    for (const char* b :
         {"newgame", "game", "settings", "help", "karvel", "minimize", "close", "scrollleft", "scrollright"})
        Add(k, QString("btn_") + b, {"left", "top", "spritesfilenamebmp", "numbersprites", "defaulthint"});
    // The slot number follows the attribute, as in "btn_set_left0", a shape Add cannot build
    // because it puts the attribute last.
    for (int i = 0; i < 8; ++i) k << QString("btn_set_left%1").arg(i) << QString("btn_set_top%1").arg(i);
    for (const char* d : {"score", "time", "objleft", "objright", "level", "faceleftplayer", "facerightplayer"})
        Add(k, QString("ind_") + d, {"left", "top", "spritesfilenamebmp", "numbersprites", "defaultvalue"});
    // Bars have an orientation and no "numbersprites" key; StripsDivideIntoTheirCells therefore
    // takes them as one cell.
    for (const char* b : {"leftplayer", "rightplayer"})
        Add(k, QString("prg_") + b, {"orientation", "left", "top", "spritesfilenamebmp", "defaultvalue"});
    for (const char* l : {"nameleftplayer", "namerightplayer", "status"})
        Add(k, QString("txt_") + l, kLabel + kShadow + QStringList{"defaulttext"});

    // From here on each dialog starts with its region mask, background and caption mask, followed
    // by its elements. The icon strip is named under "imgs_info" but placed under "img_info", so
    // its keys are written out instead of going through Add.
    k << "msk_infoform_filenamemsk"
      << "bgr_infoform_filenamebmp"
      << "cap_informationform_filenamebmpmask"
      << "imgs_info_bmpfilename"
      << "img_info_left"
      << "img_info_top";
    Add(k, "txt_infoform", kLabel + kShadow);
    Add(k, "btn_okinfoform", kButton);
    Add(k, "btn_cancelinfoform", kButton);

    k << "msk_changeskinform_filenamemsk"
      << "bgr_changeskinform_filenamebmp"
      << "cap_changeskinform_filenamebmpmask"
      << "img_infoskin_left"
      << "img_infoskin_top";
    Add(k, "txt_infoedit", kEdit);
    for (const char* b : {"loadskin", "okskin", "helpskin", "cancelskin"}) Add(k, QString("btn_") + b, kButton);

    // The enable and disable buttons share one place, held under "btn_enablesound"; the disable
    // button adds just its picture. The proxy and own-address check boxes further down follow the
    // same pattern.
    k << "msk_changesoundform_filenamemsk"
      << "bgr_changesoundform_filenamebmp"
      << "cap_changesoundform_filenamebmpmask"
      << "img_infosound_left"
      << "img_infosound_top"
      << "btn_enablesound_left"
      << "btn_enablesound_top"
      << "btn_enablesound_spritesfilenamebmp"
      << "btn_disablesound_spritesfilenamebmp";
    Add(k, "txt_infoedits", kEdit);
    for (const char* b : {"loadsound", "oksound", "helpsound", "cancelsound"}) Add(k, QString("btn_") + b, kButton);

    k << "msk_isettingsform_filenamemsk"
      << "bgr_isettingsform_filenamebmp"
      << "cap_isettingsform_filenamebmpmask"
      << "btn_checkproxy_left"
      << "btn_checkproxy_top"
      << "btn_checkproxy_spritesfilenamebmp"
      << "btn_uncheckproxy_spritesfilenamebmp"
      << "btn_checkhaveip_left"
      << "btn_checkhaveip_top"
      << "btn_checkhaveip_spritesfilenamebmp"
      << "btn_uncheckhaveip_spritesfilenamebmp";
    Add(k, "txt_isproxyedit", kEdit);
    Add(k, "txt_isproxyportedit", kEdit);
    for (const char* b : {"okproxy", "helpproxy", "cancelproxy"}) Add(k, QString("btn_") + b, kButton);

    k << "msk_settingsform_filenamemsk"
      << "bgr_settingsform_filenamebmp"
      << "cap_settingsform_filenamebmpmask"
      << "part_network_spritesfilename"
      << "part_internet_spritesfilename"
      << "img_part_left"
      << "img_part_top";
    for (const char* e : {"txt_leftname", "txt_ipname", "cbx_gametype", "cbx_rightname"}) Add(k, e, kEdit);
    // The place uses the bare name and the two pictures add "on" or "off": "computer" gives
    // btn_computer_left and btn_computer_top, then btn_computeron_spritesfilenamebmp and
    // btn_computeroff_spritesfilenamebmp.
    for (const char* pair : {"computer", "network", "internet", "waitinginternetopponent"}) {
        Add(k, QString("btn_") + pair, {"left", "top"});
        k << QString("btn_%1on_spritesfilenamebmp").arg(pair) << QString("btn_%1off_spritesfilenamebmp").arg(pair);
    }
    // Unlike the pairs above, the "off" button here has a place of its own, btn_masteroff_left and
    // btn_masteroff_top, while the "on" picture goes with btn_master_left and btn_master_top. The
    // search button is laid out the same way, so neither fits the loop.
    k << "btn_master_left"
      << "btn_master_top"
      << "btn_masteron_spritesfilenamebmp";
    Add(k, "btn_masteroff", kButton);
    k << "btn_searchopponent_left"
      << "btn_searchopponent_top"
      << "btn_searchopponenton_spritesfilenamebmp";
    Add(k, "btn_searchopponentoff", kButton);
    for (const char* b : {"oksettings", "helpsettings", "cancelsettings"}) Add(k, QString("btn_") + b, kButton);

    k << "msk_netform_filenamemsk"
      << "bgr_netform_filenamebmp"
      << "cap_netform_filenamebmpmask";
    Add(k, "txt_messageedit", kEdit);
    // The chat memo has two colours, "color1" and "color2", where an edit has one "color", so
    // kEdit does not fit it.
    Add(k, "mem_chat",
        {"left", "top", "width", "height", "color1", "color2", "fontname", "fontsize", "fontcolor", "fontboldenabled",
         "fontitalicenabled"});
    for (const char* l : {"txt_slabel", "txt_rlabel", "txt_elabel"}) Add(k, l, kLabel);
    Add(k, "txt_captionlabel", kLabel + kShadow);
    for (const char* b : {"sendmessage", "messages", "helpnet", "minimizenet", "cancelnet"})
        Add(k, QString("btn_") + b, kButton);
    k << "bgr_cellcursor_filenamebmp";
    return k;
}

// The underscore in front of each suffix matters: "btn_close_spritesfilenamebmp" does not end in
// "_filenamebmp", so the longer form needs its own entry. A new kind of file key must be added
// here, or the tests below pass over its file.
bool IsFileKey(const QString& key) {
    for (const char* suffix : {"_filenamebmp", "_filenamemask", "_filenamemsk", "_filenamebmpmask", "_bmpfilename",
                               "_spritesfilename", "_maskbitmapfilename", "_spritesfilenamebmp"})
        if (key.endsWith(suffix)) return true;
    return false;
}

// Keys whose values the loader converts as integers or colours and must therefore be non-empty.
bool IsValueKey(const QString& key) {
    // Names and default texts are left out on purpose of the check, since they may be empty.
    // "_color" does not cover "_fontcolor" or "_shadowcolor", which is why those are listed
    // separately.
    for (const char* suffix :
         {"_left", "_top", "_width", "_height", "_fontsize", "_fontcolor", "_shadowcolor", "_shadowpos", "_shadowsize",
          "_color", "_color1", "_color2", "_numbersprites", "_orientation"})
        if (key.endsWith(suffix)) return true;
    return false;
}

}  // namespace

TEST(SkinLayout, HoldsEveryKeyTheLoaderReadsOnceWithAUsableValue) {
    QStringList duplicates;
    // The map holds one value per key, so a repeated key cannot be seen in it; the duplicates list
    // is what reveals it.
    const auto layout = SkinFolder::Layout(&duplicates);
    EXPECT_TRUE(duplicates.isEmpty()) << duplicates.join(", ").toStdString();
    for (const QString& key : RequiredKeys()) {
        const auto it = layout.find(key);
        // An assertion rather than an expectation, because the lines below dereference the
        // iterator, which is not allowed at end(). The first missing key therefore ends the test.
        ASSERT_NE(it, layout.end()) << "missing " << key.toStdString();
        if (IsValueKey(key) || IsFileKey(key)) {
            EXPECT_FALSE(it->second.isEmpty()) << key.toStdString();
        }
    }
    // Dialog styles are integers; main-window styles "1" or nothing.
    for (const auto& [key, value] : layout) {
        // The main window's labels are recognised by prefix: txt_nameleftplayer,
        // txt_namerightplayer and txt_status. For other keys ending in "enabled" an empty value
        // fails.
        if (key.endsWith("enabled") && !key.startsWith("txt_name") && !key.startsWith("txt_status")) {
            EXPECT_TRUE(value == "0" || value == "1") << key.toStdString();
        }
    }
}

// The list above, written from the window descriptions, and the checker's table name the same keys.
TEST(SkinLayout, KeyListMatchesTheCheckersTable) {
    // Lists are compared instead of sets, so a key repeated on one side shows up as well as a
    // missing one.
    QStringList listed = RequiredKeys();
    QStringList table;
    for (const karvel::TSkinKey& key : karvel::SkinLayoutKeys()) {
        // RequiredKeys does not list the flag keys, so they are kept out of the comparison and
        // checked by their ending instead.
        if (key.kind == karvel::TSkinValueKind::Flag)
            EXPECT_TRUE(key.name.endsWith("_nvwset")) << key.name.toStdString();
        else table << key.name;
    }
    // The two sources go through the windows in their own order; sorting both makes the comparison
    // depend on the names alone.
    listed.sort();
    table.sort();
    EXPECT_EQ(listed, table);
}

TEST(SkinLayout, EveryFileItNamesExistsAndPicturesLoad) {
    const auto layout = SkinFolder::Layout();
    int files = 0;
    for (const auto& [key, value] : layout) {
        // Goes by what the layout contains, not by RequiredKeys, so an extra file key is checked
        // too.
        if (!IsFileKey(key)) continue;
        ++files;
        ASSERT_TRUE(QFileInfo::exists(SkinFolder::Path(value))) << key.toStdString() << " = " << value.toStdString();
        // Region files are not images, so for them existence is all that is checked here.
        if (value.endsWith(".bmp")) {
            EXPECT_FALSE(QImage(SkinFolder::Path(value)).isNull()) << value.toStdString();
        }
    }
    // Without a lower bound an empty layout would pass, as the loop would have nothing to check.
    EXPECT_GT(files, 60);
}

TEST(SkinLayout, StripsDivideIntoTheirCells) {
    const auto layout = SkinFolder::Layout();
    for (const auto& [key, value] : layout) {
        if (!key.endsWith("_spritesfilenamebmp") && key != "imgs_info_bmpfilename") continue;
        const QImage strip(SkinFolder::Path(value));
        ASSERT_FALSE(strip.isNull()) << value.toStdString();
        // Cuts the last attribute off: "btn_close_spritesfilenamebmp" becomes "btn_close", whose
        // count is then looked up as "btn_close_numbersprites".
        const QString element = key.left(key.lastIndexOf('_'));
        const bool mainWindow = layout.count(element + "_numbersprites") > 0;
        // Main-window strips say their count; dialog buttons have four cells, the icon strip seven.
        const int cells = mainWindow ? layout.at(element + "_numbersprites").toInt()
                                     : (key.startsWith("imgs_") ? 7 : (key.startsWith("prg_") ? 1 : 4));
        // toInt gives 0 for text that is not a number, and the remainder below would then divide
        // by zero.
        ASSERT_GT(cells, 0) << key.toStdString();
        EXPECT_EQ(strip.width() % cells, 0)
            << value.toStdString() << " has " << strip.width() << " columns for " << cells;
        if (cells == 5) {
            // The fifth cell is the mask: black on the button, white off it, nothing else.
            const int w = strip.width() / 5;
            // With a strip 100 pixels wide, w is 20 and the mask covers columns 80 to 99.
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 4 * w; x < strip.width(); ++x) {
                    // pixel() returns alpha in the top byte, so opaque black reads 0xFF000000;
                    // masking it off leaves the colour to compare.
                    const QRgb c = strip.pixel(x, y) & 0xFFFFFF;
                    ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << value.toStdString();
                }
        }
    }
    // The digit strips carry "0123456789: ".
    for (const char* d : {"score", "time", "objleft", "objright", "level"})
        EXPECT_EQ(layout.at(QString("ind_%1_numbersprites").arg(d)), "12");
    EXPECT_EQ(layout.at("ind_faceleftplayer_numbersprites"), "3");
}

TEST(SkinLayout, WindowPlacesFitTheirPictures) {
    const auto layout = SkinFolder::Layout();
    // at() throws when a key is absent, which GoogleTest reports as a failure of this test.
    const QImage background(SkinFolder::Path(layout.at("bgr_mainform_filenamebmp")));
    const QImage panel(SkinFolder::Path(layout.at("bgr_setmain_filenamebmp")));
    const QRect window = background.rect();
    // The field of 21 x 10 cells of 32 pixels lies inside the window.
    const QRect field(layout.at("pole_position_left").toInt(), layout.at("pole_position_top").toInt(), 21 * 32,
                      10 * 32);
    EXPECT_TRUE(window.contains(field));
    const QRect panelRect(layout.at("bgr_setmain_left").toInt(), layout.at("bgr_setmain_top").toInt(), panel.width(),
                          panel.height());
    EXPECT_TRUE(window.contains(panelRect));
    // Rectangles that merely touch do not intersect, so the panel may border directly on the
    // field, which is 672 by 320 pixels.
    EXPECT_FALSE(panelRect.intersects(field));
    // Object buttons stand on the panel and do not overlap.
    const QImage objectButton(SkinFolder::Path("setship4.bmp"));
    // Starts as a null rectangle, which intersects nothing, so slot 0 passes; after that each slot
    // is compared with the one before it.
    QRect previous;
    for (int i = 0; i < 8; ++i) {
        const QRect slot(layout.at(QString("btn_set_left%1").arg(i)).toInt(),
                         layout.at(QString("btn_set_top%1").arg(i)).toInt(), objectButton.width() / 4,
                         objectButton.height());
        EXPECT_TRUE(panelRect.contains(slot)) << i;
        EXPECT_FALSE(slot.intersects(previous)) << i;
        previous = slot;
    }
    // The same nine names as in RequiredKeys; a main-window button added there has to be added
    // here for its place to be checked.
    for (const char* b :
         {"newgame", "game", "settings", "help", "karvel", "minimize", "close", "scrollleft", "scrollright"}) {
        const QString k = QString("btn_") + b;
        const QImage strip(SkinFolder::Path(layout.at(k + "_spritesfilenamebmp")));
        // The button covers one cell, not the whole strip: 100 columns in 5 cells give a width of
        // 20. The count must not be zero here, which StripsDivideIntoTheirCells asserts.
        const QRect r(layout.at(k + "_left").toInt(), layout.at(k + "_top").toInt(),
                      strip.width() / layout.at(k + "_numbersprites").toInt(), strip.height());
        EXPECT_TRUE(window.contains(r)) << b;
        EXPECT_FALSE(r.intersects(field)) << b;
    }
}
