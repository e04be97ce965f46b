#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PlayerTestBed.h"
#include "field/TKVShipGameObject.h"
#include "players/TPeerLink.h"

namespace karvel::test {
namespace {

struct SentCell {
    int row, column;
    std::uint8_t kind;
    QString name;
    std::uint8_t orientation;
};

class RecordingLink : public TPeerLink {
public:
    void SendCellMessage(int row, int column, std::uint8_t kind, const QString& name,
                         std::uint8_t orientation) override {
        sent.push_back({row, column, kind, name, orientation});
    }
    std::vector<SentCell> sent;
};

// The peer's side as the turn protocol sees it: moves only arrive through ApplyPeerMove.
class PeerPlayer : public TKVPlayer {
public:
    explicit PeerPlayer(TScheduler& scheduler) : TKVPlayer(scheduler, pkNetwork) {}

protected:
    void DoPlacementStart() override {
        for (int slot = 0; slot < ObjectCount(); ++slot) Object(slot)->SetHidden(true);
    }
    void DoPlacementEnd() override {}
    void DoTurn(int) override {}
    void DoKillOwnShip() override {}
    void DoHoldField() override {}
    void DoGameOver() override {}
};

class PeerLink : public ::testing::Test {
protected:
    PeerLink() : folder(dir.path() + "/"), bed(SmallFleet()), peer(bed.scheduler) {
        bed.human.SetPeerLink(&link);
        bed.human.NewGame(&bed.field, &peer, QStringLiteral("Ann"), 0, false, 0, false);
        peer.NewGame(&bed.field, &bed.human, QStringLiteral("Bob"), 0, false, 3, false);
        bed.field.Setup(QStringLiteral("pole.cfg"), &bed.human, bed.host.screen, bed.folder + "objres.cfg",
                        bed.folder + "objkv.cfg", bed.folder + "plobj.cfg", 0, 0, &peer);
        bed.human.BeginPlacement();
        peer.BeginPlacement();
    }
    ~PeerLink() override {
        peer.Reset();
        bed.human.Reset();
        bed.field.ClearField();
    }
    QTemporaryDir dir;
    QString folder;
    RecordingLink link;
    PlayerTestBed bed;
    PeerPlayer peer;
};

TEST_F(PeerLink, ColumnsAreMirroredToThePeersSide) {
    const std::pair<int, int> cases[] = {{0, 11}, {9, 20}, {10, 21}, {11, 0}, {20, 9}};
    for (auto [column, mirrored] : cases) {
        link.sent.clear();
        bed.human.SendMoveToPeer(4, column, cakCell, QString(), 0);
        ASSERT_EQ(link.sent.size(), 1u);
        EXPECT_EQ(link.sent[0].column, mirrored) << column;
        EXPECT_EQ(link.sent[0].row, 4);
    }
}

TEST_F(PeerLink, MovesGoOutAsPlacementsWhilePlacingAndCellsOtherwise) {
    EXPECT_EQ(peer.Level(), 0);
    bed.human.Move(0, 0, 1);  // a turn of the right button is not sent
    EXPECT_TRUE(link.sent.empty());
    bed.human.Move(0, 0, 0);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].kind, cakPlace);
    EXPECT_EQ(link.sent[0].name, QStringLiteral("ship2"));
    EXPECT_EQ(link.sent[0].orientation, 1);
    EXPECT_EQ(link.sent[0].column, 11);
    bed.Place(bed.human, {{0, 5, 0}, {4, 5, 0}});
    ASSERT_EQ(bed.human.GetStage(), psWaitForEnemy);
    link.sent.clear();
    bed.human.Move(3, 15, 0);  // waiting: sent all the same, the peer ignores it
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].kind, cakCell);
    EXPECT_TRUE(link.sent[0].name.isEmpty());
    EXPECT_EQ(link.sent[0].orientation, 0);
    // The peer never sends: its opponent is the human.
    peer.Move(0, 11, 0);
    EXPECT_EQ(link.sent.size(), 1u);
}

TEST_F(PeerLink, ShotsWithTheOtherButtonsAreSentToo) {
    bed.Place(bed.human, LeftSpots());
    for (auto [row, column] : {std::pair{0, 11}, {2, 11}, {4, 11}})
        peer.ApplyPeerMove(row, column, cakPlace, peer.Object(row / 2)->GetName(), 0);
    ASSERT_EQ(bed.human.GetStage(), psAttack);
    link.sent.clear();
    bed.human.Move(7, 15, 1);  // the right button shoots like the left one: the peer must see it
    bed.human.Move(7, 16, 2);
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0].kind, cakCell);
    EXPECT_EQ(link.sent[0].column, 4);
    EXPECT_EQ(link.sent[1].column, 5);
    EXPECT_EQ(bed.human.ShotList(), (QStringList{"7,15"}));
}

TEST_F(PeerLink, APeersPlacementSelectsTurnsAndPlacesTheNamedObject) {
    peer.ApplyPeerMove(0, 20, cakPlace, QStringLiteral("ship1"), 0);
    EXPECT_TRUE(peer.Object(1)->IsPlaced());
    EXPECT_TRUE(peer.Object(1)->IsHidden());
    peer.ApplyPeerMove(5, 11, cakPlace, QStringLiteral("ship2"), 1);
    ASSERT_TRUE(peer.Object(0)->IsPlaced());
    EXPECT_EQ(peer.Object(0)->Orientation(), 1);
    EXPECT_EQ(peer.Object(0)->PartCell(1)->Row(), 6);
    // A name that matches no unplaced object places nothing.
    peer.ApplyPeerMove(8, 11, cakPlace, QStringLiteral("ship1"), 0);
    EXPECT_EQ(peer.GetStage(), psSetShips);
    // Coordinates off every grid are dropped.
    peer.ApplyPeerMove(-3, 500, cakPlace, QStringLiteral("mine"), 0);
    EXPECT_FALSE(peer.Object(2)->IsPlaced());
    peer.ApplyPeerMove(8, 15, cakPlace, QStringLiteral("mine"), 0);
    EXPECT_EQ(peer.GetStage(), psWaitForEnemy);
}

TEST_F(PeerLink, FindObjectForPeerTurnsBothWaysAndAcceptsTheTurnedName) {
    TKVShipGameObject* ship = peer.FindObjectForPeer(QStringLiteral("ship"), 1);
    EXPECT_EQ(ship, nullptr);
    ship = peer.FindObjectForPeer(QStringLiteral("ship2"), 1);
    ASSERT_EQ(ship, peer.Object(0));
    EXPECT_EQ(ship->Orientation(), 1);
    // A refused try left it turned; the next placement asks for the normal orientation.
    EXPECT_EQ(peer.FindObjectForPeer(QStringLiteral("ship2"), 0), ship);
    EXPECT_EQ(ship->Orientation(), 0);
}

TEST_F(PeerLink, APeersShotIsReplayedThroughTheSameTurnProtocol) {
    bed.Place(bed.human, LeftSpots());
    for (auto [row, column] : {std::pair{0, 11}, {2, 11}, {4, 11}}) {
        const QString name = peer.Object(row / 2)->GetName();
        peer.ApplyPeerMove(row, column, cakPlace, name, 0);
    }
    // The human finished first and attacks; the peer's shots wait for its turn.
    ASSERT_EQ(bed.human.GetStage(), psAttack);
    peer.ApplyPeerMove(0, 0, cakCell, QString(), 0);
    EXPECT_TRUE(peer.ShotList().isEmpty());
    bed.human.Move(9, 20, 0);
    ASSERT_EQ(peer.GetStage(), psAttack);
    peer.ApplyPeerMove(0, 0, cakCell, QString(), 0);
    EXPECT_EQ(peer.ShotList(), (QStringList{"0,0"}));
    EXPECT_EQ(bed.human.RemainingStrength(), 2);
    EXPECT_EQ(bed.host.cues.back(), scHitRight);
}

}  // namespace
}  // namespace karvel::test
