#include "PackageBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <limits>
#include <sys/stat.h>

#include "PackError.h"

namespace karvel::pack {

namespace {

std::uint32_t ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return Rar5ArchiveWriter::kRegularFileMode;
    return static_cast<std::uint32_t>(st.st_mode);
}

std::uint32_t MtimeOf(const QFileInfo& info) {
    const qint64 secs = info.lastModified().toSecsSinceEpoch();
    return static_cast<std::uint32_t>(std::clamp<qint64>(secs, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

PackageBuilder::PackageBuilder(QString sourceDir, QString outputPath, QString password,
                               Rar5ArchiveWriter::Options options)
    : sourceDir_(std::move(sourceDir)),
      outputPath_(std::move(outputPath)),
      password_(std::move(password)),
      options_(std::move(options)) {}

QStringList PackageBuilder::CollectMembers(const QString& sourceDir, const QString& excluded) {
    const QDir root(QFileInfo(sourceDir).absoluteFilePath());
    const QString excludedCanonical = excluded.isEmpty() ? QString() : QFileInfo(excluded).canonicalFilePath();
    QStringList names;
    QDirIterator it(root.path(), QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!excludedCanonical.isEmpty() && info.canonicalFilePath() == excludedCanonical) continue;
        names << root.relativeFilePath(info.filePath());
    }
    names.sort();
    return names;
}

PackageBuilder::Result PackageBuilder::Build() {
    const QFileInfo source(sourceDir_);
    if (!source.exists()) throw PackError(QStringLiteral("%1: no such folder").arg(sourceDir_));
    if (!source.isDir()) throw PackError(QStringLiteral("%1: not a folder").arg(sourceDir_));
    const QFileInfo output(outputPath_);
    if (output.isDir()) throw PackError(QStringLiteral("%1: is a folder").arg(outputPath_));
    if (!output.absoluteDir().exists())
        throw PackError(QStringLiteral("%1: the folder %2 does not exist").arg(outputPath_, output.absolutePath()));

    const QStringList names = CollectMembers(sourceDir_, output.absoluteFilePath());
    if (names.isEmpty()) throw PackError(QStringLiteral("%1: no files to pack").arg(sourceDir_));
    for (const QString& name : names)
        if (const auto problem = Rar5ArchiveWriter::NameProblem(name)) throw PackError(*problem);

    QSaveFile file(output.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        throw PackError(QStringLiteral("cannot write %1: %2").arg(outputPath_, file.errorString()));
    Result result;
    Rar5ArchiveWriter writer(file, password_, options_);
    const QDir root(source.absoluteFilePath());
    for (const QString& name : names) {
        const QString path = root.filePath(name);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw PackError(QStringLiteral("cannot read %1: %2").arg(path, in.errorString()));
        const QByteArray data = in.readAll();
        if (in.error() != QFileDevice::NoError)
            throw PackError(QStringLiteral("cannot read %1: %2").arg(path, in.errorString()));
        writer.AddFile(name, data, MtimeOf(QFileInfo(path)), ModeOf(path));
        ++result.members;
        result.plainBytes += data.size();
    }
    writer.Finish();
    // Until commit() the archive lives under a temporary name; on any throw above QSaveFile drops it.
    if (!file.commit()) throw PackError(QStringLiteral("cannot write %1: %2").arg(outputPath_, file.errorString()));
    return result;
}

}  // namespace karvel::pack
