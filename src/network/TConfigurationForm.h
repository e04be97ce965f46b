#pragma once

#include <QColor>
#include <QString>
#include <functional>

#include "network/TInternetSettings.h"
#include "presentation/SkinElements.h"
#include "presentation/TSkinnedDialog.h"

class QLabel;
class QLineEdit;

namespace karvel {

class TDialogPicButton;

// "Internet...": the HTTP proxy of the matchmaking, the Have IP flag and the matchmaking server's
// address. Each showing rebuilds its looks from the stored values; OK applies them to the network
// window's settings and stores them; Cancel changes nothing.
class TConfigurationForm : public TSkinnedDialog {
    Q_OBJECT
public:
    static const QString kHelpTopic;  // "karvel.chm::/internet.htm"
    static constexpr int kMaxPortLength = 4;
    static constexpr int kMaxServerAddressLength = 200;
    // The edits' colour while the proxy is off.
    static const QColor kOffColour;

    // `settings` is the network window's, which the HTTP client reads; it must outlive the dialog.
    TConfigurationForm(TInternetSettings& settings, TInternetSettings::ValueReader read,
                       TInternetSettings::ValueWriter write, QWidget* parent = nullptr);

    void SetHelp(std::function<void(const QString& topic)> hook) { help_ = std::move(hook); }

    // Frame, both edits (their colours remembered), the two switches and the three buttons. Raises
    // EFOpenError for a missing drag mask or button picture.
    void ApplySkin(const TInternetSettingsSkin& skin);
    // Shows the dialog modally; FormShow runs as it opens.
    int Execute();

    void FormShow();
    void CheckProxyPicButtonClick();
    void UncheckProxyPicButtonClick();
    void CheckHaveIPPicButtonClick();
    void UncheckHaveIPPicButtonClick();
    // Raises EConvertError for a port that is not a number; then nothing is stored and the dialog
    // stays open.
    void OkPikButtonClick();
    void CancelPicButtonClick();
    void HelpPicButtonClick();

    bool ProxyOn() const;
    bool HaveIPOn() const;

    QLineEdit* ProxyServerEdit() const { return proxyServerEdit_; }
    QLineEdit* ProxyPortEdit() const { return proxyPortEdit_; }
    // The skin has no place for the server's address: it sits below the proxy row, as wide as it.
    QLineEdit* ServerAddressEdit() const { return serverAddressEdit_; }
    // The server field's name, at its left inside the field's box, in the field's own colours.
    QLabel* ServerAddressLabel() const { return serverAddressLabel_; }
    TDialogPicButton* CheckProxyPicButton() const { return checkProxy_; }
    TDialogPicButton* UncheckProxyPicButton() const { return uncheckProxy_; }
    TDialogPicButton* CheckHaveIPPicButton() const { return checkHaveIP_; }
    TDialogPicButton* UncheckHaveIPPicButton() const { return uncheckHaveIP_; }
    TDialogPicButton* OkPicButton() const { return okButton_; }
    TDialogPicButton* HelpPicButton() const { return helpButton_; }
    TDialogPicButton* CancelPicButton() const { return cancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDialogPicButton* NewButton(void (TConfigurationForm::*handler)());
    void ProxyLook(bool on);
    void HaveIPLook(bool on);
    void SetEditColour(QLineEdit* edit, const QColor& colour);

    TInternetSettings& settings_;
    TInternetSettings::ValueReader read_;
    TInternetSettings::ValueWriter write_;
    std::function<void(const QString&)> help_;
    QLineEdit* proxyServerEdit_;
    QLineEdit* proxyPortEdit_;
    QLineEdit* serverAddressEdit_;
    QLabel* serverAddressLabel_;
    TDialogPicButton *checkProxy_, *uncheckProxy_, *checkHaveIP_, *uncheckHaveIP_;
    TDialogPicButton *okButton_, *helpButton_, *cancelButton_;
    QColor serverColour_ = Qt::white;
    QColor portColour_ = Qt::white;
};

}  // namespace karvel
