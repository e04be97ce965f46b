#include "definitions/SkinKeyTable.h"

#include <climits>

namespace karvel {

namespace {

using K = TSkinValueKind;

TSkinKey MakeKey(const QString& name, K kind) {
    TSkinKey key;
    key.name = name;
    key.kind = kind;
    return key;
}

class KeyListBuilder {
public:
    std::vector<TSkinKey> keys;

    void Add(const QString& name, K kind) { keys.push_back(MakeKey(name, kind)); }
    void Int(const QString& name) { Add(name, K::Integer); }
    void Range(const QString& name, int lo, int hi) {
        TSkinKey key = MakeKey(name, K::Integer);
        key.minimum = lo;
        key.maximum = hi;
        key.hasRange = true;
        keys.push_back(key);
    }
    void Strip(const QString& name, int cells) {
        TSkinKey key = MakeKey(name, K::Picture);
        key.cells = cells;
        keys.push_back(key);
    }
    void CountedStrip(const QString& name, const QString& countKey) {
        TSkinKey key = MakeKey(name, K::Picture);
        key.cellCountKey = countKey;
        keys.push_back(key);
    }

    // Main-window button: its strip holds numbersprites cells, of which 0..3 are the four states.
    void MainButton(const QString& element, bool hasNvwset) {
        const QString p = QStringLiteral("btn_%1_").arg(element);
        Int(p + "left");
        Int(p + "top");
        CountedStrip(p + "spritesfilenamebmp", p + "numbersprites");
        Range(p + "numbersprites", 4, INT_MAX);
        Add(p + "defaulthint", K::Text);
        if (hasNvwset) Add(p + "nvwset", K::Flag);
    }
    void DigitDisplay(const QString& element) {
        const QString p = QStringLiteral("ind_%1_").arg(element);
        Int(p + "left");
        Int(p + "top");
        CountedStrip(p + "spritesfilenamebmp", p + "numbersprites");
        Range(p + "numbersprites", 1, INT_MAX);
        Add(p + "defaultvalue", K::Text);
        Add(p + "nvwset", K::Flag);
    }
    void BarDisplay(const QString& element) {
        const QString p = QStringLiteral("prg_%1_").arg(element);
        Range(p + "orientation", 0, 3);
        Int(p + "left");
        Int(p + "top");
        Strip(p + "spritesfilenamebmp", 1);
        Range(p + "defaultvalue", 0, 100);
        Add(p + "nvwset", K::Flag);
    }
    void Bounds(const QString& p) {
        Int(p + "left");
        Int(p + "top");
        Int(p + "width");
        Int(p + "height");
    }
    void Shadow(const QString& p) {
        Add(p + "shadowcolor", K::Colour);
        Range(p + "shadowpos", 0, 3);
        Int(p + "shadowsize");
    }
    void Font(const QString& p, K style) {
        Add(p + "fontname", K::Text);
        Int(p + "fontsize");  // negative sizes are pixel heights
        Add(p + "fontcolor", K::Colour);
        Add(p + "fontboldenabled", style);
        Add(p + "fontitalicenabled", style);
    }
    void MainLabel(const QString& element) {
        const QString p = QStringLiteral("txt_%1_").arg(element);
        Bounds(p);
        Font(p, K::MainStyle);
        Shadow(p);
        Add(p + "defaulttext", K::Text);
        Add(p + "nvwset", K::Flag);
    }
    // A dialog's edit field or list: bounds, background colour and font.
    void Edit(const QString& family, const QString& element) {
        const QString p = QStringLiteral("%1_%2_").arg(family, element);
        Bounds(p);
        Add(p + "color", K::Colour);
        Font(p, K::DialogStyle);
    }
    void DialogLabel(const QString& element, bool withShadow) {
        const QString p = QStringLiteral("txt_%1_").arg(element);
        Bounds(p);
        Font(p, K::DialogStyle);
        if (withShadow) Shadow(p);
    }
    // The four-state picture button of the dialogs.
    void DialogButton(const QString& element) {
        const QString p = QStringLiteral("btn_%1_").arg(element);
        Int(p + "left");
        Int(p + "top");
        Strip(p + "spritesfilenamebmp", 4);
    }
    void Place(const QString& prefix) {
        Int(prefix + "left");
        Int(prefix + "top");
    }
    // Background if present, drag mask, then the window shape, before the elements.
    void DialogFrame(const QString& form, const QString& captionForm) {
        Add(QStringLiteral("bgr_%1_filenamebmp").arg(form), K::OptionalPicture);
        Add(QStringLiteral("cap_%1_filenamebmpmask").arg(captionForm), K::Picture);
        Add(QStringLiteral("msk_%1_filenamemsk").arg(form), K::Region);
    }
};

std::vector<TSkinKey> BuildTable() {
    KeyListBuilder b;
    // Main window.
    b.Add("bgr_setmain_filenamebmp", K::Picture);
    b.Int("bgr_setmain_left");
    b.Int("bgr_setmain_top");
    b.Int("captionbar_left");
    b.Int("captionbar_top");
    b.Int("pole_position_left");
    b.Int("pole_position_top");
    b.Add("captionbar_maskbitmapfilename", K::Picture);
    b.Add("bgr_mainform_filenamebmp", K::Background);
    b.Add("bgr_mainform_filenamemask", K::Region);
    for (const char* e : {"newgame", "game", "settings", "help", "karvel", "minimize", "close"}) b.MainButton(e, true);
    b.MainButton("scrollleft", false);
    b.MainButton("scrollright", false);
    for (int slot = 0; slot < 8; ++slot) {
        b.Add(QStringLiteral("btn_set_left%1").arg(slot), K::SlotLeft);
        TSkinKey top = MakeKey(QStringLiteral("btn_set_top%1").arg(slot), K::SlotTop);
        top.pairedKey = QStringLiteral("btn_set_left%1").arg(slot);
        b.keys.push_back(top);
    }
    for (const char* e : {"score", "time", "objleft", "objright", "level", "faceleftplayer", "facerightplayer"})
        b.DigitDisplay(e);
    b.BarDisplay("leftplayer");
    b.BarDisplay("rightplayer");
    for (const char* e : {"nameleftplayer", "namerightplayer", "status"}) b.MainLabel(e);

    // Information dialog.
    b.Add("bgr_infoform_filenamebmp", K::OptionalPicture);
    b.Add("cap_informationform_filenamebmpmask", K::Picture);
    b.Add("msk_infoform_filenamemsk", K::Region);
    TSkinKey icons = MakeKey("imgs_info_bmpfilename", K::OptionalPicture);
    icons.cells = 7;
    b.keys.push_back(icons);
    b.Place("img_info_");
    b.DialogLabel("infoform", true);
    b.DialogButton("okinfoform");
    b.DialogButton("cancelinfoform");

    // Skin dialog.
    b.DialogFrame("changeskinform", "changeskinform");
    b.Place("img_infoskin_");
    b.Edit("txt", "infoedit");
    for (const char* e : {"loadskin", "okskin", "helpskin", "cancelskin"}) b.DialogButton(e);

    // Sound dialog.
    b.DialogFrame("changesoundform", "changesoundform");
    b.Place("img_infosound_");
    b.Edit("txt", "infoedits");
    for (const char* e : {"loadsound", "oksound", "helpsound", "cancelsound"}) b.DialogButton(e);
    b.Place("btn_enablesound_");
    b.Strip("btn_enablesound_spritesfilenamebmp", 4);
    b.Strip("btn_disablesound_spritesfilenamebmp", 4);

    // Internet settings dialog.
    b.DialogFrame("isettingsform", "isettingsform");
    b.Edit("txt", "isproxyedit");
    b.Edit("txt", "isproxyportedit");
    b.Place("btn_checkproxy_");
    b.Strip("btn_checkproxy_spritesfilenamebmp", 4);
    b.Strip("btn_uncheckproxy_spritesfilenamebmp", 4);
    b.Place("btn_checkhaveip_");
    b.Strip("btn_checkhaveip_spritesfilenamebmp", 4);
    b.Strip("btn_uncheckhaveip_spritesfilenamebmp", 4);
    for (const char* e : {"okproxy", "helpproxy", "cancelproxy"}) b.DialogButton(e);

    // New-game dialog.
    b.DialogFrame("settingsform", "settingsform");
    b.Strip("part_network_spritesfilename", 1);
    b.Strip("part_internet_spritesfilename", 1);
    b.Place("img_part_");
    b.Edit("txt", "leftname");
    b.Edit("txt", "ipname");
    b.Edit("cbx", "gametype");
    b.Edit("cbx", "rightname");
    for (const char* e : {"computer", "network", "internet", "waitinginternetopponent"}) {
        b.Place(QStringLiteral("btn_%1_").arg(e));
        b.Strip(QStringLiteral("btn_%1on_spritesfilenamebmp").arg(e), 4);
        b.Strip(QStringLiteral("btn_%1off_spritesfilenamebmp").arg(e), 4);
    }
    b.Place("btn_master_");
    b.Strip("btn_masteron_spritesfilenamebmp", 4);
    b.DialogButton("masteroff");
    b.Place("btn_searchopponent_");
    b.Strip("btn_searchopponenton_spritesfilenamebmp", 4);
    b.DialogButton("searchopponentoff");
    for (const char* e : {"oksettings", "helpsettings", "cancelsettings"}) b.DialogButton(e);

    // Network window.
    b.DialogFrame("netform", "netform");
    b.Edit("txt", "messageedit");
    b.Bounds("mem_chat_");
    b.Add("mem_chat_color1", K::Colour);
    b.Add("mem_chat_color2", K::Colour);  // required although nothing uses it
    b.Font("mem_chat_", K::DialogStyle);
    for (const char* e : {"slabel", "rlabel", "elabel"}) b.DialogLabel(e, false);
    b.DialogLabel("captionlabel", true);
    for (const char* e : {"sendmessage", "messages", "helpnet", "minimizenet", "cancelnet"}) b.DialogButton(e);

    // The keyboard's cell cursor, which the game draws itself when the skin gives no picture.
    b.Add("bgr_cellcursor_filenamebmp", K::OptionalPicture);
    return b.keys;
}

}  // namespace

const std::vector<TSkinKey>& SkinLayoutKeys() {
    static const std::vector<TSkinKey> keys = BuildTable();
    return keys;
}

const TSkinKey* FindSkinLayoutKey(const QString& name) {
    for (const TSkinKey& key : SkinLayoutKeys())
        if (key.name == name) return &key;
    return nullptr;
}

}  // namespace karvel
