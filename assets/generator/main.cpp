// Generates the standard skin folder: every picture, shape, cursor and definition file.
// Usage: karvel-skingen OUTPUT_FOLDER CONTACT_SHEET.png

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <exception>

#include "BattlePreview.h"
#include "ContactSheet.h"
#include "CursorPainter.h"
#include "DialogPainter.h"
#include "GameDefinitionWriter.h"
#include "MainWindowPainter.h"
#include "PaintKit.h"
#include "SkinConfigWriter.h"
#include "SkinOutput.h"
#include "platform/QuietRuntimeDir.h"

namespace {

QImage PreviewPicture(const QImage& window) {
    // The skin dialog stretches the picture into a 100 x 90 box: keep that shape.
    QImage pic(200, 180, QImage::Format_RGB32);
    QPainter p(&pic);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(pic.rect(), PaintKit::Navy());
    p.drawImage(QRect(0, 0, 200, 145), window);
    p.setFont(PaintKit::Font(16, true));
    PaintKit::ShadowText(p, QRectF(0, 146, 200, 34), Qt::AlignCenter, "Standard skin", PaintKit::BrassLight());
    p.end();
    return pic;
}

// One field cell: a bright brass frame inside a dark line, on magenta, which the game makes
// transparent (the top-left pixel's colour).
QImage CellCursorPicture() {
    const int side = GameDefinitionWriter::CellSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.fillRect(QRect(1, 1, side - 2, side - 2), QColor(20, 20, 20));
    p.fillRect(QRect(2, 2, side - 4, side - 4), QColor(255, 214, 0));
    p.fillRect(QRect(4, 4, side - 8, side - 8), QColor(20, 20, 20));
    p.fillRect(QRect(5, 5, side - 10, side - 10), QColor(255, 0, 255));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER CONTACT_SHEET.png\n", argv[0]);
        return 2;
    }
    // Fonts need a GUI application, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    karvel::QuietMissingRuntimeDir();
    QGuiApplication app(argc, argv);
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        // Files of an earlier run go first, so the folder holds this skin alone.
        QDir old(folder);
        for (const QString& name : old.entryList(QDir::Files | QDir::Hidden)) old.remove(name);
        SkinOutput out(folder);
        SkinConfigWriter cfg;
        cfg.Comment("Karvel standard skin: layout of the main window and the skinned dialogs");

        MainWindowPainter main(out, cfg);
        main.WriteAll();
        DialogPainter(out, cfg).WriteAll();
        cfg.Comment("The keyboard's cell cursor (without it the game draws a yellow frame)");
        out.SaveBmp("cellcursor.bmp", CellCursorPicture());
        cfg.File("bgr_cellcursor_filenamebmp", "cellcursor.bmp");
        GameDefinitionWriter(out).WriteAll();
        CursorPainter::WriteAll(out);

        out.SaveText("skin.cfg", cfg.Result());
        const QImage battle = BattlePreview::Compose(folder, main.Preview());
        out.SaveJpeg("aboutksk.jpg", PreviewPicture(battle));
        out.SaveText("verksk.cfg", "skinversion=10\n");
        out.AddPreview("(a game in progress, drawn from the sheets)", battle);
        out.AddPreview("(the placement stage)", BattlePreview::Placement(folder, battle));

        // Every file the layout names must exist, or the skin would fail to load.
        int missing = 0;
        for (const QString& file : cfg.Files())
            if (!QFileInfo::exists(out.Path(file))) {
                std::fprintf(stderr, "skin.cfg names a missing file: %s\n", qPrintable(file));
                ++missing;
            }
        if (missing) return 1;
        ContactSheet::Write(out, QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skin generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
