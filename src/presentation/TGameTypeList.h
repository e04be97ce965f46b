#pragma once

#include <QString>
#include <QStringList>

namespace karvel {

// The game types a skin offers ("gtypes.cfg"): each line pairs a name with the definition file of
// that game type, both in file order. The game knows two names by index, 0 "Standard" and
// 1 "Classic"; the index is what the settings keep and what peers exchange.
class TGameTypeList {
public:
    static constexpr int kStandard = 0;
    static constexpr int kClassic = 1;

    TGameTypeList() = default;
    // Reads the file (Part of every skin load); lines without "=" are ignored. Raises EFOpenError
    // when it cannot be read and EConvertError for a bracketed index that is not a number.
    static TGameTypeList FromFile(const QString& path);
    static TGameTypeList FromLines(QStringList lines);

    const QStringList& Names() const { return names_; }  // as the new-game dialog lists them
    const QStringList& Files() const { return files_; }  // as written, relative to the package folder
    bool IsEmpty() const { return names_.isEmpty(); }

    // The name of a known index; empty for any other.
    static QString GameTypeName(int index);
    // The file paired with the first listed name of the index; when none matches, the first listed
    // file; an empty list gives an empty name (no game type can be read from it).
    QString GameTypeFile(int index) const;
    // 1 for "Classic", 0 for "Standard" and for any other name.
    static int GameTypeIndex(const QString& name);
    // Whether some listed name is the index's name.
    bool HasGameType(int index) const;

private:
    QStringList names_;
    QStringList files_;
};

}  // namespace karvel
