#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "network/matchmaking/TMatchmakerHost.h"
#include "network/peer/TPeerSession.h"
#include "network/peer/TPeerSessionHost.h"
#include "presentation/SkinElements.h"
#include "presentation/TSkinnedDialog.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace karvel {

class TChatPhrases;
class TDialogPicButton;
class TInternetSettings;
class TMatchmaker;
class TScheduler;
class TShadowLabel;

// What the session needs of the game around the window; the main window fills it in.
struct TNetworkGameHooks {
    std::function<int(int kind, const QString& text)> showInfo;
    std::function<void()> openSetup;
    std::function<int()> rightPlayerType;
    std::function<QString()> playerName;
    std::function<void(int isInternet, int gameType)> switchToNetworkGame;
    std::function<void(const QString& opponentName, int gameType)> startApprovedGame;
    std::function<void(const QString& name)> setApprovedOpponentName;
    std::function<void()> quickNewGame;
    std::function<void(const TCellMove& move)> applyCellMove;
    std::function<void(bool localWasFirst)> peerPlacementDone;
    std::function<void(bool peerSettles, bool localShootsOnTie)> setFirstShotRule;
    // The Internet settings of the session and the setup dialog of the current skin.
    std::function<int()> gameType;
    std::function<bool()> isInternet;
    std::function<bool()> isMaster;
    std::function<bool()> availableForInternet;
    std::function<bool(int index)> hasGameType;
    std::function<TPlayerListView*()> playerListView;
    // An accepted invitation, as ApplySetup takes it.
    std::function<void(const TInvitation& invitation)> acceptInvitation;
};

// The network window: status line, chat box and input, the three message counters and five
// buttons. Created once at start-up and re-skinned at every skin load. It is a dialog so that the
// waits for a peer can run it modally (results 1, 2, 5) while it also serves as the chat window.
class TNetworkForm : public TSkinnedDialog, public TPeerSessionHost, public TMatchmakerHost {
    Q_OBJECT
public:
    static constexpr int kMaxMessageLength = 255;

    // `mainWindow` is the window it opens below and shows again when it is shown itself.
    explicit TNetworkForm(QWidget* mainWindow = nullptr);
    ~TNetworkForm() override;

    // Frame, then MessageEdit, ChatMemo, the three counters, CaptionLabel and the five buttons.
    // Raises EFOpenError for a missing drag mask or button picture.
    void ApplySkin(const TNetworkSkin& skin);

    // Button hooks; an unset hook does nothing.
    void SetSendMessage(std::function<void()> hook) { sendMessage_ = std::move(hook); }
    void SetMessages(std::function<void()> hook) { messages_ = std::move(hook); }
    void SetMinimize(std::function<void()> hook) { minimize_ = std::move(hook); }
    // Run by Cancel before the window's modal wait ends with 2.
    void SetCancel(std::function<void()> hook) { cancel_ = std::move(hook); }
    void SetHelp(std::function<void(const QString& topic)> hook) { help_ = std::move(hook); }

    void SendMessagePicButtonClick();
    void MessagesPicButtonClick();
    void HelpPicButtonClick();
    void MinimizePicButtonClick();
    void CancelPicButtonClick();

    // The saved messages and their menu (messages.txt in the per-user data folder).
    void LoadMessageList(const QString& fileName);
    // Why the saved messages were not read whole; empty when they were.
    QString MessageListProblem() const;
    void AddMessageActionUpdate();
    void AddMessageActionExecute();
    void DeleteMessageActionExecute();
    void SavedMessageClick(QAction* item);
    QMenu* MessagesPopupMenu() const { return menu_; }
    QAction* AddMessageAction() const { return addAction_; }
    QAction* DeleteMessageAction() const { return deleteAction_; }
    QAction* FastSendAction() const { return fastSendAction_; }
    int MessageMenuMode() const { return messageMenuMode_; }

    void SetGameHooks(TNetworkGameHooks hooks) { hooks_ = std::move(hooks); }
    TPeerSession& Session() { return *session_; }
    // The matchmaking client, its poll on `scheduler` and send.htt in `bodyFolder`; `settings`
    // (proxy, Have IP, server address) must outlive the window.
    void StartMatchmaking(TScheduler& scheduler, const QString& bodyFolder, TInternetSettings& settings);
    TMatchmaker* Matchmaker() const { return matchmaker_.get(); }
    // The setup dialog asks for the list of waiting players.
    void RequestPlayerList();

    bool IsConnected() const { return session_->IsConnected(); }
    bool RequestNewGame(int gameType) { return session_->RequestNewGame(gameType); }

    // TPeerSessionHost: the game through the hooks, the waits as this dialog's modal runs.
    int ShowInfo(int kind, const QString& text) override;
    void OpenSetup() override;
    int RightPlayerType() const override;
    QString PlayerName() const override;
    void SwitchToNetworkGame(int isInternet, int gameType) override;
    void StartApprovedGame(const QString& opponentName, int gameType) override;
    void SetApprovedOpponentName(const QString& name) override;
    void QuickNewGame() override;
    void ApplyCellMove(const TCellMove& move) override;
    void PeerPlacementDone(bool localWasFirst) override;
    void SetFirstShotRule(bool peerSettles, bool localShootsOnTie) override;
    void ChatLineArrived(const QString& line) override;
    int RunModalWait() override;
    void EndModalWait(int result) override;
    void ShowWindow() override;
    void HideWindow() override;
    void SessionChanged() override;

    // TMatchmakerHost: the settings through the hooks and the Internet settings.
    int GameType() const override;
    bool AvailableForInternet() const override;
    bool IsInternet() const override;
    bool IsMaster() const override;
    bool HasGameType(int index) const override;
    QString ServerAddress() const override;
    int HaveIP() const override;
    THttpProxy Proxy() const override;
    int LocalClientPort() const override { return session_->ClientLocalPort(); }
    TPlayerListView* PlayerListView() override;
    void AcceptInvitation(const TInvitation& invitation) override;
    void StopWaitingForPeer() override { session_->EndWaiting(); }
    // Shown in the status line until the session's status next changes.
    void ShowMatchmakingStatus(const QString& line) override;

    bool HiddenByMinimize() const { return hiddenByMinimize_; }
    void SetHiddenByMinimize(bool hidden) { hiddenByMinimize_ = hidden; }

    QLineEdit* MessageEdit() const { return messageEdit_; }
    QPlainTextEdit* ChatMemo() const { return chatMemo_; }
    QLabel* SLabel() const { return sLabel_; }
    QLabel* RLabel() const { return rLabel_; }
    QLabel* ELabel() const { return eLabel_; }
    TShadowLabel* CaptionLabel() const { return captionLabel_; }
    TDialogPicButton* SendMessagePicButton() const { return sendButton_; }
    TDialogPicButton* MessagesPicButton() const { return messagesButton_; }
    TDialogPicButton* HelpPicButton() const { return helpButton_; }
    TDialogPicButton* MinimizePicButton() const { return minimizeButton_; }
    TDialogPicButton* CancelPicButton() const { return cancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The first time it opens directly below the main window. Where the screen ends too soon for
    // that, the main window moves up as far as it must and may, so that neither hides the other.
    void PlaceBelow(QWidget& main);
    TDialogPicButton* NewButton(void (TNetworkForm::*handler)());

    QLineEdit* messageEdit_;
    QPlainTextEdit* chatMemo_;
    QLabel *sLabel_, *rLabel_, *eLabel_;
    TShadowLabel* captionLabel_;
    TDialogPicButton *sendButton_, *messagesButton_, *helpButton_, *minimizeButton_, *cancelButton_;
    bool hiddenByMinimize_ = false;
    bool shownBefore_ = false;
    void AddSavedItem(const QString& text);

    int modalDepth_ = 0;
    QMenu* menu_;
    QAction *addAction_, *deleteAction_, *fastSendAction_, *separator_;
    std::unique_ptr<TChatPhrases> phrases_;
    int messageMenuMode_ = 0;
    TNetworkGameHooks hooks_;
    std::unique_ptr<TPeerSession> session_;
    std::unique_ptr<TMatchmaker> matchmaker_;
    TInternetSettings* internetSettings_ = nullptr;

    std::function<void()> sendMessage_, messages_, minimize_, cancel_;
    std::function<void(const QString&)> help_;
};

}  // namespace karvel
