#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/TGameWindow.h"
#include "presentation/SkinElements.h"
#include "presentation/TGameTypeList.h"
#include "presentation/TSoundPlayer.h"

namespace karvel {

class TAboutBox;
class TBoardKeys;
class TCaretBlink;
class TCfgPoleList;
class TInternetSettings;
class TDragMask;
class TGameController;
class TGameSettings;
class THelpWindow;
class TInfoPresenter;
class TMainActions;
class TMainCommands;
class TMainInput;
class TMainControls;
class TMainGraphics;
class TMenuDialogs;
class TNPXRegistry;
class TNetworkForm;
class TPackageStore;
class TPaintBox;
class TPlacementStrip;
class TScheduler;
class TSettingsForm;
class TShadowLabel;
class TSingleInstance;
class TSkinCursors;
class TSkinSwitch;
class TStartupUnpacking;
class TTrayIcon;
class TWindowPlacement;
struct TMainFrameSkin;

// The main window: a borderless, skinned window whose one drawing area shows everything the skin
// draws. It owns the game controller, the drawing surface and its controls, the dialogs and the
// network window, and routes the paint box's mouse to the buttons, the field and the human.
class TMainForm : public QWidget, public TGameWindow {
    Q_OBJECT
public:
    // The About box is the splash screen and the "About..." window; not owned, may be null.
    // `soundBackEnd` replaces the system's wave player (tests record the cues).
    TMainForm(TScheduler& scheduler, TAboutBox* about, std::unique_ptr<TSoundBackEnd> soundBackEnd = nullptr);
    ~TMainForm() override;

    // Builds everything and the first game. False when another copy runs: that copy was asked to
    // show itself, and this one must end without touching anything.
    bool FormCreate();
    // The first steps of FormCreate, which need no window: the settings store, the single-instance
    // check, the settings, and the start of the first game's unpacking, which then runs while the
    // splash shows. FormCreate takes them once; false when another copy runs.
    bool BeginStartup();
    // The About box, when it is made after the window.
    void SetAboutBox(TAboutBox* about);

    // The window's own operations.
    void OpenSetup();
    void ShowErrorMessage(const QString& message);
    void ShowHelpTopic(const QString& topic);
    void OpenWebPage(const QString& address);
    void MinimizeToTray();
    void RestoreFromTray() override;
    void RepaintEverything();
    // The skin dialog's choice: unpacked and loaded by the next game, which the game timer starts.
    void RequestSkinChange(const QString& package);

    // TFieldHost
    void EnterPlacement() override;
    void LeavePlacement() override;
    void LayoutObjectButtons() override;
    int ShowInfo(int kind, const QString& text) override;
    void ShowMessage(const QString& text) override;
    void ShowLeftPlayer(const QString& name, const QString& stageText, int percent, const QString& timeText,
                        const QString& scoreText, const QString& shipsAfloat) override;
    void ShowRightPlayer(const QString& name, const QString& levelText, int percent,
                         const QString& shipsAfloat) override;
    int PaintBoxCursor() const override { return cursor_; }
    void SetPaintBoxCursor(int cursor) override;
    void NudgePointer() override;
    void ReleaseMouseCapture() override;
    void PlaySoundCue(int cue) override;
    QImage* ScreenImage() override;
    void ScreenChanged(const QRect& rect) override;

    // TGameWindow
    bool UnpackSkinPackage() override;
    void UnpackSoundPackage() override;
    void LoadSkin(const QString& name) override;
    QString PackageFolder() const override { return packageFolder_; }
    const QImage& Background() const override;
    QPoint FieldOrigin() const override { return fieldOrigin_; }
    QString GameTypeFile(int index) const override { return gameTypes_.GameTypeFile(index); }
    TCfgPoleList& PoleList() override;
    QString SkinFileName() const override;
    bool IsMinimized() const override { return minimized_; }
    void ShowTime(const QString& text) override;

    // For tests and tools.
    TGameController& Controller() const { return *controller_; }
    bool HasController() const { return controller_ != nullptr; }
    TPaintBox* PaintBox() const { return paintBox_; }
    TMainControls& Controls() const { return *controls_; }
    TPlacementStrip& Strip() const { return *strip_; }
    TSettingsForm* SetupForm() const { return setupForm_.get(); }
    TInfoPresenter& Info() const { return *info_; }
    TNetworkForm* NetworkForm() const { return networkForm_; }
    TShadowLabel* Label(int index) const { return labels_[index]; }
    TMainActions& Actions() const { return *actions_; }
    TBoardKeys& BoardKeys() const { return *boardKeys_; }
    TGameSettings& Settings() const { return *settings_; }
    TMenuDialogs& MenuDialogs() const { return *menuDialogs_; }
    TMainCommands& Commands() const { return *commands_; }
    TMainInput& Input() const { return *input_; }
    TAboutBox* About() const;
    const TGameTypeList& GameTypes() const { return gameTypes_; }
    int SessionState() const;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TSkinLoader;
    enum TLabelIndex { lbNameLeft, lbNameRight, lbStatus, kLabelCount };

    void ApplyLabelSkin(int index, const TMainLabelSkin& skin);
    void SetLabelsVisible(bool visible);
    void ConnectSetupForm();
    // A settings file or saved messages the game cannot use, said once the event loop runs.
    void ReportStartupProblems();
    // The last open message was answered: a setup dialog asked for meanwhile opens now.
    void InfoClosed();
    // A setup dialog asked for while it could not open opens on the next turn of the event loop,
    // once no message waits and a skin has made it.
    void OpenWaitingSetup();
    void BuildFirstGame();
    void FormDestroy();

    TScheduler& scheduler_;
    QPointer<TAboutBox> about_;
    std::unique_ptr<TSoundBackEnd> pendingSoundBackEnd_;
    std::unique_ptr<TSingleInstance> singleInstance_;
    std::unique_ptr<TNPXRegistry> registry_;
    std::unique_ptr<TGameSettings> settings_;
    std::unique_ptr<TWindowPlacement> placement_;
    std::unique_ptr<TPackageStore> packages_;
    QString packageFolder_;

    TPaintBox* paintBox_ = nullptr;
    std::unique_ptr<TMainGraphics> graphics_;
    std::unique_ptr<TMainControls> controls_;
    std::unique_ptr<TPlacementStrip> strip_;
    std::unique_ptr<TSkinCursors> cursors_;
    std::unique_ptr<TSoundPlayer> sound_;
    TDragMask* dragMask_ = nullptr;
    std::array<TShadowLabel*, kLabelCount> labels_{};
    std::array<bool, kLabelCount> labelHiddenWhilePlacing_{};

    std::unique_ptr<TInfoPresenter> info_;
    std::unique_ptr<TSettingsForm> setupForm_;
    TNetworkForm* networkForm_ = nullptr;
    THelpWindow* help_ = nullptr;
    TMainActions* actions_ = nullptr;
    std::unique_ptr<TMainCommands> commands_;
    std::unique_ptr<TMainInput> input_;
    std::unique_ptr<TTrayIcon> tray_;

    // The dialogs that open from the menus; every skin load re-skins them.
    std::unique_ptr<TMenuDialogs> menuDialogs_;
    // The proxy and "Have IP" values, read at every skin load, for the matchmaking client.
    std::unique_ptr<TInternetSettings> internetSettings_;

    std::array<QPoint, 8> slots_{};
    std::unique_ptr<TCfgPoleList> poleList_;
    TGameTypeList gameTypes_;
    QPoint fieldOrigin_;
    std::unique_ptr<TGameController> controller_;
    // The board's keys; before the controller's players go.
    std::unique_ptr<TBoardKeys> boardKeys_;

    std::unique_ptr<TSkinSwitch> skins_;
    std::unique_ptr<TStartupUnpacking> startupUnpacking_;
    std::unique_ptr<TCaretBlink> caretBlink_;
    bool startupBegun_ = false;

    int cursor_ = 15;
    bool minimized_ = false;
    bool created_ = false;
    // Messages waiting for their answer; a setup dialog would cover them, so it waits too.
    int openInfos_ = 0;
    bool setupWaiting_ = false;
    bool anotherCopyRuns_ = false;
    bool destroyed_ = false;
};

}  // namespace karvel
