/*
 * Builds what the dialog tests run on: one QApplication, small generated pictures and region
 * files, and skin records that point at them. The record builders call the file builders, which
 * write into the temporary folder of the SkinFiles object and return the path, so a record is
 * usable only while that object lives. Positions and colours are fixed numbers that the tests
 * compare against, so changing one here means changing the expectations too. The standard skin is
 * the exception: its records are read from the build folder by the game's reader.
 */
#include "DialogTestBed.h"

#include <QApplication>
#include <QPainter>

#include "platform/GameError.h"
#include "platform/TRegionFile.h"
#include "presentation/TSkinReader.h"

namespace karvel::test {

void EnsureApplication() {
    // Static because QApplication holds on to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test_dialogs";
    static char* argv[] = {name, nullptr};
    // Runs once per process. An application that already exists is kept, and one created here is
    // never deleted, so later tests can share it.
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

SkinFiles::SkinFiles() { EnsureApplication(); }

QColor SkinFiles::CellColour(int cell) {
    static const QColor colours[] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200), QColor(90, 90, 90)};
    // The index is used unchecked, so cell must be 0 to 3.
    return colours[cell];
}

QString SkinFiles::ButtonStrip(const QString& name, int cellWidth, int height) {
    // A new QImage holds undefined pixels; the four fills together cover it completely. With the
    // default sizes the strip is 48 x 8 and cell 2 spans x 24 to 35.
    QImage strip(cellWidth * 4, height, QImage::Format_RGB32);
    for (int i = 0; i < 4; ++i) {
        QPainter p(&strip);
        p.fillRect(i * cellWidth, 0, cellWidth, height, CellColour(i));
        p.end();
        // Has to follow the fill, which would otherwise paint over the key-coloured corner.
        strip.setPixelColor(i * cellWidth, 0, KeyColour());
    }
    const QString path = Path(name);
    strip.save(path, "BMP");
    return path;
}

QString SkinFiles::DragMask(const QString& name, QSize size, QRect caption) {
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.fillRect(caption, Qt::black);
    p.end();
    const QString path = Path(name);
    mask.save(path, "BMP");
    return path;
}

QString SkinFiles::Picture(const QString& name, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = Path(name);
    picture.save(path, "BMP");
    return path;
}

// Writes the rectangles with the same TRegionFile class that the look test loads region files
// with.
QString SkinFiles::Region(const QString& name, const QVector<QRect>& rects) {
    const QString path = Path(name);
    QString error;
    TRegionFile::Save(path, rects, &error);
    return path;
}

QString SkinFiles::Icons(const QString& name) {
    QImage strip(70, 10, QImage::Format_RGB32);
    QPainter p(&strip);
    for (int i = 0; i < 7; ++i) p.fillRect(i * 10, 0, 10, 10, IconColour(i));
    p.end();
    const QString path = Path(name);
    strip.save(path, "BMP");
    return path;
}

// File names grow from the prefix: "info" gives info.rgn, info.bmp and infocap.bmp, so two frames
// in one folder need different prefixes. The shape is one plain rectangle, and the mask is a strip
// 20 pixels high that is black over its full width.
TDialogFrameSkin SkinFiles::Frame(const QString& prefix, QSize size) {
    TDialogFrameSkin frame;
    frame.shapeFile = Region(prefix + ".rgn", {QRect(QPoint(0, 0), size)});
    frame.backgroundFile = Picture(prefix + ".bmp", size, QColor(30, 40, 50));
    frame.dragMaskFile = DragMask(prefix + "cap.bmp", QSize(size.width(), 20), QRect(0, 0, size.width(), 20));
    return frame;
}

TInformationSkin SkinFiles::Information() {
    // The tests rely on this layout: a 300 x 150 window, the text over x 40 to 239, and the point
    // (280, 140) free of any control. The bold italic font is also checked.
    TInformationSkin skin;
    skin.frame = Frame("info", QSize(300, 150));
    skin.iconsFile = Icons("icons.bmp");
    skin.iconPlace = QPoint(10, 40);
    skin.text.bounds = QRect(40, 30, 200, 60);
    skin.text.font = TFontSkin{"Liberation Sans", 10, QColor(240, 240, 240), true, true};
    skin.text.shadow = TShadowSkin{Qt::black, 2, 1};
    skin.ok = TDialogButtonSkin{QPoint(60, 110), ButtonStrip("ok.bmp")};
    skin.cancel = TDialogButtonSkin{QPoint(160, 110), ButtonStrip("cancel.bmp")};
    return skin;
}

TSetupSkin SkinFiles::Setup() {
    // Some controls share a place, such as address and availablePlayers at (100, 200), or
    // waitingInternet, masterOn and searchOn at (100, 160).
    TSetupSkin s;
    s.frame = Frame("setup", QSize(400, 300));
    s.networkPictureFile = Picture("lan.bmp", QSize(40, 30), Qt::darkGreen);
    s.internetPictureFile = Picture("inet.bmp", QSize(40, 30), Qt::darkBlue);
    s.partPlace = QPoint(10, 150);
    const TFontSkin font{"Liberation Sans", 9, Qt::black, false, false};
    s.playerName = TEditSkin{QRect(100, 30, 150, 20), Qt::white, font};
    s.address = TEditSkin{QRect(100, 200, 150, 20), Qt::white, font};
    s.gameType = TEditSkin{QRect(100, 60, 150, 20), Qt::white, font};
    s.availablePlayers = TEditSkin{QRect(100, 200, 150, 20), Qt::white, font};
    // One strip serves all the buttons and both pictures of each switch, so they cannot be told
    // apart by colour.
    const QString strip = ButtonStrip("b.bmp");
    s.computer = TSwitchSkin{QPoint(10, 100), strip, strip};
    s.network = TSwitchSkin{QPoint(60, 100), strip, strip};
    s.internet = TSwitchSkin{QPoint(110, 100), strip, strip};
    s.waitingInternet = TSwitchSkin{QPoint(100, 160), strip, strip};
    s.masterOn = TDialogButtonSkin{QPoint(100, 160), strip};
    s.masterOff = TDialogButtonSkin{QPoint(150, 160), strip};
    s.searchOn = TDialogButtonSkin{QPoint(100, 160), strip};
    s.searchOff = TDialogButtonSkin{QPoint(150, 160), strip};
    s.ok = TDialogButtonSkin{QPoint(100, 260), strip};
    s.help = TDialogButtonSkin{QPoint(150, 260), strip};
    s.cancel = TDialogButtonSkin{QPoint(200, 260), strip};
    return s;
}

TNetworkSkin SkinFiles::Network() {
    TNetworkSkin s;
    s.frame = Frame("net", QSize(400, 300));
    const TFontSkin font{"Liberation Sans", 9, Qt::black, false, false};
    s.messageEdit = TEditSkin{QRect(10, 250, 280, 20), Qt::white, font};
    s.chat = TMemoSkin{QRect(10, 40, 380, 200), Qt::darkBlue, Qt::blue, font};
    s.sentLabel = TTextSkin{QRect(100, 280, 30, 15), font};
    s.receivedLabel = TTextSkin{QRect(200, 280, 30, 15), font};
    s.errorLabel = TTextSkin{QRect(300, 280, 30, 15), font};
    s.caption = TShadowTextSkin{QRect(10, 5, 200, 20), font, TShadowSkin{Qt::black, 2, 1}};
    const QString strip = ButtonStrip("n.bmp");
    s.sendMessage = TDialogButtonSkin{QPoint(300, 250), strip};
    s.messages = TDialogButtonSkin{QPoint(10, 280), strip};
    s.help = TDialogButtonSkin{QPoint(330, 5), strip};
    s.minimize = TDialogButtonSkin{QPoint(350, 5), strip};
    s.cancel = TDialogButtonSkin{QPoint(370, 5), strip};
    return s;
}

QString StandardSkinDir() { return QStringLiteral(KARVEL_BUILD_DIR) + "/assets/standard-skin/"; }

bool ReadStandardSkin(TInformationSkin& info, TSetupSkin& setup, TNetworkSkin& network, QString& error) {
    // The game's own reader, so the look test sees the records the skin load builds.
    try {
        // Constructed inside the try so that an EGameError from opening the file is reported the
        // same way as one from reading a record. The records are filled in turn, so after a false
        // return the earlier ones may already be overwritten.
        TSkinReader reader(StandardSkinDir() + "skin.cfg");
        info = reader.ReadInformation();
        setup = reader.ReadSetup();
        network = reader.ReadNetwork();
    } catch (const EGameError& e) {
        error = "standard skin at " + StandardSkinDir() + ": " + e.Message();
        return false;
    }
    return true;
}

}  // namespace karvel::test
