// The generated skin.cfg read against the key table of the skin checker: the two name the same
// keys, every value converts as its key's kind, strips hold the table's cell counts, and every
// element lies inside the picture of its window.

#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QSet>
#include <gtest/gtest.h>

#include "SkinFolder.h"
#include "definitions/SkinKeyTable.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

using namespace karvel;

namespace {

QSet<QString> TableNames() {
    QSet<QString> names;
    for (const TSkinKey& key : SkinLayoutKeys()) names.insert(key.name);
    return names;
}

int Integer(const std::map<QString, QString>& layout, const QString& key) { return StrToIntStrict(layout.at(key)); }

QImage Picture(const std::map<QString, QString>& layout, const QString& key) {
    return QImage(SkinFolder::Path(layout.at(key)));
}

}  // namespace

TEST(SkinKeyTable, LayoutNamesExactlyTheTableKeys) {
    QStringList duplicates;
    const auto layout = SkinFolder::Layout(&duplicates);
    EXPECT_TRUE(duplicates.isEmpty()) << duplicates.join(", ").toStdString();
    const QSet<QString> table = TableNames();
    EXPECT_EQ(table.size(), static_cast<qsizetype>(SkinLayoutKeys().size())) << "a key is listed twice in the table";
    for (const QString& name : table) EXPECT_TRUE(layout.count(name)) << "skin.cfg lacks " << name.toStdString();
    for (const auto& entry : layout)
        EXPECT_TRUE(table.contains(entry.first))
            << "skin.cfg has " << entry.first.toStdString() << ", which no loader reads";
}

TEST(SkinKeyTable, EveryValueConvertsAsItsKind) {
    const auto layout = SkinFolder::Layout();
    for (const TSkinKey& key : SkinLayoutKeys()) {
        SCOPED_TRACE(key.name.toStdString());
        const auto it = layout.find(key.name);
        ASSERT_NE(it, layout.end());
        const QString& value = it->second;
        int number = 0;
        switch (key.kind) {
            case TSkinValueKind::Integer:
            case TSkinValueKind::SlotLeft:
            case TSkinValueKind::SlotTop:
                ASSERT_TRUE(TryStrToInt(value, number)) << value.toStdString();
                if (key.hasRange) {
                    EXPECT_GE(number, key.minimum);
                    EXPECT_LE(number, key.maximum);
                }
                break;
            case TSkinValueKind::DialogStyle:
                EXPECT_TRUE(value == "0" || value == "1") << value.toStdString();
                break;
            case TSkinValueKind::MainStyle:
                EXPECT_TRUE(value.isEmpty() || value == "1") << value.toStdString();
                break;
            case TSkinValueKind::Colour:
                EXPECT_NO_THROW(StrToColour(value)) << value.toStdString();
                EXPECT_FALSE(value.isEmpty());
                break;
            case TSkinValueKind::Text:
            case TSkinValueKind::Flag:
                break;
            case TSkinValueKind::Picture:
            case TSkinValueKind::OptionalPicture:
            case TSkinValueKind::Background: {
                // The standard skin gives every picture, the optional ones too.
                const QImage picture(SkinFolder::Path(value));
                ASSERT_FALSE(picture.isNull()) << value.toStdString();
                int cells = key.cells;
                if (!key.cellCountKey.isEmpty()) cells = Integer(layout, key.cellCountKey);
                if (cells > 0) {
                    EXPECT_EQ(picture.width() % cells, 0) << value.toStdString() << " into " << cells << " cells";
                }
                break;
            }
            case TSkinValueKind::Region:
                EXPECT_TRUE(value.endsWith(".rgn") && QFileInfo(SkinFolder::Path(value)).isFile())
                    << value.toStdString();
                break;
        }
    }
}

// The counts the drawings are made for, as the controls read them.
TEST(SkinKeyTable, StripCellCountsFollowTheControls) {
    const auto layout = SkinFolder::Layout();
    for (const TSkinKey& key : SkinLayoutKeys()) {
        if (key.kind != TSkinValueKind::Picture || !key.name.endsWith("_spritesfilenamebmp")) continue;
        SCOPED_TRACE(key.name.toStdString());
        if (key.name.startsWith("btn_") && !key.cellCountKey.isEmpty()) {
            // Main-window buttons: four state cells, a fifth when it is the mask.
            const int count = Integer(layout, key.cellCountKey);
            EXPECT_TRUE(count == 4 || count == 5) << count;
        } else if (key.name.startsWith("btn_")) {
            EXPECT_EQ(key.cells, 4) << "dialog buttons hold four states";
        } else if (key.name.startsWith("prg_")) {
            EXPECT_EQ(key.cells, 1) << "a bar is one picture";
        }
    }
    EXPECT_EQ(FindSkinLayoutKey("imgs_info_bmpfilename")->cells, 7);
    // Faces: one cell per player kind; digits: a cell per character of "0123456789: ".
    for (const char* face : {"faceleftplayer", "facerightplayer"})
        EXPECT_EQ(Integer(layout, QString("ind_%1_numbersprites").arg(face)), 3);
    for (const char* digits : {"score", "time", "objleft", "objright", "level"})
        EXPECT_EQ(Integer(layout, QString("ind_%1_numbersprites").arg(digits)), 12);
}

// Each window's elements, sized as their controls size themselves, lie inside the window's picture.
TEST(SkinKeyTable, ElementsLieInsideTheirWindows) {
    const auto layout = SkinFolder::Layout();
    auto has = [&](const QString& key) { return layout.count(key) > 0; };
    auto stripCell = [&](const QString& key, int cells) {
        const QImage strip = Picture(layout, key);
        return QSize(strip.width() / cells, strip.height());
    };
    // The size of the element whose place is prefix_left / prefix_top.
    auto sizeOf = [&](const QString& prefix) -> QSize {
        if (has(prefix + "_width"))
            return QSize(Integer(layout, prefix + "_width"), Integer(layout, prefix + "_height"));
        if (has(prefix + "_numbersprites")) {
            const int cells = Integer(layout, prefix + "_numbersprites");
            QSize cell = stripCell(prefix + "_spritesfilenamebmp", cells);
            if (prefix.startsWith("ind_"))  // one cell per character; the time shows eight
                cell.setWidth(cell.width() * (prefix == "ind_time"
                                                  ? 8
                                                  : std::max<int>(1, layout.at(prefix + "_defaultvalue").size())));
            return cell;
        }
        if (has(prefix + "_spritesfilenamebmp"))
            return stripCell(prefix + "_spritesfilenamebmp", prefix.startsWith("prg_") ? 1 : 4);
        if (has(prefix + "on_spritesfilenamebmp"))  // a switch whose two buttons share one place
            return stripCell(prefix + "on_spritesfilenamebmp", 4);
        if (prefix == "btn_enablesound" || prefix == "btn_checkproxy" || prefix == "btn_checkhaveip")
            return stripCell(prefix + "_spritesfilenamebmp", 4);
        if (prefix == "img_info") return stripCell("imgs_info_bmpfilename", 7);
        if (prefix == "captionbar") return Picture(layout, "captionbar_maskbitmapfilename").size();
        if (prefix == "bgr_setmain") return Picture(layout, "bgr_setmain_filenamebmp").size();
        if (prefix == "img_part") return Picture(layout, "part_network_spritesfilename").size();
        if (prefix == "img_infoskin" || prefix == "img_infosound")
            return QSize(100, 90);  // the preview box keeps its size; the skin only moves it
        return QSize();
    };

    // Windows in table order: the main window, then each dialog from its background key on.
    QString window = "bgr_mainform_filenamebmp";
    QSize windowSize = Picture(layout, window).size();
    int checked = 0;
    for (const TSkinKey& key : SkinLayoutKeys()) {
        if (key.kind == TSkinValueKind::OptionalPicture && key.name.startsWith("bgr_")) {
            window = key.name;
            windowSize = Picture(layout, window).size();
            continue;
        }
        if (!key.name.endsWith("_left") || key.name.startsWith("pole_"))  // the field has its own test
            continue;
        const QString prefix = key.name.chopped(5);
        const QSize size = sizeOf(prefix);
        ASSERT_TRUE(size.isValid()) << "no size known for " << prefix.toStdString();
        const QRect element(Integer(layout, key.name), Integer(layout, prefix + "_top"), size.width(), size.height());
        EXPECT_TRUE(QRect(QPoint(0, 0), windowSize).contains(element))
            << prefix.toStdString() << " at " << element.x() << "," << element.y() << " " << element.width() << "x"
            << element.height() << " outside " << window.toStdString() << " " << windowSize.width() << "x"
            << windowSize.height();
        ++checked;
    }
    EXPECT_GT(checked, 70);
}

// What the controls make of the pictures: a five-cell button reads a black pixel of its face as
// off the button, and a bar never shows pure white.
TEST(SkinKeyTable, StripsKeepTheirTransparencyRules) {
    const auto layout = SkinFolder::Layout();
    int fiveCell = 0, bars = 0;
    for (const TSkinKey& key : SkinLayoutKeys()) {
        SCOPED_TRACE(key.name.toStdString());
        if (!key.cellCountKey.isEmpty() && key.name.startsWith("btn_") && Integer(layout, key.cellCountKey) == 5) {
            const QImage strip = Picture(layout, key.name);
            const int w = strip.width() / 5;
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < w; ++x) {
                    if ((strip.pixel(4 * w + x, y) & 0xFFFFFF) != 0) continue;  // off the button
                    for (int cell = 0; cell < 4; ++cell)
                        ASSERT_NE(strip.pixel(cell * w + x, y) & 0xFFFFFF, 0u)
                            << "cell " << cell << " at " << x << "," << y;
                }
            ++fiveCell;
        } else if (key.name.startsWith("prg_") && key.kind == TSkinValueKind::Picture) {
            const QImage bar = Picture(layout, key.name);
            for (int y = 0; y < bar.height(); ++y)
                for (int x = 0; x < bar.width(); ++x) ASSERT_NE(bar.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
            ++bars;
        }
    }
    EXPECT_GT(fiveCell, 0);
    EXPECT_EQ(bars, 2);
}

// Buttons that take turns at one place, and the two pictures of the opponent box, are drawn the
// same size, so switching never leaves a piece of the other one showing.
TEST(SkinKeyTable, PicturesSharingAPlaceHaveOneSize) {
    const auto layout = SkinFolder::Layout();
    const std::pair<const char*, const char*> pairs[] = {
        {"btn_enablesound_spritesfilenamebmp", "btn_disablesound_spritesfilenamebmp"},
        {"btn_checkproxy_spritesfilenamebmp", "btn_uncheckproxy_spritesfilenamebmp"},
        {"btn_checkhaveip_spritesfilenamebmp", "btn_uncheckhaveip_spritesfilenamebmp"},
        {"btn_computeron_spritesfilenamebmp", "btn_computeroff_spritesfilenamebmp"},
        {"btn_networkon_spritesfilenamebmp", "btn_networkoff_spritesfilenamebmp"},
        {"btn_interneton_spritesfilenamebmp", "btn_internetoff_spritesfilenamebmp"},
        {"btn_waitinginternetopponenton_spritesfilenamebmp", "btn_waitinginternetopponentoff_spritesfilenamebmp"},
        {"part_network_spritesfilename", "part_internet_spritesfilename"}};
    for (const auto& [first, second] : pairs)
        EXPECT_EQ(Picture(layout, first).size(), Picture(layout, second).size()) << first;
}
