/*
 * Tests the check that tells whether an unpacked skin or sound package suits this program. Each
 * test writes a small version file into a temporary folder and asks CheckSkin or CheckSound for a
 * verdict. Comments and blank lines are removed first, and then the first remaining line alone
 * decides.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "SkinTestFiles.h"
#include "platform/GameError.h"
#include "presentation/TPackageVersion.h"

using namespace karvel;
using karvel::test::WriteFile;
using Verdict = TPackageVersion::Verdict;

TEST(PackageVersion, TheFirstLineLeftDecides) {
    struct Case {
        const char* text;
        Verdict verdict;
    };
    // The rows mark the accepted range: 10 and 19 fit, 9 and 20 do not. In the row made by hand,
    // 15 is the first line left, so the 30 after it has no effect; a colour line in front of a
    // good version spoils the check.
    const Case cases[] = {
        {"skinversion=19", Verdict::Fits},
        {"skinversion=10\n", Verdict::Fits},
        {"skinversion=20", Verdict::DoesNotFit},
        {"skinversion=9", Verdict::DoesNotFit},
        {"skinversion=-15", Verdict::DoesNotFit},
        {"// made by hand\n\n   \nskinversion=15// current\nskinversion=30", Verdict::Fits},
        {"  skinversion=12  ", Verdict::Fits},  // the line is trimmed, its parts are not
        {"skinversion = 15", Verdict::DoesNotFit},
        {"skinversion =15", Verdict::DoesNotFit},
        {"skinversion= 15", Verdict::Fits},  // the integer conversion allows leading blanks
        {"soundversion=15", Verdict::DoesNotFit},
        {"SkinVersion=15", Verdict::DoesNotFit},
        {"skinversion", Verdict::DoesNotFit},
        {"colour=1\nskinversion=15", Verdict::DoesNotFit},
        {"// only a comment", Verdict::DoesNotFit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QTemporaryDir dir;
        WriteFile(dir.filePath("verksk.cfg"), c.text);
        EXPECT_EQ(TPackageVersion::CheckSkin(dir.path()), c.verdict);
    }
}

TEST(PackageVersion, SoundPackagesHaveTheirOwnFileAndKey) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("verksk.cfg"), "skinversion=11");
    // The skin's version file is present, yet it does not count for a sound package.
    EXPECT_EQ(TPackageVersion::CheckSound(dir.path()), Verdict::NoVersionFile);
    WriteFile(dir.filePath("versnd.cfg"), "soundversion=11");
    EXPECT_EQ(TPackageVersion::CheckSound(dir.path()), Verdict::Fits);
    WriteFile(dir.filePath("versnd.cfg"), "skinversion=11");
    EXPECT_EQ(TPackageVersion::CheckSound(dir.path()), Verdict::DoesNotFit);
}

TEST(PackageVersion, NoFileIsSilentAndANameInCapitalsIsFound) {
    QTemporaryDir dir;
    EXPECT_EQ(TPackageVersion::CheckSkin(dir.path()), Verdict::NoVersionFile);
    // The name is looked up without regard to case, which matters on file systems that distinguish
    // it.
    WriteFile(dir.filePath("VERKSK.CFG"), "skinversion=13");
    EXPECT_EQ(TPackageVersion::CheckSkin(dir.path()), Verdict::Fits);
}

TEST(PackageVersion, AValueThatIsNoIntegerRaisesTheConversionError) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("verksk.cfg"), "skinversion=1.5");
    try {
        TPackageVersion::CheckSkin(dir.path());
        // Without this the test would pass if CheckSkin returned a verdict instead of raising.
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'1.5' is not a valid integer value"));
    }
}
