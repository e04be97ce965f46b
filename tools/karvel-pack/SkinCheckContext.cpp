#include "SkinCheckContext.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "platform/PackageFileResolver.h"

namespace karvel {

SkinCheckContext::SkinCheckContext(const QString& dir)
    : folder_(QDir::cleanPath(QDir(dir).absolutePath()) + QLatin1Char('/')) {}

void SkinCheckContext::Add(const QString& prefix, const QString& file, const QString& key, const QString& message) {
    QString line = prefix + file;
    if (!key.isEmpty()) line += QStringLiteral(": ") + key;
    line += QStringLiteral(": ") + message;
    // Files shared by several game types would otherwise report the same fault twice.
    if (seen_.contains(line)) return;
    seen_.insert(line);
    lines_ << line;
    if (prefix.isEmpty()) ++problems_;
}

void SkinCheckContext::Problem(const QString& file, const QString& key, const QString& message) {
    Add(QString(), file, key, message);
}

void SkinCheckContext::Note(const QString& file, const QString& key, const QString& message) {
    Add(QStringLiteral("note: "), file, key, message);
}

QString SkinCheckContext::NamedFile(const QString& file, const QString& key, const QString& value,
                                    const QString& what) {
    if (value.isEmpty()) {
        Problem(file, key, QStringLiteral("no %1 is named").arg(what));
        return {};
    }
    if (!PackageFileResolver::StaysInsidePackage(value)) {
        Problem(file, key, QStringLiteral("'%1' lies outside the skin folder").arg(value));
        return {};
    }
    // Found as the game finds it: "\" between folders, case ignored where nothing matches exactly.
    const QString path = PackageFileResolver::Resolve(folder_, value);
    if (path.isEmpty()) {
        Problem(file, key, QStringLiteral("%1 '%2' does not exist").arg(what, value));
        return {};
    }
    if (QFileInfo(path).isDir()) {
        Problem(file, key, QStringLiteral("'%1' is a folder, not a %2").arg(value, what));
        return {};
    }
    NoteCase(file, key, value, path);
    return path;
}

QString SkinCheckContext::FixedFile(const QString& name) {
    const QString path = PackageFileResolver::Resolve(folder_, name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    NoteCase(name, {}, name, path);
    return path;
}

void SkinCheckContext::NoteCase(const QString& file, const QString& key, const QString& value, const QString& path) {
    if (!PackageFileResolver::MatchesOnlyIgnoringCase(folder_, value)) return;
    // The skin loads, but a careful author may want the names to agree.
    Note(file, key,
         QStringLiteral("'%1' is found as '%2' only without regard to case").arg(value, path.mid(folder_.size())));
}

QSize SkinCheckContext::PictureSize(const QString& file, const QString& key, const QString& path) {
    auto cached = pictures_.constFind(path);
    if (cached == pictures_.constEnd()) {
        QImageReader reader(path);
        QSize size;
        const QImage image = reader.read();
        if (!image.isNull()) size = image.size();
        cached = pictures_.insert(path, size);
        if (!size.isValid())
            Problem(
                file, key,
                QStringLiteral("picture '%1' cannot be read: %2").arg(path.mid(folder_.size()), reader.errorString()));
    }
    return *cached;
}

}  // namespace karvel
