#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

// What skin.cfg says about each element, as plain values. The skin reader fills them (in the
// load's own order, so a bad key stops the load where it stands); the controls and dialogs take
// them in their ApplySkin. Every file member is a full path below the package folder, already
// resolved the way package file names are (case, "\"); a file the skin names but the folder lacks
// keeps the name as the skin wrote it, so the loader's message shows it.
namespace karvel {

struct TFontSkin {
    QString name;
    int size = 8;
    QColor colour;
    bool bold = false;
    bool italic = false;
};

struct TShadowSkin {
    QColor colour;
    int position = 0;  // 0 left-top, 1 left-bottom, 2 right-bottom, 3 right-top
    int size = 0;
};

// Shape, background and drag mask of a skinned dialog (msk_, bgr_, cap_ keys).
struct TDialogFrameSkin {
    QString shapeFile;       // region file
    QString backgroundFile;  // loaded only when it exists
    QString dragMaskFile;    // required
};

// A four-state dialog button: left, top, spritesfilenamebmp.
struct TDialogButtonSkin {
    QPoint place;
    QString spritesFile;
};

// Two dialog buttons sharing one place (on/off switches): btn_X_left/top with two sprite files.
struct TSwitchSkin {
    QPoint place;
    QString onSpritesFile;
    QString offSpritesFile;
};

// An edit field or drop-down list of a dialog (txt_, cbx_ with color).
struct TEditSkin {
    QRect bounds;
    QColor colour;
    TFontSkin font;
};

// A label of a dialog without a shadow (the network window's counters).
struct TTextSkin {
    QRect bounds;
    TFontSkin font;
};

// A label with a shadow (the network window's caption, the information dialog's text).
struct TShadowTextSkin {
    QRect bounds;
    TFontSkin font;
    TShadowSkin shadow;
};

// The chat box (mem_chat_*).
struct TMemoSkin {
    QRect bounds;
    QColor colour1;
    QColor colour2;  // required by the format, used by nothing
    TFontSkin font;
};

// Main window elements (Part of the layout drawn on the drawing surface).
struct TMainButtonSkin {
    QPoint place;
    QString spritesFile;
    int spriteCount = 4;
    QString hint;
    bool hideWhilePlacing = false;  // nvwset
};

struct TDigitsSkin {
    QPoint place;
    QString spritesFile;
    int glyphCount = 12;
    QString defaultValue;
    bool hideWhilePlacing = false;
};

struct TBarSkin {
    int orientation = 0;
    QPoint place;
    QString spritesFile;
    int defaultValue = 0;
    bool hideWhilePlacing = false;
};

struct TMainLabelSkin {
    QRect bounds;  // top measured from the drawing area's top
    TFontSkin font;
    TShadowSkin shadow;
    QString defaultText;
    bool hideWhilePlacing = false;
};

// The information dialog (msk_infoform, bgr_infoform, cap_informationform, imgs_info, img_info,
// txt_infoform, btn_okinfoform, btn_cancelinfoform).
struct TInformationSkin {
    TDialogFrameSkin frame;
    QString iconsFile;  // loaded only when it exists
    QPoint iconPlace;
    TShadowTextSkin text;
    TDialogButtonSkin ok;
    TDialogButtonSkin cancel;
};

// The skin dialog.
struct TChangeSkinSkin {
    TDialogFrameSkin frame;
    QPoint previewPlace;
    TEditSkin path;
    TDialogButtonSkin browse, ok, help, cancel;
};

// The sound dialog.
struct TChangeSoundSkin {
    TDialogFrameSkin frame;
    QPoint previewPlace;
    TEditSkin path;
    TDialogButtonSkin browse, ok, help, cancel;
    TSwitchSkin enableSound;  // on = btn_enablesound, off = btn_disablesound
};

// The Internet settings dialog.
struct TInternetSettingsSkin {
    TDialogFrameSkin frame;
    TEditSkin proxyServer, proxyPort;
    TSwitchSkin useProxy;  // on = btn_checkproxy, off = btn_uncheckproxy
    TSwitchSkin haveIp;    // on = btn_checkhaveip, off = btn_uncheckhaveip
    TDialogButtonSkin ok, help, cancel;
};

// The new-game dialog.
struct TSetupSkin {
    TDialogFrameSkin frame;
    QString networkPictureFile;   // part_network_spritesfilename
    QString internetPictureFile;  // part_internet_spritesfilename
    QPoint partPlace;
    TEditSkin playerName, address, gameType, availablePlayers;
    TSwitchSkin computer, network, internet, waitingInternet;
    TDialogButtonSkin masterOn, masterOff, searchOn, searchOff;
    TDialogButtonSkin ok, help, cancel;
};

// The network window.
struct TNetworkSkin {
    TDialogFrameSkin frame;
    TEditSkin messageEdit;
    TMemoSkin chat;
    TTextSkin sentLabel, receivedLabel, errorLabel;  // txt_slabel, txt_rlabel, txt_elabel
    TShadowTextSkin caption;
    TDialogButtonSkin sendMessage, messages, help, minimize, cancel;
};

}  // namespace karvel
