#include "TestSkin.h"

#include <QFile>
#include <QImage>
#include <QTextStream>

namespace karvel::test {

namespace {

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(text.toLatin1());
}

void WriteBitmap(const QString& path, int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "BMP");
}

}  // namespace

void WriteTestSkin(const QString& folder, const std::vector<SkinKind>& kinds) {
    const int width = 21, height = 10, cell = 8;
    WriteText(folder + "gtypes.cfg", "Standard=standard.cfg\nClassic=standard.cfg\n");
    WriteText(folder + "standard.cfg",
              "objres=objres.cfg\nobjectsresources=objres.cfg\nobjects=objkv.cfg\nplayersobjects=plobj.cfg\n");
    WriteText(folder + "polelist.cfg", "Test field=pole.cfg\n");

    QString pole;
    QTextStream p(&pole);
    p << "version=1.0\nwidth=" << width << "\nheight=" << height << "\ncellwidth=" << cell << "\ncellheight=" << cell
      << "\nleftcoord=0\ntopcoord=0\nrightcoord=" << width - 1 << "\nbottomcoord=" << height - 1 << "\n";
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int n = row * width + column;
            const int owner = column < 10 ? 0 : column > 10 ? 1 : 2;
            p << "ctype[" << n << "]=" << (column == 10 ? 2 : 1) << "\n";
            p << "cplayerid[" << n << "]=" << owner << "\n";
            p << "crresource[" << n << "]=water\ncrmaskcolor[" << n << "]=0\n";
        }
    }
    p.flush();
    WriteText(folder + "pole.cfg", pole);
    WriteBitmap(folder + "water.bmp", cell, cell, qRgb(0, 0, 160));
    WriteBitmap(folder + "sheet.bmp", cell * 4, cell * 4, qRgb(200, 200, 200));
    WriteText(folder + "objres.cfg", "sheet=0\n");
    WriteText(folder + "ship.cfg",
              "disptonextchimney=1\nsicannotstay=0\nsistayonpole=1\nsiapodbilistart=2\nsiapodbilistop=3\n"
              "siaburningstart=4\nsiaburningstop=5\nsiafterburning=6\nsiacrashstart=7\nsiacrashstop=8\n"
              "sidestroyed=9\n");
    WriteText(folder + "splash.cfg", "disptonextpart=1\nsiabangstart=10\nsiabangstop=12\nsiafterbang=13\n");

    QString kv, allot;
    QTextStream k(&kv), a(&allot);
    int kind = 0, allotment = 0;
    auto addKind = [&](const SkinKind& s) {
        k << "type[" << kind << "]=" << s.type << "\nname[" << kind << "]=" << s.name << "\nnumbercells[" << kind
          << "]=" << s.parts << "\ndefaultstate[" << kind << "]=0\nconfigurationcells[" << kind << "]=" << s.shape
          << "\nresource[" << kind << "]=sheet\n";
        if (s.type == 2) {
            k << "resourcecfgfilename[" << kind << "]=splash.cfg\nlistofrelieftypesforthisanimation[" << kind
              << "]=0\n";
        } else {
            k << "resourcecfgfilename[" << kind << "]=ship.cfg\npictureforsetbtn[" << kind << "]=btn" << s.name << "\n";
            if (s.canTurn) k << "pictureforsetabtn[" << kind << "]=btn" << s.name << "r\n";
        }
        for (int side = 0; side < 2; ++side) {
            const int copies = side == 0 ? s.leftCopies : s.rightCopies;
            if (copies <= 0) continue;
            a << "playerid[" << allotment << "]=" << side << "\nobjectname[" << allotment << "]=" << s.name
              << "\nnumberobjectcopy[" << allotment << "]=" << copies << "\n";
            ++allotment;
        }
        ++kind;
    };
    for (const SkinKind& s : kinds) addKind(s);
    addKind({"splash", 2, "0", 1, false, 1, 1});
    k.flush();
    a.flush();
    WriteText(folder + "objkv.cfg", kv);
    WriteText(folder + "plobj.cfg", allot);
}

std::vector<SkinKind> StandardFleet(bool mines) {
    std::vector<SkinKind> fleet = {
        {"ship4", 0, "0,1,2,3", 4, true, 1, 1},
        {"ship3", 0, "0,1,2", 3, true, 2, 2},
        {"ship2", 0, "0,1", 2, true, 3, 3},
        {"ship1", 0, "0", 1, false, 4, 4},
    };
    if (mines) fleet.push_back({"mine", 1, "0", 1, false, 2, 2});
    return fleet;
}

}  // namespace karvel::test
