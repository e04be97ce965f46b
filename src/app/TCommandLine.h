#pragma once

#include <QString>
#include <QStringList>

namespace karvel {

// The game's command line. --help and --version are answered before the application object exists,
// so they print on a terminal without a display; Qt's own options (-platform, -style, ...) pass on
// to QApplication, which takes them out, and only what is left afterwards is checked.
class TCommandLine {
public:
    enum class TRequest { Play, Help, Version, Error };
    struct TAnswer {
        TRequest request = TRequest::Play;
        QString text;  // what to print: on standard output for Help and Version, standard error for Error
    };

    // The whole command line (program first), before QApplication: Help or Version when either is
    // asked for, otherwise Play, whatever else it holds.
    static TAnswer BeforeApplication(const QStringList& arguments);
    // QApplication's arguments, Qt's own options taken out: Error for anything the game does not know.
    static TAnswer AfterApplication(const QStringList& arguments);

    static constexpr int kExitUsage = 2;  // the exit status after an Error
};

}  // namespace karvel
