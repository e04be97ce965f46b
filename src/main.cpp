// Karvel: the program entry. The About box shows as the splash screen while the main window
// builds the first game; a second copy hands over to the first and ends. --help and --version
// answer on the terminal before anything needs a display.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "KarvelVersion.h"
#include "app/TAboutBox.h"
#include "app/TCommandLine.h"
#include "app/TMainForm.h"
#include "platform/HandlerGuard.h"
#include "platform/TMemoryPolicy.h"
#include "platform/TQtScheduler.h"
#include "platform/TQuitSignals.h"
#include "platform/TStartupTrace.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

}  // namespace

int main(int argc, char* argv[]) {
    karvel::TMemoryPolicy::Apply();
    using karvel::TCommandLine;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine::TAnswer early = TCommandLine::BeforeApplication(arguments);
    if (early.request != TCommandLine::TRequest::Play) {
        Print(stdout, early.text);
        return 0;
    }

    karvel::TStartupTrace::Begin("qt");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Karvel"));
    QApplication::setApplicationVersion(QStringLiteral(KARVEL_VERSION));
    QApplication::setOrganizationName(QStringLiteral("npx"));
    // The desktop entry's name: Wayland compositors and docks match the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("page.codeberg.karvel.Karvel"));
    const TCommandLine::TAnswer late = TCommandLine::AfterApplication(QApplication::arguments());
    if (late.request == TCommandLine::TRequest::Error) {
        Print(stderr, late.text);
        return TCommandLine::kExitUsage;
    }
    // The main window may hide itself into the tray: only closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    karvel::TStartupTrace::End("qt");

    // A logout, a closing terminal or Ctrl+C ends the game as its Exit does: every loop ends (the
    // open dialogs' too), then the main window goes as below, storing its place, emptying the
    // package folder and removing the single-instance socket.
    karvel::TQuitSignals quitSignals;
    QObject::connect(&quitSignals, &karvel::TQuitSignals::Received, &application, [] { QCoreApplication::exit(0); });

    karvel::TQtScheduler scheduler;
    // The About box lives as long as the program: it is the splash now and "About..." later.
    std::unique_ptr<karvel::TAboutBox> about;
    std::unique_ptr<karvel::TMainForm> mainForm;
    karvel::SetErrorPresenter([&mainForm](const QString& message) {
        if (mainForm) mainForm->ShowErrorMessage(message);
        else QMessageBox::critical(nullptr, QStringLiteral("Karvel"), message);
    });

    int result = 0;
    const bool ok = karvel::Guarded([&] {
        // The settings, the single-instance check and the start of the first game's unpacking come
        // before the splash, so that the packages unpack while it is built and shown.
        karvel::TStartupTrace::Begin("startup");
        mainForm = std::make_unique<karvel::TMainForm>(scheduler, nullptr);
        mainForm->BeginStartup();
        karvel::TStartupTrace::End("startup");
        karvel::TStartupTrace::Begin("splash");
        about = std::make_unique<karvel::TAboutBox>();
        mainForm->SetAboutBox(about.get());
        about->ShowSplash();
        QApplication::processEvents();
        karvel::TStartupTrace::End("splash");
        karvel::TStartupTrace::Begin("window");
        QObject::connect(mainForm.get(), &karvel::TMainForm::Closed, &application, &QApplication::quit);
        if (!mainForm->FormCreate()) return;  // another copy runs and was asked to show itself
        // Shown before anything can tick, so the setup dialog opens over a visible window.
        mainForm->show();
        karvel::TStartupTrace::End("window");
        about->close();
        // A signal read by a loop of the start-up (a message) asked to end before this one began.
        if (quitSignals.ReceivedSignal() == 0) result = QApplication::exec();
    });
    mainForm.reset();
    karvel::SetErrorPresenter(nullptr);
    return ok ? result : 1;
}
