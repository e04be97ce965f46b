#pragma once

#include <memory>
#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <string>

// Every function of the PulseAudio client library that the game calls, without its "pa_" prefix.
#define KARVEL_PULSE_FUNCTIONS(X) \
    X(context_connect)            \
    X(context_disconnect)         \
    X(context_get_state)          \
    X(context_new_with_proplist)  \
    X(context_set_state_callback) \
    X(context_unref)              \
    X(operation_cancel)           \
    X(operation_unref)            \
    X(proplist_free)              \
    X(proplist_new)               \
    X(proplist_sets)              \
    X(sample_spec_valid)          \
    X(stream_connect_playback)    \
    X(stream_cork)                \
    X(stream_disconnect)          \
    X(stream_drain)               \
    X(stream_flush)               \
    X(stream_get_state)           \
    X(stream_new)                 \
    X(stream_set_state_callback)  \
    X(stream_set_write_callback)  \
    X(stream_unref)               \
    X(stream_write)               \
    X(threaded_mainloop_free)     \
    X(threaded_mainloop_get_api)  \
    X(threaded_mainloop_lock)     \
    X(threaded_mainloop_new)      \
    X(threaded_mainloop_start)    \
    X(threaded_mainloop_stop)     \
    X(threaded_mainloop_unlock)

namespace karvel {

// The PulseAudio client library, loaded when the first sound cue needs it rather than with the
// program: it brings a dozen libraries of its own (codecs included) that a game nobody hears would
// map and relocate at every start. The headers give the types; the functions are looked up by name,
// all or none. A library once loaded stays loaded until the program ends, because its threads may
// still run behind a connection that is being closed.
class TPulseLibrary {
public:
    static constexpr const char* kName = "libpulse.so.0";

    // The library of that file name, loaded at the first call for the name and shared from then on;
    // nullptr when it cannot be loaded or lacks one of the functions. The first failure for a name
    // says why on stderr; later calls fail quietly, without trying again.
    static const TPulseLibrary* Shared(const std::string& name = kName);

    // Loads the library without sharing or reporting: nullptr with the reason in `error`. The table
    // goes with the pointer; the library itself stays.
    static std::unique_ptr<const TPulseLibrary> Load(const std::string& name, std::string* error);

#define KARVEL_PULSE_POINTER(function) decltype(&::pa_##function) function = nullptr;
    KARVEL_PULSE_FUNCTIONS(KARVEL_PULSE_POINTER)
#undef KARVEL_PULSE_POINTER

private:
    TPulseLibrary() = default;
};

}  // namespace karvel
