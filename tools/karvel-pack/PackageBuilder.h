#pragma once

#include <QString>
#include <QStringList>

#include "Rar5ArchiveWriter.h"

namespace karvel::pack {

// `karvel-pack pack`: every visible file under a folder becomes a member named by its path relative
// to that folder (top-level files at the archive's top level), in sorted order. The archive is written
// to a temporary file beside the output and renamed over it only when complete, so a failed pack
// never leaves a broken archive under the output's name.
class PackageBuilder {
public:
    struct Result {
        int members = 0;
        qint64 plainBytes = 0;
    };

    PackageBuilder(QString sourceDir, QString outputPath, QString password, Rar5ArchiveWriter::Options options = {});

    Result Build();  // throws PackError with a message for the user

    // Relative names of the files to pack; `excluded` (an absolute path, usually the output) is left out.
    static QStringList CollectMembers(const QString& sourceDir, const QString& excluded = {});

private:
    QString sourceDir_;
    QString outputPath_;
    QString password_;
    Rar5ArchiveWriter::Options options_;
};

}  // namespace karvel::pack
