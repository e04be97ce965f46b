/*
 * Checks TSkinReader on small skin.cfg files written by the tests and, at the end, on the standard
 * packages. SkinDir provides the folder and a reader on it, and Outcome turns a returned value or
 * a raised EGameError into one string to compare. TakenKeys lists the keys a reader has asked for,
 * in order, and so shows where reading stopped. The last test uses that list to hold the whole
 * load to the order of SkinLayoutKeys.
 */
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "SkinTestFiles.h"
#include "definitions/SkinKeyTable.h"
#include "platform/GameError.h"
#include "presentation/TSkinReader.h"

using namespace karvel;
using karvel::test::WriteFile;

namespace {

// A skin folder made of a skin.cfg written from lines, plus empty picture files where asked.
struct SkinDir {
    // Deleted with its files when the SkinDir goes, so it must outlive its readers: they look for
    // pictures when a key is read, not when they are made.
    QTemporaryDir temp;

    // Ends with a slash, since callers append file names directly and compare the joined path with
    // the reader's error text.
    QString Dir() const { return temp.path() + QLatin1Char('/'); }
    // Two bytes are no picture that could be decoded. They are enough here because the cases turn
    // on whether a file can be found and opened.
    void Picture(const QString& name) const { WriteFile(Dir() + name, "BM"); }
    TSkinReader Reader(const QStringList& lines) const {
        // Each call writes skin.cfg anew while the pictures stay, so a test finishes with one
        // reader before it asks for the next. The lines must keep to Latin-1, as other characters
        // are lost.
        WriteFile(Dir() + QStringLiteral("skin.cfg"), lines.join(QLatin1Char('\n')).toLatin1());
        return TSkinReader(Dir() + QStringLiteral("skin.cfg"));
    }
};

// What a call gave, or the message of what it raised.
QString Outcome(const std::function<QString()>& call) {
    // The prefix keeps a raised message apart from a returned text. Other exceptions pass through
    // and fail the test in gtest.
    try {
        return call();
    } catch (const EGameError& e) {
        return QStringLiteral("error: ") + e.Message();
    }
}

QString Show(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
// An invalid QColor has the name of black, so validity is asked first; otherwise "clNone" would
// look like "#000000".
QString Show(const QColor& c) { return c.isValid() ? c.name() : QStringLiteral("no colour"); }

}  // namespace

TEST(SkinReaderValues, EachValueTypeConvertsAndFailsAsTheLoadDoes) {
    SkinDir skin;
    skin.Picture(QStringLiteral("pics/Btn.BMP"));
    const QString dir = skin.Dir();
    using Read = std::function<QString(TSkinReader&)>;
    const Read integer = [](TSkinReader& r) { return QString::number(r.Integer("k")); };
    const Read colour = [](TSkinReader& r) { return Show(r.Colour("k")); };
    const Read flag = [](TSkinReader& r) { return Show(r.Flag("k")); };
    const Read mainStyle = [](TSkinReader& r) { return Show(r.MainStyle("k")); };
    const Read dialogStyle = [](TSkinReader& r) { return Show(r.DialogStyle("k")); };
    const Read file = [](TSkinReader& r) { return r.File("k"); };
    const Read text = [](TSkinReader& r) { return r.Text("k"); };
    struct Case {
        const char* what;
        std::optional<QString> value;  // none: the key is not in the file
        Read read;
        QString expected;
    };
    // The three switches differ: a flag is set by any text, even "0"; a main style takes the word
    // "yes" as false; a dialog style is read as a number, so a word or a missing key raises. "$1F"
    // is 16 + 15 = 31, and "$00FF0000" has its high colour byte in blue, hence "#0000ff". A
    // comment is cut off but the blank before it stays, which makes "5 " a bad number.
    const Case cases[] = {
        {"decimal", QStringLiteral("12"), integer, "12"},
        {"hexadecimal", QStringLiteral("$1F"), integer, "31"},
        {"leading blanks", QStringLiteral("  -5"), integer, "-5"},
        {"blank before a comment", QStringLiteral("5 // note"), integer, "error: '5 ' is not a valid integer value"},
        {"word", QStringLiteral("ten"), integer, "error: 'ten' is not a valid integer value"},
        {"missing integer", std::nullopt, integer, "error: '' is not a valid integer value"},
        {"empty integer", QString(), integer, "error: '' is not a valid integer value"},
        {"colour name", QStringLiteral("clRed"), colour, "#ff0000"},
        {"colour name in lower case", QStringLiteral("clfuchsia"), colour, "#ff00ff"},
        {"colour as blue-green-red", QStringLiteral("$00FF0000"), colour, "#0000ff"},
        {"no colour", QStringLiteral("clNone"), colour, "no colour"},
        {"bad colour", QStringLiteral("reddish"), colour, "error: 'reddish' is not a valid integer value"},
        {"missing colour", std::nullopt, colour, "error: '' is not a valid integer value"},
        {"flag 0 still sets", QStringLiteral("0"), flag, "true"},
        {"empty flag", QString(), flag, "false"},
        {"missing flag", std::nullopt, flag, "false"},
        {"main style 1", QStringLiteral("1"), mainStyle, "true"},
        {"main style word", QStringLiteral("yes"), mainStyle, "false"},
        {"main style missing", std::nullopt, mainStyle, "false"},
        {"dialog style 1", QStringLiteral("1"), dialogStyle, "true"},
        {"dialog style 0", QStringLiteral("0"), dialogStyle, "false"},
        {"dialog style word", QStringLiteral("yes"), dialogStyle, "error: 'yes' is not a valid integer value"},
        {"dialog style missing", std::nullopt, dialogStyle, "error: '' is not a valid integer value"},
        {"file in another case with \\", QStringLiteral("PICS\\btn.bmp"), file, dir + "pics/Btn.BMP"},
        {"file the folder lacks", QStringLiteral("none.bmp"), file, dir + "none.bmp"},
        {"text", QStringLiteral("Start a game"), text, "Start a game"},
        {"missing text", std::nullopt, text, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the file from being empty when the key under test is left out.
        QStringList lines{QStringLiteral("other=1")};
        // An empty text writes "k=" and no value writes no line, so an empty key and a missing key
        // are separate cases.
        if (c.value) lines << QStringLiteral("k=") + *c.value;
        TSkinReader reader = skin.Reader(lines);
        EXPECT_EQ(Outcome([&] { return c.read(reader); }), c.expected);
    }
}

TEST(SkinReaderValues, AKeyWrittenTwiceTakesItsFirstValue) {
    SkinDir skin;
    // The first lines win, giving 7 and 8. Both keys are doubled, so taking the last of either
    // would show as 70 or 80.
    TSkinReader reader = skin.Reader({"btn_set_left0=7", "btn_set_top0=8", "btn_set_left0=70", "btn_set_top0=80"});
    std::array<QPoint, TSkinReader::kSlotCount> places{};
    reader.ReadSlots(places);
    EXPECT_EQ(places[0], QPoint(7, 8));
}

TEST(SkinReaderValues, AMissingSkinFileRaisesTheFileError) {
    SkinDir skin;
    const QString path = skin.Dir() + QStringLiteral("skin.cfg");
    // No Reader call has written skin.cfg, so the constructor itself must raise. The empty return
    // gives Outcome its text type and fails the comparison if nothing is raised.
    EXPECT_EQ(Outcome([&] {
                  TSkinReader reader(path);
                  return QString();
              }),
              QStringLiteral("error: Cannot open file ") + path);
}

TEST(SkinReaderSlots, MissingOrEmptyLeftKeepsTheSlotAndAGivenLeftNeedsItsTop) {
    SkinDir skin;
    std::array<QPoint, TSkinReader::kSlotCount> places;
    // Marks untouched slots with a place that no line below gives, so a skipped slot can be told
    // from a filled one.
    places.fill(QPoint(-1, -1));
    // Slot 1 has an empty left and slots 2, 4, 5 and 6 have none, yet 3 and 7 are filled: a gap
    // does not end the reading.
    TSkinReader reader = skin.Reader({"btn_set_left0=10", "btn_set_top0=20", "btn_set_left1=", "btn_set_top1=99",
                                      "btn_set_left3=30", "btn_set_top3=40", "btn_set_left7=70", "btn_set_top7=80"});
    reader.ReadSlots(places);
    EXPECT_EQ(places[0], QPoint(10, 20));
    EXPECT_EQ(places[1], QPoint(-1, -1));  // empty left: skipped, its top never asked for
    EXPECT_EQ(places[2], QPoint(-1, -1));
    EXPECT_EQ(places[3], QPoint(30, 40));
    EXPECT_EQ(places[7], QPoint(70, 80));
    EXPECT_FALSE(reader.TakenKeys().contains(QStringLiteral("btn_set_top1")));

    // Slot 2 has a left but no top, and the absent top is read as an empty number, which raises.
    TSkinReader noTop = skin.Reader({"btn_set_left0=1", "btn_set_top0=2", "btn_set_left2=5"});
    places.fill(QPoint(-1, -1));
    EXPECT_EQ(Outcome([&] {
                  noTop.ReadSlots(places);
                  return QString();
              }),
              QStringLiteral("error: '' is not a valid integer value"));
    EXPECT_EQ(places[0], QPoint(1, 2));  // filled before the bad key stays filled
    // A key counts as taken when it is asked for, found or not, so the failing key is the last in
    // the list.
    EXPECT_EQ(noTop.TakenKeys().last(), QStringLiteral("btn_set_top2"));
}

TEST(SkinReaderElements, ReadingStopsAtTheFirstBadKeyOrMissingPictureWhereTheLoadWould) {
    SkinDir skin;
    skin.Picture(QStringLiteral("b.bmp"));
    struct Case {
        const char* what;
        QStringList lines;
        std::function<void(TSkinReader&)> read;
        QString error;
        // The last key asked for. It tells apart stops that give the same message: the dialog's
        // background and its mask both name gone.bmp, and this shows that the mask raised the
        // error.
        QString lastKey;
    };
    const QString missing = skin.Dir() + QStringLiteral("gone.bmp");
    // Several cases hold two faults to fix which is met first. A main button reads its keys before
    // it opens the strip, so the count "x" is reported and not gone.bmp. A bar opens its picture
    // right after the file name, so gone.bmp is reported and the default value "x" is never
    // reached.
    const Case cases[] = {
        {"main button without top",
         {"btn_newgame_left=1", "btn_newgame_spritesfilenamebmp=b.bmp"},
         [](TSkinReader& r) { r.ReadMainButton("newgame"); },
         "'' is not a valid integer value",
         "btn_newgame_top"},
        {"main button: its count is read before its picture is loaded",
         {"btn_game_left=1", "btn_game_top=2", "btn_game_spritesfilenamebmp=gone.bmp", "btn_game_numbersprites=x"},
         [](TSkinReader& r) { r.ReadMainButton("game"); },
         "'x' is not a valid integer value",
         "btn_game_numbersprites"},
        {"main button with a missing strip",
         {"btn_help_left=1", "btn_help_top=2", "btn_help_spritesfilenamebmp=gone.bmp", "btn_help_numbersprites=4"},
         [](TSkinReader& r) { r.ReadMainButton("help"); },
         "Cannot open file " + missing,
         "btn_help_defaulthint"},
        {"bar: its picture is loaded before its default value is read",
         {"prg_leftplayer_orientation=0", "prg_leftplayer_left=1", "prg_leftplayer_top=2",
          "prg_leftplayer_spritesfilenamebmp=gone.bmp", "prg_leftplayer_defaultvalue=x"},
         [](TSkinReader& r) { r.ReadBar("leftplayer"); },
         "Cannot open file " + missing,
         "prg_leftplayer_spritesfilenamebmp"},
        {"main label with a bad shadow colour",
         {"txt_status_left=1", "txt_status_top=2", "txt_status_width=3", "txt_status_height=4", "txt_status_fontsize=8",
          "txt_status_fontcolor=clBlack", "txt_status_shadowcolor=clDusk"},
         [](TSkinReader& r) { r.ReadMainLabel("status"); },
         "'clDusk' is not a valid integer value",
         "txt_status_shadowcolor"},
        {"dialog without its drag mask",
         {"bgr_infoform_filenamebmp=gone.bmp", "cap_informationform_filenamebmpmask=gone.bmp"},
         [](TSkinReader& r) { r.ReadInformation(); },
         "Cannot open file " + missing,
         "cap_informationform_filenamebmpmask"},
        {"dialog field whose bold is a word",
         {"cap_changeskinform_filenamebmpmask=b.bmp", "img_infoskin_left=1", "img_infoskin_top=2",
          "txt_infoedit_left=1", "txt_infoedit_top=1", "txt_infoedit_width=1", "txt_infoedit_height=1",
          "txt_infoedit_color=clWhite", "txt_infoedit_fontsize=8", "txt_infoedit_fontcolor=clBlack",
          "txt_infoedit_fontboldenabled=yes"},
         [&](TSkinReader& r) {
             // The preview must exist for reading to get past it to the bold key. It is made here,
             // after the reader, and stays in the shared folder, which does no harm as this is the
             // last case.
             skin.Picture("aboutksk.jpg");
             r.ReadChangeSkin();
         },
         "'yes' is not a valid integer value",
         "txt_infoedit_fontboldenabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSkinReader reader = skin.Reader(c.lines);
        EXPECT_EQ(Outcome([&] {
                      c.read(reader);
                      return QString();
                  }),
                  QStringLiteral("error: ") + c.error);
        // Calling last() needs a list that is not empty; each case asks for at least one key
        // before it fails.
        EXPECT_EQ(reader.TakenKeys().last(), c.lastKey);
    }
}

TEST(SkinReaderElements, TheSkinDialogNeedsItsPreviewPicture) {
    SkinDir skin;
    skin.Picture(QStringLiteral("b.bmp"));
    TSkinReader reader =
        skin.Reader({"cap_changeskinform_filenamebmpmask=b.bmp", "img_infoskin_left=1", "img_infoskin_top=2"});
    // The preview's name is fixed and not taken from a key, so this error can come without any key
    // naming the file.
    EXPECT_EQ(Outcome([&] {
                  reader.ReadChangeSkin();
                  return QString();
              }),
              QStringLiteral("error: Cannot open file ") + skin.Dir() + QStringLiteral("aboutksk.jpg"));
    // The picture is looked for after its position has been read and before the first key of the
    // text field.
    EXPECT_EQ(reader.TakenKeys().last(), QStringLiteral("img_infoskin_top"));
}

// The whole load over the standard packages, element by element in the load's order, takes exactly
// the keys of the checker's table in the table's order, and fills the records from them.
TEST(SkinReaderElements, TheStandardSkinReadsInTheOrderOfTheKeyTable) {
    // The package folder holds both packages, as after the unpacking at the start of a game.
    QTemporaryDir packages;
    // The target is absolute because a relative one would be resolved from the link's own folder.
    // A name already linked is not replaced, so on a clash the skin's file stays.
    for (const QString& from : {karvel::test::StandardSkin(), karvel::test::StandardSkin("../standard-sound/")})
        for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files))
            QFile::link(file.absoluteFilePath(), packages.filePath(file.fileName()));
    // One reader serves the whole load, since the keys add up in its list. The calls below are the
    // order under test: moving, dropping or repeating one changes that list.
    TSkinReader reader(packages.filePath(QStringLiteral("skin.cfg")));
    const TMainFrameSkin frame = reader.ReadMainFrame();
    std::vector<TMainButtonSkin> buttons;
    for (const QString& name : TSkinReader::MainButtonNames()) buttons.push_back(reader.ReadMainButton(name));
    // The scroll buttons follow the main ones in the same vector, so buttons[0] is the first main
    // button.
    for (const QString& name : TSkinReader::ScrollButtonNames()) buttons.push_back(reader.ReadMainButton(name));
    std::array<QPoint, TSkinReader::kSlotCount> places{};
    reader.ReadSlots(places);
    std::vector<TDigitsSkin> digits;
    for (const QString& name : TSkinReader::DigitsNames()) digits.push_back(reader.ReadDigits(name));
    // The result is not kept, but the call is needed for the keys it takes. The same holds for the
    // skin dialog and the internet settings below.
    for (const QString& name : TSkinReader::BarNames()) reader.ReadBar(name);
    std::vector<TMainLabelSkin> labels;
    for (const QString& name : TSkinReader::MainLabelNames()) labels.push_back(reader.ReadMainLabel(name));
    const TInformationSkin info = reader.ReadInformation();
    reader.ReadChangeSkin();
    const TChangeSoundSkin sound = reader.ReadChangeSound();
    reader.ReadInternetSettings();
    const TSetupSkin setup = reader.ReadSetup();
    const TNetworkSkin network = reader.ReadNetwork();
    EXPECT_TRUE(QFileInfo(reader.ReadCellCursor()).isFile());

    QStringList table;
    for (const TSkinKey& key : SkinLayoutKeys()) table << key.name;
    // Equal lists mean the same keys, in the same order and as often, so a key added to the reader
    // needs its entry at the same place in the table.
    EXPECT_EQ(reader.TakenKeys(), table);

    const QString dir = packages.path() + QLatin1Char('/');
    // The list above shows which keys were asked for, not where their values went. These samples
    // check that values reach the right fields, and they follow the standard skin.cfg, so a change
    // there must be made here too.
    EXPECT_EQ(frame.fieldOrigin, QPoint(64, 128));
    EXPECT_EQ(frame.captionMaskFile, dir + QStringLiteral("maincap.bmp"));
    EXPECT_EQ(buttons[0].place, QPoint(178, 10));
    EXPECT_EQ(buttons[0].hint, QStringLiteral("Start a new game"));
    EXPECT_EQ(buttons[0].spritesFile, dir + QStringLiteral("btnnewgame.bmp"));
    EXPECT_EQ(places[1], QPoint(162, 490));
    EXPECT_FALSE(info.frame.dragMaskFile.isEmpty());
    // The two pictures must differ, which would not be so if both states were filled from one key.
    // The places of the master buttons are checked in the same way.
    EXPECT_NE(sound.enableSound.onSpritesFile, sound.enableSound.offSpritesFile);
    EXPECT_NE(setup.masterOn.place, setup.masterOff.place);
    EXPECT_TRUE(network.chat.colour1.isValid());
    EXPECT_GT(labels[2].bounds.width(), 0);
    EXPECT_GT(digits[0].glyphCount, 0);
}
