/*
 * Fills one TSkinLayout by running the reader's methods in a fixed sequence and returns it by
 * value. The layout stays a local until the last read succeeds, so an exception on the way
 * discards what was gathered and the caller gets nothing half filled.
 */
#include "presentation/TSkinLayout.h"

namespace karvel {

TSkinLayout TSkinLayout::Read(TSkinReader& reader, const std::array<QPoint, TSkinReader::kSlotCount>& previousSlots) {
    TSkinLayout layout;
    layout.frame = reader.ReadMainFrame();
    for (const QString& name : TSkinReader::MainButtonNames()) layout.buttons.push_back(reader.ReadMainButton(name));
    for (const QString& name : TSkinReader::ScrollButtonNames()) layout.buttons.push_back(reader.ReadMainButton(name));
    // Copied before ReadSlots, which writes just the places the file gives and leaves the others
    // alone.
    layout.slotPlaces = previousSlots;
    reader.ReadSlots(layout.slotPlaces);
    for (const QString& name : TSkinReader::DigitsNames()) layout.digits.push_back(reader.ReadDigits(name));
    for (const QString& name : TSkinReader::BarNames()) layout.bars.push_back(reader.ReadBar(name));
    for (const QString& name : TSkinReader::MainLabelNames()) layout.labels.push_back(reader.ReadMainLabel(name));
    layout.information = reader.ReadInformation();
    layout.changeSkin = reader.ReadChangeSkin();
    layout.changeSound = reader.ReadChangeSound();
    layout.internetSettings = reader.ReadInternetSettings();
    layout.setup = reader.ReadSetup();
    layout.network = reader.ReadNetwork();
    layout.cellCursorFile = reader.ReadCellCursor();
    return layout;
}

}  // namespace karvel
