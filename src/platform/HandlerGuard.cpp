#include "platform/HandlerGuard.h"

#include <cstdio>

namespace karvel {

namespace {
ErrorPresenter& Presenter() {
    static ErrorPresenter presenter;
    return presenter;
}
}  // namespace

void SetErrorPresenter(ErrorPresenter presenter) { Presenter() = std::move(presenter); }

void PresentError(const QString& message) {
    // The presenter itself must not throw out of a guard either.
    try {
        if (Presenter()) {
            Presenter()(message);
            return;
        }
    } catch (...) {}
    std::fprintf(stderr, "karvel: %s\n", message.toLocal8Bit().constData());
}

}  // namespace karvel
