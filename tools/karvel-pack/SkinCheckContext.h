#pragma once

#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

namespace karvel {

// What the parts of the skin check share: the folder, the list of problems found, and the
// pictures already looked at.
class SkinCheckContext {
public:
    explicit SkinCheckContext(const QString& dir);

    // The skin folder, ending with "/", so a value from a skin file is appended directly.
    const QString& Folder() const { return folder_; }

    // A problem makes the check fail; a note is printed but does not. key may be empty.
    void Problem(const QString& file, const QString& key, const QString& message);
    void Note(const QString& file, const QString& key, const QString& message);
    int ProblemCount() const { return problems_; }
    const QStringList& Lines() const { return lines_; }

    // The full path of a file a skin file names, found as the game finds it (PackageFileResolver),
    // or an empty string after reporting why it is unusable: missing, a folder, or outside the
    // skin. A name that matches only without regard to case is found and noted.
    QString NamedFile(const QString& file, const QString& key, const QString& value, const QString& what);
    // The path of a file the game looks for by a fixed name (skin.cfg, a cursor, ...), found the
    // same way and noted likewise; empty when there is no such file. Reporting that is the caller's.
    QString FixedFile(const QString& name);

    // The size of a picture, or an invalid size after reporting that it cannot be read.
    QSize PictureSize(const QString& file, const QString& key, const QString& path);

    // Cell sizes of the fields read so far; object sheets are cut into frames of these.
    std::vector<QSize>& FieldCellSizes() { return fieldCellSizes_; }

private:
    void NoteCase(const QString& file, const QString& key, const QString& value, const QString& path);
    void Add(const QString& prefix, const QString& file, const QString& key, const QString& message);

    QString folder_;
    QStringList lines_;
    QSet<QString> seen_;
    int problems_ = 0;
    QHash<QString, QSize> pictures_;
    std::vector<QSize> fieldCellSizes_;
};

}  // namespace karvel
