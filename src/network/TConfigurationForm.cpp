#include "network/TConfigurationForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <algorithm>

#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "presentation/TDialogPicButton.h"

namespace karvel {

namespace {

void Set(QWidget* w, bool visible) {
    w->setVisible(visible);
    w->setEnabled(visible);
}

}  // namespace

const QString TConfigurationForm::kHelpTopic = QStringLiteral("karvel.chm::/internet.htm");
const QColor TConfigurationForm::kOffColour = QColor(192, 192, 192);

TConfigurationForm::TConfigurationForm(TInternetSettings& settings, TInternetSettings::ValueReader read,
                                       TInternetSettings::ValueWriter write, QWidget* parent)
    : TSkinnedDialog(parent),
      settings_(settings),
      read_(std::move(read)),
      write_(std::move(write)),
      proxyServerEdit_(new QLineEdit(this)),
      proxyPortEdit_(new QLineEdit(this)),
      serverAddressEdit_(new QLineEdit(this)),
      serverAddressLabel_(new QLabel(QStringLiteral("Karvel server:"), this)) {
    setWindowTitle(QStringLiteral("Internet settings"));
    proxyPortEdit_->setMaxLength(kMaxPortLength);
    for (QLineEdit* edit : {proxyServerEdit_, proxyPortEdit_, serverAddressEdit_}) edit->setFrame(false);
    serverAddressEdit_->setMaxLength(kMaxServerAddressLength);
    serverAddressEdit_->setPlaceholderText(QStringLiteral("Karvel server address"));
    serverAddressEdit_->setToolTip(QStringLiteral("The Karvel server that finds Internet opponents"));
    serverAddressEdit_->setAccessibleName(QStringLiteral("Karvel server"));
    serverAddressLabel_->setBuddy(serverAddressEdit_);
    serverAddressLabel_->setAutoFillBackground(true);
    serverAddressLabel_->setIndent(3);
    serverAddressLabel_->setToolTip(serverAddressEdit_->toolTip());
    checkProxy_ = NewButton(&TConfigurationForm::CheckProxyPicButtonClick);
    uncheckProxy_ = NewButton(&TConfigurationForm::UncheckProxyPicButtonClick);
    checkHaveIP_ = NewButton(&TConfigurationForm::CheckHaveIPPicButtonClick);
    uncheckHaveIP_ = NewButton(&TConfigurationForm::UncheckHaveIPPicButtonClick);
    okButton_ = NewButton(&TConfigurationForm::OkPikButtonClick);
    helpButton_ = NewButton(&TConfigurationForm::HelpPicButtonClick);
    cancelButton_ = NewButton(&TConfigurationForm::CancelPicButtonClick);
    // Enter in the fields is OK; the focus starts in the first field.
    SetDefaultButton(okButton_, false);
    ProxyLook(false);
    HaveIPLook(false);
}

TDialogPicButton* TConfigurationForm::NewButton(void (TConfigurationForm::*handler)()) {
    auto* button = new TDialogPicButton(this);
    connect(button, &TDialogPicButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return button;
}

void TConfigurationForm::ApplySkin(const TInternetSettingsSkin& skin) {
    ApplyFrame(skin.frame);
    ApplyEditSkin(proxyServerEdit_, skin.proxyServer);
    serverColour_ = skin.proxyServer.colour;
    ApplyEditSkin(proxyPortEdit_, skin.proxyPort);
    portColour_ = skin.proxyPort.colour;
    // Under the proxy row and as wide as it, no taller than the gap above the Have IP switch allows.
    ApplyEditSkin(serverAddressEdit_, skin.proxyServer);
    const QRect row = skin.proxyServer.bounds.united(skin.proxyPort.bounds);
    const int top = row.bottom() + 3;
    int height = skin.proxyServer.bounds.height();
    if (skin.haveIp.place.y() > top) height = std::min(height, skin.haveIp.place.y() - top - 2);
    // Its name at its left inside the same box, in the box's colour and a fainter text colour, so
    // that it fits whatever the skin gives the proxy field; the address takes the rest.
    height = std::max(height, 16);
    ApplyEditSkin(serverAddressLabel_, skin.proxyServer);
    QPalette palette = serverAddressLabel_->palette();
    QColor hint = skin.proxyServer.font.colour.isValid() ? skin.proxyServer.font.colour : QColor(Qt::black);
    hint.setAlpha(150);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, skin.proxyServer.colour);
        palette.setColor(group, QPalette::WindowText, hint);
    }
    serverAddressLabel_->setPalette(palette);
    const int labelWidth = std::min(
        QFontMetrics(serverAddressLabel_->font()).horizontalAdvance(serverAddressLabel_->text()) + 8, row.width() / 2);
    serverAddressLabel_->setGeometry(row.left(), top, labelWidth, height);
    serverAddressEdit_->setGeometry(row.left() + labelWidth, top, row.width() - labelWidth, height);
    checkProxy_->ApplySkin(skin.useProxy.place, skin.useProxy.onSpritesFile);
    uncheckProxy_->ApplySkin(skin.useProxy.place, skin.useProxy.offSpritesFile);
    checkHaveIP_->ApplySkin(skin.haveIp.place, skin.haveIp.onSpritesFile);
    uncheckHaveIP_->ApplySkin(skin.haveIp.place, skin.haveIp.offSpritesFile);
    okButton_->ApplySkin(skin.ok.place, skin.ok.spritesFile);
    helpButton_->ApplySkin(skin.help.place, skin.help.spritesFile);
    cancelButton_->ApplySkin(skin.cancel.place, skin.cancel.spritesFile);
    // The edits take the look the switch has now.
    ProxyLook(ProxyOn());
}

int TConfigurationForm::Execute() {
    CentreOver(parentWidget());
    return exec();
}

void TConfigurationForm::showEvent(QShowEvent* event) {
    TSkinnedDialog::showEvent(event);
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TConfigurationForm::SetEditColour(QLineEdit* edit, const QColor& colour) {
    QPalette palette = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    // A host kept while the proxy is off still reads, greyed out.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
    edit->setPalette(palette);
}

void TConfigurationForm::ProxyLook(bool on) {
    SetEditColour(proxyServerEdit_, on ? serverColour_ : kOffColour);
    SetEditColour(proxyPortEdit_, on ? portColour_ : kOffColour);
    proxyServerEdit_->setEnabled(on);
    proxyPortEdit_->setEnabled(on);
    Set(checkProxy_, on);
    Set(uncheckProxy_, !on);
}

void TConfigurationForm::HaveIPLook(bool on) {
    Set(checkHaveIP_, on);
    Set(uncheckHaveIP_, !on);
}

bool TConfigurationForm::ProxyOn() const { return !checkProxy_->isHidden(); }
bool TConfigurationForm::HaveIPOn() const { return !checkHaveIP_->isHidden(); }

void TConfigurationForm::FormShow() {
    checkProxy_->setVisible(false);
    const QString proxy = read_ ? read_(TInternetSettings::kProxy) : QString();
    if (proxy.isEmpty()) {
        ProxyLook(false);
    } else {
        proxyServerEdit_->setText(proxy);
        proxyPortEdit_->setText(read_(TInternetSettings::kProxyPort));
        ProxyLook(read_(TInternetSettings::kUseProxy) == QLatin1String("1"));
    }
    HaveIPLook(read_ && read_(TInternetSettings::kHaveIP) == QLatin1String("1"));
    const QString server = read_ ? read_(TInternetSettings::kServerAddress).trimmed() : QString();
    serverAddressEdit_->setText(server.isEmpty() ? TInternetSettings::kDefaultServerAddress : server);
}

void TConfigurationForm::CheckProxyPicButtonClick() { ProxyLook(false); }
void TConfigurationForm::UncheckProxyPicButtonClick() { ProxyLook(true); }
void TConfigurationForm::CheckHaveIPPicButtonClick() { HaveIPLook(false); }
void TConfigurationForm::UncheckHaveIPPicButtonClick() { HaveIPLook(true); }

void TConfigurationForm::OkPikButtonClick() {
    const bool proxyOn = ProxyOn();
    if (proxyOn) {
        if (proxyPortEdit_->text().isEmpty()) proxyPortEdit_->setText(QStringLiteral("0"));
        int port = 0;
        if (!TInternetSettings::ParsePort(proxyPortEdit_->text(), port)) throw EConvertError(proxyPortEdit_->text());
        settings_.SetProxy(proxyServerEdit_->text(), port);
    } else {
        settings_.SetProxy(QString(), 0);
    }
    settings_.SetHaveIP(HaveIPOn() ? 1 : 0);
    settings_.SetServerAddress(serverAddressEdit_->text());
    serverAddressEdit_->setText(settings_.ServerAddress());
    // The server's address is stored once it differs from what the settings hold (the default when unset).
    QString storedServer = read_ ? read_(TInternetSettings::kServerAddress).trimmed() : QString();
    if (storedServer.isEmpty()) storedServer = TInternetSettings::kDefaultServerAddress;
    if (write_) {
        if (settings_.ServerAddress() != storedServer)
            write_(TInternetSettings::kServerAddress, settings_.ServerAddress());
        write_(TInternetSettings::kProxy, proxyServerEdit_->text());
        write_(TInternetSettings::kProxyPort, proxyPortEdit_->text());
        write_(TInternetSettings::kUseProxy, proxyOn ? QStringLiteral("1") : QStringLiteral("0"));
        write_(TInternetSettings::kHaveIP, HaveIPOn() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    done(kResultOk);
}

void TConfigurationForm::CancelPicButtonClick() { done(kResultCancel); }

void TConfigurationForm::HelpPicButtonClick() {
    if (help_) help_(kHelpTopic);
}

}  // namespace karvel
