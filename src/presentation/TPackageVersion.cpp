#include "presentation/TPackageVersion.h"

#include <QFileInfo>

#include "definitions/ConfigLines.h"
#include "definitions/ValueConversions.h"
#include "platform/PackageFileResolver.h"

namespace karvel {

const QString TPackageVersion::kSkinNotCompatible =
    QStringLiteral("This skin is not compartible with this version of Karvel");
const QString TPackageVersion::kSoundNotCompatible =
    QStringLiteral("This set of sounds is not compartible with this version of Karvel");

TPackageVersion::Verdict TPackageVersion::CheckSkin(const QString& folder) {
    return Check(folder, QStringLiteral("verksk.cfg"), QStringLiteral("skinversion"));
}

TPackageVersion::Verdict TPackageVersion::CheckSound(const QString& folder) {
    return Check(folder, QStringLiteral("versnd.cfg"), QStringLiteral("soundversion"));
}

int TPackageVersion::ReadVersion(const QString& path, const QString& key) {
    const QStringList lines = LoadPreparedConfigFile(path);
    if (lines.isEmpty()) return 0;
    const QString& first = lines.first();
    const qsizetype eq = first.indexOf(QLatin1Char('='));
    if (eq < 0) return 0;
    if (first.left(eq) != key) return -1;
    return StrToIntStrict(first.mid(eq + 1));
}

TPackageVersion::Verdict TPackageVersion::Check(const QString& folder, const QString& fileName, const QString& key) {
    const QString path = PackageFileResolver::Resolve(folder, fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return Verdict::NoVersionFile;
    return Fits(ReadVersion(path, key)) ? Verdict::Fits : Verdict::DoesNotFit;
}

}  // namespace karvel
