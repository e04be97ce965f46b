#pragma once

#include <QPoint>
#include <array>
#include <vector>

#include "presentation/SkinElements.h"
#include "presentation/TSkinReader.h"

namespace karvel {

// Everything skin.cfg says about the windows, read whole in the skin load's order before anything
// is built from it: a bad key stops the reading with its error and leaves the window as it was.
struct TSkinLayout {
    TMainFrameSkin frame;
    // The main buttons, then the two scroll buttons, in the order of TSkinReader's name lists.
    std::vector<TMainButtonSkin> buttons;
    std::array<QPoint, TSkinReader::kSlotCount> slotPlaces{};
    std::vector<TDigitsSkin> digits;
    std::vector<TBarSkin> bars;
    std::vector<TMainLabelSkin> labels;
    TInformationSkin information;
    TChangeSkinSkin changeSkin;
    TChangeSoundSkin changeSound;
    TInternetSettingsSkin internetSettings;
    TSetupSkin setup;
    TNetworkSkin network;
    QString cellCursorFile;  // the key cursor's picture, empty when the game draws its frame

    // `previousSlots`: where a slot stays when skin.cfg gives it no place (the previous skin's places).
    static TSkinLayout Read(TSkinReader& reader, const std::array<QPoint, TSkinReader::kSlotCount>& previousSlots);
};

}  // namespace karvel
