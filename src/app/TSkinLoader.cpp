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
#include "presentation/TSkinLayout.h"
#include "presentation/TSkinReader.h"
#include "presentation/TWindowShape.h"

namespace karvel {

void TSkinLoader::LoadSkin(const QString& name) {
    TMainForm& f = form_;
    const QString folder = f.packageFolder_;
    // Everything is read before anything is built: a skin that stops at a key leaves the window,
    // its game and its dialogs as they were.
    TSkinReader reader(PackageFileResolver::PathFor(folder, name + QStringLiteral(".cfg")), folder);
    const TSkinLayout layout = TSkinLayout::Read(reader, f.slots_);
    auto poleList = std::make_unique<TCfgPoleList>(QStringLiteral("polelist.cfg"), folder);
    TGameTypeList gameTypes =
        TGameTypeList::FromFile(PackageFileResolver::PathFor(folder, QStringLiteral("gtypes.cfg")));

    f.graphics_->HideOverlay();
    LoadMainWindow(layout.frame);
    f.poleList_ = std::move(poleList);
    LoadControls(layout);
    LoadDialogs(layout);
    // The key cursor's picture, which a skin may give; without it the game draws its frame.
    f.paintBox_->SetCellMarkPicture(layout.cellCursorFile.isEmpty() ? QImage() : QImage(layout.cellCursorFile));
    f.cursors_->LoadCursors(folder);
    f.SetPaintBoxCursor(f.cursor_);
    f.gameTypes_ = std::move(gameTypes);
    f.RepaintEverything();
}

void TSkinLoader::LoadMainWindow(const TMainFrameSkin& frame) {
    TMainForm& f = form_;
    f.strip_->SetPanel(frame.setPanelPlace.x(), frame.setPanelPlace.y(), frame.setPanelFile);
    f.dragMask_->Load(frame.captionMaskFile, frame.captionPlace);
    f.fieldOrigin_ = frame.fieldOrigin;
    f.graphics_->LoadBackground(frame.backgroundFile);
    if (ApplyWindowShape(&f, frame.shapeFile, f.paintBox_) > 0) {
        f.paintBox_->setGeometry(0, 0, f.width(), f.height() - f.paintBox_->y());
    }
    f.graphics_->SetScreenSize(f.paintBox_->width(), f.paintBox_->height());
}

void TSkinLoader::LoadControls(const TSkinLayout& layout) {
    TMainForm& f = form_;
    f.controls_->DestroyButtons();
    f.strip_->DestroyObjectButtons();

    TMainCommands& commands = f.Commands();
    for (int i = 0; i < static_cast<int>(layout.buttons.size()); ++i) {
        f.controls_->CreateButton(i, layout.buttons[static_cast<size_t>(i)], commands.ButtonAction(i));
        if (i >= TMainControls::btScrollLeft) f.controls_->Button(i)->SetVisible(false);
    }
    f.slots_ = layout.slotPlaces;
    for (int i = 0; i < static_cast<int>(layout.digits.size()); ++i)
        f.controls_->CreateDigits(i, layout.digits[static_cast<size_t>(i)]);
    for (int i = 0; i < static_cast<int>(layout.bars.size()); ++i)
        f.controls_->CreateBar(i, layout.bars[static_cast<size_t>(i)]);
    for (int i = 0; i < static_cast<int>(layout.labels.size()); ++i)
        f.ApplyLabelSkin(i, layout.labels[static_cast<size_t>(i)]);

    TPlacementStrip& strip = *f.strip_;
    strip.SetPackageFolder(f.packageFolder_);
    strip.SetSlots(f.slots_);
    strip.SetMainButtons(f.controls_->MainButtons());
    strip.SetScrollButtons(f.controls_->Button(TMainControls::btScrollLeft),
                           f.controls_->Button(TMainControls::btScrollRight));
    strip.SetDisplays(f.controls_->AllDigits(), f.controls_->AllBars());
}

void TSkinLoader::LoadDialogs(const TSkinLayout& layout) {
    TMainForm& f = form_;
    f.info_->ApplySkin(layout.information);
    f.menuDialogs_->Build(layout.changeSkin, layout.changeSound, layout.internetSettings);
    // In place: the setup dialog may be open, its list request waiting for the server.
    if (!f.setupForm_) {
        f.setupForm_ = std::make_unique<TSettingsForm>(&f);
        f.ConnectSetupForm();
    }
    f.setupForm_->ApplySkin(layout.setup);
    f.networkForm_->ApplySkin(layout.network);
    f.internetSettings_->LoadStored([&f](const QString& name) { return f.registry_->ReadValue(name); });
}

}  // namespace karvel
