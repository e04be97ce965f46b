#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/PackageFileResolver.h"

using namespace karvel;

namespace {

// A package folder "pkg" with a file beside it, outside the package, that no name may reach.
class PackageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath("pkg/Sub/Deeper"));
        for (const char* name :
             {"pkg/Sea.bmp", "pkg/Sub/Ship.cfg", "pkg/Sub/Deeper/x.cfg", "pkg/both.cfg", "pkg/BOTH.cfg", "outside.cfg"})
            Touch(name);
    }
    void Touch(const QString& name) {
        QFile f(root_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toLatin1());
    }
    QString Pkg() const { return root_.filePath("pkg"); }
    QString In(const QString& relative) const { return Pkg() + QLatin1Char('/') + relative; }
    QString Outside() const { return root_.filePath("outside.cfg"); }

    QTemporaryDir root_;
};

}  // namespace

TEST_F(PackageFolder, NamesResolveRelativeToThePackageInAnyCaseWithEitherSeparator) {
    const struct {
        const char* name;
        const char* found;  // relative to pkg; empty for nothing
        bool onlyIgnoringCase;
    } cases[] = {
        {"Sea.bmp", "Sea.bmp", false},
        {"SEA.BMP", "Sea.bmp", true},
        {"sea.bmp", "Sea.bmp", true},
        {"Sub\\Ship.cfg", "Sub/Ship.cfg", false},
        {"sub\\ship.CFG", "Sub/Ship.cfg", true},
        {"SUB/deeper\\X.cfg", "Sub/Deeper/x.cfg", true},
        {".\\Sea.bmp", "Sea.bmp", false},
        {"Sub\\\\Ship.cfg", "Sub/Ship.cfg", false},
        {"sub", "Sub", true},             // a folder is found too; the readers refuse it as a file
        {"BOTH.cfg", "BOTH.cfg", false},  // an exact match wins over one in other case
        {"both.cfg", "both.cfg", false},
        {"Both.cfg", "BOTH.cfg", true},  // neither exact: the lowest name, every time
        {"missing.cfg", "", false},
        {"Sea.bmp\\x", "", false},  // a file is no folder
        {"nosub\\Ship.cfg", "", false},
        {"", "", false},
        {".", "", false},
        {"/etc/passwd", "", false},
        {"\\etc\\passwd", "", false},
        {"C:\\pkg\\Sea.bmp", "", false},
        {"\\\\server\\share\\Sea.bmp", "", false},
        {"..\\outside.cfg", "", false},
        {"../outside.cfg", "", false},
        {"Sub\\..\\Sea.bmp", "", false},  // no ".." step at all, even one that stays inside
        {"..", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString expected = *c.found ? In(QString::fromLatin1(c.found)) : QString();
        EXPECT_EQ(PackageFileResolver::Resolve(Pkg(), name), expected);
        EXPECT_EQ(PackageFileResolver::MatchesOnlyIgnoringCase(Pkg(), name), c.onlyIgnoringCase);
        // A trailing separator on the folder changes nothing.
        EXPECT_EQ(PackageFileResolver::Resolve(Pkg() + "/", name), expected);
        const QString path = PackageFileResolver::PathFor(Pkg(), name);
        if (*c.found) {
            EXPECT_EQ(path, expected);
        } else if (!name.isEmpty()) {
            // What a reader opens instead names nothing and lies inside the package.
            EXPECT_FALSE(QFileInfo(path).exists()) << path.toStdString();
            EXPECT_TRUE(QDir::cleanPath(path).startsWith(Pkg() + "/")) << path.toStdString();
        }
    }
}

TEST_F(PackageFolder, AMissingNameKeepsTheSpellingOfTheSkinForTheMessage) {
    EXPECT_EQ(PackageFileResolver::PathFor(Pkg(), "Nothing\\Here.bmp"), In("Nothing\\Here.bmp"));
    EXPECT_EQ(PackageFileResolver::PathFor(Pkg() + "/", "gone.cfg"), In("gone.cfg"));
    // A name that tries to leave keeps "\" in place of "/", so it cannot walk out of the folder.
    EXPECT_EQ(PackageFileResolver::PathFor(Pkg(), "../outside.cfg"), In("..\\outside.cfg"));
    EXPECT_EQ(PackageFileResolver::PathFor(Pkg(), "/etc/passwd"), In("\\etc\\passwd"));
    // No folder resolves nothing, rather than names below the file system's root.
    EXPECT_TRUE(PackageFileResolver::Resolve(QString(), "etc").isEmpty());
    EXPECT_TRUE(PackageFileResolver::Resolve(In("missing"), "Sea.bmp").isEmpty());
}

TEST_F(PackageFolder, ALinkLeadingOutOfThePackageResolvesToNothing) {
    ASSERT_TRUE(QFile::link(Outside(), In("out.cfg")));
    ASSERT_TRUE(QFile::link(root_.path(), In("Up")));
    ASSERT_TRUE(QFile::link(In("Sea.bmp"), In("inside.bmp")));
    ASSERT_TRUE(QFile::link(In("nowhere"), In("dangling.cfg")));
    EXPECT_TRUE(PackageFileResolver::Resolve(Pkg(), "out.cfg").isEmpty());
    EXPECT_TRUE(PackageFileResolver::Resolve(Pkg(), "OUT.CFG").isEmpty());
    EXPECT_TRUE(PackageFileResolver::Resolve(Pkg(), "up\\outside.cfg").isEmpty());
    EXPECT_TRUE(PackageFileResolver::Resolve(Pkg(), "dangling.cfg").isEmpty());
    EXPECT_FALSE(PackageFileResolver::MatchesOnlyIgnoringCase(Pkg(), "dangling.cfg"));
    EXPECT_EQ(PackageFileResolver::Resolve(Pkg(), "Inside.BMP"), In("inside.bmp"));
}

TEST(PackageFileResolver, TellsNamesThatCannotStayInside) {
    for (const char* name : {"a.cfg", "sub\\a.cfg", "./a", "a..b.cfg", "...", "sub/"})
        EXPECT_TRUE(PackageFileResolver::StaysInsidePackage(QString::fromLatin1(name))) << name;
    for (const char* name : {"", ".", "/a", "\\a", "c:a", "D:\\a", "..", "a\\..\\b", "../a"})
        EXPECT_FALSE(PackageFileResolver::StaysInsidePackage(QString::fromLatin1(name))) << name;
}
