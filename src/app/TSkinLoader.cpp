#include "app/TSkinLoader.h"

#include "app/TGameController.h"
#include "app/TMainCommands.h"
#include "app/TMainControls.h"
#include "app/TMainForm.h"
#include "app/TMenuDialogs.h"
#include "app/TNPXRegistry.h"
#include "definitions/TCfgPoleList.h"
#include "network/TInternetSettings.h"
#include "network/TNetworkForm.h"
#include "network/TSettingsForm.h"
#include "platform/PackageFileResolver.h"
#include "presentation/TDragMask.h"
#include "presentation/TInfoPresenter.h"
#include "presentation/TInformationForm.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TPaintBox.h"
#include "presentation/TPictureButton.h"
#include "presentation/TPlacementStrip.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TSkinCursors.h"
#include "presentation/TSkinReader.h"
#include "presentation/TWindowShape.h"

namespace karvel {

void TSkinLoader::LoadSkin(const QString& name) {
    TMainForm& f = form_;
    f.graphics_->HideOverlay();
    const QString folder = f.packageFolder_;
    TSkinReader reader(PackageFileResolver::PathFor(folder, name + QStringLiteral(".cfg")), folder);
    LoadMainWindow(reader);
    LoadControls(reader);
    LoadDialogs(reader);
    // The key cursor's picture, which a skin may give; without it the game draws its frame.
    const QString cellCursor = reader.ReadCellCursor();
    f.paintBox_->SetCellMarkPicture(cellCursor.isEmpty() ? QImage() : QImage(cellCursor));
    f.cursors_->LoadCursors(folder);
    f.SetPaintBoxCursor(f.cursor_);
    f.gameTypes_ = TGameTypeList::FromFile(PackageFileResolver::PathFor(folder, QStringLiteral("gtypes.cfg")));
    f.RepaintEverything();
}

void TSkinLoader::LoadMainWindow(TSkinReader& reader) {
    TMainForm& f = form_;
    const TMainFrameSkin frame = reader.ReadMainFrame();
    f.strip_->SetPanel(frame.setPanelPlace.x(), frame.setPanelPlace.y(), frame.setPanelFile);
    f.dragMask_->Load(frame.captionMaskFile, frame.captionPlace);
    f.fieldOrigin_ = frame.fieldOrigin;
    f.graphics_->LoadBackground(frame.backgroundFile);
    if (ApplyWindowShape(&f, frame.shapeFile, f.paintBox_) > 0) {
        f.paintBox_->setGeometry(0, 0, f.width(), f.height() - f.paintBox_->y());
    }
    f.graphics_->SetScreenSize(f.paintBox_->width(), f.paintBox_->height());
    f.poleList_ = std::make_unique<TCfgPoleList>(QStringLiteral("polelist.cfg"), f.packageFolder_);
}

void TSkinLoader::LoadControls(TSkinReader& reader) {
    TMainForm& f = form_;
    f.controls_->DestroyButtons();
    f.strip_->DestroyObjectButtons();

    TMainCommands& commands = f.Commands();
    const QStringList& names = TSkinReader::MainButtonNames();
    for (int i = 0; i < names.size(); ++i)
        f.controls_->CreateButton(i, reader.ReadMainButton(names[i]), commands.ButtonAction(i));
    const QStringList& scrolls = TSkinReader::ScrollButtonNames();
    for (int i = 0; i < scrolls.size(); ++i) {
        const int index = TMainControls::btScrollLeft + i;
        f.controls_->CreateButton(index, reader.ReadMainButton(scrolls[i]), commands.ButtonAction(index));
        f.controls_->Button(index)->SetVisible(false);
    }

    reader.ReadSlots(f.slots_);
    const QStringList& digits = TSkinReader::DigitsNames();
    for (int i = 0; i < digits.size(); ++i) f.controls_->CreateDigits(i, reader.ReadDigits(digits[i]));
    const QStringList& bars = TSkinReader::BarNames();
    for (int i = 0; i < bars.size(); ++i) f.controls_->CreateBar(i, reader.ReadBar(bars[i]));
    const QStringList& labels = TSkinReader::MainLabelNames();
    for (int i = 0; i < labels.size(); ++i) f.ApplyLabelSkin(i, reader.ReadMainLabel(labels[i]));

    TPlacementStrip& strip = *f.strip_;
    strip.SetPackageFolder(f.packageFolder_);
    strip.SetSlots(f.slots_);
    strip.SetMainButtons(f.controls_->MainButtons());
    strip.SetScrollButtons(f.controls_->Button(TMainControls::btScrollLeft),
                           f.controls_->Button(TMainControls::btScrollRight));
    strip.SetDisplays(f.controls_->AllDigits(), f.controls_->AllBars());
}

void TSkinLoader::LoadDialogs(TSkinReader& reader) {
    TMainForm& f = form_;
    f.info_->ApplySkin(reader.ReadInformation());
    const TChangeSkinSkin skin = reader.ReadChangeSkin();
    const TChangeSoundSkin sound = reader.ReadChangeSound();
    const TInternetSettingsSkin internet = reader.ReadInternetSettings();
    f.menuDialogs_->Build(skin, sound, internet);

    // In place: the setup dialog may be open, its list request waiting for the server.
    if (!f.setupForm_) {
        f.setupForm_ = std::make_unique<TSettingsForm>(&f);
        f.ConnectSetupForm();
    }
    f.setupForm_->ApplySkin(reader.ReadSetup());
    f.networkForm_->ApplySkin(reader.ReadNetwork());
    f.internetSettings_->LoadStored([&f](const QString& name) { return f.registry_->ReadValue(name); });
}

}  // namespace karvel
