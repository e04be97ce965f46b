#pragma once

#include <QApplication>

namespace karvel::test {

// One widget application for the whole test program (offscreen).
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

}  // namespace karvel::test
