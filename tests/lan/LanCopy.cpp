#include "LanCopy.h"

#include "field/FieldTypes.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "players/TKVHumanPlayer.h"

namespace karvel::test {

// What a copy shows of one cell: the object on it, the part's state, the relief.
QString CellState(const TKVPole& field, int row, int column) {
    TPoleCell* cell = field.Cell(row, column);
    if (!cell) return QStringLiteral("-");
    QString text = QString::number(field.ReliefTypeAt(row, column));
    if (TKVShipGameObject* object = cell->Object())
        text += QLatin1Char(' ') + object->GetName() + QLatin1Char('/') +
                QString::number(object->PartState(cell->ObjectPart())) + QLatin1Char('/') +
                QString::number(object->GetState());
    return text;
}

LanCopy::LanCopy(const QString& title, const QString& playerName, quint16 port)
    : folder_(QStringLiteral(KARVEL_TEST_FIXTURES) + QStringLiteral("/skin/")),
      background_(256, 128, QImage::Format_ARGB32_Premultiplied) {
    background_.fill(Qt::darkBlue);
    poleList_ = std::make_unique<TCfgPoleList>(QStringLiteral("polelist.cfg"), folder_);
    registry = std::make_unique<TNPXRegistry>(title);
    settings = std::make_unique<TGameSettings>(*registry, QString(), QString());
    settings->StoreSetup(playerName, 1, 0, 0, QStringLiteral("127.0.0.1"), 0, 1);
    controller = std::make_unique<TGameController>(*this, scheduler, *settings);
    controller->GameTimeTimer().SetEnabled(false);
    controller->SetSessionState(1);
    session = std::make_unique<TPeerSession>(*this);
    session->SetEndpoint(port, QHostAddress::LocalHost);
    controller->SetNetworkRequest([this](int gameType) { return session->RequestNewGame(gameType); });
    controller->SetPeerLink(session.get());
    controller->SetNetworkSession(
        [this] {
            session->StartSession(settings->IsMaster() != 0, controller->OpponentHasIP() != 0, settings->IPAddress(),
                                  controller->ChosenOpponentName());
        },
        [this] { session->LeaveSession(); });
    Peer().SetPlacementDoneSender([this](bool peerWasFirst) { session->SendPlacementDone(peerWasFirst); });
}

LanCopy::~LanCopy() {
    controller->Shutdown();
    session.reset();
}

void LanCopy::ChooseNetworkGame(bool master) {
    TSetupChoice choice;
    choice.playerName = settings->PlayerName();
    choice.rightPlayerType = 2;
    choice.address = QStringLiteral("127.0.0.1");
    choice.isMaster = master ? 1 : 0;
    // Stored without the deferred session start: the test starts the session itself.
    controller->StoreSetup(choice);
}

QString LanCopy::GameTypeFile(int index) const {
    return index == 1 ? QStringLiteral("classic.cfg") : QStringLiteral("standard.cfg");
}

int LanCopy::ShowInfo(int kind, const QString& text) {
    infos << text;
    return kind == ikQuestion ? 6 : 1;
}

void LanCopy::SwitchToNetworkGame(int isInternet, int gameType) {
    TSetupChoice choice;
    choice.playerName = settings->PlayerName();
    choice.rightPlayerType = 2;
    choice.isInternet = isInternet;
    choice.gameType = gameType;
    choice.availableForInternet = 1;
    choice.isMaster = 0;
    controller->StoreSetup(choice);
}

void LanCopy::StartApprovedGame(const QString& opponentName, int gameType) {
    if (settings->GameType() != gameType) {
        TSetupChoice choice{settings->PlayerName(),
                            2,
                            settings->IsInternet(),
                            gameType,
                            settings->IPAddress(),
                            0,
                            settings->IsMaster(),
                            1,
                            QString()};
        controller->StoreSetup(choice);
    }
    controller->StartGame(false, QStringLiteral("skin"), settings->PlayerName(), 0, opponentName, 0, 0, false);
}

void LanCopy::ApplyCellMove(const TCellMove& move) {
    if (controller->RightPlayerIsNetwork()) Peer().ApplyReceived(move);
}

void LanCopy::PeerPlacementDone(bool localWasFirst) {
    if (controller->RightPlayerIsNetwork()) Peer().PeerPlacementDone(localWasFirst);
}

void LanCopy::SetFirstShotRule(bool peerSettles, bool localShootsOnTie) {
    Peer().SetFirstShotRule(peerSettles, localShootsOnTie);
}

int LanCopy::RunModalWait() {
    QEventLoop loop;
    loops_.push_back(&loop);
    const int result = loop.exec();
    loops_.pop_back();
    return result;
}

void LanCopy::EndModalWait(int result) {
    if (!loops_.empty()) loops_.back()->exit(result);
}

}  // namespace karvel::test
