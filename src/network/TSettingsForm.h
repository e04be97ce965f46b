#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "network/matchmaking/TMatchmakerHost.h"
#include "presentation/SkinElements.h"
#include "presentation/TSkinnedDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace karvel {

class TDialogPicButton;

// The new-game dialog: the player's name, the kind of opponent (computer, LAN, Internet), the
// role in a LAN game (master or slave), searching or waiting on the Internet, waiting for an
// Internet opponent beside a computer game, and the game type. OK hands the choices over.
class TSettingsForm : public TSkinnedDialog, public TPlayerListView {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 15;
    static constexpr int kMaxAddressLength = 50;

    // The values in the order the main window's ApplySetup takes them.
    using ApplySetupHandler = std::function<void(const QString& playerName, int opponentKind, bool isInternet,
                                                 int gameType, const QString& address, bool availableForInternet,
                                                 bool isMaster, bool opponentHasIp, const QString& chosenOpponentName)>;
    // One waiting Internet player of the list, beside its shown text.
    struct TPlayerListRow {
        QString haveIp;  // a number, read when the entry is taken
        QString address;
    };

    explicit TSettingsForm(QWidget* parent = nullptr);

    // Hooks; an unset hook does nothing.
    void SetApplySetup(ApplySetupHandler handler) { applySetup_ = std::move(handler); }
    // Asked to fill the player list when the player chooses to search.
    void SetRequestPlayerList(std::function<void(TSettingsForm&)> hook) { requestPlayerList_ = std::move(hook); }
    void SetOpenInternetSettings(std::function<void()> hook) { openInternetSettings_ = std::move(hook); }
    void SetHelp(std::function<void(const QString& topic)> hook) { help_ = std::move(hook); }

    // The skin's layout; raises EFOpenError for a missing drag mask, part picture or button picture.
    void ApplySkin(const TSetupSkin& skin);

    // Fills the dialog and shows it modally; returns the modal result (1 after OK, 2 otherwise).
    int ShowSettings(const QStringList& gameTypeNames, int gameTypeIndex, const QString& name, int rightPlayerType,
                     bool isInternet, const QString& address, bool isMaster, bool availableForInternet);
    // ShowSettings without the modal loop.
    void FillSettings(const QStringList& gameTypeNames, int gameTypeIndex, const QString& name, int rightPlayerType,
                      bool isInternet, const QString& address, bool isMaster, bool availableForInternet);

    // 0 computer, 1 LAN, 2 Internet; other values change nothing.
    void SetOpponentMode(int mode);

    void ComputerOffPicButtonClick();
    void NetworkOffPicButtonClick();
    void InternetOffPicButtonClick();
    void MasterOnPicButtonClick();
    void MasterOffPicButtonClick();
    void WaitingInternetOnPicButtonClick();
    void WaitingInternetOffPicButtonClick();
    void SearchOpponentOnPicButtonClick();
    void SearchOpponentOffPicButtonClick();
    void AvailablePlayersComboBoxChange();
    // Raises EConvertError when the chosen entry's have-IP flag is not a number.
    void OkPicButtonClick();
    void CancelPicButtonClick();
    void HelpPicButtonClick();
    void PartImageMouseUp(Qt::MouseButton button);

    // The player list: entry texts and their rows, no entry chosen afterwards.
    void SetPlayerList(const QStringList& texts, const std::vector<TPlayerListRow>& rows);
    const std::vector<TPlayerListRow>& PlayerListRows() const { return rows_; }
    // Whether the Internet mode is shown (the matchmaking answers only update the list then).
    bool IsInternetMode() const override;

    // The list as the matchmaking fills it: entry texts, and for each its have-IP flag and address.
    void SetPlayerList(const QStringList& texts, const std::vector<TWaitingPlayer>& players) override;
    void SetPlayersText(const QString& text) override;
    void SetPlayersEnabled(bool enabled) override;
    void SetOkEnabled(bool enabled) override;
    void SetSearchOffVisible(bool visible) override;

    QLineEdit* LeftPlayerNameEdit() const { return nameEdit_; }
    // The hint last shown at the name field for a refused character; empty before any.
    const QString& NameHint() const { return nameHint_; }
    QLineEdit* IPEdit() const { return ipEdit_; }
    QComboBox* GameTypeComboBox() const { return gameTypeCombo_; }
    QComboBox* AvailablePlayersComboBox() const { return playersCombo_; }
    QLabel* PartImage() const { return partImage_; }
    TDialogPicButton* ComputerOnPicButton() const { return computerOn_; }
    TDialogPicButton* ComputerOffPicButton() const { return computerOff_; }
    TDialogPicButton* NetworkOnPicButton() const { return networkOn_; }
    TDialogPicButton* NetworkOffPicButton() const { return networkOff_; }
    TDialogPicButton* InternetOnPicButton() const { return internetOn_; }
    TDialogPicButton* InternetOffPicButton() const { return internetOff_; }
    TDialogPicButton* WaitingInternetOnPicButton() const { return waitingOn_; }
    TDialogPicButton* WaitingInternetOffPicButton() const { return waitingOff_; }
    TDialogPicButton* MasterOnPicButton() const { return masterOn_; }
    TDialogPicButton* MasterOffPicButton() const { return masterOff_; }
    TDialogPicButton* SearchOpponentOnPicButton() const { return searchOn_; }
    TDialogPicButton* SearchOpponentOffPicButton() const { return searchOff_; }
    TDialogPicButton* OkPicButton() const { return okButton_; }
    TDialogPicButton* HelpPicButton() const { return helpButton_; }
    TDialogPicButton* CancelPicButton() const { return cancelButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void ShowSkinPictures() override;

private:
    TDialogPicButton* NewButton(void (TSettingsForm::*handler)());
    void ShowPart(const TSkinPicture& picture);
    void ShowNameHint();

    QLineEdit* nameEdit_;
    QLineEdit* ipEdit_;
    QComboBox* gameTypeCombo_;
    QComboBox* playersCombo_;
    QLabel* partImage_;
    TDialogPicButton *computerOn_, *computerOff_, *networkOn_, *networkOff_, *internetOn_, *internetOff_;
    TDialogPicButton *waitingOn_, *waitingOff_, *masterOn_, *masterOff_, *searchOn_, *searchOff_;
    TDialogPicButton *okButton_, *helpButton_, *cancelButton_;
    TSkinPicture networkPicture_, internetPicture_;
    std::vector<TPlayerListRow> rows_;
    QString nameHint_;

    ApplySetupHandler applySetup_;
    std::function<void(TSettingsForm&)> requestPlayerList_;
    std::function<void()> openInternetSettings_;
    std::function<void(const QString&)> help_;
};

}  // namespace karvel
