#include "SkinCheckFields.h"

#include <QFileInfo>
#include <QMap>
#include <memory>

#include "definitions/ConfigLines.h"
#include "definitions/TPoleConfigurationParameters.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

namespace karvel {

namespace {

const QString kFieldList = QStringLiteral("polelist.cfg");
constexpr int kListedCells = 8;  // cells named in one message before "..."

QString CellList(const QList<int>& cells) {
    QStringList shown;
    for (int i = 0; i < cells.size() && i < kListedCells; ++i) shown << QString::number(cells[i]);
    QString text = shown.join(QStringLiteral(", "));
    if (cells.size() > kListedCells) text += QStringLiteral(", ... (%1 cells)").arg(cells.size());
    return text;
}

}  // namespace

void SkinCheckFields::Run() {
    const QString path = context_.FixedFile(kFieldList);
    if (path.isEmpty()) {
        context_.Problem(kFieldList, {}, QStringLiteral("missing: the skin cannot be loaded"));
        return;
    }
    QStringList lines;
    try {
        lines = LoadPreparedConfigFile(path);
    } catch (const EGameError& e) {
        context_.Problem(kFieldList, {}, e.Message());
        return;
    }
    if (lines.isEmpty()) {
        context_.Problem(kFieldList, {}, QStringLiteral("lists no field; no game can start"));
        return;
    }
    for (int i = 0; i < lines.size(); ++i) {
        QString name, value;
        int index = -1;
        bool parsed = false;
        try {
            parsed = ParseConfigLine(lines[i], name, value, index);
        } catch (const EGameError& e) {
            context_.Problem(kFieldList, QStringLiteral("line %1").arg(i + 1), e.Message());
            continue;
        }
        if (!parsed) {
            context_.Problem(kFieldList, QStringLiteral("line %1").arg(i + 1),
                             QStringLiteral("'%1' is not of the form name=field file").arg(lines[i]));
            continue;
        }
        CheckField(kFieldList, i + 1, value);
    }
}

void SkinCheckFields::CheckField(const QString& listFile, int line, const QString& value) {
    const QString path =
        context_.NamedFile(listFile, QStringLiteral("line %1").arg(line), value, QStringLiteral("field file"));
    if (path.isEmpty()) return;
    auto field = std::make_unique<TPoleConfigurationParameters>();
    try {
        ReadFieldFile(path, *field);
    } catch (const EGameError& e) {
        context_.Problem(value, {}, e.Message());
        return;
    }
    const TPoleConfigurationParameters& f = *field;
    const int side = TPoleConfigurationParameters::kMaxSide;
    bool gridUsable = true;
    if (f.width < 1 || f.width > side) {
        context_.Problem(value, QStringLiteral("width"), QStringLiteral("%1 is outside 1..%2").arg(f.width).arg(side));
        gridUsable = false;
    }
    if (f.height < 1 || f.height > side) {
        context_.Problem(value, QStringLiteral("height"),
                         QStringLiteral("%1 is outside 1..%2").arg(f.height).arg(side));
        gridUsable = false;
    }
    if (f.cellWidth < 1)
        context_.Problem(value, QStringLiteral("cellwidth"),
                         QStringLiteral("%1 is not a positive size").arg(f.cellWidth));
    if (f.cellHeight < 1)
        context_.Problem(value, QStringLiteral("cellheight"),
                         QStringLiteral("%1 is not a positive size").arg(f.cellHeight));
    const bool cellSizeUsable = f.cellWidth > 0 && f.cellHeight > 0;
    if (cellSizeUsable) context_.FieldCellSizes().push_back(QSize(f.cellWidth, f.cellHeight));
    if (f.left < 0 || f.left > f.right || f.right >= f.width)
        context_.Problem(value, QStringLiteral("leftcoord/rightcoord"),
                         QStringLiteral("shown columns %1..%2 do not lie inside the %3 columns of the grid")
                             .arg(f.left)
                             .arg(f.right)
                             .arg(f.width));
    if (f.top < 0 || f.top > f.bottom || f.bottom >= f.height)
        context_.Problem(value, QStringLiteral("topcoord/bottomcoord"),
                         QStringLiteral("shown rows %1..%2 do not lie inside the %3 rows of the grid")
                             .arg(f.top)
                             .arg(f.bottom)
                             .arg(f.height));
    if (!gridUsable) return;

    QList<int> withoutType, badOwner;
    int placeable[2] = {0, 0};
    QMap<QString, int> bitmaps;  // bitmap -> first cell that names it
    for (int n = 0; n < f.width * f.height; ++n) {
        const TPoleCellConfigurationParameters* cell = f.Cell(n);
        if (!cell) {
            withoutType << n;
            continue;
        }
        if (cell->playerId != 0 && cell->playerId != 1) badOwner << n;
        else if (cell->cellType == 1) ++placeable[cell->playerId];
        if (!bitmaps.contains(cell->resource)) bitmaps.insert(cell->resource, n);
    }
    if (!withoutType.isEmpty())
        context_.Problem(value, QStringLiteral("ctype"),
                         QStringLiteral("no cell type for cells %1").arg(CellList(withoutType)));
    // Outside the stated limits, yet the field builds such cells without owner (dividers between
    // the two areas use this), so it is worth a note but does not fail the skin.
    if (!badOwner.isEmpty())
        context_.Note(
            value, QStringLiteral("cplayerid"),
            QStringLiteral("owner is neither 0 nor 1 for cells %1: they belong to nobody").arg(CellList(badOwner)));
    for (int player = 0; player < 2; ++player)
        if (placeable[player] == 0)
            context_.Problem(value, QStringLiteral("ctype"),
                             QStringLiteral("player %1 owns no cell of type 1: nothing can be placed").arg(player));

    for (auto it = bitmaps.cbegin(); it != bitmaps.cend(); ++it) {
        const QString key = QStringLiteral("crresource[%1]").arg(it.value());
        const QString file =
            context_.NamedFile(value, key, it.key() + QStringLiteral(".bmp"), QStringLiteral("cell bitmap"));
        if (file.isEmpty()) continue;
        const QSize size = context_.PictureSize(value, key, file);
        if (size.isValid() && cellSizeUsable && (size.width() < f.cellWidth || size.height() < f.cellHeight))
            context_.Problem(value, key,
                             QStringLiteral("cell bitmap '%1' (%2 x %3) is smaller than one cell (%4 x %5)")
                                 .arg(it.key())
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(f.cellWidth)
                                 .arg(f.cellHeight));
    }
}

}  // namespace karvel
