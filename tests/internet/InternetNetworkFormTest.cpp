// The network window as the matchmaking's host: a waiting slave's poll brings an invitation, and
// accepting it ends the window's modal wait with 5 and hands the inviter to the game.
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "InternetTestSupport.h"
#include "field/FieldTypes.h"
#include "network/TInternetSettings.h"
#include "network/TNetworkForm.h"
#include "network/matchmaking/TMatchmaker.h"
#include "platform/TVirtualScheduler.h"

namespace karvel::test {
namespace {

TEST(InternetNetworkForm, AnAcceptedInvitationEndsTheWaitAndReachesTheGame) {
    QTemporaryDir folder;
    THttpFake server;
    server.Answer({200, "nc|127.0.0.1|Bob|1"});
    TVirtualScheduler scheduler;
    TInternetSettings settings;
    settings.SetServerAddress(QString::fromLatin1(server.Url("")));
    settings.SetHaveIP(1);

    TNetworkForm form;
    QStringList questions;
    std::vector<TInvitation> accepted;
    int setupOpened = 0;
    TNetworkGameHooks hooks;
    hooks.showInfo = [&](int kind, const QString& text) {
        questions << QString::number(kind) + ":" + text;
        return 6;
    };
    hooks.openSetup = [&] { ++setupOpened; };
    hooks.rightPlayerType = [] { return 2; };
    hooks.playerName = [] { return QStringLiteral("Ann"); };
    hooks.gameType = [] { return 0; };
    hooks.isInternet = [] { return true; };
    hooks.isMaster = [] { return false; };
    hooks.hasGameType = [](int) { return true; };
    hooks.acceptInvitation = [&](const TInvitation& invitation) { accepted.push_back(invitation); };
    form.SetGameHooks(std::move(hooks));
    form.StartMatchmaking(scheduler, folder.path(), settings);
    form.Session().SetEndpoint(UnusedPort(), QHostAddress::LocalHost);

    QTimer::singleShot(0, &form, [&] { scheduler.AdvanceBy(TMatchmaker::kFirstPollMs); });
    // A wait that never ends fails the test instead of hanging it.
    QTimer::singleShot(5000, &form, [&] { form.done(-1); });
    form.Session().StartSession(false, true, QString(), QString());

    EXPECT_EQ(form.result(), 5);
    EXPECT_EQ(setupOpened, 0);  // superseded: the game connects on its next tick
    ASSERT_EQ(questions, QStringList({"1:Do you want to play with Bob in game 'Classic'?"}));
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].address, "127.0.0.1");
    EXPECT_EQ(accepted[0].gameType, 1);
    ASSERT_EQ(server.Seen().size(), 1);
    EXPECT_TRUE(server.Seen()[0].body.endsWith("&gt=0&p=-1&nv=10&haveip=1\r\n"));

    // Cancel in the window stops the poll.
    EXPECT_TRUE(form.Matchmaker()->WaitingTimer().Enabled());
    form.CancelPicButtonClick();
    EXPECT_FALSE(form.Matchmaker()->WaitingTimer().Enabled());
}

}  // namespace
}  // namespace karvel::test
