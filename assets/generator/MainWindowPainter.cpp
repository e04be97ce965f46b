/*
 * Paints the main window and writes the configuration keys that place its parts. Background paints
 * the body, the field frame and the wells into background_; PlacementPanel builds panel_ over a
 * copy of its lower part; Buttons and Displays sample these images for the colours their strips
 * are blended over, so the order in WriteAll matters. One set of layout constants feeds the
 * painted wells, the drag mask and the configuration, which keeps the separate parts on top of
 * their places. ComposePreview leaves its result in preview_ and saves no file.
 */
#include "MainWindowPainter.h"

#include <QPainterPath>
#include <cmath>

#include "ButtonPainter.h"
#include "GameDefinitionWriter.h"
#include "PaintKit.h"
#include "RegionWriter.h"
#include "ShipPainter.h"
#include "SkinConfigWriter.h"
#include "SkinOutput.h"
#include "WaterPainter.h"

namespace {

// Every place of the layout, in drawing-area pixels.
constexpr int kTitleHeight = 48;
const QRect kLogo(14, 7, 150, 34);
const QSize kMenuCell(88, 28);
constexpr int kMenuTop = 10;
// A step of 94 pixels: the 88 of a menu cell and a gap of 6.
const int kMenuLeft[4] = {178, 272, 366, 460};
const QSize kRoundCell(30, 30);
const QPoint kMinimize(722, 9);
const QPoint kClose(758, 9);

// The two plates mirror each other about x = 400, spanning 40 to 392 and 408 to 760; each face
// stands 10 pixels in from the outer edge.
const QRect kLeftPlate(40, 54, 352, 64);
const QRect kRightPlate(408, 54, 352, 64);
const QPoint kFaceLeft(50, 62);
const QPoint kFaceRight(702, 62);
constexpr int kFaceSize = 48;
const QRect kNameLeft(106, 62, 190, 24);
const QRect kNameRight(504, 62, 190, 24);
const QRect kStatus(106, 88, 190, 22);
const QSize kBigDigit(16, 24);
const QSize kSmallDigit(13, 20);
const QPoint kObjLeft(334, 82);
const QPoint kObjRight(426, 82);

// The field needs 21 * 32 = 672 by 10 * 32 = 320 pixels, so the frame has 16 to spare in each
// direction. A larger cell or grid needs a larger frame here.
const QRect kFieldFrame(56, 120, 688, 336);
const QRect kBottomPanel(40, 462, 720, 104);
// Score and time are centred on x = 400 for the characters their wells hold: five of 16 pixels
// from 360 to 440, eight of 13 from 348 to 452.
const QPoint kScore(360, 482);
const QPoint kTime(348, 530);
const QPoint kLevel(684, 524);
const QSize kBar(260, 16);
const QPoint kBarLeft(60, 494);
const QPoint kBarRight(480, 494);

// Scroll buttons and slots are in window coordinates, like the rest. Eight slots, 72 wide at a
// step of 78, run from 84 to 702 and so fit between the scroll buttons, which end at 76 and begin
// at 712.
const QSize kScrollCell(28, 52);
const QPoint kScrollLeft(48, 492);
const QPoint kScrollRight(712, 492);
constexpr int kSlotLeft = 84;
constexpr int kSlotStep = 78;
constexpr int kSlotTop = 490;

const QColor kFrame(28, 44, 66);
// Used both for the wells and for the digit and bar strips placed in them, so the two match.
const QColor kWell(14, 20, 28);

void Caption(QPainter& p, const QRectF& r, const QString& text, int flags = Qt::AlignCenter) {
    p.setFont(PaintKit::Font(10, true));
    PaintKit::ShadowText(p, r, flags, text, PaintKit::Brass());
}

// The well surrounds the digits by 4 pixels at the sides and 3 above and below: two characters of
// 16 x 24 make it 40 x 30.
void DigitWell(QPainter& p, QPoint at, QSize digit, int chars) {
    PaintKit::Well(p, QRectF(at.x() - 4, at.y() - 3, digit.width() * chars + 8, digit.height() + 6), 4, kWell);
}

// Takes a single pixel, two in from the corner, as the colour of everything under a control. The
// image must already be painted when this is called.
QColor Under(const QImage& img, QPoint at) { return img.pixelColor(at.x() + 2, at.y() + 2); }

}  // namespace

MainWindowPainter::MainWindowPainter(SkinOutput& output, SkinConfigWriter& config) : out_(output), cfg_(config) {}

// Works from back to front: body, title bar, player plates, field, bottom panel. Names, digits,
// bars and faces only get a well or a shadow here; their contents come from Displays and Labels.
void MainWindowPainter::Background() {
    background_ = PaintKit::Blank(Width, Height, kFrame);
    QPainter p(&background_);
    p.setRenderHint(QPainter::Antialiasing);
    PaintKit::MetalPlate(p, QRectF(0, 0, Width, Height), 14, kFrame, 11);

    // Hull plating: faint seams and rivet rows across the body.
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    for (int y = 160; y < Height; y += 140) p.drawLine(QPointF(8, y), QPointF(Width - 8, y));
    for (int x = 8; x < Width; x += 24) {
        PaintKit::Rivet(p, QPointF(x + 12, kTitleHeight + 1), 1.8);
        PaintKit::Rivet(p, QPointF(x + 12, Height - 7), 1.8);
    }
    for (int y = 70; y < Height - 20; y += 24) {
        PaintKit::Rivet(p, QPointF(9, y), 1.8);
        PaintKit::Rivet(p, QPointF(Width - 9, y), 1.8);
    }

    // Title bar
    PaintKit::MetalPlate(p, QRectF(4, 4, Width - 8, kTitleHeight - 8), 10, QColor(38, 58, 86), 12);
    p.setPen(QPen(PaintKit::Brass(), 1.5));
    p.drawLine(QPointF(16, kTitleHeight - 1.5), QPointF(Width - 16, kTitleHeight - 1.5));
    p.setFont(PaintKit::Font(11, false, true));
    PaintKit::ShadowText(p, QRectF(560, 4, 150, kTitleHeight - 8), Qt::AlignCenter, "naval battle",
                         QColor(170, 190, 210));

    // Player plates
    PaintKit::MetalPlate(p, kLeftPlate, 8, PaintKit::Steel(), 13);
    PaintKit::MetalPlate(p, kRightPlate, 8, PaintKit::Steel(), 14);
    // Only the shadow of each face is painted, shifted by 1 and 2 pixels; the face itself is a
    // strip from Displays.
    for (QPoint face : {kFaceLeft, kFaceRight}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(QRectF(face.x() + 1, face.y() + 2, kFaceSize, kFaceSize));
    }
    PaintKit::Well(p, kNameLeft.adjusted(-2, 0, 2, 0), 4, QColor(22, 34, 50));
    PaintKit::Well(p, kNameRight.adjusted(-2, 0, 2, 0), 4, QColor(22, 34, 50));
    Caption(p, QRectF(kObjLeft.x() - 16, 58, 64, 18), "AFLOAT");
    Caption(p, QRectF(kObjRight.x() - 16, 58, 64, 18), "AFLOAT");
    DigitWell(p, kObjLeft, kBigDigit, 2);
    DigitWell(p, kObjRight, kBigDigit, 2);

    // The field: a sunken frame with a brass rim; the water under it is what the field shows
    // before the first game builds its cells.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(QRectF(kFieldFrame).adjusted(-3, -3, 3, 3), 8, 8);
    p.setPen(QPen(PaintKit::Brass(), 2));
    p.setBrush(QColor(10, 16, 24));
    p.drawRoundedRect(QRectF(kFieldFrame).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const WaterPainter water(GameDefinitionWriter::CellSize);
    const QPoint origin = FieldOrigin();
    const int fw = GameDefinitionWriter::Columns * GameDefinitionWriter::CellSize;
    const int fh = GameDefinitionWriter::Rows * GameDefinitionWriter::CellSize;
    // Drawn at the same point that goes out below as pole_position, so picture and configuration
    // agree.
    p.drawImage(origin, water.Water(fw, fh, 0.8));
    // The remainder of corner picks the side, the quotient top or bottom. QRect::right() is left +
    // width - 1, here 743, so the unequal offsets give equal margins: 60 and 740 both lie 4 pixels
    // inside the edges at 56 and 744.
    for (int corner = 0; corner < 4; ++corner)
        PaintKit::Rivet(p,
                        QPointF(corner % 2 ? kFieldFrame.right() - 3 : kFieldFrame.left() + 4,
                                corner / 2 ? kFieldFrame.bottom() - 3 : kFieldFrame.top() + 4),
                        2.2);

    // Bottom panel: fleet bars, score, time and level.
    PaintKit::MetalPlate(p, kBottomPanel, 8, PaintKit::Steel(), 15);
    Caption(p, QRectF(kBarLeft.x(), 470, kBar.width(), 18), "YOUR FLEET", Qt::AlignLeft | Qt::AlignVCenter);
    Caption(p, QRectF(kBarRight.x(), 470, kBar.width(), 18), "ENEMY FLEET", Qt::AlignRight | Qt::AlignVCenter);
    PaintKit::Well(p, QRectF(kBarLeft.x() - 2, kBarLeft.y() - 2, kBar.width() + 4, kBar.height() + 4), 9, kWell);
    PaintKit::Well(p, QRectF(kBarRight.x() - 2, kBarRight.y() - 2, kBar.width() + 4, kBar.height() + 4), 9, kWell);
    Caption(p, QRectF(340, 464, 120, 16), "SCORE");
    DigitWell(p, kScore, kBigDigit, 5);
    Caption(p, QRectF(340, 512, 120, 16), "TIME");
    DigitWell(p, kTime, kSmallDigit, 8);
    Caption(p, QRectF(kLevel.x() - 72, kLevel.y() + 3, 64, 18), "LEVEL", Qt::AlignRight | Qt::AlignVCenter);
    DigitWell(p, kLevel, kBigDigit, 1);
    p.setFont(PaintKit::Font(10, false, true));
    PaintKit::ShadowText(p, QRectF(kBarLeft.x(), 522, 240, 30), Qt::AlignLeft | Qt::AlignVCenter,
                         "Sink every enemy ship.\nMind the mines!", QColor(180, 196, 212));
    p.end();

    out_.SaveBmp("mainform.bmp", background_);
    // The radius of 14 repeats that of the body plate, so the window outline follows the painted
    // corners.
    RegionWriter::Write(RegionWriter::RoundedShape(Width, Height, 14), out_.Path("mainform.rgn"));

    // Drag mask: the title bar, except where its buttons are.
    QImage mask = PaintKit::Blank(Width, kTitleHeight, Qt::black);
    QPainter mp(&mask);
    mp.setPen(Qt::NoPen);
    // White marks the holes and black the strip that drags. The rectangles come from the constants
    // that place the buttons, and without a pen they fill exactly the button sizes.
    mp.setBrush(Qt::white);
    mp.drawRect(kLogo);
    for (int left : kMenuLeft) mp.drawRect(QRect(QPoint(left, kMenuTop), kMenuCell));
    mp.drawRect(QRect(kMinimize, kRoundCell));
    mp.drawRect(QRect(kClose, kRoundCell));
    mp.end();
    out_.SaveBmp("maincap.bmp", mask);

    cfg_.Comment("Main window");
    cfg_.File("bgr_mainform_filenamebmp", "mainform.bmp");
    cfg_.File("bgr_mainform_filenamemask", "mainform.rgn");
    cfg_.Int("captionbar_left", 0);
    cfg_.Int("captionbar_top", 0);
    cfg_.File("captionbar_maskbitmapfilename", "maincap.bmp");
    cfg_.Int("pole_position_left", FieldOrigin().x());
    cfg_.Int("pole_position_top", FieldOrigin().y());
}

// Needs background_ and leaves panel_ for Buttons. The painting is relative to the corner of the
// panel, while the keys written at the end hold window coordinates.
void MainWindowPainter::PlacementPanel() {
    panel_ = PaintKit::Blank(kBottomPanel.width(), kBottomPanel.height(), kFrame);
    QPainter p(&panel_);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel replaces the bottom plate, so it starts from the same corner pixels.
    p.drawImage(0, 0, background_.copy(kBottomPanel));
    PaintKit::MetalPlate(p, QRectF(0, 0, kBottomPanel.width(), kBottomPanel.height()), 8, QColor(40, 62, 88), 16);
    p.setFont(PaintKit::Font(12, true));
    PaintKit::ShadowText(p, QRectF(14, 2, 400, 24), Qt::AlignLeft | Qt::AlignVCenter, "PLACE YOUR FLEET",
                         PaintKit::BrassLight());
    p.setFont(PaintKit::Font(11, false, true));
    PaintKit::ShadowText(p, QRectF(300, 2, kBottomPanel.width() - 314, 24), Qt::AlignRight | Qt::AlignVCenter,
                         "Pick a ship, then click the water. Right click turns it.", QColor(196, 210, 224));
    for (int i = 0; i < 8; ++i) {
        const QSize cell = GameDefinitionWriter::PlacementButtonCell();
        // Turns the window position of a slot into one on the panel and adds a pixel on each side:
        // slot 0 gets x = 84 - 40 - 1 = 43, y = 490 - 462 - 1 = 27 and a size of 74 x 58. The fill
        // equals the colour GameDefinitionWriter blends the placement buttons over.
        PaintKit::Well(p,
                       QRectF(kSlotLeft + i * kSlotStep - kBottomPanel.left() - 1, kSlotTop - kBottomPanel.top() - 1,
                              cell.width() + 2, cell.height() + 2),
                       6, QColor(20, 30, 44));
    }
    p.end();
    out_.SaveBmp("setpanel.bmp", panel_);

    cfg_.Comment("Placement panel and its eight object slots");
    cfg_.File("bgr_setmain_filenamebmp", "setpanel.bmp");
    cfg_.Int("bgr_setmain_left", kBottomPanel.left());
    cfg_.Int("bgr_setmain_top", kBottomPanel.top());
    for (int i = 0; i < 8; ++i) {
        cfg_.Int(QString("btn_set_left%1").arg(i), kSlotLeft + i * kSlotStep);
        cfg_.Int(QString("btn_set_top%1").arg(i), kSlotTop);
    }
}

// Collects the buttons first and writes them in one loop at the end, so the order of push_back is
// the order in the configuration. count must agree with the strip: 4 for FourState, 5 for
// FiveCell.
void MainWindowPainter::Buttons() {
    struct Main {
        QString name;
        QPoint at;
        QString hint;
        QString file;
        QImage strip;
        int count;
    };
    std::vector<Main> buttons;
    const QString menuText[4] = {"New game", "Game", "Settings", "Help"};
    const QString menuName[4] = {"newgame", "game", "settings", "help"};
    const QString menuHint[4] = {"Start a new game", "Game menu", "Settings menu", "Help menu"};
    for (int i = 0; i < 4; ++i) {
        const QPoint at(kMenuLeft[i], kMenuTop);
        buttons.push_back(
            {menuName[i], at, menuHint[i], "btn" + menuName[i] + ".bmp",
             ButtonPainter::FourState(kMenuCell, ButtonPainter::TextFace(menuText[i], 13), Under(background_, at)), 4});
    }

    // Paints one cell for the given state: 1 brightens anchor and text, 2 shifts them by a pixel,
    // 3 greys the text.
    auto logoFace = [](QPainter& p, const QRectF& r, int state) {
        ButtonPainter::PlateState(p, r, state, QColor(32, 52, 80), 8);
        const QRectF t = state == 2 ? r.translated(1, 1) : r;
        // anchor emblem
        const QPointF c(t.left() + 20, t.center().y() + 1);
        p.setPen(QPen(state == 1 ? PaintKit::BrassLight() : PaintKit::Brass(), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c + QPointF(0, -9), 2.6, 2.6);
        p.drawLine(c + QPointF(0, -6.4), c + QPointF(0, 10));
        p.drawLine(c + QPointF(-5, -3), c + QPointF(5, -3));
        // The arc starts at 200 degrees and runs 140 counter-clockwise, both in sixteenths, so it
        // passes the bottom at 270 and forms the flukes.
        p.drawArc(QRectF(c.x() - 9, c.y() - 5, 18, 15), 200 * 16, 140 * 16);
        QFont f = PaintKit::Font(21, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
        p.setFont(f);
        // The text area begins 34 pixels in, clear of the anchor, which reaches to about 30.
        PaintKit::ShadowText(
            p, t.adjusted(34, 0, -4, 0), Qt::AlignCenter, "KARVEL",
            state == 3 ? QColor(130, 130, 130) : (state == 1 ? PaintKit::BrassLight() : PaintKit::Brass()),
            QColor(0, 0, 0, 200), QPointF(1.5, 1.5));
    };
    buttons.push_back({"karvel", kLogo.topLeft(), "Karvel home page", "btnkarvel.bmp",
                       ButtonPainter::FiveCell(kLogo.size(), logoFace, Under(background_, kLogo.topLeft()), 8), 5});

    auto minimizeIcon = [](QPainter& p, const QRectF& r, int state) {
        p.setPen(QPen(ButtonPainter::StateInk(state), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 1, r.bottom() - 1), QPointF(r.right() - 1, r.bottom() - 1));
    };
    auto closeIcon = [](QPainter& p, const QRectF& r, int state) {
        p.setPen(QPen(state == 3 ? QColor(130, 130, 130) : QColor(255, 236, 230), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.topLeft() + QPointF(1, 1), r.bottomRight() - QPointF(1, 1));
        p.drawLine(r.topRight() + QPointF(-1, 1), r.bottomLeft() + QPointF(1, -1));
    };
    buttons.push_back(
        {"minimize", kMinimize, "Minimize", "btnminimize.bmp",
         ButtonPainter::FiveCell(kRoundCell, ButtonPainter::IconFace(minimizeIcon, PaintKit::Steel(), true),
                                 Under(background_, kMinimize), 15),
         5});
    buttons.push_back(
        {"close", kClose, "Close", "btnclose.bmp",
         ButtonPainter::FiveCell(kRoundCell, ButtonPainter::IconFace(closeIcon, QColor(150, 40, 36), true),
                                 Under(background_, kClose), 15),
         5});

    auto arrow = [](bool left) {
        // The inner function copies left, because the parameter is gone by the time a cell is
        // painted. dir mirrors the triangle, whose tip lies half the width from the centre.
        return [left](QPainter& p, const QRectF& r, int state) {
            const double dir = left ? -1 : 1;
            const QPointF c = r.center();
            QPolygonF tri({c + QPointF(dir * r.width() * 0.5, 0),
                           c + QPointF(-dir * r.width() * 0.4, -r.height() * 0.32),
                           c + QPointF(-dir * r.width() * 0.4, r.height() * 0.32)});
            p.setPen(QPen(QColor(8, 10, 14), 1));
            p.setBrush(ButtonPainter::StateInk(state));
            p.drawPolygon(tri);
        };
    };
    // The scroll buttons stand on the placement panel, so they are blended over its colour.
    const QColor panelColour = panel_.pixelColor(kScrollLeft - kBottomPanel.topLeft() + QPoint(2, 2));
    // panelColour is the panel pixel at (48 - 40 + 2, 492 - 462 + 2) = (10, 32), and the right
    // button uses it too. This is why PlacementPanel must run before this method.
    buttons.push_back({"scrollleft", kScrollLeft, "Previous ships", "btnscrollleft.bmp",
                       ButtonPainter::FiveCell(kScrollCell, ButtonPainter::IconFace(arrow(true)), panelColour, 6), 5});
    buttons.push_back({"scrollright", kScrollRight, "More ships", "btnscrollright.bmp",
                       ButtonPainter::FiveCell(kScrollCell, ButtonPainter::IconFace(arrow(false)), panelColour, 6), 5});

    // The loader reads the buttons in this order: newgame, game, settings, help, karvel,
    // minimize, close, then the two scroll buttons (which take no nvwset).
    cfg_.Comment("Main window buttons: strips of 4 cells (top-left pixel transparent) or 5 (last cell the mask)");
    for (const Main& b : buttons) {
        out_.SaveBmp(b.file, b.strip);
        const QString k = "btn_" + b.name;
        cfg_.Place(k, b.at);
        cfg_.File(k + "_spritesfilenamebmp", b.file);
        cfg_.Int(k + "_numbersprites", b.count);
        cfg_.Text(k + "_defaulthint", b.hint);
        if (b.name != "scrollleft" && b.name != "scrollright") cfg_.Text(k + "_nvwset", "");
    }
}

void MainWindowPainter::Displays() {
    // The digit sizes must be those of the wells in Background: big for score, fleet counts and
    // level, small for the time.
    out_.SaveBmp("digits.bmp", ButtonPainter::DigitStrip(kBigDigit, QColor(255, 184, 60), kWell));
    out_.SaveBmp("digitsg.bmp", ButtonPainter::DigitStrip(kBigDigit, QColor(110, 240, 130), kWell));
    out_.SaveBmp("digitsr.bmp", ButtonPainter::DigitStrip(kBigDigit, QColor(255, 96, 80), kWell));
    out_.SaveBmp("digitss.bmp", ButtonPainter::DigitStrip(kSmallDigit, QColor(120, 210, 255), kWell));
    // The sampled pixel lies near the corner of the square, outside the round shadow painted by
    // Background, so it gives the plate colour without the shadow.
    out_.SaveBmp("facel.bmp", ButtonPainter::FaceStrip(kFaceSize, QColor(90, 200, 120), Under(background_, kFaceLeft)));
    out_.SaveBmp("facer.bmp", ButtonPainter::FaceStrip(kFaceSize, QColor(220, 90, 70), Under(background_, kFaceRight)));
    out_.SaveBmp("barl.bmp", ButtonPainter::Bar(kBar, QColor(30, 150, 70), QColor(150, 240, 110), kWell));
    out_.SaveBmp("barr.bmp", ButtonPainter::Bar(kBar, QColor(250, 150, 60), QColor(190, 30, 30), kWell));

    struct Display {
        QString name;
        QPoint at;
        QString file;
        int count;
        QString value;
        bool hideWhilePlacing;
    };
    // count is 12 for the characters of a digit strip and 3 for the faces. The entries with the
    // last flag set stand on the bottom panel, which the placement panel covers; those on the
    // player plates have it off.
    const Display displays[] = {
        {"score", kScore, "digits.bmp", 12, "0:0", true},
        {"time", kTime, "digitss.bmp", 12, "00:00:00", true},
        {"objleft", kObjLeft, "digitsg.bmp", 12, "0", false},
        {"objright", kObjRight, "digitsr.bmp", 12, "0", false},
        {"level", kLevel, "digits.bmp", 12, "1", true},
        {"faceleftplayer", kFaceLeft, "facel.bmp", 3, "0", false},
        {"facerightplayer", kFaceRight, "facer.bmp", 3, "1", false},
    };
    cfg_.Comment("Digit displays: strips of \"0123456789: \", faces one cell per player kind");
    for (const Display& d : displays) {
        const QString k = "ind_" + d.name;
        cfg_.Place(k, d.at);
        cfg_.File(k + "_spritesfilenamebmp", d.file);
        cfg_.Int(k + "_numbersprites", d.count);
        cfg_.Text(k + "_defaultvalue", d.value);
        cfg_.Text(k + "_nvwset", d.hideWhilePlacing ? "1" : "");
    }
    cfg_.Comment("Bar displays: orientation 0 grows from the left, 1 from the right");
    cfg_.Int("prg_leftplayer_orientation", 0);
    cfg_.Place("prg_leftplayer", kBarLeft);
    cfg_.File("prg_leftplayer_spritesfilenamebmp", "barl.bmp");
    cfg_.Int("prg_leftplayer_defaultvalue", 100);
    // The bars get the same value as score and time, since they too lie under the placement panel.
    cfg_.Text("prg_leftplayer_nvwset", "1");
    cfg_.Int("prg_rightplayer_orientation", 1);
    cfg_.Place("prg_rightplayer", kBarRight);
    cfg_.File("prg_rightplayer_spritesfilenamebmp", "barr.bmp");
    cfg_.Int("prg_rightplayer_defaultvalue", 100);
    cfg_.Text("prg_rightplayer_nvwset", "1");
}

// Writes keys only and paints nothing: the names are laid over the wells that Background made from
// the same rectangles.
void MainWindowPainter::Labels() {
    struct Label {
        QString name;
        QRect bounds;
        SkinConfigWriter::Font font;
        QString text;
    };
    SkinConfigWriter::Font nameFont{"Liberation Sans", 12, PaintKit::Ink(), true, false};
    SkinConfigWriter::Font statusFont{"Liberation Sans", 10, PaintKit::BrassLight(), false, true};
    const Label labels[] = {{"nameleftplayer", kNameLeft, nameFont, "Player"},
                            {"namerightplayer", kNameRight, nameFont, "Computer"},
                            {"status", kStatus, statusFont, "Game over"}};
    cfg_.Comment("Labels over the drawing area");
    for (const Label& l : labels) {
        const QString k = "txt_" + l.name;
        cfg_.Bounds(k, l.bounds);
        cfg_.FontKeys(k, l.font, false);
        cfg_.ShadowKeys(k, {QColor(0, 0, 0), 2, 1});
        cfg_.Text(k + "_defaulttext", l.text);
        cfg_.Text(k + "_nvwset", "");
    }
}

void MainWindowPainter::ComposePreview() {
    preview_ = background_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&preview_);
    const WaterPainter water(GameDefinitionWriter::CellSize);
    const int cs = GameDefinitionWriter::CellSize;
    // Each cell is drawn over the plain water of the background, with the separator alternating by
    // row as in WriteField.
    for (int r = 0; r < GameDefinitionWriter::Rows; ++r)
        for (int c = 0; c < GameDefinitionWriter::Columns; ++c)
            p.drawImage(FieldOrigin() + QPoint(c * cs, r * cs),
                        c == GameDefinitionWriter::SeparatorColumn ? water.Separator(r % 2) : water.Tile(r, c));
    const ShipPainter ships(cs);
    // Takes the row before the column, while a point takes x first, so the two swap: row 4, column
    // 8 gives (256, 128) from the field origin.
    auto put = [&](int len, bool turned, int row, int col) {
        p.drawImage(FieldOrigin() + QPoint(col * cs, row * cs), ships.Ship(len, turned));
    };
    // The ships all start left of the separator, in the left player's area.
    put(5, false, 1, 1);
    put(4, true, 4, 8);
    put(3, false, 8, 2);
    put(2, true, 4, 3);
    put(1, false, 6, 0);
    p.end();
}

// Background must come first, and PlacementPanel before Buttons; Displays and ComposePreview need
// only the background. The configuration gets its sections in this order too.
void MainWindowPainter::WriteAll() {
    Background();
    PlacementPanel();
    Buttons();
    Displays();
    Labels();
    ComposePreview();
}
