/*
 * Counts this process's playback streams as the sound server lists them. The function opens a
 * separate connection, turns its main loop by hand until the context is ready, requests the list
 * of sink inputs and compares the process id of each with its own. It blocks until the answer is
 * complete or the connection fails.
 */
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>

namespace sound_test {

// Asks the sound server, over a connection of its own, how many playback streams this process has
// open there; -1 without a server. What the server holds is the truth a back-end cannot fake.
inline int ServerStreamsOfThisProcess() {
    struct Query {
        // Kept as text because the property list holds the process id as a string.
        QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
        int count = 0;
        bool done = false;
    } query;
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "karvel-test-probe");
    int result = -1;
    // Without autospawn the library does not start a server of its own, so a missing one is
    // reported as -1.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && pa_context_get_state(context) != PA_CONTEXT_READY)
            pa_mainloop_iterate(loop, 1, nullptr);
        if (pa_context_get_state(context) == PA_CONTEXT_READY) {
            auto onInput = [](pa_context*, const pa_sink_input_info* info, int eol, void* data) {
                auto* q = static_cast<Query*>(data);
                // The closing call carries no entry, so this must come before info is read.
                if (eol) {
                    q->done = true;
                    return;
                }
                const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
                if (pid && q->pid == pid) ++q->count;
            };
            if (pa_operation* op = pa_context_get_sink_input_info_list(context, onInput, &query)) {
                // The callback runs only inside these iterations, so it can safely write to the
                // local query. A lost connection ends the operation with done still false, and the
                // result stays -1.
                while (!query.done && pa_operation_get_state(op) == PA_OPERATION_RUNNING)
                    pa_mainloop_iterate(loop, 1, nullptr);
                pa_operation_unref(op);
                if (query.done) result = query.count;
            }
        }
        pa_context_disconnect(context);
    }
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return result;
}

}  // namespace sound_test
