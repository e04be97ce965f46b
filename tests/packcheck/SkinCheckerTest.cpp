/*
 * Runs the skin checker on folders built for the purpose and tests its exit code and the lines it
 * prints. CleanSkin assembles a skin that passes, from copied fixture files, generated pictures
 * and cursors, and a skin.cfg with a line for each key of SkinLayoutKeys. Its tests then alter
 * that skin through SetLine, Write or file operations, call Check and look for the expected line
 * with HasLine. Problems must give exit code 1, while notes must leave it at 0. The last two tests
 * do without CleanSkin and use an absent folder and the built standard skin.
 */
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>

#include "SkinChecker.h"
#include "definitions/SkinKeyTable.h"
#include "platform/CursorTestFiles.h"
#include "platform/TRegionFile.h"

using namespace karvel;

namespace {

// Image format plugins (the JPEG preview) want an application object.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // Made only if no application exists yet, since Qt allows one at a time; TearDown then
    // destroys only the one made here.
    void SetUp() override {
        if (!QCoreApplication::instance()) app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    // Gone before static destruction, which would otherwise tear Qt down under it.
    void TearDown() override { app_.reset(); }

private:
    // QCoreApplication keeps a reference to argc and the argv pointer for its whole life, so both
    // are members and not locals. They are declared before app_ and therefore outlive it even if
    // TearDown is not reached.
    int argc_ = 1;
    char arg0_[5] = "test";
    char* argv_[1] = {arg0_};
    std::unique_ptr<QCoreApplication> app_;
};
// gtest takes ownership of the environment and deletes it. Registering it from a static
// initialiser puts it in place before the tests run, without a main in this file; the variable
// exists only to make that call happen.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

struct CheckResult {
    int exitCode;
    QString output;
};

CheckResult Check(const QString& dir) {
    QString text;
    QTextStream out(&text);
    const int code = RunSkinCheck(dir, out);
    return {code, text};
}

// Both texts must be on the same line, and start pins its beginning. Notes open with "note: " and
// problems with a file name, so a search for "skin.cfg: " plus a key cannot be satisfied by a mere
// note about that key.
bool HasLine(const QString& output, const QString& start, const QString& part) {
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(start) && line.contains(part)) return true;
    return false;
}

void SavePicture(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(path, "BMP"));
}

// A complete skin: the field engineer's fixture (fields, game types, objects) plus a skin.cfg
// giving every layout key a valid value, its pictures, window shapes, cursors, version and preview.
class CleanSkin : public ::testing::Test {
public:
    // The fixture files go first into the empty folder, because QFile::copy does not overwrite;
    // what follows adds to them or replaces them.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QDir fixture(QStringLiteral(KARVEL_TEST_FIXTURES "/skin"));
        for (const QString& name : fixture.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fixture.filePath(name), Path(name)));
        // The widths matter: 48 splits into 4 cells of 12 but not into 5 or 7, 70 splits into 7
        // cells of 10, and 30 does not split into 4. The damage cases swap pictures or cell counts
        // and rely on these remainders.
        SavePicture(Path("pic.bmp"), 30, 20);
        SavePicture(Path("strip4.bmp"), 48, 12);
        SavePicture(Path("icons.bmp"), 70, 10);
        QString error;
        ASSERT_TRUE(TRegionFile::Save(Path("shape.rgn"), {QRect(0, 0, 200, 100)}, &error));
        QImage preview(100, 90, QImage::Format_RGB32);
        preview.fill(Qt::cyan);
        ASSERT_TRUE(preview.save(Path("aboutksk.jpg"), "JPG"));
        Write("verksk.cfg", "// version\nskinversion=10\n");
        const QByteArray cursor = testfiles::CursorFile({{testfiles::MarkedImage(32, 32, Qt::white), 32, {1, 1}}});
        for (const char* name : {"block.cur", "attack.cur", "desship.cur", "default.cur"}) Write(name, cursor);
        testfiles::AniLayout ani;
        ani.frames = {cursor, cursor};
        Write("set.ani", testfiles::AniFile(ani));

        QStringList lines;
        // With one line per key of SkinLayoutKeys, a key added to that table is covered here as
        // soon as ValidValue has a fitting value for it.
        for (const TSkinKey& key : SkinLayoutKeys()) lines << key.name + QLatin1Char('=') + ValidValue(key);
        Write("skin.cfg", lines.join(QLatin1Char('\n')).toLatin1() + '\n');
    }

    static QString ValidValue(const TSkinKey& key) {
        switch (key.kind) {
            case TSkinValueKind::Integer:
                // Taken before the general rule, which for a range starting at 4 would give 5, and
                // the 48 pixels of strip4.bmp do not divide into 5 cells.
                if (key.name.endsWith(QLatin1String("numbersprites"))) return QStringLiteral("4");
                // One above the minimum where the range has room, else the minimum itself: 0..3
                // gives 1. Keys without a range get 10.
                return QString::number(key.hasRange ? key.minimum + (key.maximum > key.minimum ? 1 : 0) : 10);
            case TSkinValueKind::Colour:
                return QStringLiteral("clBlack");
            case TSkinValueKind::Text:
            case TSkinValueKind::Flag:
            case TSkinValueKind::MainStyle:
                return QStringLiteral("1");
            case TSkinValueKind::DialogStyle:
                return QStringLiteral("0");
            case TSkinValueKind::Picture:
            case TSkinValueKind::OptionalPicture:
            case TSkinValueKind::Background:
                if (key.cells == 7) return QStringLiteral("icons.bmp");
                return key.cells == 4 || !key.cellCountKey.isEmpty() ? QStringLiteral("strip4.bmp")
                                                                     : QStringLiteral("pic.bmp");
            case TSkinValueKind::Region:
                return QStringLiteral("shape.rgn");
            case TSkinValueKind::SlotLeft:
            case TSkinValueKind::SlotTop:
                return QStringLiteral("5");
        }
        // Not reached for the kinds listed above. The switch has no default, so a compiler can
        // warn when a kind is added; until it is handled, its keys would be written with nothing
        // after the equals sign.
        return {};
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Replaces the whole file. The QFile is local, so its destructor closes it and the bytes are
    // written out before a check reads them.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Latin-1 maps each byte to one character and back, so Read followed by toLatin1 and Write
    // keeps a file byte for byte. A file that cannot be opened reads as an empty string, just like
    // an empty file.
    QString Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // Replaces the line of `key` in a definition file (removes it when value is null).
    void SetLine(const QString& file, const QString& key, const QString& value) {
        QStringList lines = Read(file).split(QLatin1Char('\n'));
        bool found = false;
        // Goes from the end because removeAt shifts the later lines down; a forward loop would
        // skip the line after a removed one. There is no break, so repeated lines of the key are
        // changed as well.
        for (int i = lines.size() - 1; i >= 0; --i) {
            // The equals sign is part of the match, so btn_set_top3 does not catch a longer name
            // such as btn_set_top30. A line with a blank before the sign is not matched.
            if (lines[i].startsWith(key + QLatin1Char('='))) {
                found = true;
                // Null and empty differ here: QString() removes the line, while "" leaves the key
                // with an empty value. The cases for a missing key and for an empty one depend on
                // this.
                if (value.isNull()) lines.removeAt(i);
                else lines[i] = key + QLatin1Char('=') + value;
            }
        }
        if (!found && !value.isNull()) lines << key + QLatin1Char('=') + value;
        Write(file, lines.join(QLatin1Char('\n')).toLatin1());
    }
    QString Dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(CleanSkin, PassesWithOnlyNotes) {
    const CheckResult result = Check(Dir());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(QLatin1String("no problems found")));
    // The fixture's separator column belongs to nobody: told, not failed.
    EXPECT_TRUE(HasLine(result.output, "note: field.cfg: cplayerid", "belong to nobody"));
}

// Keys named by the skin layout, picked by hand across every window: removing any of them
// must fail the check naming it.
TEST_F(CleanSkin, EveryRequiredKeyIsKnownAndMissingOnesAreNamed) {
    const char* keys[] = {"btn_newgame_top",
                          "bgr_setmain_filenamebmp",
                          "captionbar_maskbitmapfilename",
                          "pole_position_top",
                          "bgr_mainform_filenamemask",
                          "btn_scrollright_numbersprites",
                          "ind_facerightplayer_spritesfilenamebmp",
                          "prg_rightplayer_orientation",
                          "txt_status_shadowcolor",
                          "cap_informationform_filenamebmpmask",
                          "img_info_top",
                          "txt_infoform_shadowsize",
                          "btn_cancelinfoform_spritesfilenamebmp",
                          "txt_infoedit_color",
                          "msk_changesoundform_filenamemsk",
                          "btn_disablesound_spritesfilenamebmp",
                          "txt_isproxyportedit_fontitalicenabled",
                          "btn_uncheckhaveip_spritesfilenamebmp",
                          "part_internet_spritesfilename",
                          "cbx_rightname_height",
                          "btn_waitinginternetopponentoff_spritesfilenamebmp",
                          "btn_searchopponentoff_left",
                          "mem_chat_color2",
                          "txt_captionlabel_shadowpos",
                          "btn_cancelnet_spritesfilenamebmp"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const QString saved = Read("skin.cfg");
        // skin.cfg was written from SkinLayoutKeys, so this fails if that table does not know a
        // key picked here. Without it, removing a line that is not there would prove nothing.
        ASSERT_TRUE(saved.contains(QLatin1String(key) + QLatin1Char('=')));
        SetLine("skin.cfg", QLatin1String(key), QString());
        const CheckResult result = Check(Dir());
        EXPECT_EQ(result.exitCode, 1);
        // Either wording will do, depending on the kind of key. The prefix holds the key with its
        // colon, so a complaint about another key does not count.
        EXPECT_TRUE(HasLine(result.output, QStringLiteral("skin.cfg: %1: ").arg(QLatin1String(key)), "no") ||
                    HasLine(result.output, QStringLiteral("skin.cfg: %1: ").arg(QLatin1String(key)), "missing"))
            << result.output.toStdString();
        Write("skin.cfg", saved.toLatin1());
    }
}

TEST_F(CleanSkin, EachClassOfProblemIsFoundAndNamed) {
    using Damage = std::function<void(CleanSkin&)>;
    // To add a case, give the damage and the line it must cause. The damage may only touch plain
    // files directly in the skin folder, as subfolders are neither saved nor cleared between
    // cases.
    const struct {
        const char* name;
        Damage damage;
        // The place where the problem is reported, which need not be the file that was damaged: a
        // bad shape.rgn shows up under a skin.cfg key that names it, and frames set in splash.cfg
        // under resourcecfgfilename[5] of objkv.cfg.
        const char* start;
        // Text that the same line must hold, often with the offending value. "3 // below" must be
        // quoted as '3 ', since the comment is cut off but the blank before it stays and spoils
        // the integer.
        const char* mentions;
    } cases[] = {
        {"bad integer", [](CleanSkin& s) { s.SetLine("skin.cfg", "bgr_setmain_left", "12px"); },
         "skin.cfg: bgr_setmain_left: ", "'12px' is not a valid integer value"},
        {"comment after a space", [](CleanSkin& s) { s.SetLine("skin.cfg", "ind_time_top", "3 // below"); },
         "skin.cfg: ind_time_top: ", "'3 ' is not a valid integer value"},
        {"empty integer", [](CleanSkin& s) { s.SetLine("skin.cfg", "btn_help_left", ""); },
         "skin.cfg: btn_help_left: ", "empty"},
        {"bad colour", [](CleanSkin& s) { s.SetLine("skin.cfg", "txt_status_fontcolor", "clPink"); },
         "skin.cfg: txt_status_fontcolor: ", "clPink"},
        {"dialog style word", [](CleanSkin& s) { s.SetLine("skin.cfg", "txt_infoedit_fontboldenabled", "yes"); },
         "skin.cfg: txt_infoedit_fontboldenabled: ", "'yes' is not a valid integer value"},
        {"range", [](CleanSkin& s) { s.SetLine("skin.cfg", "txt_nameleftplayer_shadowpos", "7"); },
         "skin.cfg: txt_nameleftplayer_shadowpos: ", "outside 0..3"},
        {"too few button cells", [](CleanSkin& s) { s.SetLine("skin.cfg", "btn_close_numbersprites", "3"); },
         "skin.cfg: btn_close_numbersprites: ", "below the least value 4"},
        {"missing picture", [](CleanSkin& s) { s.SetLine("skin.cfg", "btn_game_spritesfilenamebmp", "nothere.bmp"); },
         "skin.cfg: btn_game_spritesfilenamebmp: ", "'nothere.bmp' does not exist"},
        {"case differs but the folder is missing",
         [](CleanSkin& s) { s.SetLine("skin.cfg", "bgr_setmain_filenamebmp", "GONE\\PIC.bmp"); },
         "skin.cfg: bgr_setmain_filenamebmp: ", "'GONE\\PIC.bmp' does not exist"},
        {"outside with backslashes",
         [](CleanSkin& s) { s.SetLine("objkv.cfg", "resourcecfgfilename[0]", "..\\ship.cfg"); },
         "objkv.cfg: resourcecfgfilename[0]: ", "outside the skin folder"},
        {"outside the folder", [](CleanSkin& s) { s.SetLine("skin.cfg", "bgr_mainform_filenamebmp", "../pic.bmp"); },
         "skin.cfg: bgr_mainform_filenamebmp: ", "outside the skin folder"},
        {"unreadable picture", [](CleanSkin& s) { s.Write("pic.bmp", "BM not really"); },
         "skin.cfg: bgr_setmain_filenamebmp: ", "cannot be read"},
        {"strip cells", [](CleanSkin& s) { s.SetLine("skin.cfg", "ind_score_numbersprites", "5"); },
         "skin.cfg: ind_score_spritesfilenamebmp: ", "48 pixels wide, which does not divide into 5 cells"},
        {"dialog button strip", [](CleanSkin& s) { s.SetLine("skin.cfg", "btn_okskin_spritesfilenamebmp", "pic.bmp"); },
         "skin.cfg: btn_okskin_spritesfilenamebmp: ", "does not divide into 4 cells"},
        {"icon strip", [](CleanSkin& s) { s.SetLine("skin.cfg", "imgs_info_bmpfilename", "strip4.bmp"); },
         "skin.cfg: imgs_info_bmpfilename: ", "does not divide into 7 cells"},
        {"slot top", [](CleanSkin& s) { s.SetLine("skin.cfg", "btn_set_top3", QString()); },
         "skin.cfg: btn_set_top3: ", "missing"},
        {"region length 0", [](CleanSkin& s) { s.Write("shape.rgn", QByteArray(4, '\0')); },
         "skin.cfg: bgr_mainform_filenamemask: ", "holds no region"},
        {"region damaged", [](CleanSkin& s) { s.Write("shape.rgn", QByteArray("\x40\0\0\0garbage", 11)); },
         "skin.cfg: msk_netform_filenamemsk: ", "past the end"},
        {"cursor refused", [](CleanSkin& s) { s.Write("block.cur", "not a cursor"); }, "block.cur: ", "refused"},
        {"cursor missing", [](CleanSkin& s) { QFile::remove(s.Path("default.cur")); }, "default.ani/.cur: ", "slot 15"},
        {"animated wins", [](CleanSkin& s) { s.Write("attack.ani", "RIFF\x04\0\0\0ACON"); }, "attack.ani: ", "refused"},
        {"version value", [](CleanSkin& s) { s.Write("verksk.cfg", "skinversion=20\n"); },
         "verksk.cfg: skinversion: ", "version 20 is refused"},
        {"version blanks", [](CleanSkin& s) { s.Write("verksk.cfg", "skinversion = 10\n"); },
         "verksk.cfg: skinversion : ", "must be exactly"},
        {"version missing", [](CleanSkin& s) { QFile::remove(s.Path("verksk.cfg")); }, "verksk.cfg: ", "missing"},
        {"preview", [](CleanSkin& s) { s.Write("aboutksk.jpg", "jpeg?"); }, "aboutksk.jpg: ", "JPEG"},
        {"field list", [](CleanSkin& s) { s.Write("polelist.cfg", "Sea=nofield.cfg\n"); },
         "polelist.cfg: line 1: ", "'nofield.cfg' does not exist"},
        {"cell without type", [](CleanSkin& s) { s.SetLine("field.cfg", "ctype[37]", QString()); },
         "field.cfg: ctype: ", "no cell type for cells 37"},
        {"grid too wide", [](CleanSkin& s) { s.SetLine("field.cfg", "width", "101"); },
         "field.cfg: width: ", "outside 1..100"},
        {"window outside", [](CleanSkin& s) { s.SetLine("field.cfg", "rightcoord", "21"); },
         "field.cfg: leftcoord/rightcoord: ", "0..21"},
        {"no placeable cells",
         [](CleanSkin& s) {
             // Hands the cells of player 1 to player 0. The captured index is put back, so cells
             // change owner but keep their place and type.
             QString text = s.Read("field.cfg");
             text.replace(QRegularExpression("cplayerid\\[(\\d+)\\]=1"), "cplayerid[\\1]=0");
             s.Write("field.cfg", text.toLatin1());
         },
         "field.cfg: ctype: ", "player 1 owns no cell of type 1"},
        {"cell bitmap", [](CleanSkin& s) { QFile::remove(s.Path("sea.bmp")); }, "field.cfg: crresource[", "'sea.bmp'"},
        {"field number", [](CleanSkin& s) { s.SetLine("field.cfg", "cellwidth", "eight"); }, "field.cfg: ", "'eight'"},
        {"game type file", [](CleanSkin& s) { s.Write("gtypes.cfg", "Standard=standard.cfg\nClassic=gone.cfg\n"); },
         "gtypes.cfg: Classic: ", "'gone.cfg' does not exist"},
        {"no game type", [](CleanSkin& s) { s.Write("gtypes.cfg", "// none\n"); },
         "gtypes.cfg: ", "lists no game type"},
        {"game type key", [](CleanSkin& s) { s.SetLine("standard.cfg", "objects", QString()); },
         "standard.cfg: objects: ", "no object kinds file"},
        {"object sheet", [](CleanSkin& s) { SavePicture(s.Path("ship2.bmp"), 20, 8); },
         "objres.cfg: ship2: ", "not a whole number of 8 x 8 frames"},
        {"shape outside box", [](CleanSkin& s) { s.SetLine("objkv.cfg", "configurationcells[2]", "0,100"); },
         "objkv.cfg: configurationcells[2]: ", "outside the 10 x 10 box"},
        {"shape count", [](CleanSkin& s) { s.SetLine("objkv.cfg", "numbercells[1]", "4"); },
         "objkv.cfg: configurationcells[1]: ", "3 entries but numbercells is 4"},
        {"kind bitmap", [](CleanSkin& s) { s.SetLine("objkv.cfg", "resource[0]", "ship9"); },
         "objkv.cfg: resource[0]: ", "'ship9' is not listed in objres.cfg"},
        {"kind gap",
         [](CleanSkin& s) {
             // Renumbers the entries with index 3 as 7, which leaves index 3 empty. The moved kind
             // now lies behind a gap, and the check must say so instead of dropping it in silence.
             QString text = s.Read("objkv.cfg");
             text.replace(QRegularExpression("\\[3\\]"), "[7]");
             s.Write("objkv.cfg", text.toLatin1());
         },
         "objkv.cfg: name[7]: ", "never found"},
        {"button picture", [](CleanSkin& s) { QFile::remove(s.Path("btn_ship3r.bmp")); },
         "objkv.cfg: pictureforsetabtn[1]: ", "'btn_ship3r.bmp' does not exist"},
        {"sprite frames", [](CleanSkin& s) { s.SetLine("splash.cfg", "siabangstop", "9"); },
         "objkv.cfg: resourcecfgfilename[5]: ", "reaches frame 9"},
        {"sprite frames near the integer limit",
         [](CleanSkin& s) {
             // 2147483647 is the largest 32-bit signed integer, so adding 1 to the stop would not
             // fit. The frame expected in the message is 2147483620, 20 past the start and short
             // of the stop.
             s.SetLine("splash.cfg", "siabangstart", "2147483600");
             s.SetLine("splash.cfg", "siabangstop", "2147483647");
         },
         "objkv.cfg: resourcecfgfilename[5]: ", "reaches frame 2147483620"},
        {"sprite file", [](CleanSkin& s) { s.SetLine("objkv.cfg", "resourcecfgfilename[0]", "nosprite.cfg"); },
         "objkv.cfg: resourcecfgfilename[0]: ", "does not exist"},
        {"unknown kind", [](CleanSkin& s) { s.SetLine("players_standard.cfg", "objectname[2]", "ship7"); },
         "players_standard.cfg: objectname[2]: ", "no kind named 'ship7'"},
        {"owner", [](CleanSkin& s) { s.SetLine("players_classic.cfg", "playerid[0]", "3"); },
         "players_classic.cfg: playerid[0]: ", "neither 0 nor 1"},
        {"no placement button", [](CleanSkin& s) { s.SetLine("objkv.cfg", "pictureforsetbtn[4]", ""); },
         "players_standard.cfg: objectname[4]: ", "can never be placed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir backup;
        ASSERT_TRUE(backup.isValid());
        const QStringList files = QDir(Dir()).entryList(QDir::Files);
        for (const QString& f : files) ASSERT_TRUE(QFile::copy(Path(f), backup.filePath(f)));
        c.damage(*this);
        const CheckResult result = Check(Dir());
        // EXPECT and not ASSERT, so that a failed case does not end the loop before the skin is
        // restored and the other cases have run.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(HasLine(result.output, QLatin1String(c.start), QLatin1String(c.mentions)))
            << result.output.toStdString();
        // Put the clean skin back for the next case.
        for (const QString& f : QDir(Dir()).entryList(QDir::Files)) QFile::remove(Path(f));
        // QFile::copy does not overwrite, so the folder has to be emptied first. That also drops
        // files a case added, such as attack.ani, which would otherwise be used instead of
        // attack.cur in later cases.
        for (const QString& f : files) ASSERT_TRUE(QFile::copy(backup.filePath(f), Path(f)));
    }
}

TEST_F(CleanSkin, NotesDoNotFailTheCheck) {
    SetLine("skin.cfg", "btn_newgame_lfet", "3");               // a typo of a key is told...
    // This key accepts a word, while txt_infoedit_fontboldenabled is refused for 'yes' in the
    // damage table: the two style kinds follow different rules.
    SetLine("skin.cfg", "txt_status_fontboldenabled", "bold");  // ...a main label style word is fine
    SetLine("skin.cfg", "btn_set_left4", "");                   // an empty slot is skipped
    // The top may be missing here because the slot's left is empty. btn_set_top3, whose left is
    // still set, counts as a problem in the damage table.
    SetLine("skin.cfg", "btn_set_top4", QString());
    SetLine("skin.cfg", "txt_infoedit_color", "clBtnFace");  // desktop colours, by name...
    SetLine("skin.cfg", "mem_chat_color2", "$80000005");     // ...or by number
    const CheckResult result = Check(Dir());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(HasLine(result.output, "note: skin.cfg: btn_newgame_lfet: ", "not a skin key"));
}

// Names that differ only in case, or use "\" between folders, load in the game: the check finds
// the files as the game does and only notes the case.
TEST_F(CleanSkin, NamesInOtherCaseAreFoundAndNoted) {
    SetLine("skin.cfg", "bgr_setmain_filenamebmp", "PIC.BMP");
    ASSERT_TRUE(QDir(Dir()).mkdir("Sprites"));
    ASSERT_TRUE(QFile::rename(Path("ship.cfg"), Path("Sprites/Ship.cfg")));
    QString kinds = Read("objkv.cfg");
    kinds.replace(QLatin1String("=ship.cfg"), QLatin1String("=sprites\\SHIP.cfg"));
    Write("objkv.cfg", kinds.toLatin1());
    // From here the files are renamed and the references left alone, the reverse of the PIC.BMP
    // change above; both directions must be matched.
    ASSERT_TRUE(QFile::rename(Path("polelist.cfg"), Path("POLELIST.CFG")));
    ASSERT_TRUE(QFile::rename(Path("sea.bmp"), Path("SEA.BMP")));

    const CheckResult result = Check(Dir());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(HasLine(result.output, "note: skin.cfg: bgr_setmain_filenamebmp: ", "'pic.bmp' only without regard"))
        << result.output.toStdString();
    EXPECT_TRUE(HasLine(result.output, "note: objkv.cfg: resourcecfgfilename[", "'Sprites/Ship.cfg'"));
    EXPECT_TRUE(HasLine(result.output, "note: polelist.cfg: ", "'POLELIST.CFG'"));
    EXPECT_TRUE(HasLine(result.output, "note: field.cfg: crresource[", "'SEA.BMP'"));
    // An exact name is not noted.
    EXPECT_FALSE(HasLine(result.output, "note: skin.cfg: bgr_mainform_filenamebmp", "regard to case"));
}

TEST(SkinChecker, AFolderThatIsNotThereFails) {
    const CheckResult result = Check(QStringLiteral("/nonexistent/skin"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains(QLatin1String("not a folder")));
}

// The standard skin, when this build made it: clean, and without btn_newgame_top it fails.
TEST(SkinChecker, StandardSkinIsCleanAndAMissingKeyFailsIt) {
    const QString skin = QStringLiteral(KARVEL_BUILD_DIR "/assets/standard-skin");
    // The skin comes from the build folder, so a build that did not make it skips the test rather
    // than failing it.
    if (!QFileInfo(skin + "/skin.cfg").isFile()) GTEST_SKIP() << "standard skin not built in this build folder";
    const CheckResult clean = Check(skin);
    EXPECT_EQ(clean.exitCode, 0) << clean.output.toStdString();

    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    for (const QString& f : QDir(skin).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(skin + "/" + f, copy.filePath(f)));
    QFile cfg(copy.filePath("skin.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(cfg.readAll()).split(QLatin1Char('\n'));
    cfg.close();
    const qsizetype before = lines.size();
    // Blanks in front are trimmed and no equals sign is asked for, so the line goes however it is
    // spaced.
    lines.removeIf([](const QString& l) { return l.trimmed().startsWith(QLatin1String("btn_newgame_top")); });
    // If nothing had been removed, the copy would still be clean, and the failure expected below
    // could not be put down to the key.
    ASSERT_LT(lines.size(), before);
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cfg.write(lines.join(QLatin1Char('\n')).toLatin1());
    // Closing flushes the buffered text; the check opens the file on its own and could otherwise
    // find it cut short or empty.
    cfg.close();
    const CheckResult broken = Check(copy.path());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(HasLine(broken.output, "skin.cfg: btn_newgame_top: ", "missing")) << broken.output.toStdString();
}
