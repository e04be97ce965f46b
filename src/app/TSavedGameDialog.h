#pragma once

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace karvel {

// The file dialogs of "Save..." and "Load": saved matches (*.kvs), opened in the per-user save
// folder (made when missing), resizable; the save dialog does not ask before it overwrites.
class TSavedGameDialog {
public:
    enum Mode { SaveMode, LoadMode };

    static const QString NameFilter;        // "Karvel save files(*.kvs)"
    static const QString DefaultExtension;  // "kvs"

    // The dialog as it will be shown, for callers that want to run it themselves.
    static std::unique_ptr<QFileDialog> Create(Mode mode, QWidget* parent);
    // Runs the dialog modally; the chosen file, or an empty text when the player cancelled.
    static QString Ask(Mode mode, QWidget* parent);
};

}  // namespace karvel
