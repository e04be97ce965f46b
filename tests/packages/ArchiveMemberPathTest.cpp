/*
 * Checks the rules that keep archive members below the target folder. The first tests judge names
 * as text alone and expect an empty path for a refused one; the last builds real folders and a
 * link, because that check depends on what is on disk.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ArchiveMemberPath.h"

using karvel::ArchiveMemberPath;

TEST(ArchiveMemberPath, RefusesAbsoluteNamesAndDotDotSteps) {
    // Any .. step is refused, even a/.. which would only lead back to the target. Backslashes
    // count as separators and a drive letter as absolute.
    for (const char* name : {"", "/etc/passwd", "\\windows\\x", "C:/x", "c:x", "..", "../x", "a/../../x", "a/..",
                             "a\\..\\..\\x", "../../escaped/evil.cfg"}) {
        EXPECT_FALSE(ArchiveMemberPath::IsSafeName(QString::fromUtf8(name))) << name;
        EXPECT_TRUE(ArchiveMemberPath::Resolve(QStringLiteral("/tmp/t"), QString::fromUtf8(name)).isEmpty()) << name;
    }
}

TEST(ArchiveMemberPath, KeepsOrdinaryNamesBelowTheTarget) {
    const std::pair<const char*, const char*> cases[] = {
        {"skin.cfg", "/tmp/t/skin.cfg"},
        {"sounds/click.wav", "/tmp/t/sounds/click.wav"},
        {"./a", "/tmp/t/a"},
        {"..a", "/tmp/t/..a"},
        {"a..b/c", "/tmp/t/a..b/c"},
    };
    // The target ends in a slash here, which must not be doubled. Dots within a longer name, as in
    // ..a, are no step upwards.
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(ArchiveMemberPath::Resolve(QStringLiteral("/tmp/t/"), QString::fromUtf8(name)),
                  QString::fromUtf8(path))
            << name;
    }
    // A lone dot names the target itself, which cannot be a member.
    EXPECT_TRUE(ArchiveMemberPath::Resolve(QStringLiteral("/tmp/t"), QStringLiteral(".")).isEmpty());
}

TEST(ArchiveMemberPath, LinkOutOfTheTargetIsNotInside) {
    QTemporaryDir temp;
    ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("target/sub"))));
    ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("elsewhere")), temp.filePath(QStringLiteral("target/link"))));
    const QString target = temp.filePath(QStringLiteral("target"));
    EXPECT_TRUE(ArchiveMemberPath::IsInside(target, temp.filePath(QStringLiteral("target/sub"))));
    EXPECT_TRUE(ArchiveMemberPath::IsInside(target, target));
    // By its text the link lies below the target, but it leads to elsewhere, so links must be
    // followed.
    EXPECT_FALSE(ArchiveMemberPath::IsInside(target, temp.filePath(QStringLiteral("target/link"))));
    // A path has to exist before it can count as inside.
    EXPECT_FALSE(ArchiveMemberPath::IsInside(target, temp.filePath(QStringLiteral("target/missing"))));
}
