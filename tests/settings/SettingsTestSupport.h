#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in gtest's failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace karvel::test {

// Each test gets a home and configuration folder of its own, so no real settings are read or touched.
// They are set in the constructor, before any member of a derived fixture asks where settings live.
struct FreshUser : ::testing::Test {
    QTemporaryDir home;
    QByteArray savedHome = qgetenv("HOME");
    QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");

    FreshUser() {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    }
    ~FreshUser() override {
        qputenv("HOME", savedHome);
        if (savedConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
};

}  // namespace karvel::test
