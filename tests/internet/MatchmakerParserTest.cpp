#include <gtest/gtest.h>

#include "MatchRequestParser.h"
#include "MatchmakerTestServer.h"

namespace karvel {
namespace {

using test::InviteBody;
using test::ListBody;
using test::RemoveBody;
using test::WaitBody;

TEST(MatchRequestParser, ReadsTheFourKindsAsTheGameSendsThem) {
    TMatchParseResult wait = TMatchRequestParser::Parse(WaitBody("Ann", 1, 1));
    ASSERT_TRUE(wait.ok) << wait.error;
    EXPECT_EQ(wait.request.kind, TMatchRequestKind::mkWait);
    EXPECT_EQ(wait.request.name, "Ann");
    EXPECT_EQ(wait.request.addresses, "192.168.0.5I10.0.0.7");
    EXPECT_EQ(wait.request.gameType, 1);
    EXPECT_EQ(wait.request.port, -1);
    EXPECT_EQ(wait.request.version, 10);
    EXPECT_TRUE(wait.request.haveIp);

    TMatchParseResult list = TMatchRequestParser::Parse(ListBody("Bob"));
    ASSERT_TRUE(list.ok) << list.error;
    EXPECT_EQ(list.request.kind, TMatchRequestKind::mkList);
    EXPECT_FALSE(list.request.haveIp);

    TMatchParseResult invite = TMatchRequestParser::Parse(InviteBody("Bob", "Ann"));
    ASSERT_TRUE(invite.ok) << invite.error;
    EXPECT_EQ(invite.request.kind, TMatchRequestKind::mkInvite);
    EXPECT_EQ(invite.request.invitedAddress, "127.0.0.1");
    EXPECT_EQ(invite.request.invitedName, "Ann");

    TMatchParseResult remove = TMatchRequestParser::Parse(RemoveBody("Ann", "1"));
    ASSERT_TRUE(remove.ok) << remove.error;
    EXPECT_EQ(remove.request.kind, TMatchRequestKind::mkRemove);
    EXPECT_EQ(remove.request.removalKind, "1");
}

TEST(MatchRequestParser, DecodesEscapesAndTakesTheFieldsInAnyOrder) {
    TMatchParseResult escaped =
        TMatchRequestParser::Parse("g=Karvel&t=wait&n=Ann%20Lee%2B%c3%a9&ip=&gt=0&p=4321&nv=10&haveip=0\r\n");
    ASSERT_TRUE(escaped.ok) << escaped.error;
    EXPECT_EQ(escaped.request.name, "Ann Lee+\xc3\xa9");
    EXPECT_EQ(escaped.request.addresses, "");
    EXPECT_EQ(escaped.request.port, 4321);

    TMatchParseResult reordered = TMatchRequestParser::Parse("haveip=1&nv=10&p=-1&gt=1&ip=1.2.3.4&n=A+B&t=gl&g=Karvel");
    ASSERT_TRUE(reordered.ok) << reordered.error;
    EXPECT_EQ(reordered.request.name, "A+B");  // a plus sign is not a space here
    EXPECT_EQ(reordered.request.kind, TMatchRequestKind::mkList);
}

TEST(MatchRequestParser, TakesNamesUpToSixtyFourBytes) {
    EXPECT_TRUE(TMatchRequestParser::Parse(WaitBody(std::string(64, 'x'))).ok);
    EXPECT_FALSE(TMatchRequestParser::Parse(WaitBody(std::string(65, 'x'))).ok);
}

TEST(MatchRequestParser, RefusesMalformedBodies) {
    const std::string wait = "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0";
    const char* cases[] = {
        "",
        "\r\n",
        "garbage",
        "g=Karvel",
        "g=Other&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",
        "g=karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=list&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&haveip=0",               // nv missing
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0&x=1",     // unknown field
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0&nn=Bob",  // another kind's field
        "g=Karvel&t=wait&n=Ann&n=Bob&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",   // twice
        "g=Karvel&t=wait&n=&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",            // empty name
        "g=Karvel&t=wait&n=A|B&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",         // breaks the list lines
        "g=Karvel&t=wait&n=A%7CB&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",       // the same, escaped
        "g=Karvel&t=wait&n=A%0D%0AB&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",    // a line break, escaped
        "g=Karvel&t=wait&n=A\tB&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",        // a control character
        "g=Karvel&t=wait&n=A%00&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=wait&n=A%zz&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",  // bad escape
        "g=Karvel&t=wait&n=A%4&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0%",
        "g=Karvel&t=wait&n=A=B&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=2&p=-1&nv=10&haveip=0",  // game type
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=x&p=-1&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=65536&nv=10&haveip=0",  // port
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-2&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=1x&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=ten&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4&gt=0&p=-1&nv=10&haveip=2",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3&gt=0&p=-1&nv=10&haveip=0",  // addresses
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.256&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4I&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=wait&n=Ann&ip=1.2.3.4;rm&gt=0&p=-1&nv=10&haveip=0",
        "g=Karvel&t=nc&n=Bob&ip=1.2.3.4&gt=0&p=-1&nip=&nn=Ann&haveip=0",
        "g=Karvel&t=nc&n=Bob&ip=1.2.3.4&gt=0&p=-1&nip=1.2.3.4|x&nn=Ann&haveip=0",
        "g=Karvel&t=nc&n=Bob&ip=1.2.3.4&gt=0&p=-1&nip=1.2.3.4&nn=&haveip=0",
        "g=Karvel&t=del&n=Ann&ip=1.2.3.4&gt=0&p=-1&deltype=2&haveip=0",
        "&&&",
        "=&=",
    };
    for (const char* body : cases) EXPECT_FALSE(TMatchRequestParser::Parse(body).ok) << "accepted: " << body;
    // The same good line with a line break inside, or two lines.
    EXPECT_FALSE(TMatchRequestParser::Parse(wait + "\r\n" + wait + "\r\n").ok);
    EXPECT_TRUE(TMatchRequestParser::Parse(wait + "\n").ok);
    EXPECT_TRUE(TMatchRequestParser::Parse(wait).ok);
}

}  // namespace
}  // namespace karvel
