#pragma once

#include <QString>
#include <QStringList>

#include "platform/TGameRandom.h"

namespace karvel {

// The skin's list of fields ("polelist.cfg"): one line per field, its name "=" its field file.
class TCfgPoleList {
public:
    // Loads folder + fileName; raises EFOpenError when it cannot be opened. folder ends with "/".
    TCfgPoleList(const QString& fileName, const QString& folder);

    // Picks the field of a new game: a random entry whose file exists, else entry 0 unchecked.
    // An empty list raises EListError "List index out of bounds (0)".
    void ChooseField(TGameRandom& random, QString& name, QString& fileName) const;

    const QString& Folder() const { return folder_; }
    const QStringList& Lines() const { return lines_; }

private:
    QString folder_;
    QStringList lines_;
};

}  // namespace karvel
