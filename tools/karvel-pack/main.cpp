// karvel-pack: builds the game's skin and sound packages and checks skin folders.
//   karvel-pack pack DIR OUT [--password P] [--kdf-count N]
//   karvel-pack check DIR
//   karvel-pack --help | --version
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "KarvelVersion.h"
#include "PackError.h"
#include "PackageBuilder.h"
#include "platform/PackagePassword.h"

#if __has_include("SkinChecker.h")
#include "SkinChecker.h"
#define KARVEL_PACK_HAS_CHECKER 1
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Usage(QTextStream& err) {
    err << "Usage: karvel-pack pack DIR OUT [--password P] [--kdf-count N]\n"
           "  or:  karvel-pack check DIR\n"
           "  or:  karvel-pack --help | --version\n"
           "pack writes the files under DIR into the package OUT (RAR 5, AES-256); check reports the problems\n"
           "of the skin folder DIR.\n"
           "\n"
           "  --password P     the packages' password (the game's package password by default)\n"
           "  --kdf-count N    the log2 of the key derivation's rounds, 0 to "
        << karvel::Rar5KeyDerivation::kMaxKdfCount
        << " (15)\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n";
    err.flush();
    return kExitUsage;
}

int Pack(const QStringList& args, QTextStream& out, QTextStream& err) {
    QStringList positional;
    QString password = QString::fromLatin1(karvel::kDefaultPackagePassword);
    karvel::pack::Rar5ArchiveWriter::Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--kdf-count")) {
            bool ok = false;
            const int count = i + 1 < args.size() ? args[i + 1].toInt(&ok) : -1;
            if (!ok || count < 0 || count > karvel::Rar5KeyDerivation::kMaxKdfCount) {
                err << "karvel-pack: --kdf-count needs a number from 0 to " << karvel::Rar5KeyDerivation::kMaxKdfCount
                    << "\n";
                return Usage(err);
            }
            options.kdfCount = count;
            ++i;
        } else if (arg == QLatin1String("--password")) {
            if (i + 1 >= args.size()) {
                err << "karvel-pack: --password needs a value\n";
                return Usage(err);
            }
            password = args[++i];
        } else if (arg.startsWith(QLatin1String("--password="))) {
            password = arg.mid(11);
        } else if (arg.startsWith(QLatin1String("--"))) {
            err << "karvel-pack: unknown option " << arg << "\n";
            return Usage(err);
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 2) return Usage(err);
    if (password.isEmpty()) {
        err << "karvel-pack: the password must not be empty\n";
        return kExitUsage;
    }
    try {
        karvel::pack::PackageBuilder builder(positional[0], positional[1], password, options);
        const auto result = builder.Build();
        out << "packed " << result.members << " files (" << result.plainBytes << " bytes) into " << positional[1]
            << "\n";
        return kExitOk;
    } catch (const karvel::pack::PackError& e) {
        err << "karvel-pack: " << e.Message() << "\n";
        return kExitFailed;
    }
}

int Check(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 1) return Usage(err);
#ifdef KARVEL_PACK_HAS_CHECKER
    (void)err;
    return RunSkinCheck(args[0], out);
#else
    (void)out;
    err << "check: not available in this build\n";
    return kExitUsage;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) return Usage(err);
    const QString command = args.takeFirst();
    if (command == QLatin1String("pack")) return Pack(args, out, err);
    if (command == QLatin1String("check")) return Check(args, out, err);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        Usage(out);
        return kExitOk;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        out << "karvel-pack " KARVEL_VERSION "\n";
        return kExitOk;
    }
    err << "karvel-pack: unknown command " << command << "\n";
    return Usage(err);
}
