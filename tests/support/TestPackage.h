#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "Rar5ArchiveWriter.h"
#include "platform/PackagePassword.h"

namespace karvel::test {

// A package in memory, as karvel-pack writes it: the members (name, content) under the game's
// package password, with a quick key derivation. Only here, in the header, so that only the test
// folders that use it (and link karvel_pack_lib) need the writer.
inline QByteArray TestPackage(const std::vector<std::pair<QString, QByteArray>>& members) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        pack::Rar5ArchiveWriter::Options options;
        options.kdfCount = 10;
        pack::Rar5ArchiveWriter writer(buffer, QString::fromLatin1(kDefaultPackagePassword), options);
        for (const auto& [name, data] : members) writer.AddFile(name, data, 0);
        writer.Finish();
    }
    return bytes;
}

}  // namespace karvel::test
