#include "SkinCheckContext.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace karvel {

SkinCheckContext::SkinCheckContext(const QString& dir)
    : folder_(QDir::cleanPath(QDir(dir).absolutePath()) + QLatin1Char('/'))
{
}

void SkinCheckContext::Add(const QString& prefix, const QString& file, const QString& key, const QString& message)
{
    QString line = prefix + file;
    if (!key.isEmpty())
        line += QStringLiteral(": ") + key;
    line += QStringLiteral(": ") + message;
    // Files shared by several game types would otherwise report the same fault twice.
    if (seen_.contains(line))
        return;
    seen_.insert(line);
    lines_ << line;
    if (prefix.isEmpty())
        ++problems_;
}

void SkinCheckContext::Problem(const QString& file, const QString& key, const QString& message)
{
    Add(QString(), file, key, message);
}

void SkinCheckContext::Note(const QString& file, const QString& key, const QString& message)
{
    Add(QStringLiteral("note: "), file, key, message);
}

QString SkinCheckContext::NamedFile(const QString& file, const QString& key, const QString& value, const QString& what)
{
    if (value.isEmpty()) {
        Problem(file, key, QStringLiteral("no %1 is named").arg(what));
        return {};
    }
    const QString path = folder_ + value;
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(folder_)) {
        Problem(file, key, QStringLiteral("'%1' lies outside the skin folder").arg(value));
        return {};
    }
    const QFileInfo info(clean);
    if (info.isFile())
        return clean;
    if (info.isDir()) {
        Problem(file, key, QStringLiteral("'%1' is a folder, not a %2").arg(value, what));
        return {};
    }
    // Skins made elsewhere often differ only in case, which matters here.
    const QDir parent = info.absoluteDir();
    for (const QString& entry : parent.entryList(QDir::Files)) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
            Problem(file, key,
                    QStringLiteral("%1 '%2' does not exist (there is '%3': names are case-sensitive)")
                        .arg(what, value, parent.relativeFilePath(entry)));
            return {};
        }
    }
    Problem(file, key, QStringLiteral("%1 '%2' does not exist").arg(what, value));
    return {};
}

QSize SkinCheckContext::PictureSize(const QString& file, const QString& key, const QString& path)
{
    auto cached = pictures_.constFind(path);
    if (cached == pictures_.constEnd()) {
        QImageReader reader(path);
        QSize size;
        const QImage image = reader.read();
        if (!image.isNull())
            size = image.size();
        cached = pictures_.insert(path, size);
        if (!size.isValid())
            Problem(file, key,
                    QStringLiteral("picture '%1' cannot be read: %2")
                        .arg(path.mid(folder_.size()), reader.errorString()));
    }
    return *cached;
}

}  // namespace karvel
