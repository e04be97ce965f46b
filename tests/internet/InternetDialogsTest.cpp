// The setup dialog's player list filled by the matchmaking client, and the server address in the
// Internet settings dialog.
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InternetTestSupport.h"
#include "network/TConfigurationForm.h"
#include "network/TInternetSettings.h"
#include "network/TSettingsForm.h"
#include "network/matchmaking/TMatchmaker.h"
#include "network/matchmaking/TMatchmakerHost.h"
#include "platform/TVirtualScheduler.h"
#include "presentation/TDialogPicButton.h"

namespace karvel::test {
namespace {

class Searcher : public TMatchmakerHost {
public:
    Searcher() : matchmaker(*this, scheduler, folder.path()) {
        form.SetRequestPlayerList([this](TSettingsForm&) { matchmaker.RequestPlayerList(); });
        form.SetApplySetup([this](const QString&, int, bool, int, const QString& address, bool, bool master, bool hasIp,
                                  const QString& chosen) {
            applied = QStringLiteral("%1 %2 %3 %4").arg(address).arg(master).arg(hasIp).arg(chosen);
        });
        form.FillSettings({"Standard", "Classic"}, 0, "Ann", 2, true, "10.0.0.1", true, false);
    }
    int ShowInfo(int kind, const QString& text) override {
        infos << QString::number(kind) + ":" + text;
        return 6;
    }
    QString PlayerName() const override { return "Ann"; }
    int GameType() const override { return 0; }
    int RightPlayerType() const override { return 2; }
    bool AvailableForInternet() const override { return false; }
    bool IsInternet() const override { return true; }
    bool IsMaster() const override { return true; }
    bool HasGameType(int index) const override { return index == 0; }
    QString ServerAddress() const override { return QString::fromLatin1(server.Url("")); }
    int HaveIP() const override { return 0; }
    THttpProxy Proxy() const override { return {}; }
    TPlayerListView* PlayerListView() override { return &form; }
    void AcceptInvitation(const TInvitation&) override {}
    void StopWaitingForPeer() override {}
    void ShowMatchmakingStatus(const QString&) override {}

    QTemporaryDir folder;
    THttpFake server;
    TVirtualScheduler scheduler;
    TSettingsForm form;
    TMatchmaker matchmaker;
    QStringList infos;
    QString applied;
};

bool Usable(QWidget* w) { return w->isEnabledTo(w->parentWidget()); }

TEST(InternetDialogs, TheListShowsTheOfferedPlayersAndTheChosenEntryDecides) {
    Searcher s;
    s.server.Answer({200, "Bob|0|1|10.0.0.9|\r\nCid|1|1|10.0.0.10|\r\nDee|0|0|10.0.0.11|\r\n"});
    s.form.SearchOpponentOnPicButtonClick();
    QComboBox* combo = s.form.AvailablePlayersComboBox();
    EXPECT_EQ(combo->currentText(), "2 players available");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Dee (Standard)");
    EXPECT_TRUE(Usable(combo));
    EXPECT_FALSE(Usable(s.form.OkPicButton()));
    EXPECT_FALSE(s.form.SearchOpponentOffPicButton()->isHidden());
    combo->setCurrentIndex(1);
    s.form.AvailablePlayersComboBoxChange();
    s.form.OkPicButtonClick();
    // The second shown entry's own address and have-IP flag.
    EXPECT_EQ(s.applied, "10.0.0.11 1 0 Dee");
    EXPECT_TRUE(s.infos.isEmpty());
}

TEST(InternetDialogs, NobodyOnlineLeavesOkDisabledUntilSearchingStops) {
    Searcher s;
    s.server.Answer({200, ""});
    s.form.SearchOpponentOnPicButtonClick();
    EXPECT_EQ(s.form.AvailablePlayersComboBox()->currentText(), "No online players");
    EXPECT_FALSE(Usable(s.form.AvailablePlayersComboBox()));
    EXPECT_FALSE(Usable(s.form.OkPicButton()));
    s.form.SearchOpponentOffPicButtonClick();
    EXPECT_TRUE(Usable(s.form.OkPicButton()));

    // A server that cannot be reached: the combo box says so and the player is told.
    Searcher failing;
    failing.server.Answer({503, "busy"});
    failing.form.SearchOpponentOnPicButtonClick();
    EXPECT_EQ(failing.form.AvailablePlayersComboBox()->currentText(), "Connection error");
    EXPECT_EQ(failing.infos, QStringList({"6:Error while connecting to Karvel server: 'HTTP error 503 Whatever'"}));
}

TEST(InternetDialogs, TheServerAddressIsShownAndStoredWhenChanged) {
    TInternetSettings settings;
    QMap<QString, QString> stored;
    QStringList writes;
    TConfigurationForm form(
        settings, [&](const QString& name) { return stored.value(name); },
        [&](const QString& name, const QString& text) {
            writes << name;
            stored[name] = text;
        });
    form.FormShow();
    EXPECT_EQ(form.ServerAddressEdit()->text(), "http://127.0.0.1:8088");
    form.OkPikButtonClick();
    EXPECT_FALSE(writes.contains("ServerAddress"));  // the default stays implicit

    form.FormShow();
    form.ServerAddressEdit()->setText("  http://karvel.example:9000 ");
    form.OkPikButtonClick();
    EXPECT_EQ(settings.ServerAddress(), "http://karvel.example:9000");
    EXPECT_EQ(stored.value("ServerAddress"), "http://karvel.example:9000");

    // What the network window loads at the next skin.
    TInternetSettings loaded;
    loaded.LoadStored([&](const QString& name) { return stored.value(name); });
    EXPECT_EQ(loaded.ServerAddress(), "http://karvel.example:9000");
    form.FormShow();
    form.ServerAddressEdit()->clear();
    form.OkPikButtonClick();
    EXPECT_EQ(settings.ServerAddress(), TInternetSettings::kDefaultServerAddress);
}

}  // namespace
}  // namespace karvel::test
