#include "BattlePreview.h"

#include <QFile>
#include <QPainter>
#include <map>
#include <stdexcept>

#include "GameDefinitionWriter.h"
#include "MainWindowPainter.h"
#include "PaintKit.h"
#include "ShipFrameLayout.h"
#include "SplashPainter.h"

namespace {

constexpr int kCell = GameDefinitionWriter::CellSize;

QImage Load(const QString& folder, const QString& name) {
    QImage img(folder + "/" + name + ".bmp");
    if (img.isNull()) throw std::runtime_error("cannot read back " + name.toStdString());
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage FrameOf(const QImage& sheet, int index) {
    const int columns = sheet.width() / kCell;
    return sheet.copy((index % columns) * kCell, (index / columns) * kCell, kCell, kCell);
}

class Board {
public:
    Board(const QString& f, QImage& img) : folder_(f), image_(img) {}

    void Draw(int row, int column, const QImage& frame) {
        const QPoint at = MainWindowPainter::FieldOrigin() + QPoint(column * kCell, row * kCell);
        const QImage under = image_.copy(QRect(at, QSize(kCell, kCell)));
        QPainter p(&image_);
        p.drawImage(at, PaintKit::Unkeyed(frame, under));
    }
    // frameOf(part) gives the block frame each part shows.
    template <typename F>
    void Ship(int length, bool turned, int row, int column, F frameOf) {
        const QImage sheet = Load(folder_, QString("ship%1").arg(length));
        for (int part = 0; part < length; ++part) {
            const int index = frameOf(part) + ShipFrameLayout::Block * (part + length * (turned ? 1 : 0));
            Draw(turned ? row + part : row, turned ? column : column + part, FrameOf(sheet, index));
        }
    }

    QString folder_;
    QImage& image_;
};

std::map<QString, QString> Layout(const QString& folder) {
    std::map<QString, QString> keys;
    QFile file(folder + "/skin.cfg");
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read back skin.cfg");
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        const int eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith("//")) keys.emplace(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

void Put(QImage& image, QPoint at, const QImage& sprite) {
    const QImage under = image.copy(QRect(at, sprite.size()));
    QPainter p(&image);
    p.drawImage(at, PaintKit::Unkeyed(sprite, under));
}

void Digits(QImage& image, const std::map<QString, QString>& layout, const QString& folder, const QString& name,
            const QString& text) {
    const QString k = "ind_" + name;
    const QImage strip(folder + "/" + layout.at(k + "_spritesfilenamebmp"));
    const int cells = layout.at(k + "_numbersprites").toInt();
    const int w = strip.width() / cells;
    const QString glyphs = "0123456789: ";
    QPoint at(layout.at(k + "_left").toInt(), layout.at(k + "_top").toInt());
    for (QChar ch : text) {
        const int g = glyphs.indexOf(ch);
        if (g >= 0 && g < cells)
            Put(image, at, strip.copy(g * w, 0, w, strip.height()).convertToFormat(QImage::Format_RGB32));
        at.rx() += w;
    }
}

void Bar(QImage& image, const std::map<QString, QString>& layout, const QString& folder, const QString& name,
         int percent) {
    const QString k = "prg_" + name;
    QImage bar = QImage(folder + "/" + layout.at(k + "_spritesfilenamebmp")).convertToFormat(QImage::Format_RGB32);
    const int shown = bar.width() * percent / 100;
    const bool fromRight = layout.at(k + "_orientation") == "1";
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            if (fromRight ? x < bar.width() - shown : x >= shown) bar.setPixel(x, y, PaintKit::Key().rgb());
    Put(image, QPoint(layout.at(k + "_left").toInt(), layout.at(k + "_top").toInt()), bar);
}

void Label(QImage& image, const std::map<QString, QString>& layout, const QString& name, const QString& text) {
    const QString k = "txt_" + name;
    const QRect r(layout.at(k + "_left").toInt(), layout.at(k + "_top").toInt(), layout.at(k + "_width").toInt(),
                  layout.at(k + "_height").toInt());
    QPainter p(&image);
    // Points at 96 dpi, as the game shows them.
    QFont f = PaintKit::Font(layout.at(k + "_fontsize").toInt() * 4 / 3, layout.at(k + "_fontboldenabled") == "1",
                             layout.at(k + "_fontitalicenabled") == "1");
    p.setFont(f);
    const unsigned v = layout.at(k + "_fontcolor").mid(1).toUInt(nullptr, 16);
    PaintKit::ShadowText(p, QRectF(r), Qt::AlignCenter, text, QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
}

}  // namespace

QImage BattlePreview::Compose(const QString& folder, const QImage& background) {
    QImage image = background.convertToFormat(QImage::Format_RGB32);
    Board board(folder, image);
    for (int r = 0; r < GameDefinitionWriter::Rows; ++r)
        for (int c = 0; c < GameDefinitionWriter::Columns; ++c) {
            QString name = c == GameDefinitionWriter::SeparatorColumn ? QString("sep%1").arg(r % 2)
                                                                      : QString("wat%1%2").arg(r % 5).arg(c % 5);
            board.Draw(r, c, Load(folder, name));
        }
    board.Draw(4, 6, Load(folder, "shoal0406"));
    board.Draw(5, 13, Load(folder, "shoal0513"));

    using F = ShipFrameLayout;
    auto still = [](int) { return F::Stay; };
    board.Ship(5, false, 1, 1, still);
    board.Ship(4, true, 4, 8, [](int part) { return part == 1 ? F::BurnStart + 2 : F::Stay; });
    board.Ship(3, false, 8, 2, [](int) { return F::Destroyed; });
    board.Ship(2, true, 4, 3, [](int part) { return part == 0 ? F::AfterBurning : F::Stay; });
    board.Ship(1, false, 6, 0, still);
    board.Ship(3, true, 6, 5, [](int part) {
        (void)part;
        return F::CannotStay;
    });
    const QImage mine = Load(folder, "mine");
    board.Draw(3, 1, FrameOf(mine, F::Stay));

    // The opponent's side: what the player has found so far.
    board.Ship(4, false, 2, 13, [](int) { return F::Destroyed; });
    board.Ship(3, true, 5, 18, [](int part) { return part < 2 ? F::BurnStart + part * 3 : F::CrashStart + 3; });
    board.Draw(8, 12, FrameOf(mine, F::CrashStart + 2));
    board.Ship(2, false, 8, 15, [](int part) { return part == 0 ? F::HitStart + 1 : F::BurnStart + 4; });
    const QImage splash = Load(folder, "splash");
    const int marks[][2] = {{0, 12}, {1, 16}, {3, 11}, {4, 14}, {6, 12}, {7, 17}, {9, 19}, {0, 20}, {6, 15}, {9, 13}};
    for (const auto& m : marks) board.Draw(m[0], m[1], FrameOf(splash, SplashPainter::Mark));
    board.Draw(3, 19, FrameOf(splash, 2));
    board.Draw(2, 4, FrameOf(splash, SplashPainter::Mark));
    board.Draw(7, 7, FrameOf(splash, 4));

    const auto layout = Layout(folder);
    Digits(image, layout, folder, "score", "2:1");
    Digits(image, layout, folder, "time", "00:12:47");
    Digits(image, layout, folder, "objleft", "9");
    Digits(image, layout, folder, "objright", "7");
    Digits(image, layout, folder, "level", "3");
    Digits(image, layout, folder, "faceleftplayer", "0");
    Digits(image, layout, folder, "facerightplayer", "1");
    Bar(image, layout, folder, "leftplayer", 82);
    Bar(image, layout, folder, "rightplayer", 55);
    Label(image, layout, "nameleftplayer", "Captain");
    Label(image, layout, "namerightplayer", "Computer");
    Label(image, layout, "status", "Attack");
    for (const char* b : {"newgame", "game", "settings", "help", "karvel", "minimize", "close"}) {
        const QString k = QString("btn_") + b;
        const QImage strip =
            QImage(folder + "/" + layout.at(k + "_spritesfilenamebmp")).convertToFormat(QImage::Format_RGB32);
        const int cells = layout.at(k + "_numbersprites").toInt();
        const int w = strip.width() / cells;
        QImage cell = strip.copy(0, 0, w, strip.height());
        if (cells == 5) {
            const QImage mask = strip.copy(4 * w, 0, w, strip.height());
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < w; ++x)
                    if ((mask.pixel(x, y) & 0xFFFFFF) != 0) cell.setPixel(x, y, PaintKit::Key().rgb());
        } else {
            const QRgb key = strip.pixel(0, 0);
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < w; ++x)
                    if (cell.pixel(x, y) == key) cell.setPixel(x, y, PaintKit::Key().rgb());
        }
        Put(image, QPoint(layout.at(k + "_left").toInt(), layout.at(k + "_top").toInt()), cell);
    }
    return image;
}

QImage BattlePreview::Placement(const QString& folder, const QImage& battle) {
    const auto layout = Layout(folder);
    QImage image = battle.copy();
    const QImage panel(folder + "/" + layout.at("bgr_setmain_filenamebmp"));
    {
        QPainter p(&image);
        p.drawImage(QPoint(layout.at("bgr_setmain_left").toInt(), layout.at("bgr_setmain_top").toInt()), panel);
    }
    const char* buttons[] = {"setship5", "setship5a", "setship4", "setship4a",
                             "setship3", "setship3a", "setship2", "setship2a"};
    for (int i = 0; i < 8; ++i) {
        const QImage strip = QImage(folder + "/" + buttons[i] + ".bmp").convertToFormat(QImage::Format_RGB32);
        const int w = strip.width() / 4;
        // slot 1 hot, slot 2 disabled (all placed), the rest normal
        const int state = i == 1 ? 1 : (i == 2 ? 3 : 0);
        QImage cell = strip.copy(state * w, 0, w, strip.height());
        const QRgb key = strip.pixel(0, 0);
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < w; ++x)
                if (cell.pixel(x, y) == key) cell.setPixel(x, y, PaintKit::Key().rgb());
        Put(image,
            QPoint(layout.at(QString("btn_set_left%1").arg(i)).toInt(),
                   layout.at(QString("btn_set_top%1").arg(i)).toInt()),
            cell);
    }
    for (const char* b : {"scrollleft", "scrollright"}) {
        const QString k = QString("btn_") + b;
        const QImage strip =
            QImage(folder + "/" + layout.at(k + "_spritesfilenamebmp")).convertToFormat(QImage::Format_RGB32);
        const int w = strip.width() / 5;
        const int state = QString(b) == "scrollleft" ? 3 : 0;
        QImage cell = strip.copy(state * w, 0, w, strip.height());
        const QImage mask = strip.copy(4 * w, 0, w, strip.height());
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < w; ++x)
                if ((mask.pixel(x, y) & 0xFFFFFF) != 0) cell.setPixel(x, y, PaintKit::Key().rgb());
        Put(image, QPoint(layout.at(k + "_left").toInt(), layout.at(k + "_top").toInt()), cell);
    }
    return image;
}
