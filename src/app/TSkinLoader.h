#pragma once

#include <QString>

namespace karvel {

class TMainForm;

// Rebuilds the main window's whole skinned layout from skin.cfg in the package folder, in the
// load's own order: a bad key stops the load where it stands, and what was built before it stays.
class TSkinLoader {
public:
    explicit TSkinLoader(TMainForm& form) : form_(form) {}
    void LoadSkin(const QString& name);

private:
    void LoadMainWindow(class TSkinReader& reader);
    void LoadControls(TSkinReader& reader);
    void LoadDialogs(TSkinReader& reader);

    TMainForm& form_;
};

}  // namespace karvel
