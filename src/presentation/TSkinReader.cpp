/*
 * Turns the text values of a skin's parameter file into typed skin records. Small helpers convert
 * one key each; the next layer puts a prefix in front of key endings to read a place, a font or a
 * button; the Read methods combine these into one record per window element or dialog. Values from
 * the file go through Take, which also notes the key in taken_, and picture paths that must exist
 * go through Require, which gathers them in pictures_. The order of the statements decides which
 * of several bad keys raises its error first.
 */
#include "presentation/TSkinReader.h"

#include <QFileInfo>

#include "definitions/ValueConversions.h"
#include "platform/GameError.h"
#include "platform/PackageFileResolver.h"

namespace karvel {

namespace {

// Adds the slash only when it is missing, so a folder passed as "skin/" does not end in two.
QString WithSlash(QString dir) {
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

// Being absolute, the folder stays right even if the process changes its working directory later.
QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

}  // namespace

// The names go straight into keys ("newgame" leads to btn_newgame_left), so changing one changes
// the key looked up. Their order gives indices 0 to 6 in TSkinLayout::buttons, with the scroll
// buttons following at 7 and 8.
const QStringList& TSkinReader::MainButtonNames() {
    static const QStringList names{"newgame", "game", "settings", "help", "karvel", "minimize", "close"};
    return names;
}

// ReadMainButton also searches this list to decide whether a button has an nvwset key.
const QStringList& TSkinReader::ScrollButtonNames() {
    static const QStringList names{"scrollleft", "scrollright"};
    return names;
}

// A name becomes the middle of an ind_ key, and its position is its index in TSkinLayout::digits:
// "score" is 0, "level" is 4.
const QStringList& TSkinReader::DigitsNames() {
    static const QStringList names{"score", "time",           "objleft",        "objright",
                                   "level", "faceleftplayer", "facerightplayer"};
    return names;
}

const QStringList& TSkinReader::BarNames() {
    static const QStringList names{"leftplayer", "rightplayer"};
    return names;
}

const QStringList& TSkinReader::MainLabelNames() {
    static const QStringList names{"nameleftplayer", "namerightplayer", "status"};
    return names;
}

TSkinReader::TSkinReader(const QString& skinFile) : TSkinReader(skinFile, FolderOf(skinFile)) {}

TSkinReader::TSkinReader(const QString& skinFile, const QString& packageDir)
    : params_(skinFile), packageDir_(WithSlash(packageDir)) {}

// The key is noted before it is looked up, so taken_ holds the keys that were asked for, whatever
// the file says about them.
QString TSkinReader::Take(const QString& key) {
    taken_ << key;
    return params_.TakeValue(key);
}

int TSkinReader::Integer(const QString& key) { return StrToIntStrict(Take(key)); }

// clNone becomes a default-built QColor, which is invalid; callers can tell "no colour" from black
// with isValid().
QColor TSkinReader::Colour(const QString& key) {
    const TColour colour = StrToColour(Take(key));
    if (colour == clNone) return QColor();
    return ColourToQColor(colour);
}

QString TSkinReader::File(const QString& key) { return PackageFileResolver::PathFor(packageDir_, Take(key)); }

QString TSkinReader::Text(const QString& key) { return Take(key); }

// Presence is what counts, not the value: "1", "no" and even "0" all give true, and only an empty
// value gives false.
bool TSkinReader::Flag(const QString& key) { return !Take(key).isEmpty(); }

// Compares text, so anything but exactly "1" is false and raises no error. DialogStyle differs: it
// converts to a number first.
bool TSkinReader::MainStyle(const QString& key) { return Take(key) == QLatin1String("1"); }

// Goes through Integer, so the value must pass StrToIntStrict; a valid number other than 1, such
// as 2, gives false.
bool TSkinReader::DialogStyle(const QString& key) { return Integer(key) == 1; }

// Looks at the file system only: the path must be a readable regular file, but its content is not
// opened or decoded here. A folder fails the test as a missing file does.
void TSkinReader::RequirePicture(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) throw EFOpenError(path);
}

// The check comes first, so a path that fails it never enters pictures_.
void TSkinReader::Require(const QString& path) {
    RequirePicture(path);
    pictures_ << path;
}

// Left is taken before top, and the prefix must bring its own trailing underscore: "btn_close_"
// gives btn_close_left and btn_close_top.
QPoint TSkinReader::Place(const QString& prefix) {
    const int left = Integer(prefix + QLatin1String("left"));
    const int top = Integer(prefix + QLatin1String("top"));
    return {left, top};
}

QRect TSkinReader::Bounds(const QString& prefix) {
    const QPoint place = Place(prefix);
    const int width = Integer(prefix + QLatin1String("width"));
    const int height = Integer(prefix + QLatin1String("height"));
    return {place.x(), place.y(), width, height};
}

// `dialog` selects how the bold and italic keys are judged: the main window's labels use the
// lenient text comparison, the dialogs the numeric one. Passing the wrong value changes which skin
// files are accepted.
TFontSkin TSkinReader::Font(const QString& prefix, bool dialog) {
    TFontSkin font;
    font.name = Text(prefix + QLatin1String("fontname"));
    font.size = Integer(prefix + QLatin1String("fontsize"));
    font.colour = Colour(prefix + QLatin1String("fontcolor"));
    const QString bold = prefix + QLatin1String("fontboldenabled");
    const QString italic = prefix + QLatin1String("fontitalicenabled");
    font.bold = dialog ? DialogStyle(bold) : MainStyle(bold);
    font.italic = dialog ? DialogStyle(italic) : MainStyle(italic);
    return font;
}

TShadowSkin TSkinReader::Shadow(const QString& prefix) {
    TShadowSkin shadow;
    shadow.colour = Colour(prefix + QLatin1String("shadowcolor"));
    shadow.position = Integer(prefix + QLatin1String("shadowpos"));
    shadow.size = Integer(prefix + QLatin1String("shadowsize"));
    return shadow;
}

// Only the caption mask goes through Require. The panel, background and shape paths are resolved
// but not checked here, nor added to pictures_.
TMainFrameSkin TSkinReader::ReadMainFrame() {
    TMainFrameSkin frame;
    frame.setPanelFile = File(QStringLiteral("bgr_setmain_filenamebmp"));
    frame.setPanelPlace = Place(QStringLiteral("bgr_setmain_"));
    frame.captionPlace = Place(QStringLiteral("captionbar_"));
    frame.fieldOrigin.setX(Integer(QStringLiteral("pole_position_left")));
    frame.fieldOrigin.setY(Integer(QStringLiteral("pole_position_top")));
    frame.captionMaskFile = File(QStringLiteral("captionbar_maskbitmapfilename"));
    Require(frame.captionMaskFile);
    frame.backgroundFile = File(QStringLiteral("bgr_mainform_filenamebmp"));
    frame.shapeFile = File(QStringLiteral("bgr_mainform_filenamemask"));
    return frame;
}

TMainButtonSkin TSkinReader::ReadMainButton(const QString& name) {
    const QString p = QStringLiteral("btn_%1_").arg(name);
    TMainButtonSkin button;
    button.place = Place(p);
    button.spritesFile = File(p + QLatin1String("spritesfilenamebmp"));
    button.spriteCount = Integer(p + QLatin1String("numbersprites"));
    button.hint = Text(p + QLatin1String("defaulthint"));
    Require(button.spritesFile);  // the button is built here, before its nvwset is read
    // A scroll button's nvwset key is never asked for, so its hideWhilePlacing keeps the value the
    // record starts with.
    if (!ScrollButtonNames().contains(name)) button.hideWhilePlacing = Flag(p + QLatin1String("nvwset"));
    return button;
}

// `places` must hold usable positions on entry, as slots without a left key keep theirs. With
// btn_set_left3 = 40 and btn_set_top3 = 12, places[3] becomes (40, 12).
void TSkinReader::ReadSlots(std::array<QPoint, kSlotCount>& places) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Taken as text rather than through Integer, so that an empty value can mean "not given"
        // instead of reaching the number conversion. The top key is then not asked for either.
        const QString left = Take(QStringLiteral("btn_set_left%1").arg(slot));
        if (left.isEmpty()) continue;
        const int x = StrToIntStrict(left);
        const int y = Integer(QStringLiteral("btn_set_top%1").arg(slot));
        places[static_cast<size_t>(slot)] = QPoint(x, y);
    }
}

TDigitsSkin TSkinReader::ReadDigits(const QString& name) {
    const QString p = QStringLiteral("ind_%1_").arg(name);
    TDigitsSkin digits;
    digits.place = Place(p);
    digits.spritesFile = File(p + QLatin1String("spritesfilenamebmp"));
    digits.glyphCount = Integer(p + QLatin1String("numbersprites"));
    Require(digits.spritesFile);
    // Stays text, unlike a bar's default value, which is converted to a number.
    digits.defaultValue = Text(p + QLatin1String("defaultvalue"));
    digits.hideWhilePlacing = Flag(p + QLatin1String("nvwset"));
    return digits;
}

// The orientation is taken ahead of the place, so a bad orientation is met before a bad position.
TBarSkin TSkinReader::ReadBar(const QString& name) {
    const QString p = QStringLiteral("prg_%1_").arg(name);
    TBarSkin bar;
    bar.orientation = Integer(p + QLatin1String("orientation"));
    bar.place = Place(p);
    bar.spritesFile = File(p + QLatin1String("spritesfilenamebmp"));
    Require(bar.spritesFile);  // built before its default value is read
    bar.defaultValue = Integer(p + QLatin1String("defaultvalue"));
    bar.hideWhilePlacing = Flag(p + QLatin1String("nvwset"));
    return bar;
}

TMainLabelSkin TSkinReader::ReadMainLabel(const QString& name) {
    const QString p = QStringLiteral("txt_%1_").arg(name);
    TMainLabelSkin label;
    label.bounds = Bounds(p);
    label.font = Font(p, false);
    label.shadow = Shadow(p);
    label.defaultText = Text(p + QLatin1String("defaulttext"));
    label.hideWhilePlacing = Flag(p + QLatin1String("nvwset"));
    return label;
}

// The caption mask may be filed under another name than the other two pictures: the information
// dialog uses "infoform" for background and shape but "informationform" for the mask. Only the
// mask is required to exist.
TDialogFrameSkin TSkinReader::Frame(const QString& form, const QString& captionForm) {
    TDialogFrameSkin frame;
    frame.backgroundFile = File(QStringLiteral("bgr_%1_filenamebmp").arg(form));
    frame.dragMaskFile = File(QStringLiteral("cap_%1_filenamebmpmask").arg(captionForm));
    Require(frame.dragMaskFile);
    frame.shapeFile = File(QStringLiteral("msk_%1_filenamemsk").arg(form));
    return frame;
}

TDialogButtonSkin TSkinReader::DialogButton(const QString& element) {
    const QString p = QStringLiteral("btn_%1_").arg(element);
    TDialogButtonSkin button;
    button.place = Place(p);
    button.spritesFile = File(p + QLatin1String("spritesfilenamebmp"));
    Require(button.spritesFile);
    return button;
}

// One place serves both states, so only the sprites are read twice, and both files must exist
// whichever state is shown first.
TSwitchSkin TSkinReader::Switch(const QString& placeElement, const QString& onElement, const QString& offElement) {
    TSwitchSkin s;
    s.place = Place(QStringLiteral("btn_%1_").arg(placeElement));
    s.onSpritesFile = File(QStringLiteral("btn_%1_spritesfilenamebmp").arg(onElement));
    Require(s.onSpritesFile);
    s.offSpritesFile = File(QStringLiteral("btn_%1_spritesfilenamebmp").arg(offElement));
    Require(s.offSpritesFile);
    return s;
}

TEditSkin TSkinReader::Edit(const QString& prefix) {
    TEditSkin edit;
    edit.bounds = Bounds(prefix);
    edit.colour = Colour(prefix + QLatin1String("color"));
    edit.font = Font(prefix, true);
    return edit;
}

TTextSkin TSkinReader::DialogText(const QString& prefix) {
    TTextSkin text;
    text.bounds = Bounds(prefix);
    text.font = Font(prefix, true);
    return text;
}

TShadowTextSkin TSkinReader::DialogShadowText(const QString& prefix) {
    TShadowTextSkin text;
    text.bounds = Bounds(prefix);
    text.font = Font(prefix, true);
    text.shadow = Shadow(prefix);
    return text;
}

// The file name comes from the caller and not from a key, so nothing is added to taken_.
QString TSkinReader::Preview(const QString& fileName) {
    const QString path = PackageFileResolver::PathFor(packageDir_, fileName);
    Require(path);
    return path;
}

TInformationSkin TSkinReader::ReadInformation() {
    TInformationSkin info;
    info.frame = Frame(QStringLiteral("infoform"), QStringLiteral("informationform"));
    info.iconsFile = File(QStringLiteral("imgs_info_bmpfilename"));
    info.iconPlace = Place(QStringLiteral("img_info_"));
    info.text = DialogShadowText(QStringLiteral("txt_infoform_"));
    info.ok = DialogButton(QStringLiteral("okinfoform"));
    info.cancel = DialogButton(QStringLiteral("cancelinfoform"));
    return info;
}

TChangeSkinSkin TSkinReader::ReadChangeSkin() {
    TChangeSkinSkin skin;
    skin.frame = Frame(QStringLiteral("changeskinform"), QStringLiteral("changeskinform"));
    skin.previewPlace = Place(QStringLiteral("img_infoskin_"));
    // Called for its effect, the returned path being dropped: a package without this picture stops
    // the reading, and one that has it gets it into pictures_.
    Preview(QStringLiteral("aboutksk.jpg"));
    skin.path = Edit(QStringLiteral("txt_infoedit_"));
    skin.browse = DialogButton(QStringLiteral("loadskin"));
    skin.ok = DialogButton(QStringLiteral("okskin"));
    skin.help = DialogButton(QStringLiteral("helpskin"));
    skin.cancel = DialogButton(QStringLiteral("cancelskin"));
    return skin;
}

TChangeSoundSkin TSkinReader::ReadChangeSound() {
    TChangeSoundSkin sound;
    sound.frame = Frame(QStringLiteral("changesoundform"), QStringLiteral("changesoundform"));
    sound.previewPlace = Place(QStringLiteral("img_infosound_"));
    Preview(QStringLiteral("aboutsnd.jpg"));
    sound.path = Edit(QStringLiteral("txt_infoedits_"));
    sound.browse = DialogButton(QStringLiteral("loadsound"));
    sound.ok = DialogButton(QStringLiteral("oksound"));
    sound.help = DialogButton(QStringLiteral("helpsound"));
    sound.cancel = DialogButton(QStringLiteral("cancelsound"));
    // The place and the "on" sprites share the element "enablesound"; only the "off" sprites have
    // a name of their own.
    sound.enableSound =
        Switch(QStringLiteral("enablesound"), QStringLiteral("enablesound"), QStringLiteral("disablesound"));
    return sound;
}

TInternetSettingsSkin TSkinReader::ReadInternetSettings() {
    TInternetSettingsSkin s;
    s.frame = Frame(QStringLiteral("isettingsform"), QStringLiteral("isettingsform"));
    s.proxyServer = Edit(QStringLiteral("txt_isproxyedit_"));
    s.proxyPort = Edit(QStringLiteral("txt_isproxyportedit_"));
    s.useProxy = Switch(QStringLiteral("checkproxy"), QStringLiteral("checkproxy"), QStringLiteral("uncheckproxy"));
    s.haveIp = Switch(QStringLiteral("checkhaveip"), QStringLiteral("checkhaveip"), QStringLiteral("uncheckhaveip"));
    s.ok = DialogButton(QStringLiteral("okproxy"));
    s.help = DialogButton(QStringLiteral("helpproxy"));
    s.cancel = DialogButton(QStringLiteral("cancelproxy"));
    return s;
}

TSetupSkin TSkinReader::ReadSetup() {
    TSetupSkin s;
    s.frame = Frame(QStringLiteral("settingsform"), QStringLiteral("settingsform"));
    s.networkPictureFile = File(QStringLiteral("part_network_spritesfilename"));
    Require(s.networkPictureFile);
    s.internetPictureFile = File(QStringLiteral("part_internet_spritesfilename"));
    Require(s.internetPictureFile);
    s.partPlace = Place(QStringLiteral("img_part_"));
    s.playerName = Edit(QStringLiteral("txt_leftname_"));
    s.address = Edit(QStringLiteral("txt_ipname_"));
    s.gameType = Edit(QStringLiteral("cbx_gametype_"));
    s.availablePlayers = Edit(QStringLiteral("cbx_rightname_"));
    // Derives the three names from one: "computer" takes its place from btn_computer_ and its
    // sprites from btn_computeron_ and btn_computeroff_.
    auto onOff = [this](const QString& element) {
        return Switch(element, element + QLatin1String("on"), element + QLatin1String("off"));
    };
    s.computer = onOff(QStringLiteral("computer"));
    s.network = onOff(QStringLiteral("network"));
    s.internet = onOff(QStringLiteral("internet"));
    s.waitingInternet = onOff(QStringLiteral("waitinginternetopponent"));
    // Not a DialogButton call, because the place is under btn_master_ while the sprites are under
    // btn_masteron_. The off button has both under btn_masteroff_.
    s.masterOn.place = Place(QStringLiteral("btn_master_"));
    s.masterOn.spritesFile = File(QStringLiteral("btn_masteron_spritesfilenamebmp"));
    Require(s.masterOn.spritesFile);
    s.masterOff = DialogButton(QStringLiteral("masteroff"));
    s.searchOn.place = Place(QStringLiteral("btn_searchopponent_"));
    s.searchOn.spritesFile = File(QStringLiteral("btn_searchopponenton_spritesfilenamebmp"));
    Require(s.searchOn.spritesFile);
    s.searchOff = DialogButton(QStringLiteral("searchopponentoff"));
    s.ok = DialogButton(QStringLiteral("oksettings"));
    s.help = DialogButton(QStringLiteral("helpsettings"));
    s.cancel = DialogButton(QStringLiteral("cancelsettings"));
    return s;
}

TNetworkSkin TSkinReader::ReadNetwork() {
    TNetworkSkin s;
    s.frame = Frame(QStringLiteral("netform"), QStringLiteral("netform"));
    s.messageEdit = Edit(QStringLiteral("txt_messageedit_"));
    // The chat's keys share the prefix mem_chat_, but it has two colours, color1 and color2, where
    // Edit would take a single "color".
    s.chat.bounds = Bounds(QStringLiteral("mem_chat_"));
    s.chat.colour1 = Colour(QStringLiteral("mem_chat_color1"));
    s.chat.colour2 = Colour(QStringLiteral("mem_chat_color2"));
    s.chat.font = Font(QStringLiteral("mem_chat_"), true);
    s.sentLabel = DialogText(QStringLiteral("txt_slabel_"));
    s.receivedLabel = DialogText(QStringLiteral("txt_rlabel_"));
    s.errorLabel = DialogText(QStringLiteral("txt_elabel_"));
    s.caption = DialogShadowText(QStringLiteral("txt_captionlabel_"));
    s.sendMessage = DialogButton(QStringLiteral("sendmessage"));
    s.messages = DialogButton(QStringLiteral("messages"));
    s.help = DialogButton(QStringLiteral("helpnet"));
    s.minimize = DialogButton(QStringLiteral("minimizenet"));
    s.cancel = DialogButton(QStringLiteral("cancelnet"));
    return s;
}

// An empty name returns before the resolver is called, so the result stays empty instead of
// becoming a path. A given file is not checked here.
QString TSkinReader::ReadCellCursor() {
    const QString name = Take(QStringLiteral("bgr_cellcursor_filenamebmp"));
    return name.isEmpty() ? QString() : PackageFileResolver::PathFor(packageDir_, name);
}

}  // namespace karvel
