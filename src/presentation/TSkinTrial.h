#pragma once

#include <QString>

namespace karvel {

// Tries a skin folder as a game would use it, building nothing: skin.cfg read whole, every picture
// it requires decoded (sprite strips with their cell counts), the placement panel, the game types,
// the field list and the three definition files of one game type. A new skin is tried in its
// staging folder before it replaces the one in use.
class TSkinTrial {
public:
    // Raises the first error (EConvertError, EFOpenError, EListError) a load of the folder would meet.
    static void Run(const QString& folder, int gameType);
};

}  // namespace karvel
