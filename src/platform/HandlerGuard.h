#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "platform/GameError.h"

namespace karvel {

// Where a guarded handler's error goes: the application shows it in a message box; tests and
// headless tools collect or print it. Without a presenter the message goes to stderr.
using ErrorPresenter = std::function<void(const QString& message)>;
void SetErrorPresenter(ErrorPresenter presenter);
void PresentError(const QString& message);

// Every event handler, slot and timer tick runs inside this: an error ends the handler, the player
// sees its message, and no exception ever crosses into Qt's event loop. Returns false on an error.
template <class Handler>
bool Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const EGameError& e) {
        PresentError(e.Message());
    } catch (const std::exception& e) {
        PresentError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PresentError(QStringLiteral("Unknown error"));
    }
    return false;
}

}  // namespace karvel
