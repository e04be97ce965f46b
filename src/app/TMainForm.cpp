#include "app/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "app/NetworkGameHooks.h"
#include "app/TAboutBox.h"
#include "app/TBoardKeys.h"
#include "app/TCaretBlink.h"
#include "app/TGameController.h"
#include "app/TGameSettings.h"
#include "app/THelpWindow.h"
#include "app/TMainActions.h"
#include "app/TMainCommands.h"
#include "app/TMainControls.h"
#include "app/TMainInput.h"
#include "app/TMenuDialogs.h"
#include "app/TNPXRegistry.h"
#include "app/TSingleInstance.h"
#include "app/TSkinLoader.h"
#include "app/TSkinSwitch.h"
#include "app/TTrayIcon.h"
#include "app/TWindowPlacement.h"
#include "definitions/TCfgPoleList.h"
#include "field/FieldTypes.h"
#include "field/TKVPole.h"
#include "network/TInternetSettings.h"
#include "network/TNetworkForm.h"
#include "network/TSettingsForm.h"
#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "platform/TAppPaths.h"
#include "platform/TStartupTrace.h"
#include "players/TKVComputerPlayer.h"
#include "players/TKVHumanPlayer.h"
#include "presentation/TDigitsIndicator.h"
#include "presentation/TDragMask.h"
#include "presentation/TInfoPresenter.h"
#include "presentation/TInformationForm.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TPackageStore.h"
#include "presentation/TPaintBox.h"
#include "presentation/TPictureButton.h"
#include "presentation/TPlacementStrip.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TSkinCursors.h"
#include "presentation/TSkinTrial.h"
#include "presentation/TSoundPlayer.h"
#include "presentation/TStartupUnpacking.h"

namespace karvel {

namespace {
const QString kTitle = QStringLiteral("Karvel");
// The window's size until the skin shapes it.
constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 600;
}  // namespace

TMainForm::TMainForm(TScheduler& scheduler, TAboutBox* about, std::unique_ptr<TSoundBackEnd> soundBackEnd)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      scheduler_(scheduler),
      about_(about),
      pendingSoundBackEnd_(std::move(soundBackEnd)) {
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kInitialWidth, kInitialHeight);
}

TMainForm::~TMainForm() { FormDestroy(); }

TAboutBox* TMainForm::About() const { return about_.data(); }

void TMainForm::SetAboutBox(TAboutBox* about) { about_ = about; }

bool TMainForm::BeginStartup() {
    if (startupBegun_) return !anotherCopyRuns_;
    startupBegun_ = true;
    registry_ = std::make_unique<TNPXRegistry>(kTitle);

    // One copy per user: a second one asks the first to show itself and ends at once. A copy
    // started while this one still starts finds the window shown soon enough.
    singleInstance_ = std::make_unique<TSingleInstance>(kTitle);
    singleInstance_->SetOnShowRequest([this] {
        if (created_) RestoreFromTray();
    });
    TStartupTrace::Begin("instance");
    const bool first = singleInstance_->TryBecomeFirst();
    TStartupTrace::End("instance");
    if (!first) {
        anotherCopyRuns_ = true;
        return false;
    }

    settings_ =
        std::make_unique<TGameSettings>(*registry_, TAppPaths::DefaultSkinPackage(), TAppPaths::DefaultSoundPackage());
    settings_->ReadSettings();
    packageFolder_ = TAppPaths::TempDir();
    packages_ = std::make_unique<TPackageStore>(packageFolder_, settings_->SkinFileName(), settings_->SoundFileName());
    packages_->SetPasswordSource([this] { return settings_->PackagePassword(); });
    packages_->SetSettingWriter(
        [this](const QString& name, const QString& text) { registry_->WriteValue(name, text); });
    packages_->SetSettingReader([this](const QString& name) { return registry_->ReadValue(name); });
    packages_->SetSoundEnabled(settings_->SoundEnabled() != 0);
    // The first game's packages unpack while the splash shows and the rest of the window is built.
    startupUnpacking_ = std::make_unique<TStartupUnpacking>();
    startupUnpacking_->Start(*packages_, settings_->PackagePassword(), TAppPaths::DefaultSkinPackage());
    return true;
}

bool TMainForm::FormCreate() {
    if (!BeginStartup()) return false;

    caretBlink_ = std::make_unique<TCaretBlink>();
    internetSettings_ = std::make_unique<TInternetSettings>();
    networkForm_ = new TNetworkForm(this);
    networkForm_->LoadMessageList(TAppPaths::MessagesFile());
    networkForm_->SetHelp([this](const QString& topic) { ShowHelpTopic(topic); });
    networkForm_->SetMinimize([this] { MinimizeToTray(); });

    skins_ = std::make_unique<TSkinSwitch>(*packages_, *settings_, TAppPaths::DefaultSkinPackage());
    skins_->SetShowInfo([this](int kind, const QString& text) { return ShowInfo(kind, text); });
    skins_->SetTrial([this](const QString& folder) { TSkinTrial::Run(folder, settings_->GameType()); });
    skins_->SetStartupUnpack([this] {
        return startupUnpacking_->SkinPending() ? startupUnpacking_->TakeSkin(*packages_)
                                                : packages_->UnpackStartupSkin(TAppPaths::DefaultSkinPackage());
    });
    placement_ = std::make_unique<TWindowPlacement>(*registry_, QStringLiteral("MainWindow"));

    paintBox_ = new TPaintBox(this);
    paintBox_->setGeometry(0, 0, width(), height());
    graphics_ = std::make_unique<TMainGraphics>(paintBox_, height(), width());
    graphics_->SetMessageHandler([this](const QString& text) { ShowMessage(text); });
    paintBox_->SetScreen(graphics_->ShownScreen());
    paintBox_->SetOnMouseMove([this](int x, int y) { Guarded([&] { input_->MouseMove(x, y); }); });
    paintBox_->SetOnMouseDown([this](int b, int x, int y) { Guarded([&] { input_->MouseDown(x, y, b); }); });
    paintBox_->SetOnMouseUp([this](int b, int x, int y) { Guarded([&] { input_->MouseUp(x, y, b); }); });
    controls_ = std::make_unique<TMainControls>(*graphics_, paintBox_);
    strip_ = std::make_unique<TPlacementStrip>(*graphics_, paintBox_);
    strip_->SetOnLabelsVisible([this](bool visible) { SetLabelsVisible(visible); });
    strip_->SetOnObjectClick([this](int index) { input_->PlacementButtonClick(index); });
    cursors_ = std::make_unique<TSkinCursors>(scheduler_);
    paintBox_->SetCursors(cursors_.get());
    sound_ = std::make_unique<TSoundPlayer>(std::move(pendingSoundBackEnd_));
    sound_->SetFolder(packageFolder_);
    sound_->SetEnabled(settings_->SoundEnabled() != 0);
    dragMask_ = new TDragMask(this);
    dragMask_->Install(paintBox_);
    for (auto& label : labels_) {
        label = new TShadowLabel(paintBox_);
        label->hide();
    }
    info_ = std::make_unique<TInfoPresenter>(this, [this](int cue) { PlaySoundCue(cue); });
    menuDialogs_ = std::make_unique<TMenuDialogs>(TMenuDialogs::TWiring{
        this, packageFolder_, packages_.get(), sound_.get(), registry_.get(), internetSettings_.get(),
        [this](int kind, const QString& text) { return ShowInfo(kind, text); },
        [this](const QString& topic) { ShowHelpTopic(topic); },
        [this](const QString& package) { RequestSkinChange(package); }});
    help_ = new THelpWindow(this);
    help_->setWindowFlag(Qt::Window);
    help_->SetUrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });

    actions_ = new TMainActions(this);
    commands_ = std::make_unique<TMainCommands>(*this);
    commands_->Connect();
    tray_ = std::make_unique<TTrayIcon>(actions_->TrayPopupMenu);
    tray_->SetOnRestore([this] { RestoreFromTray(); });
    tray_->Show();
    // Eight sizes of picture to decode, which the window system needs no sooner than the window.
    // The program's icon goes to every window, also those (the dialogs) made before it is set.
    paintBox_->SetOnFirstPaint([] { QApplication::setWindowIcon(TTrayIcon::ProgramIcon()); });

    controller_ = std::make_unique<TGameController>(*this, scheduler_, *settings_);
    strip_->SetOnRepaintField([this] { controller_->GameField().RedrawField(); });
    controller_->SetSetupOpener([this] { OpenSetup(); });
    controller_->SetNetworkRequest([this](int gameType) { return networkForm_->RequestNewGame(gameType); });
    input_ = std::make_unique<TMainInput>(*controls_, *strip_, *graphics_, *controller_);
    input_->SetChatFocus([this] {
        if (settings_->RightPlayerType() != 2 || !networkForm_->isVisible() || !networkForm_->IsConnected() ||
            networkForm_->MessageEdit()->hasFocus())
            return false;
        networkForm_->activateWindow();
        networkForm_->MessageEdit()->setFocus();
        return true;
    });
    ConnectNetworkGame(*this, scheduler_, *internetSettings_);
    boardKeys_ = std::make_unique<TBoardKeys>(this, controller_->HumanPlayer(), *strip_, paintBox_);
    input_->SetBoardKeys(boardKeys_.get());
    actions_->CheckAroundAction->setChecked(settings_->CheckAround());

    created_ = true;
    BuildFirstGame();
    // Where the window was last time, or the middle of the desktop at the first start, for the
    // size the skin gave it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    placement_->Restore(*this);

    // The command states are refreshed before a menu opens and when the window's state changes;
    // nothing polls while the player only looks.
    commands_->Update();
    return true;
}

void TMainForm::BuildFirstGame() {
    // The first game against the computer is built now and begins when the player confirms the
    // setup dialog, which the first tick of the game timer opens.
    const auto start = [this] {
        controller_->StartGame(true, QStringLiteral("skin"), settings_->PlayerName(), 0, QStringLiteral("Computer"), 0,
                               0, false);
    };
    std::exception_ptr failure;
    QString reason;
    Guarded([&] {
        try {
            start();
        } catch (const EGameError& e) {
            failure = std::current_exception();
            reason = e.Message();
        }
    });
    // A settings file or saved messages the game cannot use are reported once the window is up.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { ReportStartupProblems(); }); }, Qt::QueuedConnection);
    if (!failure) return;
    // A stored skin that unpacks but does not load: the game comes up with the standard skin, which
    // is stored, and says so once, in that skin's message.
    const QString notice = skins_->FallBackToStandard(reason);
    if (notice.isEmpty()) {
        Guarded([&] { std::rethrow_exception(failure); });
        return;
    }
    Guarded(start);
    // Said once the window is up and placed, as the other start-up problems are.
    QMetaObject::invokeMethod(
        this, [this, notice] { Guarded([&] { ShowInfo(ikError, notice); }); }, Qt::QueuedConnection);
}

void TMainForm::FormDestroy() {
    if (destroyed_ || !created_) return;
    destroyed_ = true;
    if (placement_) placement_->Save(*this);
    strip_->DestroyObjectButtons();
    controls_->DestroyButtons();
    info_.reset();
    // The peer is told that this copy goes away.
    if (networkForm_) networkForm_->Session().LeaveGame();
    if (controller_) controller_->Shutdown();
    controller_.reset();
    poleList_.reset();
    // The package folder is ours alone: nothing of a skin stays behind after the game.
    if (startupUnpacking_) startupUnpacking_->Wait();
    TPackageStore::DeleteFilesByMask(packageFolder_ + QStringLiteral("*.*"));
    const QStringList folders = QDir(packageFolder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& folder : folders) QDir(packageFolder_ + folder).removeRecursively();
    setupForm_.reset();
    menuDialogs_->Clear();
    tray_.reset();
}

void TMainForm::ReportStartupProblems() {
    for (const QString& problem : {registry_->Problem(), networkForm_->MessageListProblem()})
        if (!problem.isEmpty()) ShowInfo(ikError, problem);
}

void TMainForm::OpenSetup() {
    // The game timer's first tick, a peer that leaves after "You lose": the setup dialog is asked
    // for while a message waits for its answer, or (a skin package that fails at start-up) before
    // the first skin load has made it. It opens as soon as it can.
    if (openInfos_ > 0 || !setupForm_) {
        setupWaiting_ = true;
        return;
    }
    if (setupForm_->isVisible()) return;
    settings_->ReadRightPlayerType();
    settings_->ReadSettings();
    controller_->SetLevelSetting(settings_->Level());
    sound_->SetEnabled(settings_->SoundEnabled() != 0);
    setupForm_->ShowSettings(gameTypes_.Names(), settings_->GameType(), settings_->PlayerName(),
                             settings_->RightPlayerType(), settings_->IsInternet() != 0, settings_->IPAddress(),
                             settings_->IsMaster() != 0, settings_->AvailableForInternet() != 0);
}

void TMainForm::ConnectSetupForm() {
    setupForm_->SetApplySetup([this](const QString& name, int kind, bool isInternet, int gameType,
                                     const QString& address, bool available, bool isMaster, bool hasIp,
                                     const QString& chosen) {
        TSetupChoice choice;
        choice.playerName = name;
        choice.rightPlayerType = kind;
        choice.isInternet = isInternet ? 1 : 0;
        choice.gameType = gameType;
        choice.address = address;
        choice.availableForInternet = available ? 1 : 0;
        choice.isMaster = isMaster ? 1 : 0;
        choice.opponentHasIP = hasIp ? 1 : 0;
        choice.chosenOpponentName = chosen;
        controller_->ApplySetup(choice);
    });
    setupForm_->SetHelp([this](const QString& topic) { ShowHelpTopic(topic); });
    // Internet: the list of waiting players from the matchmaking server, and the Internet settings.
    setupForm_->SetRequestPlayerList([this](TSettingsForm&) { networkForm_->RequestPlayerList(); });
    setupForm_->SetOpenInternetSettings([this] { menuDialogs_->OpenInternetSettings(); });
}

void TMainForm::ShowHelpTopic(const QString& topic) { help_->ShowTopic(topic); }

void TMainForm::OpenWebPage(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

void TMainForm::ShowErrorMessage(const QString& message) { ShowInfo(ikError, message); }

// ---- minimize, tray and restore ---------------------------------------------------------------

void TMainForm::MinimizeToTray() {
    showMinimized();
    if (networkForm_ && networkForm_->isVisible()) {
        hide();
        networkForm_->hide();
        networkForm_->SetHiddenByMinimize(true);
    }
}

void TMainForm::RestoreFromTray() {
    showNormal();
    raise();
    activateWindow();
    if (networkForm_ && networkForm_->HiddenByMinimize()) networkForm_->show();
    minimized_ = false;
}

void TMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const bool nowMinimized = (windowState() & Qt::WindowMinimized) != 0;
        if (nowMinimized && !minimized_) {
            minimized_ = true;
            // Only the tray icon stays; without a tray there would be no way back, so the
            // taskbar button stays then.
            if (settings_ && settings_->TrayMode() != 0 && tray_ && TTrayIcon::IsTrayAvailable())
                QTimer::singleShot(0, this, [this] { hide(); });
        } else if (!nowMinimized) {
            minimized_ = false;
        }
        if (created_) Guarded([this] { commands_->Update(); });
    }
    QWidget::changeEvent(event);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (input_ && input_->KeyPress(event)) return;
    QWidget::keyPressEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    FormDestroy();
    event->accept();
    emit Closed();
}

// ---- the field's host -------------------------------------------------------------------------

void TMainForm::EnterPlacement() {
    strip_->SetEntrySource(TPlacementStrip::SourceFor(controller_->HumanPlayer()));
    strip_->EnterPlacement();
}

void TMainForm::LeavePlacement() { strip_->LeavePlacement(); }

void TMainForm::LayoutObjectButtons() { strip_->LayoutObjectButtons(); }

int TMainForm::ShowInfo(int kind, const QString& text) {
    if (!info_) return 2;
    struct Open {
        TMainForm& form;
        explicit Open(TMainForm& f) : form(f) { ++form.openInfos_; }
        ~Open() { form.InfoClosed(); }
    } open(*this);
    return info_->ShowInfo(kind, text);
}

void TMainForm::InfoClosed() {
    --openInfos_;
    OpenWaitingSetup();
}

void TMainForm::OpenWaitingSetup() {
    if (!setupWaiting_ || openInfos_ > 0 || !setupForm_ || destroyed_) return;
    setupWaiting_ = false;
    // After the handler that showed the message has ended, as if the dialog had been asked for then.
    QTimer::singleShot(0, this, [this] { Guarded([this] { OpenSetup(); }); });
}

void TMainForm::ShowMessage(const QString& text) { QMessageBox::warning(this, kTitle, text); }

void TMainForm::ShowLeftPlayer(const QString& name, const QString& stageText, int percent, const QString& timeText,
                               const QString& scoreText, const QString& shipsAfloat) {
    if (labels_[lbNameLeft]->Text() != name) labels_[lbNameLeft]->SetText(name);
    if (labels_[lbStatus]->Text() != stageText) labels_[lbStatus]->SetText(stageText);
    controls_->SetDigits(TMainControls::diScore, scoreText);
    controls_->SetDigits(TMainControls::diTime, timeText);
    controls_->SetDigits(TMainControls::diObjLeft, shipsAfloat);
    controls_->SetBar(TMainControls::brLeftPlayer, percent);
    controls_->SetDigits(TMainControls::diFaceLeft, QString::number(static_cast<int>(pkHuman)));
    if (boardKeys_) boardKeys_->StageShown();
}

void TMainForm::ShowRightPlayer(const QString& name, const QString& levelText, int percent,
                                const QString& shipsAfloat) {
    if (labels_[lbNameRight]->Text() != name) labels_[lbNameRight]->SetText(name);
    controls_->SetDigits(TMainControls::diObjRight, shipsAfloat);
    controls_->SetBar(TMainControls::brRightPlayer, percent);
    if (controller_ && controller_->RightPlayer())
        controls_->SetDigits(TMainControls::diFaceRight,
                             QString::number(static_cast<int>(controller_->RightPlayer()->GetKind())));
    controls_->SetDigits(TMainControls::diLevel, levelText == QLatin1String("0") ? QStringLiteral(" ") : levelText);
}

void TMainForm::ShowTime(const QString& text) { controls_->SetDigits(TMainControls::diTime, text); }

void TMainForm::SetPaintBoxCursor(int cursor) {
    cursor_ = cursor;
    paintBox_->SetCursorSlot(cursor);
}

void TMainForm::NudgePointer() { paintBox_->NudgePointer(); }

void TMainForm::ReleaseMouseCapture() { paintBox_->SetMouseCapture(false); }

void TMainForm::PlaySoundCue(int cue) {
    sound_->SetEnabled(packages_->SoundEnabled());
    sound_->PlaySoundCue(cue);
}

QImage* TMainForm::ScreenImage() { return graphics_->Screen(); }

void TMainForm::ScreenChanged(const QRect& rect) { paintBox_->ScreenChanged(rect); }

// ---- packages and skin ------------------------------------------------------------------------

bool TMainForm::UnpackSkinPackage() {
    const TStartupTrace::Span trace("unpack-skin");
    return skins_->Unpack();
}

void TMainForm::RequestSkinChange(const QString& package) {
    skins_->RequestChange(package);
    controller_->RequestSkinChange();
}

void TMainForm::UnpackSoundPackage() {
    const TStartupTrace::Span trace("unpack-sound");
    if (startupUnpacking_ && startupUnpacking_->SoundPending() && startupUnpacking_->TakeSound()) {
        // Unpacked at start-up, with the first skin.
    } else {
        packages_->ExtractPackage(peSound, packageFolder_);
    }
    sound_->SetFolder(packageFolder_);
}

void TMainForm::LoadSkin(const QString& name) {
    const TStartupTrace::Span trace("read-skin");
    TSkinLoader(*this).LoadSkin(name);
    OpenWaitingSetup();
}

void TMainForm::ApplyLabelSkin(int index, const TMainLabelSkin& skin) {
    TShadowLabel* label = labels_[index];
    // The labels sit on the drawing area, whose top is where the skin measures from.
    label->setGeometry(skin.bounds);
    label->setFont(TShadowLabel::FontFromSkin(skin.font));
    label->SetTextColour(skin.font.colour);
    label->SetShadow(skin.shadow.colour, skin.shadow.position, skin.shadow.size);
    label->SetText(skin.defaultText);
    labelHiddenWhilePlacing_[index] = skin.hideWhilePlacing;
    label->show();
}

void TMainForm::SetLabelsVisible(bool visible) {
    for (int i = 0; i < kLabelCount; ++i)
        if (labelHiddenWhilePlacing_[i]) labels_[i]->setVisible(visible);
}

void TMainForm::RepaintEverything() {
    graphics_->RepaintAll();
    controls_->PaintDigits();
    controls_->PaintButtons();
    strip_->Paint();
    controls_->PaintBars();
    if (controller_ && controller_->GameField().Width() > 0) controller_->GameField().RedrawField();
    paintBox_->update();
}

const QImage& TMainForm::Background() const { return graphics_->GetBackground(); }

TCfgPoleList& TMainForm::PoleList() {
    if (!poleList_) throw EFOpenError(packageFolder_ + QStringLiteral("polelist.cfg"));
    return *poleList_;
}

QString TMainForm::SkinFileName() const { return packages_->SkinFileName(); }

int TMainForm::SessionState() const {
    if (anotherCopyRuns_) return 999;
    return controller_ ? controller_->SessionState() : 0;
}

}  // namespace karvel
