// The matchmaking client's requests, answers, poll timer and failure texts, against a fake server
// on loopback and in virtual time.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InternetTestSupport.h"
#include "field/FieldTypes.h"
#include "network/matchmaking/TMatchmaker.h"
#include "network/matchmaking/TMatchmakerHost.h"
#include "platform/TVirtualScheduler.h"

namespace karvel::test {
namespace {

class FakeList : public TPlayerListView {
public:
    bool IsInternetMode() const override { return internet; }
    void SetPlayerList(const QStringList& t, const std::vector<TWaitingPlayer>& p) override {
        texts = t;
        players = p;
    }
    void SetPlayersText(const QString& t) override { text = t; }
    void SetPlayersEnabled(bool on) override { comboEnabled = on; }
    void SetOkEnabled(bool on) override { okEnabled = on; }
    void SetSearchOffVisible(bool on) override { searchOffVisible = on; }

    bool internet = true;
    QStringList texts{"old (Standard)"};
    std::vector<TWaitingPlayer> players{{"old", 0, "1", "1.2.3.4"}};
    QString text;
    bool comboEnabled = true, okEnabled = true, searchOffVisible = true;
};

class FakeHost : public TMatchmakerHost {
public:
    int ShowInfo(int kind, const QString& text) override {
        infos << QString::number(kind) + ":" + text;
        return answer;
    }
    QString PlayerName() const override { return name; }
    int GameType() const override { return gameType; }
    int RightPlayerType() const override { return rightPlayerType; }
    bool AvailableForInternet() const override { return available; }
    bool IsInternet() const override { return internet; }
    bool IsMaster() const override { return master; }
    bool HasGameType(int index) const override { return index == 0 || classicOffered; }
    QString ServerAddress() const override { return server; }
    int HaveIP() const override { return haveIP; }
    THttpProxy Proxy() const override { return {}; }
    int LocalClientPort() const override { return localPort; }
    TPlayerListView* PlayerListView() override { return dialog ? &list : nullptr; }
    void AcceptInvitation(const TInvitation& invitation) override { accepted.push_back(invitation); }
    void StopWaitingForPeer() override { ++stopped; }
    void ShowMatchmakingStatus(const QString& line) override { statusLines << line; }

    QString name = "Ann";
    int gameType = 0, rightPlayerType = 2, haveIP = 0, localPort = -1;
    bool available = false, internet = true, master = false, classicOffered = true, dialog = true;
    QString server;
    int answer = 6;
    QStringList infos, statusLines;
    FakeList list;
    std::vector<TInvitation> accepted;
    int stopped = 0;
};

class MatchmakerClient : public ::testing::Test {
protected:
    MatchmakerClient() : client_(host_, scheduler_, folder_.path()) {
        host_.server = QString::fromLatin1(server_.Url(""));
        client_.SetAddressSource([] { return std::optional<QStringList>(QStringList{"192.168.0.5", "10.0.0.7"}); });
    }
    QByteArray LastBody() const { return server_.Seen().isEmpty() ? QByteArray() : server_.Seen().last().body; }

    QTemporaryDir folder_;
    THttpFake server_;
    FakeHost host_;
    TVirtualScheduler scheduler_;
    TMatchmaker client_;
};

TEST_F(MatchmakerClient, SendsEachKindByteForByte) {
    client_.PostWaiting();
    EXPECT_EQ(LastBody(), "g=Karvel&t=wait&n=Ann&ip=192.168.0.5I10.0.0.7&gt=0&p=-1&nv=10&haveip=0\r\n");
    host_.gameType = 1;
    host_.haveIP = 1;
    client_.RequestPlayerList();
    EXPECT_EQ(LastBody(), "g=Karvel&t=gl&n=Ann&ip=192.168.0.5I10.0.0.7&gt=1&p=-1&nv=10&haveip=1\r\n");
    host_.localPort = 40000;
    client_.PostInvitation("10.0.0.9", "Bob");
    EXPECT_EQ(LastBody(), "g=Karvel&t=nc&n=Ann&ip=192.168.0.5I10.0.0.7&gt=1&p=40000&nip=10.0.0.9&nn=Bob&haveip=1\r\n");
    // del takes the addresses of the last lookup, even when they changed since.
    client_.SetAddressSource([] { return std::optional<QStringList>(QStringList{"10.1.1.1"}); });
    client_.StartWaiting();
    client_.PostRemoval("d");
    EXPECT_EQ(LastBody(), "g=Karvel&t=del&n=Ann&ip=192.168.0.5I10.0.0.7&gt=1&p=40000&deltype=d&haveip=1\r\n");
    // What went out is what send.htt holds.
    QFile file(client_.BodyFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), LastBody());
    EXPECT_EQ(server_.Seen().size(), 4);
}

TEST_F(MatchmakerClient, EncodesValuesThatCouldAddFields) {
    EXPECT_EQ(FormValue("A&n=B"), "A%26n%3DB");
    EXPECT_EQ(FormValue("Zoë 100%"), "Zo%EB%20100%25");
    EXPECT_EQ(FormValue(QString::fromUtf8("€„Жа")), "%80%84%3F%3F");  // Windows-1252, "?" for the rest
    EXPECT_EQ(FormValue("Ann-1.x_Y"), "Ann-1.x_Y");
    host_.name = "Eve&t=del";
    client_.PostWaiting();
    EXPECT_TRUE(LastBody().startsWith("g=Karvel&t=wait&n=Eve%26t%3Ddel&ip=")) << LastBody().toStdString();
}

// A name travels to the server and back in Windows-1252, so the entry chosen in the list invites the
// player by the name it waits under.
TEST_F(MatchmakerClient, NamesComeBackAsTheyWentOut) {
    const std::vector<TWaitingPlayer> players = ParsePlayerList("\x80uro \xc4|0|1|10.0.0.9|\r\n", nullptr);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].name, QString::fromUtf8("€uro Ä"));
    EXPECT_EQ(FormValue(players[0].name), "%80uro%20%C4");
    const std::optional<TInvitation> invitation = ParseInvitation("nc|10.0.0.9|\x80uro|1");
    ASSERT_TRUE(invitation);
    EXPECT_EQ(invitation->name, QString::fromUtf8("€uro"));
}

TEST_F(MatchmakerClient, KeepsTheAddressesWhenTheLookupFails) {
    client_.GetLocalAddresses();
    EXPECT_EQ(client_.LocalAddresses(), "192.168.0.5I10.0.0.7");
    client_.SetAddressSource([] { return std::optional<QStringList>(); });
    client_.GetLocalAddresses();
    EXPECT_EQ(client_.LocalAddresses(), "192.168.0.5I10.0.0.7");
    const std::optional<QStringList> own = TMatchmaker::InterfaceAddresses();
    ASSERT_TRUE(own.has_value());
    for (const QString& address : *own) EXPECT_TRUE(IsDottedIPv4(address)) << address.toStdString();
}

TEST_F(MatchmakerClient, FillsTheListWithTheOfferedGameTypes) {
    host_.classicOffered = false;
    server_.Answer({200, "Bob|0|1|10.0.0.9|\r\nCid|1|1|10.0.0.10|\r\nDee|0|0|10.0.0.11|extra\r\n"});
    client_.RequestPlayerList();
    EXPECT_EQ(host_.list.texts, QStringList({"Bob (Standard)", "Dee (Standard)"}));
    ASSERT_EQ(host_.list.players.size(), 2u);
    EXPECT_EQ(host_.list.players[1].haveIP, "0");
    EXPECT_EQ(host_.list.players[1].address, "10.0.0.11");
    EXPECT_EQ(host_.list.text, "2 players available");
    EXPECT_TRUE(host_.list.comboEnabled);
    EXPECT_TRUE(host_.list.searchOffVisible);
    EXPECT_FALSE(host_.list.okEnabled);  // until an entry is chosen
    EXPECT_FALSE(client_.ListRequest());
    EXPECT_TRUE(host_.infos.isEmpty());

    server_.Answer({200, ""});
    client_.RequestPlayerList();
    EXPECT_EQ(host_.list.text, "No online players");
    EXPECT_TRUE(host_.list.texts.isEmpty());
    EXPECT_FALSE(host_.list.comboEnabled);
    EXPECT_FALSE(host_.list.okEnabled);
    EXPECT_TRUE(host_.list.searchOffVisible);
}

// One line the game cannot use (an IPv6 waiter of another server, a damaged line) costs only
// that line: the others are still listed, and no error is shown.
TEST_F(MatchmakerClient, SkipsAListLineItCannotUseAndKeepsTheOthers) {
    const char* const unusable[] = {"Bob|x|1|10.0.0.9|",     "Bob|7|1|10.0.0.9|", "Bob|0|2|10.0.0.9|",
                                    "Bob|0|1|10.0.0|",       "Bob|0|1|::1|",      "Bob|0|1|::ffff:10.0.0.9|",
                                    "Bob|0|1|host.example|", "Bob|0|1|10.0.0.9",  "Bob|0|1|300.0.0.9|"};
    for (const char* line : unusable) {
        SCOPED_TRACE(line);
        host_.infos.clear();
        host_.list = FakeList();
        server_.Answer({200, QByteArray("Ann|1|0|10.0.0.7|\r\n") + line + "\r\nCid|0|1|10.0.0.10|\r\n"});
        client_.RequestPlayerList();
        EXPECT_TRUE(host_.infos.isEmpty()) << host_.infos.join(" ").toStdString();
        EXPECT_EQ(host_.list.texts, QStringList({"Ann (Classic)", "Cid (Standard)"}));
        EXPECT_EQ(host_.list.text, "2 players available");
        ASSERT_EQ(host_.list.players.size(), 2u);
        EXPECT_EQ(host_.list.players[1].address, "10.0.0.10");
        EXPECT_FALSE(client_.ListRequest());
    }
    // Nothing usable at all reads as a list of nobody.
    server_.Answer({200, "Six|0|1|::1|\r\n"});
    client_.RequestPlayerList();
    EXPECT_TRUE(host_.list.texts.isEmpty());
    EXPECT_EQ(host_.list.text, "0 players available");
}

TEST_F(MatchmakerClient, PollsAfterTenThenEveryThirtySeconds) {
    client_.StartWaiting();
    scheduler_.AdvanceBy(9999);
    EXPECT_EQ(server_.Seen().size(), 0);
    scheduler_.AdvanceBy(1);
    ASSERT_EQ(server_.Seen().size(), 1);
    EXPECT_TRUE(server_.Seen()[0].body.startsWith("g=Karvel&t=wait&"));
    scheduler_.AdvanceBy(29999);
    EXPECT_EQ(server_.Seen().size(), 1);
    scheduler_.AdvanceBy(1);
    EXPECT_EQ(server_.Seen().size(), 2);

    // Only a waiting slave or a computer game waiting in the background polls; the timer runs on.
    struct Case {
        int rightPlayerType;
        bool available, internet, master, polls;
    } cases[] = {{2, false, true, true, false},
                 {2, false, false, false, false},
                 {1, true, false, true, true},
                 {1, false, false, true, false},
                 {2, false, true, false, true}};
    for (const Case& c : cases) {
        host_.rightPlayerType = c.rightPlayerType;
        host_.available = c.available;
        host_.internet = c.internet;
        host_.master = c.master;
        const auto before = server_.Seen().size();
        scheduler_.AdvanceBy(TMatchmaker::kPollMs);
        EXPECT_EQ(server_.Seen().size() - before, c.polls ? 1 : 0);
        EXPECT_TRUE(client_.WaitingTimer().Enabled());
    }
}

TEST_F(MatchmakerClient, AsksAboutAnInvitationAndIgnoresOtherAnswers) {
    server_.Answer({200, "nc|10.0.0.9|Bob|1"});
    client_.PostWaiting();
    ASSERT_EQ(host_.infos, QStringList({"1:Do you want to play with Bob in game 'Classic'?"}));
    ASSERT_EQ(host_.accepted.size(), 1u);
    EXPECT_EQ(host_.accepted[0].address, "10.0.0.9");
    EXPECT_EQ(host_.accepted[0].name, "Bob");
    EXPECT_EQ(host_.accepted[0].gameType, 1);

    host_.answer = 7;  // No
    client_.PostWaiting();
    EXPECT_EQ(host_.infos.size(), 2);
    EXPECT_EQ(host_.accepted.size(), 1u);

    host_.infos.clear();
    for (const char* other : {"", "ok", "Bob|0|1|10.0.0.9|", "NC|10.0.0.9|Bob|1"}) {
        server_.Answer({200, other});
        client_.PostWaiting();
    }
    EXPECT_TRUE(host_.infos.isEmpty());

    // An invitation the game cannot follow is dropped with one status line; the wait goes on.
    host_.answer = 6;
    client_.StartWaiting();
    for (const char* unusable : {"nc|10.0.0.9|Bob|x", "nc|::1|Six|0", "nc|10.0.0.9|Bob|2\r\nmore", "nc|10.0.0.9"}) {
        SCOPED_TRACE(unusable);
        host_.statusLines.clear();
        server_.Answer({200, unusable});
        client_.PostWaiting();
        EXPECT_TRUE(host_.infos.isEmpty());
        ASSERT_EQ(host_.statusLines.size(), 1);
        EXPECT_TRUE(host_.statusLines[0].startsWith("Ignored an invitation the game cannot follow: nc|"));
        EXPECT_FALSE(host_.statusLines[0].contains('\n'));
        EXPECT_TRUE(client_.WaitingTimer().Enabled());
        EXPECT_EQ(host_.accepted.size(), 1u);
    }
}

TEST_F(MatchmakerClient, RemovesOnlyWhileWaiting) {
    client_.PostRemoval("1");
    EXPECT_EQ(server_.Seen().size(), 0);
    client_.StartWaiting();
    client_.PostRemoval("1");
    ASSERT_EQ(server_.Seen().size(), 1);
    EXPECT_TRUE(server_.Seen()[0].body.contains("&deltype=1&haveip=0\r\n"));
    EXPECT_FALSE(client_.WaitingTimer().Enabled());
    client_.PostRemoval("1");
    EXPECT_EQ(server_.Seen().size(), 1);
}

TEST_F(MatchmakerClient, AFailedWaitAsksToReconnect) {
    server_.Answer({500, "down"});
    client_.StartWaiting();
    scheduler_.AdvanceBy(TMatchmaker::kFirstPollMs);
    ASSERT_EQ(host_.infos.size(), 1);
    EXPECT_EQ(host_.infos[0], "7:Error while connecting to Karvel server: 'HTTP error 500 Whatever' Reconnect?");
    // Yes: polling goes on at the interval it had.
    EXPECT_TRUE(client_.WaitingTimer().Enabled());
    EXPECT_EQ(client_.WaitingTimer().Interval(), TMatchmaker::kPollMs);
    EXPECT_EQ(host_.stopped, 0);

    host_.answer = 7;
    scheduler_.AdvanceBy(TMatchmaker::kPollMs);
    EXPECT_EQ(host_.infos.size(), 2);
    EXPECT_FALSE(client_.WaitingTimer().Enabled());
    EXPECT_EQ(host_.stopped, 1);
}

TEST_F(MatchmakerClient, ListFailuresShowInTheComboBox) {
    struct Case {
        QByteArray server;
        QString eventText;
    } cases[] = {{QByteArray("http://127.0.0.1:") + QByteArray::number(UnusedPort()), "Connection failed"},
                 {"http://", "Invalid host"},
                 {server_.Url(""), "Connection failure"}};
    server_.Answer({404, "no"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventText.toStdString());
        host_.server = QString::fromLatin1(c.server);
        host_.infos.clear();
        client_.StartWaiting();
        client_.RequestPlayerList();
        // Each of the three events stops the poll; the error the POST raised then shows its text.
        EXPECT_FALSE(client_.WaitingTimer().Enabled());
        EXPECT_EQ(host_.list.text, "Connection error");
        EXPECT_TRUE(host_.list.searchOffVisible);
        ASSERT_EQ(host_.infos.size(), 1);
        EXPECT_TRUE(host_.infos[0].startsWith("6:Error while connecting to Karvel server: '"));

        host_.list.text.clear();
    }
    // Outside the Internet mode the list texts stay as they are, and nothing is shown.
    host_.list = FakeList();
    host_.list.internet = false;
    host_.infos.clear();
    client_.RequestPlayerList();
    EXPECT_EQ(host_.list.text, "Please wait...");
    EXPECT_TRUE(host_.infos.isEmpty());

    // An invitation or removal that fails is reported plainly.
    host_.infos.clear();
    client_.PostInvitation("10.0.0.9", "Bob");
    ASSERT_EQ(host_.infos.size(), 1);
    EXPECT_EQ(host_.infos[0], "6:Error while connecting to Karvel server: 'HTTP error 404 Whatever'");
}

}  // namespace
}  // namespace karvel::test
