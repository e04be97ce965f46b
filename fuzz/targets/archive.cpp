// Arbitrary bytes as a package: no crash, and nothing written outside the target folder.
#include <QDir>
#include <QDirIterator>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/PackagePassword.h"
#include "platform/TRarArchive.h"

KARVEL_FUZZ_TARGET(archive) {
    using namespace karvel;
    const QString scratch = fuzz::ScratchDir();
    const QString path = fuzz::WriteScratch(QStringLiteral("package.ksk"), data, size);
    const QString target = scratch + QStringLiteral("/out");
    TRarArchive rar;
    rar.SetArchiveName(path);
    rar.SetTargetDir(target);
    rar.SetLimits(1 << 20, 4 << 20);
#ifndef KARVEL_FUZZ_REPLAY
    // In process, so that libFuzzer sees the library's coverage and crashes (run.sh explains the fill).
    rar.SetIsolated(false);
#endif
    rar.SetOnReqPassword([](const QString&) { return QString::fromLatin1(kDefaultPackagePassword); });
    (void)rar.Extract();
    // The scratch folder holds the package and the target folder, and nothing else.
    for (const QString& entry : QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("package.ksk") && entry != QLatin1String("out")) std::abort();
    }
    QDir(target).removeRecursively();
    return 0;
}
