#pragma once

#include <QEventLoop>
#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/TGameController.h"
#include "app/TGameSettings.h"
#include "app/TGameWindow.h"
#include "app/TNPXRegistry.h"
#include "definitions/TCfgPoleList.h"
#include "network/peer/TKVNetworkPlayer.h"
#include "network/peer/TPeerSession.h"
#include "network/peer/TPeerSessionHost.h"
#include "platform/TVirtualScheduler.h"

namespace karvel {
class TKVPole;
}

namespace karvel::test {

// What a copy shows of one cell: the object on it, the part's state, the relief. Two copies in
// step show the same at mirrored columns.
QString CellState(const TKVPole& field, int row, int column);

// One copy of the game without its window: the real game controller and peer session over the
// fixture skin, settings in an INI file of its own, a clock of its own. Dialogs answer at once
// (Yes to a question) and are recorded.
class LanCopy : public TGameWindow, public TPeerSessionHost {
public:
    LanCopy(const QString& title, const QString& playerName, quint16 port);
    ~LanCopy() override;

    // The setup dialog's answer for a LAN game: a master connects to 127.0.0.1, a slave listens.
    void ChooseNetworkGame(bool master);

    // TGameWindow
    bool UnpackSkinPackage() override { return true; }
    void UnpackSoundPackage() override {}
    void LoadSkin(const QString&) override {}
    QString PackageFolder() const override { return folder_; }
    const QImage& Background() const override { return background_; }
    QPoint FieldOrigin() const override { return {}; }
    QString GameTypeFile(int index) const override;
    TCfgPoleList& PoleList() override { return *poleList_; }
    QString SkinFileName() const override { return {}; }
    bool IsMinimized() const override { return false; }
    void RestoreFromTray() override {}
    void ShowTime(const QString&) override {}
    void EnterPlacement() override {}
    void LeavePlacement() override {}
    void LayoutObjectButtons() override {}
    int ShowInfo(int kind, const QString& text) override;
    void ShowMessage(const QString& text) override { infos << text; }
    void ShowLeftPlayer(const QString&, const QString&, int, const QString&, const QString&, const QString&) override {}
    void ShowRightPlayer(const QString&, const QString&, int, const QString&) override {}
    int PaintBoxCursor() const override { return 15; }
    void SetPaintBoxCursor(int) override {}
    void NudgePointer() override {}
    void ReleaseMouseCapture() override {}
    void PlaySoundCue(int) override {}
    QImage* ScreenImage() override { return nullptr; }
    void ScreenChanged(const QRect&) override {}

    // TPeerSessionHost
    void OpenSetup() override { ++setupOpened; }
    int RightPlayerType() const override { return settings->RightPlayerType(); }
    QString PlayerName() const override { return settings->PlayerName(); }
    void SwitchToNetworkGame(int isInternet, int gameType) override;
    void StartApprovedGame(const QString& opponentName, int gameType) override;
    void SetApprovedOpponentName(const QString& name) override { controller->SetApprovedOpponentName(name); }
    void QuickNewGame() override { controller->QuickNewGame(); }
    void ApplyCellMove(const TCellMove& move) override;
    void PeerPlacementDone(bool localWasFirst) override;
    void SetFirstShotRule(bool peerSettles, bool localShootsOnTie) override;
    void ChatLineArrived(const QString& line) override { chat << line; }
    int RunModalWait() override;
    void EndModalWait(int result) override;
    void ShowWindow() override { windowVisible = true; }
    void HideWindow() override { windowVisible = false; }

    TKVHumanPlayer& Human() const { return controller->HumanPlayer(); }
    TKVNetworkPlayer& Peer() const { return controller->NetworkPlayer(); }

    QString folder_;
    QImage background_;
    std::unique_ptr<TCfgPoleList> poleList_;
    TVirtualScheduler scheduler;
    std::unique_ptr<TNPXRegistry> registry;
    std::unique_ptr<TGameSettings> settings;
    std::unique_ptr<TGameController> controller;
    std::unique_ptr<TPeerSession> session;
    std::vector<QEventLoop*> loops_;
    QStringList infos, chat;
    int setupOpened = 0;
    bool windowVisible = false;
};

}  // namespace karvel::test
