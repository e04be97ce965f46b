#pragma once

#include <QString>
#include <QTextStream>
#include <vector>

namespace karvel {

// Checks a skin folder the way the game reads it and reports each problem with its file and
// key: skin.cfg, the fields, the game types with their objects, the cursors, the version file
// and the preview picture.
class SkinChecker {
public:
    explicit SkinChecker(const QString& dir) : dir_(dir) {}

    // Writes one line per problem (and notes, which do not count) and a summary; returns the
    // number of problems.
    int Run(QTextStream& out);

private:
    QString dir_;
};

}  // namespace karvel

// `karvel-pack check DIR`: 0 only when the folder is clean, 1 when it has problems.
int RunSkinCheck(const QString& dir, QTextStream& out);
