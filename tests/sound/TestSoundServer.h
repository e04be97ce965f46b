#pragma once

#include <QString>

namespace sound_test {

// The sound server that ctest starts for these tests (tests/sound/pulse-server.sh, a ctest fixture)
// names its folder in KARVEL_TEST_PULSE_DIR; before any test runs, the sound library is pointed at
// its socket. Run by hand without that variable, the tests use whatever server the desktop has.
class TestSoundServer {
public:
    // Whether ctest started a server for this run: then a test that finds none fails, not skips.
    static bool Expected();
    static QString Dir();
    // Ends the server at once, as a crash would (the server this run started, by its recorded id).
    static bool Kill(QString* error);
    // Starts it again on the same socket; returns once it answers.
    static bool Restart(QString* error);
};

}  // namespace sound_test

// For a test that needs a sound server: fails under ctest, which starts one, and skips elsewhere.
#define SKIP_OR_FAIL_WITHOUT_SOUND_SERVER(connected)                                                             \
    do {                                                                                                         \
        if (!(connected)) {                                                                                      \
            if (::sound_test::TestSoundServer::Expected())                                                       \
                FAIL() << "the test's sound server at " << qgetenv("PULSE_SERVER").data() << " does not answer"; \
            GTEST_SKIP() << "no sound server";                                                                   \
        }                                                                                                        \
    } while (false)
