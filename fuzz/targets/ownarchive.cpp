// Arbitrary bytes through the game's own reader of stored RAR 5 members (Rar5StoredDirectory,
// Rar5MemberUnpacker): no crash, nothing written outside the target folder, and every file it
// writes has its member's size. The header CRCs are put right first wherever a header's frame can
// be read, or nearly every change to a header would end at its CRC.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cstdlib>
#include <zlib.h>

#include "FuzzSupport.h"
#include "platform/PackagePassword.h"
#include "platform/Rar5StoredDirectory.h"
#include "platform/TRarArchive.h"

namespace {

// Each block: CRC32, size vint (up to 3 bytes), header; then a data area whose size the header's
// flags and the vints after its type give. Stops where the frame does not hold.
void PutHeaderCrcsRight(QByteArray& bytes) {
    qsizetype pos = 8;
    auto vint = [&bytes](qsizetype& at, quint64& value) {
        value = 0;
        for (int shift = 0; shift < 63 && at < bytes.size(); shift += 7) {
            const auto byte = static_cast<unsigned char>(bytes[at++]);
            value |= static_cast<quint64>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    };
    while (pos + 5 <= bytes.size()) {
        qsizetype at = pos + 4;
        quint64 headerSize = 0, type = 0, flags = 0, extra = 0, data = 0;
        if (!vint(at, headerSize) || at - pos - 4 > 3) return;
        const qsizetype end = at + static_cast<qsizetype>(headerSize);
        if (headerSize > static_cast<quint64>(bytes.size()) || end > bytes.size()) return;
        const auto crc = static_cast<quint32>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + pos + 4), static_cast<uInt>(end - pos - 4)));
        for (int i = 0; i < 4; ++i) bytes[pos + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
        if (!vint(at, type) || !vint(at, flags) || ((flags & 1) && !vint(at, extra)) ||
            ((flags & 2) && !vint(at, data)))
            return;
        if (data > static_cast<quint64>(bytes.size() - end)) return;
        pos = end + static_cast<qsizetype>(data);
    }
}

}  // namespace

KARVEL_FUZZ_TARGET(ownarchive) {
    using namespace karvel;
    QByteArray bytes = fuzz::Bytes(data, size);
    PutHeaderCrcsRight(bytes);
    const Rar5StoredDirectory directory = Rar5StoredDirectory::FromBytes(bytes);
    if (!directory.Usable()) return 0;
    const QString scratch = fuzz::ScratchDir();
    const QString path =
        fuzz::WriteScratch(QStringLiteral("package.ksk"), reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()));
    const QString target = scratch + QStringLiteral("/out");
    TRarArchive rar;
    rar.SetArchiveName(path);
    rar.SetTargetDir(target);
    rar.SetLimits(1 << 20, 4 << 20);
    rar.SetOnReqPassword([](const QString&) { return QString::fromLatin1(kDefaultPackagePassword); });
    (void)rar.Extract();
    for (const QString& entry : QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("package.ksk") && entry != QLatin1String("out")) std::abort();
    }
    for (const Rar5StoredMember& member : directory.Members()) {
        if (!rar.ExtractedMembers().contains(member.name) || member.isDir) continue;
        const QFileInfo written(target + QLatin1Char('/') + member.name);
        if (written.exists() && written.size() != member.unpackedSize) std::abort();
    }
    QDir(target).removeRecursively();
    return 0;
}
