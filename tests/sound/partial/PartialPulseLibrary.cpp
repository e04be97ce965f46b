// A stand-in for a damaged or foreign sound library: it has most of the client library's functions
// by name, but not the last one the game looks up (pa_threaded_mainloop_unlock). None of them is
// ever meant to run.
extern "C" {
#define KARVEL_STAND_IN(function) \
    void pa_##function() {}
KARVEL_STAND_IN(context_connect)
KARVEL_STAND_IN(context_disconnect)
KARVEL_STAND_IN(context_get_state)
KARVEL_STAND_IN(context_new_with_proplist)
KARVEL_STAND_IN(context_set_state_callback)
KARVEL_STAND_IN(context_unref)
KARVEL_STAND_IN(operation_cancel)
KARVEL_STAND_IN(operation_unref)
KARVEL_STAND_IN(proplist_free)
KARVEL_STAND_IN(proplist_new)
KARVEL_STAND_IN(proplist_sets)
KARVEL_STAND_IN(sample_spec_valid)
KARVEL_STAND_IN(stream_connect_playback)
KARVEL_STAND_IN(stream_cork)
KARVEL_STAND_IN(stream_disconnect)
KARVEL_STAND_IN(stream_drain)
KARVEL_STAND_IN(stream_flush)
KARVEL_STAND_IN(stream_get_state)
KARVEL_STAND_IN(stream_new)
KARVEL_STAND_IN(stream_set_state_callback)
KARVEL_STAND_IN(stream_set_write_callback)
KARVEL_STAND_IN(stream_unref)
KARVEL_STAND_IN(stream_write)
KARVEL_STAND_IN(threaded_mainloop_free)
KARVEL_STAND_IN(threaded_mainloop_get_api)
KARVEL_STAND_IN(threaded_mainloop_lock)
KARVEL_STAND_IN(threaded_mainloop_new)
KARVEL_STAND_IN(threaded_mainloop_start)
KARVEL_STAND_IN(threaded_mainloop_stop)
}
