#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <vector>

#include "network/peer/PeerAddressRule.h"
#include "network/peer/TPeerFramer.h"
#include "platform/GameError.h"

namespace karvel {
namespace {

using K = TPeerMessageKind;

struct Expected {
    K kind;
    QString text;
    QString name = {};
};

struct FramerCase {
    const char* title;
    std::vector<QByteArray> reads;
    std::vector<Expected> messages;
    int pending = 0;  // bytes still waiting at the end
};

std::vector<TPeerMessage> Feed(TPeerFramer& framer, const std::vector<QByteArray>& reads) {
    std::vector<TPeerMessage> out;
    for (const QByteArray& read : reads) {
        framer.Append(read);
        while (auto message = framer.Next()) out.push_back(*message);
    }
    return out;
}

TEST(PeerFramer, TakesWholeMessagesInOrder) {
    const std::vector<FramerCase> cases = {
        {"request", {"StartNewGame=1|PlayerName=Bob|"}, {{K::Request, "1", "Bob"}}},
        {"request split in its name", {"StartNewGame=0|Playe", "rName=Ann", "|"}, {{K::Request, "0", "Ann"}}},
        {"approval and block in one read",
         {"ApprovedPlayerName=Ann|<ccrdxy>Y=3|X=13|S=1|N=ship4|O=1</ccrdxy>"},
         {{K::Approval, "Ann"}, {K::Cells, "Y=3|X=13|S=1|N=ship4|O=1"}}},
        {"block split across reads, applied once",
         {"<ccrdxy>Y=5|X=", "4|S=3|N=|O=0</ccr", "dxy>"},
         {{K::Cells, "Y=5|X=4|S=3|N=|O=0"}}},
        {"two blocks merged",
         {"<ccrdxy>Y=1|X=2|S=3|N=|O=0</ccrdxy><ccrdxy>Y=2|X=2|S=3|N=|O=0</ccrdxy>"},
         {{K::Cells, "Y=1|X=2|S=3|N=|O=0"}, {K::Cells, "Y=2|X=2|S=3|N=|O=0"}}},
        {"chat saying CloseGame stays chat", {"chatmsg=Ann::CloseGame now"}, {{K::Chat, "Ann::CloseGame now"}}},
        {"two chats in one read", {"chatmsg=Ann::hi chatmsg=Bob::yo"}, {{K::Chat, "Ann::hi "}, {K::Chat, "Bob::yo"}}},
        {"a move right after a chat line is still a move",
         {"chatmsg=Ann::hi<ccrdxy>Y=1|X=12|S=3|N=|O=0</ccrdxy>"},
         {{K::Chat, "Ann::hi"}, {K::Cells, "Y=1|X=12|S=3|N=|O=0"}}},
        {"a move cut inside its opening right after a chat line",
         {"chatmsg=Ann::hi<ccr", "dxy>Y=1|X=12|S=3|N=|O=0</ccrdxy>"},
         {{K::Chat, "Ann::hi<ccr"}, {K::Cells, "Y=1|X=12|S=3|N=|O=0"}}},
        {"a chat line that only looks cut stays whole",
         {"chatmsg=Ann::see you <c", "ya"},
         {{K::Chat, "Ann::see you <c"}}},
        {"a request after a chat line",
         {"chatmsg=Bob::again?StartNewGame=0|PlayerName=Bob|"},
         {{K::Chat, "Bob::again?"}, {K::Request, "0", "Bob"}}},
        {"fixed texts back to back",
         {"NeedAlreadyHaveConnectionMessageAlreadyHaveConnectionWithClientCloseGame"},
         {{K::Probe, ""}, {K::Confirmation, ""}, {K::Leave, ""}}},
        {"fixed text split", {"Close", "Game"}, {{K::Leave, ""}}},
        {"refusal then our own messages",
         {"NotApproved=Bob|FirstShotRule=1|PlacementDone=0|Charset=UTF-8|"},
         {{K::Refusal, "Bob"}, {K::FirstShotRule, "1"}, {K::PlacementDone, "0"}, {K::Charset, "UTF-8"}}},
        {"names read as Windows-1252", {"ApprovedPlayerName=Zo\xeb\x80|"}, {{K::Approval, QString::fromUtf8("Zoë€")}}},
        {"garbage before a message is skipped", {"xx\x01zzCloseGame"}, {{K::Leave, ""}}},
        {"garbage alone is dropped", {"hello there"}, {}, 0},
        {"an opening cut at the end waits", {"junk<ccr"}, {}, 4},
        {"an unclosed block waits", {"<ccrdxy>Y=1|X=2"}, {}, 15},
    };
    for (const FramerCase& c : cases) {
        SCOPED_TRACE(c.title);
        TPeerFramer framer;
        const std::vector<TPeerMessage> got = Feed(framer, c.reads);
        ASSERT_EQ(got.size(), c.messages.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.messages[i].kind) << i;
            EXPECT_EQ(got[i].text, c.messages[i].text) << i;
            EXPECT_EQ(got[i].name, c.messages[i].name) << i;
        }
        EXPECT_EQ(framer.Pending(), c.pending);
        EXPECT_FALSE(framer.Overflowed());
    }
}

TEST(PeerFramer, OverflowsWhenNoWholeMessageComes) {
    TPeerFramer framer;
    framer.Append("<ccrdxy>" + QByteArray(TPeerFramer::MaxPending, 'Y'));
    EXPECT_FALSE(framer.Next());
    EXPECT_TRUE(framer.Overflowed());

    // A message longer than the bound is no message, even when its end comes in the same read.
    for (const QByteArray& opening : {QByteArray("<ccrdxy>Y="), QByteArray("ApprovedPlayerName=")}) {
        TPeerFramer whole;
        whole.Append(opening + QByteArray(TPeerFramer::MaxPending, '7') + "|</ccrdxy>");
        EXPECT_FALSE(whole.Next()) << opening.constData();
        EXPECT_TRUE(whole.Overflowed()) << opening.constData();
    }

    // Noise that starts nothing never piles up.
    TPeerFramer noisy;
    for (int i = 0; i < 100; ++i) noisy.Append(QByteArray(1024, 'q'));
    EXPECT_FALSE(noisy.Next());
    EXPECT_FALSE(noisy.Overflowed());
    EXPECT_EQ(noisy.Pending(), 0);
}

// A block that does not parse ends the handling of its read: the session drops the rest of that read,
// and the reads after it are handled as usual.
TEST(PeerFramer, DropsTheRestOfOneReadOnly) {
    const QByteArray good = "<ccrdxy>Y=1|X=12|S=3|N=|O=0</ccrdxy>";
    const QByteArray bad = "<ccrdxy>Y=?|X=12|S=3|N=|O=0</ccrdxy>";
    TPeerFramer framer;
    framer.Append(good + bad + good + "CloseGa");
    framer.Append("me" + good);
    ASSERT_TRUE(framer.Next());  // the first block
    ASSERT_TRUE(framer.Next());  // the broken one
    framer.DropRestOfRead();
    // The cut "CloseGa" went with its read; the second read's "me" starts nothing.
    const std::optional<TPeerMessage> next = framer.Next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->kind, K::Cells);
    EXPECT_FALSE(framer.Next());
    EXPECT_EQ(framer.Pending(), 0);

    // A broken block that ends exactly where its read ends drops nothing of the next read.
    TPeerFramer edge;
    edge.Append(bad);
    edge.Append(good);
    ASSERT_TRUE(edge.Next());
    edge.DropRestOfRead();
    ASSERT_TRUE(edge.Next());
    EXPECT_EQ(edge.Pending(), 0);

    // Chat keeps the bytes as they came, for a peer that writes UTF-8.
    TPeerFramer chat;
    chat.Append("chatmsg=Ann::\xd0\x96");
    const std::optional<TPeerMessage> line = chat.Next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->bytes, QByteArray("Ann::\xd0\x96"));
    EXPECT_EQ(line->text, QString::fromUtf8("Ann::Ð–"));
}

TEST(PeerFramer, ReadsBlockFields) {
    const TCellMove move = TPeerFramer::ParseCells(QStringLiteral("Y=3|X=13|S=1|N=ship2|O=1"));
    EXPECT_EQ(move.row, 3);
    EXPECT_EQ(move.column, 13);
    EXPECT_EQ(move.actionKind, 1);
    EXPECT_EQ(move.objectName, QStringLiteral("ship2"));
    EXPECT_EQ(move.orientation, 1);
    EXPECT_EQ(TPeerFramer::CellsText(3, 13, 1, QStringLiteral("ship2"), 1),
              QByteArray("<ccrdxy>Y=3|X=13|S=1|N=ship2|O=1</ccrdxy>"));
    EXPECT_EQ(TPeerFramer::RequestText(0, QStringLiteral("Ann")), QByteArray("StartNewGame=0|PlayerName=Ann|"));

    for (const char* bad : {"Y=a|X=1|S=3|N=|O=0", "Y=1|X=1|S=3|N=|O=", "nothing"}) {
        try {
            TPeerFramer::ParseCells(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("is not a valid integer value"))) << bad;
        }
    }
}

TEST(PeerAddressRule, LanOnlyForSharedPrivatePrefixes) {
    struct Case {
        const char *local, *peer;
        int isInternet;
    };
    const Case cases[] = {
        {"192.168.1.2", "192.168.7.9", 0}, {"10.0.0.1", "10.0.3.4", 0},
        {"10.168.0.1", "10.168.2.2", 0},   {"192.0.4.4", "192.0.5.5", 0},
        {"192.168.1.2", "192.169.1.2", 1}, {"172.16.0.1", "172.16.0.2", 1},
        {"10.1.0.1", "10.1.0.2", 1},       {"127.0.0.1", "127.0.0.1", 1},
        {"10.0.0.1", "192.0.0.1", 1},      {"", "", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInternetByAddress(QString::fromLatin1(c.local), QString::fromLatin1(c.peer)), c.isInternet)
            << c.local << " " << c.peer;
    }
    for (const auto& [address, dotted] : std::vector<std::pair<const char*, const char*>>{
             {"::ffff:192.168.1.5", "192.168.1.5"}, {"10.0.0.1", "10.0.0.1"}, {"::", "::"}, {"::1", "::1"}})
        EXPECT_EQ(DottedAddress(QHostAddress(QString::fromLatin1(address))), QString::fromLatin1(dotted)) << address;
}

// The addresses of a connection accepted by a socket that listens on every address, as the game
// listens: IPv4 peers come as IPv4-mapped IPv6 addresses, and the rule must see them dotted.
TEST(PeerAddressRule, ReadsTheAddressesOfARealAcceptedConnection) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::Any, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), server.serverPort());
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    // Where the system gives IPv4 peers to a dual-stack socket as mapped addresses, this is the case
    // that matters; else the addresses are plain IPv4 already.
    const QString raw = accepted->peerAddress().toString();
    EXPECT_TRUE(raw == QStringLiteral("::ffff:127.0.0.1") || raw == QStringLiteral("127.0.0.1")) << raw.toStdString();
    EXPECT_EQ(DottedAddress(accepted->localAddress()), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(DottedAddress(accepted->peerAddress()), QStringLiteral("127.0.0.1"));
    // 127 is no private prefix of the rule; the octets it compares are "127" and "0", not "::ffff:127".
    const QString local = DottedAddress(accepted->localAddress());
    EXPECT_EQ(local.section(QLatin1Char('.'), 0, 0), QStringLiteral("127"));
    EXPECT_EQ(IsInternetByAddress(local, DottedAddress(accepted->peerAddress())), 1);
}

}  // namespace
}  // namespace karvel
