#pragma once

namespace karvel {

// Marks on the way from the program's entry to its first painted main window, for the window
// bench's breakdown of start-up. Each mark is printed with the monotonic clock's time in
// nanoseconds ("karvel.startup: begin unpack-skin 123456789"), but only when Qt's logging category
// "karvel.startup" is switched on (QT_LOGGING_RULES="karvel.startup.info=true"); otherwise a mark
// costs one test. Marks after the first paint are dropped, so later games print nothing.
class TStartupTrace {
public:
    static void Begin(const char* phase);
    static void End(const char* phase);
    // The end of start-up: the first paint of the main window's drawing area.
    static void FirstPaint();

    // Begin on construction, End on destruction.
    class Span {
    public:
        explicit Span(const char* phase) : phase_(phase) { Begin(phase_); }
        ~Span() { End(phase_); }
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        const char* phase_;
    };
};

}  // namespace karvel
