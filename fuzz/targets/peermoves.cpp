// What a peer sends, as the game handles it once the session has framed it: cell actions go to the
// network opponent (ParseCells, then TKVNetworkPlayer::ApplyReceived and ApplyPeerMove),
// "PlacementDone" and "FirstShotRule" to its first-shot rule, chat lines are only shown. The local
// side is a computer player on the fixture skin whose timers run in virtual time between reads,
// so the peer's moves meet every stage: placing, waiting, being shot at, a mine, game over.
//
// Input: byte 0 holds the first-shot flags, whether the peer keeps to its turns and the virtual time
// between reads; byte 1 seeds the read splits and the computer; the rest is the stream as it comes
// off the socket. A peer that keeps to its turns sends each cell action only once its player may
// act, as a real copy does, so a recorded game's shots meet a fleet and the game goes on to its end.
#include <QFileInfo>
#include <memory>

#include "FuzzSupport.h"
#include "definitions/ConfigLines.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TConfigurationParameters.h"
#include "field/TFieldHost.h"
#include "field/TKVPole.h"
#include "network/peer/TKVNetworkPlayer.h"
#include "network/peer/TPeerFramer.h"
#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "platform/PackageFileResolver.h"
#include "platform/TGameRandom.h"
#include "platform/TVirtualScheduler.h"
#include "players/TKVComputerPlayer.h"
#include "players/TPeerLink.h"

namespace {

using namespace karvel;

class QuietHost : public TFieldHost {
public:
    void EnterPlacement() override {}
    void LeavePlacement() override {}
    void LayoutObjectButtons() override {}
    int ShowInfo(int, const QString&) override { return 6; }
    void ShowMessage(const QString&) override {}
    void ShowLeftPlayer(const QString&, const QString&, int, const QString&, const QString&, const QString&) override {}
    void ShowRightPlayer(const QString&, const QString&, int, const QString&) override {}
    int PaintBoxCursor() const override { return 15; }
    void SetPaintBoxCursor(int) override {}
    void NudgePointer() override {}
    void ReleaseMouseCapture() override {}
    void PlaySoundCue(int) override {}
    QImage* ScreenImage() override { return nullptr; }
    void ScreenChanged(const QRect&) override {}
};

// Our moves would go to the peer; here they are only counted.
class CountingLink : public TPeerLink {
public:
    void SendCellMessage(int, int, std::uint8_t, const QString&, std::uint8_t) override { ++sent; }
    int sent = 0;
};

// One field and the definitions for the whole run; each input plays a game of its own on it.
struct Table {
    Table() {
        // The fixture skin of the tests, found from this file so that no build setting is needed.
        folder = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../tests/fixtures/skin/");
        TConfigurationParameters definitions(PackageFileResolver::PathFor(folder, QStringLiteral("standard.cfg")));
        auto named = [&](const char* key) {
            return PackageFileResolver::PathFor(folder, definitions.TakeValue(QLatin1String(key)));
        };
        bitmaps = named("objectsresources");
        kinds = named("objects");
        allotments = named("playersobjects");
        TCfgPoleList list(QStringLiteral("polelist.cfg"), folder);
        QString name;
        int index = -1;
        ParseConfigLine(list.Lines().first(), name, fieldFile, index);
        background = QImage(1024, 768, QImage::Format_ARGB32_Premultiplied);
        field = std::make_unique<TKVPole>(host, scheduler, folder);
        field->SetDrawingEnabled(false);
        right = std::make_unique<TKVNetworkPlayer>(scheduler);
        SetErrorPresenter([](const QString&) {});
    }
    ~Table() {
        if (left) {
            left->StopTimers();
            left->Reset();
        }
        right->Reset();
        field->ClearField();
    }

    void NewGame(std::uint32_t seed) {
        if (left) {
            left->StopTimers();
            left->Reset();
        }
        right->Reset();
        field->ClearField();
        random.Seed(seed);
        left = std::make_unique<TKVComputerPlayer>(scheduler, random);
        left->SetPeerLink(&link);
        left->NewGame(field.get(), right.get(), QStringLiteral("Ann"), 0, false, 3, false);
        right->NewGame(field.get(), left.get(), QStringLiteral("Bob"), 0, false, 0, false);
        field->Setup(fieldFile, left.get(), background, bitmaps, kinds, allotments, 0, 0, right.get());
        left->Recount();
        right->Recount();
        left->BeginPlacement();
        right->BeginPlacement();
    }

    // Runs our timers until the peer's player may act (or ours has nothing left to do).
    void WaitForPeerTurn() {
        for (int tick = 0; tick < 40; ++tick) {
            const TPlayerStage stage = right->GetStage();
            if (stage == psSetShips || stage == psAttack || stage == psKillOwnShip || stage == psIdle) return;
            scheduler.AdvanceBy(TKVComputerPlayer::ShotInterval / 2);
        }
    }

    QString folder, bitmaps, kinds, allotments, fieldFile;
    QImage background;
    QuietHost host;
    TVirtualScheduler scheduler;
    TGameRandom random;
    CountingLink link;
    std::unique_ptr<TKVPole> field;
    std::unique_ptr<TKVComputerPlayer> left;
    std::unique_ptr<TKVNetworkPlayer> right;
};

// What the session does with one message, minus the handshake (which needs a socket).
void Handle(Table& table, const TPeerMessage& message) {
    switch (message.kind) {
        case TPeerMessageKind::Cells:
            table.right->ApplyReceived(TPeerFramer::ParseCells(message.text));
            break;
        case TPeerMessageKind::PlacementDone:
            table.right->PeerPlacementDone(message.text == QLatin1String("1"));
            break;
        case TPeerMessageKind::FirstShotRule:
            table.right->SetFirstShotRule(true, false);
            break;
        default:
            break;
    }
}

}  // namespace

KARVEL_FUZZ_TARGET(peermoves) {
    using namespace karvel;
    if (size < 2) return 0;
    fuzz::EnsureGuiApplication();
    static Table table;
    const std::uint8_t flags = data[0];
    std::uint32_t seed = data[1];
    const bool keepsTurns = (flags & 4) != 0;
    const int stepMs = 10 * (flags >> 3);
    table.NewGame(seed);
    table.right->SetFirstShotRule((flags & 1) != 0, (flags & 2) != 0);
    table.right->SetPlacementDoneSender([](bool) {});

    TPeerFramer framer;
    const QByteArray stream = fuzz::Bytes(data + 2, size - 2);
    qsizetype at = 0;
    // A peer that never stops sending: its reads are taken while our timers run in between.
    while (at < stream.size() && !framer.Overflowed()) {
        seed = seed * 1103515245u + 12345u;
        const QByteArray bytes = stream.mid(at, 1 + static_cast<qsizetype>((seed >> 16) % 200));
        at += bytes.size();
        framer.Append(bytes);
        while (std::optional<TPeerMessage> message = framer.Next()) {
            // The session catches what a handler raises and shows it; anything else is a fault.
            if (keepsTurns && message->kind == TPeerMessageKind::Cells) table.WaitForPeerTurn();
            try {
                Handle(table, *message);
            } catch (const EGameError&) {}
        }
        table.scheduler.AdvanceBy(stepMs);
    }
    // The computer's answer to the last move.
    for (int tick = 0; tick < 8; ++tick) table.scheduler.AdvanceBy(TKVComputerPlayer::ShotInterval);
    return 0;
}
