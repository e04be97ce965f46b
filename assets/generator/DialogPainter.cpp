/*
 * Produces the bitmaps and configuration keys of the skin's dialogs, and a preview of each. Every
 * dialog method follows the same course: it paints the fixed parts on a DialogFrame, calls Finish,
 * saves the button strips, writes the positions, fonts and file names, and then puts together a
 * mock of the dialog. The mocks read the strips back from the output files, so a strip must be
 * saved before it is shown. Some strips are shared between dialogs, which makes the order of calls
 * in WriteAll matter.
 */
#include "DialogPainter.h"

#include "ButtonPainter.h"
#include "DialogFrame.h"
#include "InfoIconPainter.h"
#include "PaintKit.h"
#include "PartPicturePainter.h"
#include "SkinConfigWriter.h"
#include "SkinOutput.h"

namespace {

using Font = SkinConfigWriter::Font;

// The edit and text colours here serve both the configuration keys and the mocks, so a change
// shows up in the previews too. The mocks use their own font sizes.
const QColor kEditColour(236, 240, 244);
const Font kEditFont{"Liberation Sans", 9, QColor(16, 24, 36), false, false};
const Font kTextFont{"Liberation Sans", 10, QColor(232, 238, 244), true, false};
const QSize kSmallCell(24, 22);

// Text buttons of every dialog share three strips.
const QString kOk = "dlgok.bmp";
const QString kCancel = "dlgcancel.bmp";
const QString kHelp = "dlghelp.bmp";

// OK, Help, Cancel left to right, ending `right` pixels from the left edge.
void StandardButtons(SkinConfigWriter& cfg, const QString& ok, const QString& help, const QString& cancel, int right,
                     int top) {
    // A step is the button width plus a gap of 8, so 86. With right = 344 the buttons start at 94,
    // 180 and 266, and Cancel ends at 344. An empty help name leaves its place vacant; the others
    // do not move up.
    const int w = DialogFrame::ButtonCell().width() + 8;
    cfg.DialogButton(ok, QPoint(right - 3 * w + 8, top), kOk);
    if (!help.isEmpty()) cfg.DialogButton(help, QPoint(right - 2 * w + 8, top), kHelp);
    cfg.DialogButton(cancel, QPoint(right - w + 8, top), kCancel);
}

}  // namespace

DialogPainter::DialogPainter(SkinOutput& output, SkinConfigWriter& config) : out_(output), cfg_(config) {}

// Works on a copy of the background, so what the mock functions draw does not get into the frame.
// It comes after Finish, when the frame's painter is closed, and replaces the mock of the dialog
// before.
void DialogPainter::MockStart(DialogFrame& frame) { mock_ = frame.Image().convertToFormat(QImage::Format_RGB32); }

// A strip holds four cells of equal width side by side, and state, from 0 to 3, picks one. State 3
// is the disabled look.
void DialogPainter::MockButton(QPoint at, const QString& file, int state) {
    const QImage strip = QImage(out_.Path(file)).convertToFormat(QImage::Format_RGB32);
    const int w = strip.width() / 4;
    QImage cell = strip.copy(state * w, 0, w, strip.height());
    // The piece of the mock under the button is copied before a painter is opened on it, to be
    // combined with the cell.
    const QImage under = mock_.copy(QRect(at, cell.size()));
    QPainter p(&mock_);
    // The top left pixel of the whole strip supplies the key colour, whichever cell is shown, so
    // that corner must stay background.
    p.drawImage(at, PaintKit::Unkeyed(cell, under, QColor::fromRgb(strip.pixel(0, 0))));
}

void DialogPainter::MockEdit(const QRect& r, const QString& text, bool dark) {
    QPainter p(&mock_);
    // The dark variant repeats the first chat colour and the chat font colour set in Network; the
    // two places have to be changed together. It aligns to the top because the chat has several
    // lines.
    p.fillRect(r, dark ? QColor(16, 28, 42) : kEditColour);
    p.setPen(dark ? QColor(214, 232, 244) : kEditFont.colour);
    p.setFont(PaintKit::Font(12));
    p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignLeft | (dark ? Qt::AlignTop : Qt::AlignVCenter), text);
}

void DialogPainter::MockPicture(QPoint at, const QImage& picture) {
    QPainter p(&mock_);
    p.drawImage(at, picture);
}

void DialogPainter::MockText(const QRect& r, const QString& text) {
    QPainter p(&mock_);
    p.setFont(PaintKit::Font(13, true));
    PaintKit::ShadowText(p, r, Qt::AlignCenter | Qt::TextWordWrap, text, kTextFont.colour);
}

void DialogPainter::MockEnd(const QString& name) { out_.AddPreview("(" + name + " as shown)", mock_); }

// Saves the strip and returns its file name, so the call can stand as an argument of DialogButton
// and the key cannot name a different file. The frame must already be painted at the given place,
// since its colour there becomes the background of the strip.
QString DialogPainter::Button(DialogFrame& frame, const QString& file, const QString& text, QPoint at, QSize cell) {
    out_.SaveBmp(file, ButtonPainter::FourState(cell, ButtonPainter::TextFace(text, 13), frame.ColourAt(at)));
    return file;
}

// litStates has one bit for each cell of the strip, the lowest for state 0: 0xF lights all four,
// 0x0 none, and 0x8 only state 3, the disabled one.
void DialogPainter::Switch(DialogFrame& frame, const QString& file, const QString& text, int litStates, QPoint at,
                           QSize cell) {
    out_.SaveBmp(file,
                 ButtonPainter::FourState(cell, ButtonPainter::SwitchFace(text, litStates, 12), frame.ColourAt(at)));
}

void DialogPainter::CommonButtons() {
    // These strips appear in several dialogs, so they get one fixed colour close to the plate's
    // instead of a sample from a particular frame.
    body_ = QColor(52, 72, 98);
    const QSize cell = DialogFrame::ButtonCell();
    out_.SaveBmp(kOk, ButtonPainter::FourState(cell, ButtonPainter::TextFace("OK", 13, QColor(46, 92, 70)), body_));
    out_.SaveBmp(kCancel, ButtonPainter::FourState(cell, ButtonPainter::TextFace("Cancel", 13), body_));
    out_.SaveBmp(kHelp, ButtonPainter::FourState(cell, ButtonPainter::TextFace("Help", 13), body_));
}

void DialogPainter::Information() {
    DialogFrame frame(370, 198, "Karvel");
    const QPoint icon(22, 56);
    constexpr int iconSize = 56;
    frame.Painter().setPen(Qt::NoPen);
    frame.Painter().setBrush(QColor(0, 0, 0, 80));
    // The icon's shadow is part of the background, two pixels to the right of the icon and four
    // below it, so it has to be painted before Finish.
    frame.Painter().drawEllipse(QRectF(icon.x() + 2, icon.y() + 4, iconSize, iconSize));
    const QRect text(92, 44, 260, 98);
    frame.Group(text.adjusted(-6, -4, 6, 4));
    frame.Finish(out_, cfg_, "infoform", "msk_infoform_filenamemsk", "bgr_infoform_filenamebmp",
                 "cap_informationform_filenamebmpmask");
    // The sample is taken at (24, 58), just above the shadow, which begins at y = 60. It therefore
    // gives the colour of the plate and not of the shadow.
    out_.SaveBmp("infoicons.bmp", InfoIconPainter::Strip(iconSize, frame.ColourAt(icon)));
    cfg_.File("imgs_info_bmpfilename", "infoicons.bmp");
    cfg_.Place("img_info", icon);
    cfg_.Bounds("txt_infoform", text);
    cfg_.FontKeys("txt_infoform", kTextFont, true);
    cfg_.ShadowKeys("txt_infoform", {QColor(0, 0, 0), 2, 1});
    cfg_.DialogButton("okinfoform", QPoint(104, 156), kOk);
    // This dialog has no Help button, so its two buttons are placed by hand and not through
    // StandardButtons.
    cfg_.DialogButton("cancelinfoform", QPoint(196, 156), kCancel);

    MockStart(frame);
    // Cuts out the sixth icon: with 56 pixels to an icon it starts at x = 280.
    MockPicture(icon, QImage(out_.Path("infoicons.bmp")).copy(5 * iconSize, 0, iconSize, iconSize));
    MockText(text, "Congratulations!!!\nYou a winner :)))");
    MockButton(QPoint(104, 156), kOk, 1);
    // Different states are used across the mocks so that the previews also show cells other than
    // the normal one; here Cancel appears disabled.
    MockButton(QPoint(196, 156), kCancel, 3);
    MockEnd("information dialog");
}

void DialogPainter::ChangeSkin() {
    DialogFrame frame(400, 214, "Change skin");
    const QPoint preview(20, 46);
    // Leaves a border of 5 pixels around an area of 100 by 90 that starts at the preview position.
    frame.Group(QRect(preview - QPoint(5, 5), QSize(110, 100)));
    frame.Caption(QRect(140, 44, 240, 18), "Skin package");
    // The same rectangle is used for the painted well, the key and the mock, which keeps the field
    // inside its well.
    const QRect edit(140, 66, 210, 22);
    frame.EditWell(edit);
    frame.Note(QRect(140, 96, 244, 48),
               "Browse for a .ksk file: its picture shows on the left. The new skin takes effect with a new game.");
    frame.Finish(out_, cfg_, "skinform", "msk_changeskinform_filenamemsk", "bgr_changeskinform_filenamebmp",
                 "cap_changeskinform_filenamebmpmask");
    cfg_.Place("img_infoskin", preview);
    cfg_.Edit("txt_infoedit", edit, kEditColour, kEditFont);
    // The browse button is 26 high against 22 for the field and starts two pixels higher, so both
    // share a centre line. ChangeSound uses this strip again.
    cfg_.DialogButton("loadskin", QPoint(356, 64),
                      Button(frame, "dlgbrowse.bmp", "...", QPoint(356, 64), QSize(28, 26)));
    cfg_.DialogButton("okskin", QPoint(130, 170), kOk);
    cfg_.DialogButton("helpskin", QPoint(216, 170), kHelp);
    cfg_.DialogButton("cancelskin", QPoint(302, 170), kCancel);

    MockStart(frame);
    MockEdit(edit, "/usr/share/karvel/Skins/standard.ksk");
    MockButton(QPoint(356, 64), "dlgbrowse.bmp");
    MockButton(QPoint(130, 170), kOk);
    MockButton(QPoint(216, 170), kHelp, 1);
    MockButton(QPoint(302, 170), kCancel);
    MockEnd("skin dialog");
}

void DialogPainter::ChangeSound() {
    // Has the size of the skin dialog and the same place for the browse button, so the strip made
    // there fits this background as well.
    DialogFrame frame(400, 214, "Sounds");
    const QPoint preview(20, 46);
    frame.Group(QRect(preview - QPoint(5, 5), QSize(110, 100)));
    frame.Caption(QRect(140, 44, 240, 18), "Sound package");
    const QRect edit(140, 66, 210, 22);
    frame.EditWell(edit);
    frame.Note(QRect(140, 132, 244, 30), "A new sound package plays at once.");
    frame.Finish(out_, cfg_, "soundform", "msk_changesoundform_filenamemsk", "bgr_changesoundform_filenamebmp",
                 "cap_changesoundform_filenamebmpmask");
    cfg_.Place("img_infosound", preview);
    cfg_.Edit("txt_infoedits", edit, kEditColour, kEditFont);
    const QPoint toggle(140, 100);
    // The strip was saved by ChangeSkin, which has to run first; otherwise the mock below would
    // find no file to read.
    cfg_.DialogButton("loadsound", QPoint(356, 64), "dlgbrowse.bmp");
    cfg_.Place("btn_enablesound", toggle);
    // Both pictures belong to one button at one place, and each keeps its look in all four states.
    // They tell on from off by being lit or not, so they need the same size.
    Switch(frame, "sndon.bmp", "Sound is on", 0xF, toggle, QSize(150, 26));
    Switch(frame, "sndoff.bmp", "Sound is off", 0x0, toggle, QSize(150, 26));
    cfg_.File("btn_enablesound_spritesfilenamebmp", "sndon.bmp");
    cfg_.File("btn_disablesound_spritesfilenamebmp", "sndoff.bmp");
    cfg_.DialogButton("oksound", QPoint(130, 170), kOk);
    cfg_.DialogButton("helpsound", QPoint(216, 170), kHelp);
    cfg_.DialogButton("cancelsound", QPoint(302, 170), kCancel);

    MockStart(frame);
    MockEdit(edit, "/usr/share/karvel/Sounds/standard.snd");
    MockButton(QPoint(356, 64), "dlgbrowse.bmp");
    MockButton(toggle, "sndon.bmp");
    MockButton(QPoint(130, 170), kOk);
    MockButton(QPoint(216, 170), kHelp);
    MockButton(QPoint(302, 170), kCancel, 2);
    MockEnd("sound dialog");
}

void DialogPainter::InternetSettings() {
    DialogFrame frame(360, 228, "Internet settings");
    const QPoint proxyCheck(20, 44);
    const QPoint ipCheck(20, 138);
    frame.Caption(QRect(52, 44, 280, 22), "Connect through a proxy server");
    frame.Caption(QRect(20, 74, 200, 18), "Proxy server");
    frame.Caption(QRect(252, 74, 90, 18), "Port");
    const QRect proxy(20, 94, 220, 22);
    const QRect port(252, 94, 88, 22);
    frame.EditWell(proxy);
    frame.EditWell(port);
    frame.Caption(QRect(52, 138, 290, 22), "Players on the Internet can reach me");
    frame.Note(QRect(52, 160, 290, 20), "(this computer has an address of its own)");
    frame.Finish(out_, cfg_, "isetform", "msk_isettingsform_filenamemsk", "bgr_isettingsform_filenamebmp",
                 "cap_isettingsform_filenamebmpmask");
    cfg_.Edit("txt_isproxyedit", proxy, kEditColour, kEditFont);
    cfg_.Edit("txt_isproxyportedit", port, kEditColour, kEditFont);
    const QSize box(24, 24);
    // Both check boxes use these two strips. The background is sampled at the proxy box alone, so
    // the other box should stand on a similar part of the plate.
    out_.SaveBmp("checkon.bmp",
                 ButtonPainter::FourState(box, ButtonPainter::CheckFace(true), frame.ColourAt(proxyCheck)));
    out_.SaveBmp("checkoff.bmp",
                 ButtonPainter::FourState(box, ButtonPainter::CheckFace(false), frame.ColourAt(proxyCheck)));
    // The position is given once for each box, while its checked and unchecked pictures have a key
    // each.
    cfg_.Place("btn_checkproxy", proxyCheck);
    cfg_.File("btn_checkproxy_spritesfilenamebmp", "checkon.bmp");
    cfg_.File("btn_uncheckproxy_spritesfilenamebmp", "checkoff.bmp");
    cfg_.Place("btn_checkhaveip", ipCheck);
    cfg_.File("btn_checkhaveip_spritesfilenamebmp", "checkon.bmp");
    cfg_.File("btn_uncheckhaveip_spritesfilenamebmp", "checkoff.bmp");
    StandardButtons(cfg_, "okproxy", "helpproxy", "cancelproxy", 344, 190);

    MockStart(frame);
    MockButton(proxyCheck, "checkon.bmp");
    MockButton(ipCheck, "checkoff.bmp", 1);
    MockEdit(proxy, "proxy.example.net");
    MockEdit(port, "3128");
    // These positions repeat the arithmetic of StandardButtons, with 86 for the button width plus
    // gap. If the cell width or the gap changes, the mocks here and in NewGame must follow.
    MockButton(QPoint(344 - 3 * 86 + 8, 190), kOk);
    MockButton(QPoint(344 - 2 * 86 + 8, 190), kHelp);
    MockButton(QPoint(344 - 86 + 8, 190), kCancel);
    MockEnd("Internet settings");
}

void DialogPainter::NewGame() {
    DialogFrame frame(470, 330, "New game");
    frame.Caption(QRect(20, 44, 96, 22), "Your name");
    frame.Caption(QRect(20, 76, 96, 22), "Game type");
    const QRect name(124, 44, 180, 22);
    const QRect type(124, 76, 180, 22);
    frame.EditWell(name);
    frame.EditWell(type);
    frame.Note(QRect(318, 44, 136, 60), "Standard: fleet\nand mines.\nClassic: ten ships.");
    frame.Caption(QRect(20, 110, 200, 20), "Opponent");
    const QSize kindCell(140, 28);
    // Cells of 140 with gaps of 6 give 20, 166 and 312, and the row ends at 452.
    const QPoint computer(20, 132), network(166, 132), internet(312, 132);
    const QRect details(14, 170, 442, 110);
    frame.Group(details);
    const QPoint part(20, 176);
    const QSize partSize(140, 98);
    const QSize roleCell(136, 26);
    // Two cells of 136 with a gap of 8 fill the space from 174 to 454, to the right of the part
    // picture, which ends at 160. The last edge lines up with the Cancel button.
    const QPoint roleA(174, 182), roleB(318, 182);
    const QRect address(176, 220, 276, 22);
    frame.EditWell(address);
    frame.Finish(out_, cfg_, "setform", "msk_settingsform_filenamemsk", "bgr_settingsform_filenamebmp",
                 "cap_settingsform_filenamebmpmask");

    // The two pictures are alternatives for the one place given by img_part, so both are painted
    // at the same size.
    out_.SaveBmp("partlan.bmp", PartPicturePainter::Lan(partSize));
    out_.SaveBmp("partinet.bmp", PartPicturePainter::Internet(partSize));
    cfg_.File("part_network_spritesfilename", "partlan.bmp");
    cfg_.File("part_internet_spritesfilename", "partinet.bmp");
    cfg_.Place("img_part", part);

    cfg_.Edit("txt_leftname", name, kEditColour, kEditFont);
    // The address field and the opponent list further down share one rectangle, and so the single
    // well painted for it. Moving one means moving both.
    cfg_.Edit("txt_ipname", address, kEditColour, kEditFont);
    cfg_.Edit("cbx_gametype", type, kEditColour, kEditFont);
    cfg_.Edit("cbx_rightname", address, kEditColour, kEditFont);

    // Opponent kinds: the visible On picture marks the choice; Off pictures are clicked to choose.
    const struct {
        QString key, text;
        QPoint at;
    } kinds[] = {{"computer", "Computer", computer}, {"network", "LAN", network}, {"internet", "Internet", internet}};
    // Each kind gets one position and two strips, and file and key names are both built from its
    // key. For "network" these are kindnetworkon.bmp and kindnetworkoff.bmp, under btn_networkon
    // and btn_networkoff.
    for (const auto& k : kinds) {
        cfg_.Place("btn_" + k.key, k.at);
        Switch(frame, "kind" + k.key + "on.bmp", k.text, 0xF, k.at, kindCell);
        Switch(frame, "kind" + k.key + "off.bmp", k.text, 0x0, k.at, kindCell);
        cfg_.File("btn_" + k.key + "on_spritesfilenamebmp", "kind" + k.key + "on.bmp");
        cfg_.File("btn_" + k.key + "off_spritesfilenamebmp", "kind" + k.key + "off.bmp");
    }

    // Waiting for an Internet opponent: one place, two pictures acting as one toggle. The On
    // picture is lit unless disabled, the Off picture only when disabled, so either order of
    // the two shows the true state.
    cfg_.Place("btn_waitinginternetopponent", roleA);
    // At 276 wide this spans nearly both role cells. It starts at roleA, as do the two left role
    // buttons below, so the layout leaves room for only one of these sets at a time.
    Switch(frame, "waiton.bmp", "Also wait for Internet players", 0x7, roleA, QSize(276, 26));
    Switch(frame, "waitoff.bmp", "Also wait for Internet players", 0x8, roleA, QSize(276, 26));
    cfg_.File("btn_waitinginternetopponenton_spritesfilenamebmp", "waiton.bmp");
    cfg_.File("btn_waitinginternetopponentoff_spritesfilenamebmp", "waitoff.bmp");

    // Role pairs: the disabled button of a pair marks the current choice, so it is drawn lit.
    cfg_.Place("btn_master", roleA);
    // The strips take their background from inside the group, where the plate is darker than
    // around it. Moving a button out of the group therefore needs no colour change here.
    Switch(frame, "master.bmp", "I connect", 0x8, roleA, roleCell);
    cfg_.File("btn_masteron_spritesfilenamebmp", "master.bmp");
    Switch(frame, "slave.bmp", "I wait", 0x8, roleB, roleCell);
    cfg_.DialogButton("masteroff", roleB, "slave.bmp");
    cfg_.Place("btn_searchopponent", roleA);
    Switch(frame, "search.bmp", "Find a player", 0x8, roleA, roleCell);
    cfg_.File("btn_searchopponenton_spritesfilenamebmp", "search.bmp");
    Switch(frame, "befound.bmp", "Wait to be found", 0x8, roleB, roleCell);
    cfg_.DialogButton("searchopponentoff", roleB, "befound.bmp");

    StandardButtons(cfg_, "oksettings", "helpsettings", "cancelsettings", 454, 292);

    MockStart(frame);
    MockEdit(name, "Captain");
    MockEdit(type, "Standard");
    MockButton(computer, "kindcomputeroff.bmp");
    MockButton(network, "kindnetworkon.bmp");
    MockButton(internet, "kindinternetoff.bmp", 1);
    MockPicture(part, QImage(out_.Path("partlan.bmp")));
    MockButton(roleA, "master.bmp", 3);
    MockButton(roleB, "slave.bmp");
    MockEdit(address, "192.168.1.20");
    MockButton(QPoint(454 - 3 * 86 + 8, 292), kOk);
    MockButton(QPoint(454 - 2 * 86 + 8, 292), kHelp);
    MockButton(QPoint(454 - 86 + 8, 292), kCancel);
    MockEnd("new game dialog");
}

void DialogPainter::Network() {
    // The title is empty because the caption is a text field of its own, txt_captionlabel, laid
    // over the bar further down.
    DialogFrame frame(420, 340, "");
    const QPoint help(334, 4), minimize(362, 4), cancel(390, 4);
    // Has to precede Finish, which saves the mask. The buttons lie from y = 4 to 26, wholly within
    // the title bar's 30 pixels.
    for (QPoint at : {help, minimize, cancel}) frame.KeepOffMask(QRect(at, kSmallCell));
    const QRect chat(16, 44, 388, 196);
    frame.EditWell(chat);
    const QRect message(16, 254, 292, 22);
    frame.EditWell(message);
    const QRect sLabel(176, 296, 34, 18), rLabel(282, 296, 34, 18), eLabel(370, 296, 34, 18);
    frame.Caption(QRect(128, 296, 46, 18), "Sent", Qt::AlignRight | Qt::AlignVCenter);
    frame.Caption(QRect(212, 296, 68, 18), "Received", Qt::AlignRight | Qt::AlignVCenter);
    frame.Caption(QRect(318, 296, 50, 18), "Errors", Qt::AlignRight | Qt::AlignVCenter);
    // The same three rectangles go into the keys below as the bounds of the counters, so each
    // number appears inside its well.
    for (const QRect& r : {sLabel, rLabel, eLabel}) frame.EditWell(r);
    frame.Finish(out_, cfg_, "netform", "msk_netform_filenamemsk", "bgr_netform_filenamebmp",
                 "cap_netform_filenamebmpmask");

    cfg_.Edit("txt_messageedit", message, kEditColour, kEditFont);
    cfg_.Bounds("mem_chat", chat);
    cfg_.Colour("mem_chat_color1", QColor(16, 28, 42));
    cfg_.Colour("mem_chat_color2", QColor(30, 46, 66));
    cfg_.FontKeys("mem_chat", {"Liberation Sans", 9, QColor(214, 232, 244), false, false}, true);
    const Font counter{"Liberation Sans", 9, QColor(255, 196, 90), true, false};
    cfg_.Bounds("txt_slabel", sLabel);
    cfg_.FontKeys("txt_slabel", counter, true);
    cfg_.Bounds("txt_rlabel", rLabel);
    cfg_.FontKeys("txt_rlabel", counter, true);
    cfg_.Bounds("txt_elabel", eLabel);
    cfg_.FontKeys("txt_elabel", counter, true);
    // Ends at x = 316, short of the first title bar button at 334, so a long caption has its limit
    // before the buttons.
    cfg_.Bounds("txt_captionlabel", QRect(16, 5, 300, 22));
    cfg_.FontKeys("txt_captionlabel", {"Liberation Sans", 11, PaintKit::BrassLight(), true, false}, true);
    cfg_.ShadowKeys("txt_captionlabel", {QColor(0, 0, 0), 2, 1});

    cfg_.DialogButton("sendmessage", QPoint(316, 252),
                      Button(frame, "dlgsend.bmp", "Send", QPoint(316, 252), QSize(88, 26)));
    cfg_.DialogButton("messages", QPoint(16, 292),
                      Button(frame, "dlgphrases.bmp", "Phrases", QPoint(16, 292), QSize(96, 26)));
    // The three small buttons stand on the title plate, which has a different colour from the
    // body, so each strip is sampled at its own place.
    cfg_.DialogButton("helpnet", help, Button(frame, "dlgqhelp.bmp", "?", help, kSmallCell));
    cfg_.DialogButton("minimizenet", minimize, Button(frame, "dlgminimize.bmp", "_", minimize, kSmallCell));
    cfg_.DialogButton("cancelnet", cancel, Button(frame, "dlgclose.bmp", "x", cancel, kSmallCell));

    MockStart(frame);
    {
        // The block ends this painter before MockEdit opens its own, as an image can have only one
        // active painter at a time.
        QPainter p(&mock_);
        p.setFont(PaintKit::Font(15, true));
        PaintKit::ShadowText(p, QRectF(16, 5, 300, 22), Qt::AlignLeft | Qt::AlignVCenter, "Connected",
                             PaintKit::BrassLight());
    }
    MockEdit(chat, "Anna::Good luck!\nCaptain::You too. Ready?\nAnna::Ready.", true);
    MockEdit(message, "Nice shot!");
    for (const QRect& r : {sLabel, rLabel, eLabel}) MockEdit(r, "12", true);
    MockButton(QPoint(316, 252), "dlgsend.bmp", 1);
    MockButton(QPoint(16, 292), "dlgphrases.bmp");
    MockButton(help, "dlgqhelp.bmp");
    MockButton(minimize, "dlgminimize.bmp");
    MockButton(cancel, "dlgclose.bmp");
    MockEnd("network window");
}

void DialogPainter::WriteAll() {
    // Comes first because the dialogs' mocks load the shared strips from disk. Each comment is
    // written just before its dialog, so it heads that dialog's keys in the configuration.
    // ChangeSkin must stay ahead of ChangeSound, which borrows its browse button.
    CommonButtons();
    cfg_.Comment("Information dialog");
    Information();
    cfg_.Comment("Skin dialog");
    ChangeSkin();
    cfg_.Comment("Sound dialog");
    ChangeSound();
    cfg_.Comment("Internet settings dialog");
    InternetSettings();
    cfg_.Comment("New game dialog");
    NewGame();
    cfg_.Comment("Network window");
    Network();
}
