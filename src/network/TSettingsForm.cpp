/*
 * Runs the setup dialog, where the player sets a name, a game type and an opponent: the computer,
 * a network peer or an Internet player. The choices are not kept in variables of their own: which
 * button of a pair is visible or enabled is the state, and OK reads it back from there.
 * FillSettings puts the buttons in order before the dialog opens, the click handlers change them,
 * and OkPicButtonClick hands the result to applySetup_ before it closes the dialog. The list of
 * waiting players is filled from outside through the setters, with rows_ holding the data behind
 * the entry of the same index.
 */
#include "network/TSettingsForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolTip>

#include "definitions/ValueConversions.h"
#include "network/TPlayerNameValidator.h"
#include "platform/HandlerGuard.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TGameTypeList.h"

namespace karvel {
namespace {

const char* const kPartHint = "Click the right mouse button to change Internet settings";
const char* const kHelpTopic = "karvel.chm::/settings.htm";

// Shown and enabled as the dialog itself sets them, whether or not the dialog is on the screen.
bool Shown(const QWidget* w) { return !w->isHidden(); }
// Plain isEnabled() would also depend on the dialog being enabled. Asking relative to the parent
// gives the button's own state, which the pairs use as their memory.
bool Usable(const QWidget* w) { return w->isEnabledTo(w->parentWidget()); }

void Set(QWidget* w, bool visible, bool enabled) {
    w->setVisible(visible);
    w->setEnabled(enabled);
}

bool IsEnterKey(const QEvent* event) {
    // The type is checked before the cast, since only a key event may be read as a QKeyEvent.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TSettingsForm::TSettingsForm(QWidget* parent)
    : TSkinnedDialog(parent),
      nameEdit_(new QLineEdit(this)),
      ipEdit_(new QLineEdit(this)),
      gameTypeCombo_(new QComboBox(this)),
      playersCombo_(new QComboBox(this)),
      partImage_(new QLabel(this)) {
    nameEdit_->setMaxLength(kMaxNameLength);
    nameEdit_->setValidator(new TPlayerNameValidator(nameEdit_));
    connect(nameEdit_, &QLineEdit::inputRejected, this, [this] { Guarded([this] { ShowNameHint(); }); });
    ipEdit_->setMaxLength(kMaxAddressLength);
    for (QLineEdit* edit : {nameEdit_, ipEdit_}) edit->setFrame(false);

    // The player list can be typed into; what is typed never becomes an entry.
    playersCombo_->setEditable(true);
    playersCombo_->setInsertPolicy(QComboBox::NoInsert);
    playersCombo_->setEditText(QStringLiteral("Waiting for check..."));
    // The list stays disabled until SetPlayersEnabled is called.
    playersCombo_->setEnabled(false);
    // activated and textEdited come from the player's own actions, not from code that fills the
    // list or sets its text. SetPlayersText can therefore show a status without enabling OK.
    connect(playersCombo_, &QComboBox::activated, this,
            [this] { Guarded([this] { AvailablePlayersComboBoxChange(); }); });
    connect(playersCombo_->lineEdit(), &QLineEdit::textEdited, this,
            [this] { Guarded([this] { AvailablePlayersComboBoxChange(); }); });

    partImage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel has no click signal, so the mouse release on the picture is caught in eventFilter.
    partImage_->installEventFilter(this);

    // The On button of these three pairs marks the mode in force and has nothing to do when
    // clicked. Its Off partner is what the player clicks to choose that mode.
    computerOn_ = NewButton(nullptr);
    computerOff_ = NewButton(&TSettingsForm::ComputerOffPicButtonClick);
    networkOn_ = NewButton(nullptr);
    networkOff_ = NewButton(&TSettingsForm::NetworkOffPicButtonClick);
    internetOn_ = NewButton(nullptr);
    internetOff_ = NewButton(&TSettingsForm::InternetOffPicButtonClick);
    waitingOn_ = NewButton(&TSettingsForm::WaitingInternetOnPicButtonClick);
    waitingOff_ = NewButton(&TSettingsForm::WaitingInternetOffPicButtonClick);
    masterOn_ = NewButton(&TSettingsForm::MasterOnPicButtonClick);
    masterOff_ = NewButton(&TSettingsForm::MasterOffPicButtonClick);
    searchOn_ = NewButton(&TSettingsForm::SearchOpponentOnPicButtonClick);
    searchOff_ = NewButton(&TSettingsForm::SearchOpponentOffPicButtonClick);
    okButton_ = NewButton(&TSettingsForm::OkPicButtonClick);
    helpButton_ = NewButton(&TSettingsForm::HelpPicButtonClick);
    cancelButton_ = NewButton(&TSettingsForm::CancelPicButtonClick);
    // The focus starts in the name field; Enter anywhere is OK (below).
    SetDefaultButton(okButton_, false);

    // Enter in the dialog, its two fields and its two lists runs OK.
    for (QWidget* w :
         {static_cast<QWidget*>(nameEdit_), static_cast<QWidget*>(ipEdit_), static_cast<QWidget*>(gameTypeCombo_),
          static_cast<QWidget*>(playersCombo_), static_cast<QWidget*>(playersCombo_->lineEdit())})
        w->installEventFilter(this);
}

TDialogPicButton* TSettingsForm::NewButton(void (TSettingsForm::*handler)()) {
    auto* button = new TDialogPicButton(this);
    // Without a handler no connection is made, and a click on the button has no effect.
    if (handler)
        connect(button, &TDialogPicButton::clicked, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return button;
}

void TSettingsForm::ApplySkin(const TSetupSkin& skin) {
    ApplyFrame(skin.frame);
    networkPicture_ = TSkinPicture::Open(skin.networkPictureFile);
    internetPicture_ = TSkinPicture::Open(skin.internetPictureFile);
    // The network picture sets the size of the area, and the Internet picture is shown in that
    // same rectangle.
    partImage_->setGeometry(QRect(skin.partPlace, networkPicture_.Size()));
    // The old skin's picture goes now; the new one shows with the dialog.
    partImage_->clear();
    ApplyEditSkin(nameEdit_, skin.playerName);
    ApplyEditSkin(ipEdit_, skin.address);
    ApplyEditSkin(gameTypeCombo_, skin.gameType);
    ApplyEditSkin(playersCombo_, skin.availablePlayers);
    // Both buttons of a switch take the same place, so visibility or stacking order decides which
    // one the player sees and clicks.
    const auto applySwitch = [](TDialogPicButton* on, TDialogPicButton* off, const TSwitchSkin& s) {
        on->ApplySkin(s.place, s.onSpritesFile);
        off->ApplySkin(s.place, s.offSpritesFile);
    };
    applySwitch(computerOn_, computerOff_, skin.computer);
    applySwitch(networkOn_, networkOff_, skin.network);
    applySwitch(internetOn_, internetOff_, skin.internet);
    applySwitch(waitingOn_, waitingOff_, skin.waitingInternet);
    masterOn_->ApplySkin(skin.masterOn.place, skin.masterOn.spritesFile);
    masterOff_->ApplySkin(skin.masterOff.place, skin.masterOff.spritesFile);
    searchOn_->ApplySkin(skin.searchOn.place, skin.searchOn.spritesFile);
    searchOff_->ApplySkin(skin.searchOff.place, skin.searchOff.spritesFile);
    okButton_->ApplySkin(skin.ok.place, skin.ok.spritesFile);
    helpButton_->ApplySkin(skin.help.place, skin.help.spritesFile);
    cancelButton_->ApplySkin(skin.cancel.place, skin.cancel.spritesFile);
    SkinPicturesChanged();
}

// The picture of the mode shown, also when the dialog is open while a skin loads.
void TSettingsForm::ShowSkinPictures() { ShowPart(Shown(internetOn_) ? internetPicture_ : networkPicture_); }

void TSettingsForm::ShowPart(const TSkinPicture& picture) {
    partImage_->setPixmap(QPixmap::fromImage(picture.Image()));
}

// Fills the dialog first, then centres and runs it. The choices reach the caller through
// applySetup_ during the OK click, so they are already applied when this returns. A close by other
// means than OK counts as Cancel.
int TSettingsForm::ShowSettings(const QStringList& gameTypeNames, int gameTypeIndex, const QString& name,
                                int rightPlayerType, bool isInternet, const QString& address, bool isMaster,
                                bool availableForInternet) {
    FillSettings(gameTypeNames, gameTypeIndex, name, rightPlayerType, isInternet, address, isMaster,
                 availableForInternet);
    CentreOver(parentWidget());
    return exec() == kResultOk ? kResultOk : kResultCancel;
}

void TSettingsForm::FillSettings(const QStringList& gameTypeNames, int gameTypeIndex, const QString& name,
                                 int rightPlayerType, bool isInternet, const QString& address, bool isMaster,
                                 bool availableForInternet) {
    gameTypeCombo_->clear();
    gameTypeCombo_->addItems(gameTypeNames);
    // An index outside the list selects nothing: with 4 names, 3 is the last one and 4 gives -1.
    gameTypeCombo_->setCurrentIndex(gameTypeIndex >= 0 && gameTypeIndex < gameTypeNames.size() ? gameTypeIndex : -1);
    nameEdit_->setText(name);
    ipEdit_->setText(address);

    // Type 1 is the computer; type 2 is a network opponent, or an Internet one if isInternet is
    // set. Other values leave the mode from the last time.
    if (rightPlayerType == 1) SetOpponentMode(0);
    else if (rightPlayerType == 2) SetOpponentMode(isInternet ? 2 : 1);

    // The mode was set above while the master pair still had its state from the last opening. This
    // step sets the pair and then corrects the address field to match.
    if (isMaster) {
        masterOn_->setEnabled(false);
        masterOff_->setEnabled(true);
        // A dialog opened before as a slave hid the address; a master needs it.
        if (Shown(networkOn_)) Set(ipEdit_, true, true);
    } else {
        MasterOffPicButtonClick();
    }
    // Every opening starts with the search off, the player list hidden and OK enabled.
    SearchOpponentOffPicButtonClick();

    // The names run crosswise: a click on the Off button switches waiting on. So a player who is
    // available gets the Off handler, which leaves the On button enabled and on top.
    if (availableForInternet) WaitingInternetOffPicButtonClick();
    else WaitingInternetOnPicButtonClick();
}

// Shows one of three modes: 0 computer, 1 network, 2 Internet. Afterwards exactly one of the three
// mode On buttons is visible, and OkPicButtonClick, IsInternetMode and the picture choice read the
// mode from that. Other numbers change nothing.
void TSettingsForm::SetOpponentMode(int mode) {
    if (mode < 0 || mode > 2) return;
    const bool computer = mode == 0, lan = mode == 1, internet = mode == 2;

    Set(computerOff_, !computer, !computer);
    if (computer) computerOn_->setVisible(true);
    else Set(computerOn_, false, false);
    Set(networkOff_, !lan, !lan);
    if (lan) networkOn_->setVisible(true);
    else Set(networkOn_, false, false);
    Set(internetOff_, !internet, !internet);
    if (internet) internetOn_->setVisible(true);
    else Set(internetOn_, false, false);

    // Even in Internet mode the list does not appear yet; it is shown when the player starts a
    // search.
    if (!internet) playersCombo_->setVisible(false);
    masterOn_->setVisible(lan);
    masterOff_->setVisible(lan);
    searchOn_->setVisible(internet);
    searchOff_->setVisible(internet);
    waitingOn_->setVisible(computer);
    waitingOff_->setVisible(computer);

    if (computer) {
        ipEdit_->setVisible(false);
        partImage_->setVisible(false);
    } else if (lan) {
        // A disabled masterOn_ means that master is chosen, and a master needs the address field.
        if (!Usable(masterOn_)) Set(ipEdit_, true, true);
        ShowPart(networkPicture_);
        partImage_->setToolTip(QString());
        partImage_->setVisible(true);
    } else {
        // In Internet mode the address comes from the chosen player's row, so the field is hidden.
        Set(ipEdit_, false, false);
        ShowPart(internetPicture_);
        partImage_->setToolTip(QString::fromLatin1(kPartHint));
        partImage_->setVisible(true);
        // Entering Internet mode ends an earlier search. This call also enables OK, which is why
        // InternetOffPicButtonClick does not do so itself.
        SearchOpponentOffPicButtonClick();
    }
}

void TSettingsForm::ComputerOffPicButtonClick() {
    SetOpponentMode(0);
    // A search for players may have left OK disabled through SetOkEnabled. The computer mode does
    // not depend on the list, so OK is enabled again.
    okButton_->setEnabled(true);
}

void TSettingsForm::NetworkOffPicButtonClick() {
    SetOpponentMode(1);
    okButton_->setEnabled(true);
}

void TSettingsForm::InternetOffPicButtonClick() { SetOpponentMode(2); }

// In this pair the disabled button is the chosen state: after this click masterOn_ is disabled,
// and OK reads that as master.
void TSettingsForm::MasterOnPicButtonClick() {
    masterOn_->setEnabled(false);
    masterOff_->setEnabled(true);
    Set(ipEdit_, true, true);
}

void TSettingsForm::MasterOffPicButtonClick() {
    masterOff_->setEnabled(false);
    masterOn_->setEnabled(true);
    // A slave does not enter an address, so the field goes away.
    Set(ipEdit_, false, false);
}

// The waiting pair shares one place: the enabled button of the two lies on top and takes the click.
void TSettingsForm::WaitingInternetOffPicButtonClick() {
    // From here the player counts as available: OK looks for an enabled waitingOn_.
    waitingOff_->setEnabled(false);
    waitingOn_->setEnabled(true);
    waitingOn_->raise();
}

void TSettingsForm::WaitingInternetOnPicButtonClick() {
    waitingOn_->setEnabled(false);
    waitingOff_->setEnabled(true);
    waitingOff_->raise();
}

// Starts a search: the disabled searchOn_ marks it as running. The list is made visible before the
// request, and the receiver gets this dialog so that it can fill in players, status text and
// button states.
void TSettingsForm::SearchOpponentOnPicButtonClick() {
    searchOn_->setEnabled(false);
    searchOff_->setEnabled(true);
    playersCombo_->setVisible(true);
    if (requestPlayerList_) requestPlayerList_(*this);
}

void TSettingsForm::SearchOpponentOffPicButtonClick() {
    searchOn_->setEnabled(true);
    searchOff_->setEnabled(false);
    playersCombo_->setVisible(false);
    // Without a search no player has to be chosen, so OK must not stay disabled from an earlier
    // one.
    okButton_->setEnabled(true);
}

void TSettingsForm::AvailablePlayersComboBoxChange() { okButton_->setEnabled(true); }

void TSettingsForm::ShowNameHint() {
    nameHint_ = TPlayerNameValidator::Hint();
    // The hint appears at the lower left corner of the name field, so it does not cover the text
    // being typed.
    QToolTip::showText(nameEdit_->mapToGlobal(QPoint(0, nameEdit_->height())), nameHint_, nameEdit_);
}

// Reads the choices back from the buttons and fields. It returns early, with the dialog still
// open, for a name that cannot travel or when a filled list has no valid choice.
void TSettingsForm::OkPicButtonClick() {
    // A name stored before the field took only what travels: the player changes it first.
    if (!TPlayerNameValidator::Carries(nameEdit_->text())) {
        nameEdit_->setFocus();
        ShowNameHint();
        return;
    }
    // These starting values fit a network game: kind 2, not Internet, address from the field. The
    // branches below change what differs.
    QString address = ipEdit_->text();
    bool opponentHasIp = true;
    QString chosenName;
    bool master = true;
    bool internet = false;
    int opponentKind = 2;

    if (Shown(computerOn_)) {
        opponentKind = 1;
    } else if (Shown(internetOn_)) {
        internet = true;
        // Searching makes this player the master, waiting to be found does not. With an empty list
        // the search goes on without a chosen name, and the address stays the field's text.
        master = !Usable(searchOn_);
        if (master && playersCombo_->count() > 0) {
            // Typing into an editable list can leave currentIndex on the entry chosen before. The
            // index therefore counts only if its text is the text shown; otherwise the shown text
            // is looked up among the entries.
            int chosen = playersCombo_->currentIndex();
            // A typed text chooses the entry it spells; anything else chooses none.
            if (chosen < 0 || playersCombo_->itemText(chosen) != playersCombo_->currentText())
                chosen = playersCombo_->findText(playersCombo_->currentText(), Qt::MatchExactly);
            if (chosen < 0 || chosen >= static_cast<int>(rows_.size())) return;  // stays open
            const QString text = playersCombo_->itemText(chosen);
            // The player's name is the part before the first " (": "Guest (abc)" gives "Guest". An
            // entry without it is taken whole.
            const int cut = text.indexOf(QStringLiteral(" ("));
            chosenName = cut < 0 ? text : text.left(cut);
            // "0" means the opponent has no IP, another number that he has one.
            opponentHasIp = StrToIntStrict(rows_[chosen].haveIp) != 0;
            address = rows_[chosen].address;
        }
    } else {
        master = !Usable(masterOn_);
    }

    const int gameType = TGameTypeList::GameTypeIndex(gameTypeCombo_->currentText());
    // The waiting pair is visible only in computer mode, so in both network modes available is
    // false whatever the pair was set to.
    const bool available = Shown(waitingOn_) && Usable(waitingOn_);
    // The setup is applied before done(). If the hook throws, done() is skipped and the dialog
    // stays open with the player's entries.
    if (applySetup_)
        applySetup_(nameEdit_->text(), opponentKind, internet, gameType, address, available, master, opponentHasIp,
                    chosenName);
    done(kResultOk);
}

void TSettingsForm::CancelPicButtonClick() { done(kResultCancel); }

void TSettingsForm::HelpPicButtonClick() {
    if (help_) help_(QString::fromLatin1(kHelpTopic));
}

void TSettingsForm::PartImageMouseUp(Qt::MouseButton button) {
    // Only a right click counts, and only while the Internet picture is up. The tooltip that
    // mentions it is set in that mode too.
    if (button == Qt::RightButton && Shown(internetOn_) && openInternetSettings_) openInternetSettings_();
}

void TSettingsForm::SetPlayerList(const QStringList& texts, const std::vector<TPlayerListRow>& rows) {
    playersCombo_->clear();
    playersCombo_->addItems(texts);
    rows_ = rows;
    // Keeps rows_ as long as the list, because OK uses the entry's index in both. With 3 texts and
    // 2 rows the third row is empty; surplus rows are dropped.
    rows_.resize(texts.size());
    // Qt selects the first entry when an empty list is filled. Index -1 undoes that, so the player
    // has to choose. It also empties the text line, so a status text has to be set after this
    // call.
    playersCombo_->setCurrentIndex(-1);
}

bool TSettingsForm::IsInternetMode() const { return Shown(internetOn_); }

void TSettingsForm::SetPlayerList(const QStringList& texts, const std::vector<TWaitingPlayer>& players) {
    std::vector<TPlayerListRow> rows;
    // The order of the players is kept, since a text and its row belong together by index alone.
    for (const TWaitingPlayer& player : players) rows.push_back({player.haveIP, player.address});
    SetPlayerList(texts, rows);
}

void TSettingsForm::SetPlayersText(const QString& text) { playersCombo_->setEditText(text); }
void TSettingsForm::SetPlayersEnabled(bool enabled) { playersCombo_->setEnabled(enabled); }
void TSettingsForm::SetOkEnabled(bool enabled) { okButton_->setEnabled(enabled); }
void TSettingsForm::SetSearchOffVisible(bool visible) { searchOff_->setVisible(visible); }

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == partImage_ && event->type() == QEvent::MouseButtonRelease) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        Guarded([&] { PartImageMouseUp(button); });
        // The release is passed on to the label as usual; the dialog only looks at it.
        return false;
    }
    if (IsEnterKey(event)) {
        Guarded([this] { OkPicButtonClick(); });
        // The key stops here. Passed on, it could travel from the field up to keyPressEvent below
        // and run OK a second time.
        return true;
    }
    return TSkinnedDialog::eventFilter(watched, event);
}

void TSettingsForm::keyPressEvent(QKeyEvent* event) {
    // Catches Enter from widgets without the filter. It does not reach the base class, where a
    // QDialog would press its default button by itself.
    if (IsEnterKey(event)) {
        Guarded([this] { OkPicButtonClick(); });
        return;
    }
    TSkinnedDialog::keyPressEvent(event);
}

}  // namespace karvel
