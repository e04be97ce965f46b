#pragma once

#include <QString>
#include <QStringList>

#include "platform/TGameRandom.h"

namespace karvel {

// The skin's list of fields ("polelist.cfg"): one line per field, its name "=" its field file.
class TCfgPoleList {
public:
    // Loads fileName below folder (found as PackageFileResolver finds it); raises EFOpenError when
    // it cannot be opened.
    TCfgPoleList(const QString& fileName, const QString& folder);

    // Picks the field of a new game: a random entry whose file exists below the folder (in any
    // case, with "\" between folders), else entry 0 unchecked. fileName is the value as written.
    // An empty list raises EListError "List index out of bounds (0)".
    void ChooseField(TGameRandom& random, QString& name, QString& fileName) const;

    const QString& Folder() const { return folder_; }
    const QStringList& Lines() const { return lines_; }

private:
    QString folder_;
    QStringList lines_;
};

}  // namespace karvel
