#pragma once

#include <QString>

namespace karvel {

class TMainForm;

// Rebuilds the main window's whole skinned layout from skin.cfg in the package folder. The whole
// file is read first, so a bad key stops the load before anything changed; the dialogs take the
// new skin in place, also while one is open.
class TSkinLoader {
public:
    explicit TSkinLoader(TMainForm& form) : form_(form) {}
    void LoadSkin(const QString& name);

private:
    void LoadMainWindow(const struct TMainFrameSkin& frame);
    void LoadControls(const struct TSkinLayout& layout);
    void LoadDialogs(const TSkinLayout& layout);

    TMainForm& form_;
};

}  // namespace karvel
