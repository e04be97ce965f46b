#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>

#include "definitions/TConfigurationParameters.h"
#include "presentation/SkinElements.h"

namespace karvel {

// The main window's own places (skin.cfg's first keys, read in one go because the load reads them
// before it builds anything): placement panel, drag mask, field origin, background and shape.
struct TMainFrameSkin {
    QString setPanelFile;  // bgr_setmain_filenamebmp, shown only while placing
    QPoint setPanelPlace;
    QPoint captionPlace;      // captionbar_left, captionbar_top
    QString captionMaskFile;  // captionbar_maskbitmapfilename, required
    QPoint fieldOrigin;       // pole_position_left, pole_position_top
    QString backgroundFile;   // bgr_mainform_filenamebmp: missing shows a message, the load goes on
    QString shapeFile;        // bgr_mainform_filenamemask: the same
};

// Reads skin.cfg the way the skin load does: every key once, its first occurrence only, in the
// caller's order, and the first bad key stops the reading with its error (EConvertError for a
// number or colour, EFOpenError for a picture that must be there). The element readers take their
// keys in the load's own order and check a required picture where the load would load it, so a
// loader that calls them one after another, building each element as it goes, stops where the
// load stops and keeps what it built before.
class TSkinReader {
public:
    static constexpr int kSlotCount = 8;
    // The orders of the load.
    static const QStringList& MainButtonNames();    // newgame .. close (with nvwset)
    static const QStringList& ScrollButtonNames();  // scrollleft, scrollright (without)
    static const QStringList& DigitsNames();        // score .. facerightplayer
    static const QStringList& BarNames();           // leftplayer, rightplayer
    static const QStringList& MainLabelNames();     // nameleftplayer, namerightplayer, status

    // Opens skin.cfg; files it names are taken below its folder. Raises EFOpenError.
    explicit TSkinReader(const QString& skinFile);
    // The same with the package folder given apart.
    TSkinReader(const QString& skinFile, const QString& packageDir);

    const QString& PackageDir() const { return packageDir_; }  // ends with "/"

    // The value types. A missing key reads as the empty text.
    int Integer(const QString& key);    // EConvertError "'text' is not a valid integer value"
    QColor Colour(const QString& key);  // a name, a system colour or an integer BGR; clNone: invalid QColor
    QString File(const QString& key);   // below the package folder through the package file resolver
    QString Text(const QString& key);
    bool Flag(const QString& key);         // any non-empty text
    bool MainStyle(const QString& key);    // "1" only
    bool DialogStyle(const QString& key);  // an integer, 1 sets it; missing stops
    // Raises EFOpenError when `path` is not a readable file (a picture the load must load).
    static void RequirePicture(const QString& path);
    // Every picture required so far, in order (what a trial of the skin decodes).
    const QStringList& RequiredPictures() const { return pictures_; }

    // The elements.
    TMainFrameSkin ReadMainFrame();
    // Any name of MainButtonNames or ScrollButtonNames; the scroll buttons have no nvwset.
    TMainButtonSkin ReadMainButton(const QString& name);
    // A slot whose left key is missing or empty keeps what `places` holds; a given left needs its top.
    void ReadSlots(std::array<QPoint, kSlotCount>& places);
    TDigitsSkin ReadDigits(const QString& name);
    TBarSkin ReadBar(const QString& name);
    TMainLabelSkin ReadMainLabel(const QString& name);
    TInformationSkin ReadInformation();
    TChangeSkinSkin ReadChangeSkin();    // requires aboutksk.jpg in the package folder
    TChangeSoundSkin ReadChangeSound();  // requires aboutsnd.jpg in the package folder
    TInternetSettingsSkin ReadInternetSettings();
    TSetupSkin ReadSetup();
    TNetworkSkin ReadNetwork();
    // The keyboard's cell cursor picture (bgr_cellcursor_filenamebmp), or empty when the skin
    // gives none and the game draws its own frame.
    QString ReadCellCursor();

    // Every key asked for so far, in order (what a failed load got to, for messages and tests).
    const QStringList& TakenKeys() const { return taken_; }

private:
    QString Take(const QString& key);
    QPoint Place(const QString& prefix);
    QRect Bounds(const QString& prefix);
    TFontSkin Font(const QString& prefix, bool dialog);
    TShadowSkin Shadow(const QString& prefix);
    TDialogFrameSkin Frame(const QString& form, const QString& captionForm);
    TDialogButtonSkin DialogButton(const QString& element);
    TSwitchSkin Switch(const QString& placeElement, const QString& onElement, const QString& offElement);
    TEditSkin Edit(const QString& prefix);
    TTextSkin DialogText(const QString& prefix);
    TShadowTextSkin DialogShadowText(const QString& prefix);
    QString Preview(const QString& fileName);
    void Require(const QString& path);

    TConfigurationParameters params_;
    QString packageDir_;
    QStringList taken_;
    QStringList pictures_;
};

}  // namespace karvel
