#include "app/TMainInput.h"

#include <QKeyEvent>
#include <QStringList>

#include "app/TBoardKeys.h"
#include "app/TGameController.h"
#include "app/TMainControls.h"
#include "field/TKVPole.h"
#include "players/TKVHumanPlayer.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TPlacementStrip.h"

namespace karvel {

TMainInput::TMainInput(TMainControls& controls, TPlacementStrip& strip, TMainGraphics& graphics, TGameController& game)
    : controls_(controls), strip_(strip), graphics_(graphics), game_(game) {}

void TMainInput::MouseMove(int x, int y) {
    bool over = controls_.MouseMove(x, y);
    if (strip_.MouseMove(x, y)) over = true;
    if (!over) graphics_.SetHint(QString());
    game_.GameField().TrackPointer(y, x);
    if (boardKeys_) boardKeys_->PointerMoved(x, y);
}

void TMainInput::MouseDown(int x, int y, int button) {
    controls_.MouseDown(x, y, button);
    strip_.MouseDown(x, y, button);
}

void TMainInput::MouseUp(int x, int y, int button) {
    controls_.MouseUp(x, y, button);
    strip_.MouseUp(x, y, button);
    game_.GameField().ReleasePointer();
    game_.HumanPlayer().HandleMouseUp(x, y, button);
    // A right click turns the object, which may be another button's now.
    strip_.MarkSelected();
}

void TMainInput::PlacementButtonClick(int index) {
    const QStringList& names = strip_.EntryNames();
    if (index < 0 || index >= names.size()) return;
    const int orientation = index > 0 && names[index] == names[index - 1] ? 1 : 0;
    game_.HumanPlayer().SelectObjectToPlace(names[index], orientation);
    strip_.MarkSelected();
}

bool TMainInput::KeyPress(QKeyEvent* event) {
    // In a connected network game a key typed here goes to the chat line, and is not typed there.
    if (chatFocus_ && chatFocus_()) {
        event->accept();
        return true;
    }
    return false;
}

}  // namespace karvel
