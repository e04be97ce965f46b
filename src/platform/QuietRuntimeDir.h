#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace karvel {

// For the tools that draw without a screen (karvel-sim, the benchmarks, the asset generators):
// Qt's GUI start-up looks in XDG_RUNTIME_DIR for a Wayland socket and, where the variable is not
// set (a build machine, a container, a cron job), warns "QStandardPaths: XDG_RUNTIME_DIR not set"
// on every run, though these tools never use that folder. Call before the application is made;
// every other message goes on as before. Header-only, so the generators need no library.
inline void QuietMissingRuntimeDir() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            return;
        if (previous) previous(type, context, message);  // Qt's own handler when none was installed
    });
}

}  // namespace karvel
