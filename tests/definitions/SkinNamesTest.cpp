#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <set>

#include "DefinitionFiles.h"
#include "definitions/ObjectBitmapList.h"
#include "definitions/SpriteConfiguration.h"
#include "definitions/SystemColours.h"
#include "definitions/TBitmapResource.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TPoleConfigurationParameters.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

using namespace karvel;

// Skins are made on a system whose names ignore case and use "\": every reader finds their files.

TEST(SkinNames, TheFieldListAndItsFieldFileAreFoundInOtherCapitals) {
    DefinitionFolder dir;
    ASSERT_TRUE(QDir(dir.Path()).mkdir("Fields"));
    dir.Write("PoleList.CFG", "Gone=missing.cfg\nSea=fields\\SEA.cfg\n");
    dir.Write("Fields/Sea.cfg", "width=2\nheight=1\nctype[0]=1\nctype[1]=1\ncrresource[1]=water\n");
    const TCfgPoleList list(QStringLiteral("polelist.cfg"), dir.Path());
    ASSERT_EQ(list.Lines().size(), 2);

    // Entry 1 exists in other capitals, so a draw of it is kept rather than falling back to entry 0.
    std::set<QString> chosen;
    TGameRandom random(5);
    for (int i = 0; i < 40; ++i) {
        QString name, file;
        list.ChooseField(random, name, file);
        chosen.insert(name + "=" + file);
    }
    EXPECT_EQ(chosen, (std::set<QString>{QStringLiteral("Gone=missing.cfg"), QStringLiteral("Sea=fields\\SEA.cfg")}));

    TPoleConfigurationParameters field;
    ASSERT_TRUE(ReadFieldFile(SkinFileName(dir.Path(), QStringLiteral("fields\\SEA.cfg")), field));
    EXPECT_EQ(field.width, 2);
    ASSERT_NE(field.Cell(1), nullptr);
    EXPECT_EQ(field.Cell(1)->resource, QStringLiteral("water"));
}

TEST(SkinNames, ASpriteFileNamedInOtherCaseGivesItsFrames) {
    DefinitionFolder dir;
    dir.Write("Ship.cfg", "disptonextchimney=10\nsistayonpole=1\nsidestroyed=7\n");
    dir.Write("Bang.CFG", "siabangstart=3\nsiabangstop=5\n");
    const auto ship = TShipSpriteConfigurationParameters::Read(SkinFileName(dir.Path(), QStringLiteral("ship.cfg")));
    EXPECT_EQ(ship.dispToNextChimney, 10);
    EXPECT_EQ(ship.stayOnPole, 1);
    EXPECT_EQ(ship.destroyed, 7);
    const auto bang =
        TAnimationSpriteConfigurationParameters::Read(SkinFileName(dir.Path(), QStringLiteral("bang.cfg")));
    EXPECT_EQ(bang.bangStart, 3);
    EXPECT_EQ(bang.bangStop, 5);
}

TEST(SkinNames, ASheetIsFoundWithAnyCaseOfNameAndExtension) {
    DefinitionFolder dir;
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 200));
    ASSERT_TRUE(image.save(dir.Path() + "SEA.BMP", "BMP"));
    ASSERT_TRUE(QDir(dir.Path()).mkdir("Cells"));
    ASSERT_TRUE(image.save(dir.Path() + "Cells/Rock.Bmp", "BMP"));
    EXPECT_EQ(TBitmapResource(QStringLiteral("SEA"), 32, 32, dir.Path(), 0).Count(), 2);
    EXPECT_EQ(TBitmapResource(QStringLiteral("sea"), 32, 32, dir.Path(), 0).Count(), 2);
    EXPECT_EQ(TBitmapResource(QStringLiteral("cells\\rock"), 32, 32, dir.Path(), 0).Count(), 2);
    // A missing one is reported with the name as the skin wrote it.
    try {
        TBitmapResource(QStringLiteral("Sub\\Gone"), 32, 32, dir.Path(), 0);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file ") + dir.Path() + QStringLiteral("Sub\\Gone.bmp"));
    }
}

namespace {

// A sheet of one 32 x 32 frame: black at (0, 0), the rest of another colour.
void WriteBlackCornerSheet(const DefinitionFolder& dir, const QString& name, QRgb rest) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(rest);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    dir.WriteBmp(name, image);
}

}  // namespace

TEST(SkinNames, ASystemColourMaskStaysAsWrittenAndKeysTheDesktopColour) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0};
    QGuiApplication app(argc, argv);
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 0, 0));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0, 90, 0));
    QGuiApplication::setPalette(palette);

    DefinitionFolder dir;
    dir.Write("field.cfg",
              "ctype[0]=1\ncrmaskcolor[0]=clWindowText\nctype[1]=1\ncrmaskcolor[1]=$80000008\n"
              "ctype[2]=1\ncrmaskcolor[2]=clBlack\n");
    TPoleConfigurationParameters field;
    ASSERT_TRUE(ReadFieldFile(dir.Path() + "field.cfg", field));
    EXPECT_EQ(field.Cell(0)->maskColour, SystemColourValue(8));
    EXPECT_EQ(field.Cell(1)->maskColour, SystemColourValue(8));
    EXPECT_EQ(field.Cell(2)->maskColour, 0);  // black written as black is still "drawn opaque"

    std::vector<TObjectBitmapEntry> entries;
    ASSERT_TRUE(ReadObjectBitmapList(dir.Write("objres.cfg", "ship=clBtnText\nmine=clbtnface\n"), entries));
    EXPECT_EQ(entries[0].maskColour, SystemColourValue(18));
    EXPECT_EQ(entries[1].maskColour, SystemColourValue(15));

    WriteBlackCornerSheet(dir, "cell", qRgb(0, 90, 0));
    for (const TColour mask : {field.Cell(0)->maskColour, entries[0].maskColour}) {
        const TBitmapResource sheet(QStringLiteral("cell"), 32, 32, dir.Path(), mask);
        EXPECT_EQ(qAlpha(sheet.Frame(0).pixel(0, 0)), 0) << mask;  // the black the author meant to hide
        EXPECT_EQ(qAlpha(sheet.Frame(0).pixel(1, 0)), 255) << mask;
    }
    // The desktop colour is taken when the sheet is keyed, not when the file was read.
    const TBitmapResource face(QStringLiteral("cell"), 32, 32, dir.Path(), entries[1].maskColour);
    EXPECT_EQ(qAlpha(face.Frame(0).pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(face.Frame(0).pixel(1, 0)), 0);
    const TBitmapResource opaque(QStringLiteral("cell"), 32, 32, dir.Path(), field.Cell(2)->maskColour);
    EXPECT_EQ(qAlpha(opaque.Frame(0).pixel(0, 0)), 255);
}

namespace {

void PutLe(QByteArray& b, int bytes, std::uint32_t v) {
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 16-bit BMP of one row; masks given means bit fields, none means plain 5-5-5.
QByteArray SixteenBitBmp(const std::vector<std::uint16_t>& pixels, const std::vector<std::uint32_t>& masks) {
    const int rowBytes = static_cast<int>((pixels.size() * 2 + 3) / 4 * 4);
    const int offset = 14 + 40 + static_cast<int>(masks.size()) * 4;
    QByteArray b("BM");
    PutLe(b, 4, static_cast<std::uint32_t>(offset + rowBytes));
    PutLe(b, 4, 0);
    PutLe(b, 4, static_cast<std::uint32_t>(offset));
    PutLe(b, 4, 40);
    PutLe(b, 4, static_cast<std::uint32_t>(pixels.size()));
    PutLe(b, 4, 1);
    PutLe(b, 2, 1);
    PutLe(b, 2, 16);
    PutLe(b, 4, masks.empty() ? 0 : 3);
    PutLe(b, 4, static_cast<std::uint32_t>(rowBytes));
    for (int i = 0; i < 4; ++i) PutLe(b, 4, i < 2 ? 2835 : 0);
    for (std::uint32_t m : masks) PutLe(b, 4, m);
    for (std::uint16_t p : pixels) PutLe(b, 2, p);
    while (b.size() < offset + rowBytes) b.append('\0');
    return b;
}

}  // namespace

TEST(SkinNames, SixteenBitSheetsAreKeyedAtTheirOwnDepth) {
    DefinitionFolder dir;
    const struct {
        const char* name;
        std::vector<std::uint32_t> masks;
        std::uint16_t magenta, nearMagenta, blue;
    } cases[] = {
        {"555", {}, 0x7C1F, 0x781F, 0x001F},                        // near: red 30 of 31
        {"565", {0xF800, 0x07E0, 0x001F}, 0xF81F, 0xF83F, 0x001F},  // near: green 1 of 63
        {"555 fields", {0x7C00, 0x03E0, 0x001F}, 0x7C1F, 0x7C3F, 0x001F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("sheet") + QString::fromLatin1(c.name).remove(' ');
        dir.Write(name + ".bmp", SixteenBitBmp({c.magenta, c.nearMagenta, c.blue, c.magenta}, c.masks));
        const QImage read(dir.Path() + name + ".bmp");
        ASSERT_FALSE(read.isNull());
        EXPECT_NE(read.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);  // the magenta does not read back as the key

        const TBitmapResource sheet(name, 1, 1, dir.Path(), StrToMaskColour(QStringLiteral("clFuchsia")));
        ASSERT_EQ(sheet.Count(), 4);
        EXPECT_EQ(qAlpha(sheet.Frame(0).pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(sheet.Frame(1).pixel(0, 0)), 255);
        EXPECT_EQ(qAlpha(sheet.Frame(2).pixel(0, 0)), 255);
        EXPECT_EQ(qAlpha(sheet.Frame(3).pixel(0, 0)), 0);
    }
    // A 24-bit sheet still compares every bit: (248, 0, 248) is not clFuchsia there.
    QImage deep(2, 1, QImage::Format_RGB32);
    deep.setPixel(0, 0, qRgb(255, 0, 255));
    deep.setPixel(1, 0, qRgb(248, 0, 248));
    dir.WriteBmp("deep", deep);
    const TBitmapResource sheet(QStringLiteral("deep"), 1, 1, dir.Path(), RgbColour(255, 0, 255));
    EXPECT_EQ(qAlpha(sheet.Frame(0).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(sheet.Frame(1).pixel(0, 0)), 255);
}

TEST(SkinNames, ABrokenSheetHeaderIsAFileErrorNotACrash) {
    DefinitionFolder dir;
    QByteArray cut = SixteenBitBmp({0x7C1F, 0x7C1F}, {0xF800, 0x07E0, 0x001F});
    dir.Write("cut.bmp", cut.left(60));
    dir.Write("tiny.bmp", "BM");
    for (const char* name : {"cut", "tiny"})
        EXPECT_THROW(TBitmapResource(QString::fromLatin1(name), 1, 1, dir.Path(), RgbColour(255, 0, 255)), EFOpenError)
            << name;
}
