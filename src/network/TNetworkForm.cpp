/*
 * Shows the chat window for a game over the network and links a peer session, a matchmaking client
 * and the game. The session and the client see this window as their host: calls about the game go
 * out through hooks_, where an unset hook gives a fixed default, and calls about the screen change
 * the widgets here. Chat goes from the input line through the session to the chat box, and
 * SessionChanged copies the session's state back into the labels and buttons. The same window
 * serves modal waits, and modalDepth_ tells the show, hide and end calls which use is current. The
 * saved-message menu runs on a small state, messageMenuMode_, whose steps depend on when Qt opens
 * the menu.
 */
#include "network/TNetworkForm.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "field/FieldTypes.h"
#include "network/TChatPhrases.h"
#include "network/TInternetSettings.h"
#include "network/matchmaking/TMatchmaker.h"
#include "platform/HandlerGuard.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TShadowLabel.h"

namespace karvel {
namespace {

// The modal result of a wait that an accepted invitation ended.
constexpr int kResultSuperseded = 5;

void ApplyTextSkin(QLabel* label, const TTextSkin& skin) {
    label->setGeometry(skin.bounds);
    label->setFont(TShadowLabel::FontFromSkin(skin.font));
    // The palette is copied, changed in one role and set again, so the label's other colours stay
    // as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.font.colour);
    label->setPalette(palette);
}

}  // namespace

TNetworkForm::TNetworkForm(QWidget* mainWindow)
    : TSkinnedDialog(mainWindow),
      messageEdit_(new QLineEdit(this)),
      chatMemo_(new QPlainTextEdit(this)),
      sLabel_(new QLabel(QStringLiteral("0"), this)),
      rLabel_(new QLabel(QStringLiteral("0"), this)),
      eLabel_(new QLabel(QStringLiteral("0"), this)),
      captionLabel_(new TShadowLabel(this)) {
    messageEdit_->setMaxLength(kMaxMessageLength);
    messageEdit_->setFrame(false);
    chatMemo_->setReadOnly(true);
    chatMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chatMemo_->setFrameShape(QFrame::NoFrame);
    // The counters let mouse events through to the dialog underneath, and plain text keeps Qt from
    // reading their content as markup.
    for (QLabel* label : {sLabel_, rLabel_, eLabel_}) {
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    sendButton_ = NewButton(&TNetworkForm::SendMessagePicButtonClick);
    messagesButton_ = NewButton(&TNetworkForm::MessagesPicButtonClick);
    helpButton_ = NewButton(&TNetworkForm::HelpPicButtonClick);
    minimizeButton_ = NewButton(&TNetworkForm::MinimizePicButtonClick);
    cancelButton_ = NewButton(&TNetworkForm::CancelPicButtonClick);

    // The chat input and its button work only while connected.
    messageEdit_->setEnabled(false);
    sendButton_->setEnabled(false);
    // Enter in the chat line sends: the send button is the default one; typing starts in the line.
    SetDefaultButton(sendButton_, false);
    // The session takes this window as its host. The labels, buttons and chat box that its
    // callbacks write to are already built here.
    session_ = std::make_unique<TPeerSession>(*this);

    menu_ = new QMenu(this);
    addAction_ = menu_->addAction(QStringLiteral("Add message to list"));
    deleteAction_ = menu_->addAction(QStringLiteral("Delete message from list"));
    fastSendAction_ = menu_->addAction(QStringLiteral("Fast send"));
    fastSendAction_->setCheckable(true);
    fastSendAction_->setChecked(true);
    separator_ = menu_->addSeparator();
    // aboutToShow comes before the menu is drawn, so the entries are brought up to date at every
    // opening, whichever button or call opened it.
    connect(menu_, &QMenu::aboutToShow, this, [this] { Guarded([this] { AddMessageActionUpdate(); }); });
    connect(addAction_, &QAction::triggered, this, [this] { Guarded([this] { AddMessageActionExecute(); }); });
    connect(deleteAction_, &QAction::triggered, this, [this] { Guarded([this] { DeleteMessageActionExecute(); }); });
    messagesButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(messagesButton_, &QWidget::customContextMenuRequested, this,
            [this] { Guarded([this] { menu_->popup(QCursor::pos()); }); });
}

// matchmaker_ is declared after session_ in the class, so it is destroyed first. Changing the
// order of those two members would change which one outlives the other.
TNetworkForm::~TNetworkForm() {
    // The session goes after the matchmaking client; it must not reach it any more.
    session_->SetMatchmaker(nullptr);
}

void TNetworkForm::StartMatchmaking(TScheduler& scheduler, const QString& bodyFolder, TInternetSettings& settings) {
    // Set before the client is built, because the client gets this window as its host and the
    // address, proxy and Have IP answers come from these settings.
    internetSettings_ = &settings;
    // On a second call the assignment below destroys the earlier client, so the session lets go of
    // its pointer first and gets the new one afterwards.
    session_->SetMatchmaker(nullptr);
    matchmaker_ = std::make_unique<TMatchmaker>(*this, scheduler, bodyFolder);
    session_->SetMatchmaker(matchmaker_.get());
}

void TNetworkForm::RequestPlayerList() {
    if (matchmaker_) matchmaker_->RequestPlayerList();
}

int TNetworkForm::GameType() const { return hooks_.gameType ? hooks_.gameType() : 0; }
bool TNetworkForm::AvailableForInternet() const { return hooks_.availableForInternet && hooks_.availableForInternet(); }
bool TNetworkForm::IsInternet() const { return hooks_.isInternet && hooks_.isInternet(); }
// Without a hook the answer is true, unlike the yes/no questions around it, which answer false.
bool TNetworkForm::IsMaster() const { return !hooks_.isMaster || hooks_.isMaster(); }
bool TNetworkForm::HasGameType(int index) const { return hooks_.hasGameType && hooks_.hasGameType(index); }

// Before StartMatchmaking there are no settings, and the default server's address stands in.
// HaveIP and Proxy likewise answer 0 and an empty proxy.
QString TNetworkForm::ServerAddress() const {
    return internetSettings_ ? internetSettings_->ServerAddress() : TInternetSettings::kDefaultServerAddress;
}

int TNetworkForm::HaveIP() const { return internetSettings_ ? internetSettings_->HaveIP() : 0; }

THttpProxy TNetworkForm::Proxy() const {
    if (!internetSettings_) return {};
    return {internetSettings_->ProxyHost(), internetSettings_->ProxyPort()};
}

TPlayerListView* TNetworkForm::PlayerListView() { return hooks_.playerListView ? hooks_.playerListView() : nullptr; }

void TNetworkForm::AcceptInvitation(const TInvitation& invitation) {
    // done() asks the modal loop to quit, but exec() returns only after this call has unwound. The
    // acceptInvitation hook therefore runs before the caller of RunModalWait sees the result 5.
    // With no wait running, the line does nothing.
    EndModalWait(kResultSuperseded);
    if (hooks_.acceptInvitation) hooks_.acceptInvitation(invitation);
}

// The texts are appended below the separator without clearing earlier ones, so this is meant to
// run once for a window.
void TNetworkForm::LoadMessageList(const QString& fileName) {
    phrases_ = std::make_unique<TChatPhrases>(fileName);
    phrases_->Load();
    for (const QString& text : phrases_->Messages()) AddSavedItem(text);
}

QString TNetworkForm::MessageListProblem() const { return phrases_ ? phrases_->Problem() : QString(); }

void TNetworkForm::AddSavedItem(const QString& text) {
    QAction* item = menu_->addAction(text);
    // The item itself is captured, not its text, because a click in delete mode has to remove that
    // very item from the menu.
    connect(item, &QAction::triggered, this, [this, item] { Guarded([this, item] { SavedMessageClick(item); }); });
}

// Reads and resets the menu mode. Mode 1 means the menu opens to pick a message for deletion, so
// the fixed entries are hidden and the saved messages remain. In mode 0 or 2 they are shown. The
// reset to 0 also cancels a deletion that was left without a choice: mode 2 lasts until the next
// opening and no longer.
void TNetworkForm::AddMessageActionUpdate() {
    const bool prompt = messageMenuMode_ == 1;
    for (QAction* action : {addAction_, deleteAction_, fastSendAction_, separator_}) action->setVisible(!prompt);
    messageMenuMode_ = 0;
    addAction_->setText(QStringLiteral("Add '") + messageEdit_->text() + QStringLiteral("' to message list"));
    addAction_->setEnabled(!messageEdit_->text().isEmpty());
}

void TNetworkForm::AddMessageActionExecute() {
    // The menu gains an item only when the list reports that it took the text, which keeps the two
    // in step.
    if (!phrases_ || !phrases_->Add(messageEdit_->text())) return;
    AddSavedItem(messageEdit_->text());
}

void TNetworkForm::DeleteMessageActionExecute() {
    ShowInfo(ikNotice, QStringLiteral("Please select a message from the list to delete"));
    // popup() emits aboutToShow before it returns and does not wait for a choice. So the update
    // handler sees 1, hides the fixed entries and sets 0, and then the line after popup() sets 2
    // for the coming click. Setting 2 before popup() would lose it to that reset.
    messageMenuMode_ = 1;
    menu_->popup(QCursor::pos());
    // The chosen item's click comes after this, and deletes.
    messageMenuMode_ = 2;
}

void TNetworkForm::SavedMessageClick(QAction* item) {
    if (messageMenuMode_ == 2) {
        const QString text = item->text();
        messageMenuMode_ = 0;
        // The file first: when it cannot be written the error shows and the menu keeps the item.
        if (phrases_) phrases_->Remove(text);
        // This item is still emitting its triggered signal, so it leaves the menu now and is
        // deleted once control is back in the event loop.
        menu_->removeAction(item);
        item->deleteLater();
        return;
    }
    // An ordinary click puts the text into the input line, cut to kMaxMessageLength if longer. It
    // is sent at once only with "Fast send" ticked and the send button enabled; otherwise it waits
    // there for the player.
    messageEdit_->setText(item->text());
    if (fastSendAction_->isChecked() && sendButton_->isEnabled()) SendMessagePicButtonClick();
}

// The dialog is the button's parent and so owns it. The handler is a pointer to a member function,
// which lets one lambda serve the five buttons.
TDialogPicButton* TNetworkForm::NewButton(void (TNetworkForm::*handler)()) {
    auto* button = new TDialogPicButton(this);
    connect(button, &TDialogPicButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return button;
}

void TNetworkForm::ApplySkin(const TNetworkSkin& skin) {
    ApplyFrame(skin.frame);
    ApplyEditSkin(messageEdit_, skin.messageEdit);
    // The chat box has one background colour; colour2 is read by the skin format but used by nothing.
    ApplyEditSkin(chatMemo_, TEditSkin{skin.chat.bounds, skin.chat.colour1, skin.chat.font});
    ApplyTextSkin(sLabel_, skin.sentLabel);
    ApplyTextSkin(rLabel_, skin.receivedLabel);
    ApplyTextSkin(eLabel_, skin.errorLabel);
    captionLabel_->ApplySkin(skin.caption);
    sendButton_->ApplySkin(skin.sendMessage.place, skin.sendMessage.spritesFile);
    messagesButton_->ApplySkin(skin.messages.place, skin.messages.spritesFile);
    helpButton_->ApplySkin(skin.help.place, skin.help.spritesFile);
    minimizeButton_->ApplySkin(skin.minimize.place, skin.minimize.spritesFile);
    cancelButton_->ApplySkin(skin.cancel.place, skin.cancel.spritesFile);
}

void TNetworkForm::SendMessagePicButtonClick() {
    // The hook runs before the text is read and also when the line is empty.
    if (sendMessage_) sendMessage_();
    const QString text = messageEdit_->text();
    if (text.isEmpty()) return;
    // Shown as the peer will see it: a peer that reads no UTF-8 gets what Windows-1252 can carry.
    const std::optional<QString> line = session_->SendChat(text);
    // When the session gives no line back, the typed text stays in the input, so the player does
    // not lose it.
    if (!line) return;
    chatMemo_->appendPlainText(*line);
    messageEdit_->clear();
}

void TNetworkForm::MessagesPicButtonClick() {
    if (messages_) messages_();
    menu_->popup(QCursor::pos());
}

void TNetworkForm::HelpPicButtonClick() {
    if (help_) help_(QStringLiteral("karvel.chm::/chat.htm"));
}

void TNetworkForm::MinimizePicButtonClick() {
    if (minimize_) minimize_();
}

// The cancel hook runs first, while the connections are still as they were. Then the search for a
// player stops, the connections close, and last a modal wait ends, so its caller resumes with the
// network side already shut down.
void TNetworkForm::CancelPicButtonClick() {
    if (cancel_) cancel_();
    if (matchmaker_) matchmaker_->StopWaiting();
    session_->CloseConnections();
    // Only a modal wait ends; as the open chat window Cancel leaves the window where it is.
    if (isModal()) done(kResultCancel);
}

int TNetworkForm::ShowInfo(int kind, const QString& text) { return hooks_.showInfo ? hooks_.showInfo(kind, text) : 0; }

void TNetworkForm::OpenSetup() {
    if (hooks_.openSetup) hooks_.openSetup();
}

// Without a hook the right player is type 1, which the setup dialog shows as the computer.
int TNetworkForm::RightPlayerType() const { return hooks_.rightPlayerType ? hooks_.rightPlayerType() : 1; }

QString TNetworkForm::PlayerName() const { return hooks_.playerName ? hooks_.playerName() : QString(); }

void TNetworkForm::SwitchToNetworkGame(int isInternet, int gameType) {
    if (hooks_.switchToNetworkGame) hooks_.switchToNetworkGame(isInternet, gameType);
}

void TNetworkForm::StartApprovedGame(const QString& opponentName, int gameType) {
    if (hooks_.startApprovedGame) hooks_.startApprovedGame(opponentName, gameType);
}

void TNetworkForm::SetApprovedOpponentName(const QString& name) {
    if (hooks_.setApprovedOpponentName) hooks_.setApprovedOpponentName(name);
}

void TNetworkForm::QuickNewGame() {
    if (hooks_.quickNewGame) hooks_.quickNewGame();
}

void TNetworkForm::ApplyCellMove(const TCellMove& move) {
    if (hooks_.applyCellMove) hooks_.applyCellMove(move);
}

void TNetworkForm::PeerPlacementDone(bool localWasFirst) {
    if (hooks_.peerPlacementDone) hooks_.peerPlacementDone(localWasFirst);
}

void TNetworkForm::SetFirstShotRule(bool peerSettles, bool localShootsOnTie) {
    if (hooks_.setFirstShotRule) hooks_.setFirstShotRule(peerSettles, localShootsOnTie);
}

void TNetworkForm::ChatLineArrived(const QString& line) { chatMemo_->appendPlainText(line); }

// Blocks in a nested event loop until done() is called or the window closes. The depth goes up
// before exec() because EndModalWait, ShowWindow and HideWindow are called from handlers that run
// inside that loop.
int TNetworkForm::RunModalWait() {
    ++modalDepth_;
    const int result = exec();
    --modalDepth_;
    return result;
}

void TNetworkForm::EndModalWait(int result) {
    // done() also hides the window. The check keeps a late call from closing it while it serves as
    // the open chat window.
    if (modalDepth_ > 0) done(result);
}

void TNetworkForm::ShowWindow() {
    if (modalDepth_ == 0 && !isVisible()) show();
}

void TNetworkForm::HideWindow() {
    // Hiding a dialog ends its exec() loop, so a hide during a modal wait would end the wait with
    // no proper result. It is ignored then.
    if (modalDepth_ == 0) hide();
}

void TNetworkForm::ShowMatchmakingStatus(const QString& line) { captionLabel_->SetText(line); }

void TNetworkForm::SessionChanged() {
    captionLabel_->SetText(session_->Status());
    sLabel_->setText(QString::number(session_->SentCount()));
    rLabel_->setText(QString::number(session_->ReceivedCount()));
    eLabel_->setText(QString::number(session_->ErrorCount()));
    messageEdit_->setEnabled(session_->ChatEnabled());
    // The button follows the same flag as the input line, and SavedMessageClick relies on it to
    // decide whether a fast send is possible.
    sendButton_->setEnabled(session_->ChatEnabled());
    cancelButton_->setEnabled(session_->CancelEnabled());
}

// frameGeometry() counts the title bar and borders. A main window at top 300 and 600 high covers
// rows 300 to 899, so this one starts at 901, leaving one row free.
void TNetworkForm::PlaceBelow(QWidget& main) {
    const QRect frame = main.frameGeometry();
    const int height = frameGeometry().height();
    int top = frame.top() + frame.height() + 1;
    if (const QScreen* screen = main.screen()) {
        const QRect room = screen->availableGeometry();
        const int overflow = top + height - 1 - room.bottom();
        // The main window goes up by the missing rows, but not above the screen's top. With rows 0
        // to 1039 and a height of 200, a top of 901 overflows by 61: the main window moves from
        // 300 to 239 and top becomes 840. With a main window at 50 and 900 high, 111 rows are
        // missing but 50 are free, so top becomes 901 and the limit below brings it to 840. A
        // negative value moves nothing.
        const int up = std::min(overflow, frame.top() - room.top());
        if (up > 0) {
            main.move(main.pos() - QPoint(0, up));
            top -= up;
        }
        // A screen too small for both: this window stays on it, over the main window's foot.
        top = std::max(room.top(), std::min(top, room.bottom() + 1 - height));
    }
    move(frame.left(), top);
}

void TNetworkForm::showEvent(QShowEvent* event) {
    TSkinnedDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimized window.
    // They must not place the window or bring up the main one.
    if (event->spontaneous()) return;
    Guarded([this] {
        QWidget* main = parentWidget();
        // Placement happens at the first showing only; later ones keep the place the player gave
        // the window.
        if (main && !shownBefore_) PlaceBelow(*main);
        shownBefore_ = true;
        if (main && main->isHidden()) main->show();
        hiddenByMinimize_ = false;
    });
}

}  // namespace karvel
