#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "KarvelVersion.h"
#include "platform/TPulseLibrary.h"

namespace karvel::test {
namespace {

QString Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QString Captured(const QString& text, const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).captured(1);
}

const QString kAppId = QStringLiteral("page.codeberg.karvel.Karvel");

// project(VERSION) is the one place: the package's changelog, the metainfo's newest release and the
// manual pages carry the same number.
TEST(ReleaseFiles, CarryTheProjectsVersion) {
    const QString changelog = Read(QStringLiteral(KARVEL_SOURCE_DIR "/debian/changelog"));
    // "karvel (3.0) ...": a native package, the version without epoch or Debian revision.
    EXPECT_EQ(Captured(changelog, R"re(^karvel \(([^)]+)\))re"), QStringLiteral(KARVEL_VERSION));

    const QString metainfo = Read(QStringLiteral(KARVEL_METAINFO));
    EXPECT_EQ(Captured(metainfo, R"re(<release version="([^"]+)")re"), QStringLiteral(KARVEL_VERSION));
    EXPECT_EQ(Captured(metainfo, R"re(<launchable type="desktop-id">([^<]+)<)re"), kAppId + QStringLiteral(".desktop"));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KARVEL_SOURCE_DIR "/desktop/") + kAppId + QStringLiteral(".desktop")));

    const QDir man(QStringLiteral(KARVEL_BUILD_DIR "/share/man"));
    if (!man.exists()) GTEST_SKIP() << "help2man is not installed: no manual pages were made";
    for (const char* page : {"man6/karvel.6", "man1/karvel-pack.1", "man1/karvel-sim.1", "man8/karvel-matchmaker.8"}) {
        SCOPED_TRACE(page);
        const QString text = Read(man.filePath(QString::fromLatin1(page)));
        const QString name = QFileInfo(QString::fromLatin1(page)).completeBaseName();
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1 " KARVEL_VERSION "\"").arg(name)))
            << text.left(400).toStdString();
    }
}

QSet<QString> Words(const QString& text) {
    QSet<QString> words;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        words.insert(word);
    return words;
}

// The package build needs what the ordinary build needs: a library the build gains in
// scripts/install-deps.sh is a Build-Depends of debian/control too, and the other way round.
TEST(ReleaseFiles, TheBuildDependenciesFollowTheInstallScript) {
    const QString script = Read(QStringLiteral(KARVEL_SOURCE_DIR "/scripts/install-deps.sh"));
    const QSet<QString> always = Words(Captured(script, R"re(\npackages=\(([^)]*)\))re"));
    const QSet<QString> installed = always + Words(Captured(script, R"re(\npackaging_tools=\(([^)]*)\))re"));
    const QString control = Read(QStringLiteral(KARVEL_SOURCE_DIR "/debian/control"));
    QSet<QString> buildDepends;
    for (QString entry : Captured(control, R"re(\nBuild-Depends:((?:\n .*)*))re").split(QLatin1Char(','))) {
        entry = entry.section(QLatin1Char('('), 0, 0).trimmed();
        if (!entry.isEmpty()) buildDepends.insert(entry);
    }
    ASSERT_TRUE(buildDepends.contains(QStringLiteral("qt6-base-dev"))) << control.toStdString();
    for (const QString& package : buildDepends) {
        if (package == QLatin1String("debhelper-compat")) continue;  // debhelper itself
        EXPECT_TRUE(installed.contains(package)) << package.toStdString() << " is not installed by install-deps.sh";
    }
    // The tests' own libraries stay out of the package build.
    const QSet<QString> testsOnly = {QStringLiteral("libgtest-dev"), QStringLiteral("libgmock-dev"),
                                     QStringLiteral("libbenchmark-dev")};
    for (QString package : always) {
        if (!package.endsWith(QLatin1String("-dev")) || testsOnly.contains(package)) continue;
        if (package == QLatin1String("libjpeg62-turbo-dev")) package = QStringLiteral("libjpeg-dev");
        EXPECT_TRUE(buildDepends.contains(package)) << package.toStdString() << " is not in Build-Depends";
    }
}

// The game loads its sound library by file name at the first cue, out of dpkg-shlibdeps' sight: the
// package that holds that file is named in the game package's Depends by hand.
TEST(ReleaseFiles, TheGamePackageDependsOnTheSoundLibraryItLoads) {
    const QString dpkgQuery = QStandardPaths::findExecutable(QStringLiteral("dpkg-query"));
    if (dpkgQuery.isEmpty()) GTEST_SKIP() << "no dpkg-query: not a Debian system";
    QProcess query;
    query.start(dpkgQuery, {QStringLiteral("-S"), QStringLiteral("*/") + QLatin1String(TPulseLibrary::kName)});
    ASSERT_TRUE(query.waitForFinished(30000));
    const QString found = QString::fromLocal8Bit(query.readAllStandardOutput());
    // "libpulse0:amd64: /usr/lib/x86_64-linux-gnu/libpulse.so.0"
    const QString owner = found.section(QLatin1Char(':'), 0, 0).trimmed();
    ASSERT_FALSE(owner.isEmpty()) << "no package holds " << TPulseLibrary::kName;

    const QString control = Read(QStringLiteral(KARVEL_SOURCE_DIR "/debian/control"));
    QSet<QString> depends;
    for (QString entry :
         Captured(control, R"re(\nPackage: karvel\n(?:.*\n)*?Depends:((?:\n .*)*))re").split(QLatin1Char(','))) {
        entry = entry.section(QLatin1Char('('), 0, 0).trimmed();
        if (!entry.isEmpty()) depends.insert(entry);
    }
    ASSERT_TRUE(depends.contains(QStringLiteral("${shlibs:Depends}"))) << control.toStdString();
    EXPECT_TRUE(depends.contains(owner)) << owner.toStdString() << " is not in the game package's Depends";
}

// What the software centres and the menus read passes their own validators, where those are installed
// (the packaging tools of scripts/install-deps.sh --packaging).
TEST(ReleaseFiles, PassTheirValidators) {
    const struct {
        const char* tool;
        QStringList arguments;
    } checks[] = {
        {"appstreamcli", {"validate", "--no-net", "--explain", QStringLiteral(KARVEL_METAINFO)}},
        {"desktop-file-validate",
         {QStringLiteral(KARVEL_SOURCE_DIR "/desktop/") + kAppId + QStringLiteral(".desktop")}},
    };
    int ran = 0;
    for (const auto& check : checks) {
        const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(check.tool));
        if (tool.isEmpty()) continue;
        SCOPED_TRACE(check.tool);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool, check.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAll());
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        // desktop-file-validate exits 0 on hints and warnings: it has no remark at all on a good file.
        if (QLatin1String(check.tool) == QLatin1String("desktop-file-validate")) {
            EXPECT_TRUE(output.isEmpty()) << output.toStdString();
        }
        ++ran;
    }
    if (ran == 0) GTEST_SKIP() << "neither appstreamcli nor desktop-file-validate is installed";
}

}  // namespace
}  // namespace karvel::test
