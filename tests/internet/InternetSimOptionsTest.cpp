// karvel-sim's Internet options: what a run needs and what excludes what.
#include <gtest/gtest.h>

#include "SimOptions.h"

namespace karvel::test {
namespace {

TEST(InternetSimOptions, NeedsOneWayToFindTheOpponent) {
    const QStringList base = {"--skin", "s", "--left-level", "2", "--matchmaker", "http://127.0.0.1:8088"};
    struct Case {
        QStringList extra;
        bool ok;
    } cases[] = {
        {{"--name", "Ann", "--wait"}, true},
        {{"--name", "Ann", "--find", "Bob", "--have-ip", "1"}, true},
        {{"--name", "Ann", "--wait", "--peer-listen", "127.0.0.2:1024"}, true},
        {{"--name", "Ann"}, false},                              // neither --wait nor --find
        {{"--name", "Ann", "--wait", "--find", "Bob"}, false},   // both
        {{"--wait"}, false},                                     // no name
        {{"--name", "Ann", "--wait", "--have-ip", "2"}, false},  // not a flag
        {{"--name", "Ann", "--wait", "--peer-connect", "127.0.0.1:1024"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        SimOptions options;
        QString error;
        EXPECT_EQ(ParseSimOptions(base + c.extra, options, error), c.ok) << error.toStdString();
        if (c.ok) {
            EXPECT_TRUE(options.PeerMode() && options.InternetMode());
        }
    }
    SimOptions options;
    QString error;
    ASSERT_TRUE(ParseSimOptions(base + QStringList{"--name", "Ann", "--find", "Bob"}, options, error));
    EXPECT_EQ(options.haveIP, 0);
    EXPECT_EQ(options.find, "Bob");
    EXPECT_FALSE(ParseSimOptions({"--skin", "s", "--left-level", "2", "--wait"}, options, error));
    EXPECT_FALSE(ParseSimOptions(
        base.mid(0, 4) + QStringList{"--matchmaker", "127.0.0.1:8088", "--name", "A", "--wait"}, options, error));
}

}  // namespace
}  // namespace karvel::test
