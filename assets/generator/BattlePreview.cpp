#include "BattlePreview.h"

#include "GameDefinitionWriter.h"
#include "MainWindowPainter.h"
#include "PaintKit.h"
#include "ShipFrameLayout.h"
#include "SplashPainter.h"

#include <QPainter>
#include <stdexcept>

namespace {

constexpr int kCell = GameDefinitionWriter::CellSize;

QImage Load(const QString &folder, const QString &name)
{
    QImage img(folder + "/" + name + ".bmp");
    if (img.isNull())
        throw std::runtime_error("cannot read back " + name.toStdString());
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage FrameOf(const QImage &sheet, int index)
{
    const int columns = sheet.width() / kCell;
    return sheet.copy((index % columns) * kCell, (index / columns) * kCell, kCell, kCell);
}

class Board
{
public:
    Board(const QString &f, QImage &img) : folder(f), image(img) {}

    void Draw(int row, int column, const QImage &frame)
    {
        const QPoint at = MainWindowPainter::FieldOrigin() + QPoint(column * kCell, row * kCell);
        const QImage under = image.copy(QRect(at, QSize(kCell, kCell)));
        QPainter p(&image);
        p.drawImage(at, PaintKit::Unkeyed(frame, under));
    }
    // frameOf(part) gives the block frame each part shows.
    template <typename F>
    void Ship(int length, bool turned, int row, int column, F frameOf)
    {
        const QImage sheet = Load(folder, QString("ship%1").arg(length));
        for (int part = 0; part < length; ++part) {
            const int index = frameOf(part) + ShipFrameLayout::Block * (part + length * (turned ? 1 : 0));
            Draw(turned ? row + part : row, turned ? column : column + part, FrameOf(sheet, index));
        }
    }

    QString folder;
    QImage &image;
};

} // namespace

QImage BattlePreview::Compose(const QString &folder, const QImage &background)
{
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
    board.Ship(3, true, 6, 5, [](int part) { (void)part; return F::CannotStay; });
    const QImage mine = Load(folder, "mine");
    board.Draw(3, 1, FrameOf(mine, F::Stay));

    // The opponent's side: what the player has found so far.
    board.Ship(4, false, 2, 13, [](int) { return F::Destroyed; });
    board.Ship(3, true, 5, 18, [](int part) { return part < 2 ? F::BurnStart + part * 3 : F::CrashStart + 3; });
    board.Draw(8, 12, FrameOf(mine, F::CrashStart + 2));
    board.Ship(2, false, 8, 15, [](int part) { return part == 0 ? F::HitStart + 1 : F::BurnStart + 4; });
    const QImage splash = Load(folder, "splash");
    const int marks[][2] = {{0, 12}, {1, 16}, {3, 11}, {4, 14}, {6, 12}, {7, 17}, {9, 19}, {0, 20}, {6, 15}, {9, 13}};
    for (const auto &m : marks)
        board.Draw(m[0], m[1], FrameOf(splash, SplashPainter::Mark));
    board.Draw(3, 19, FrameOf(splash, 2));
    board.Draw(2, 4, FrameOf(splash, SplashPainter::Mark));
    board.Draw(7, 7, FrameOf(splash, 4));
    return image;
}
