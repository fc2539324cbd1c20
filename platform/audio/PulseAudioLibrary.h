#pragma once
// PulseAudio's client library (its simple API for the microphone, the
// asynchronous one for playback, whose stream hears the server's requests
// to pause) loads when the microphone or a camera's sound first opens a
// stream, not with the program: with the client library,
// its sound-file and codec libraries (some ten) were loaded and relocated
// at every launch, for sessions that never play or record.
//
// Code of this folder calls it through PulseAudioCalls.h, included last, which
// sends each call through the loaded table.

#include <pulse/error.h>
#include <pulse/pulseaudio.h>
#include <pulse/simple.h>
#include <pulse/thread-mainloop.h>

#include <string>

#include "platform/foundation/LazyLibrary.h"

#define JV_PULSEAUDIO_FUNCTIONS(X) \
    X(pa_simple_flush) X(pa_simple_free) X(pa_simple_new) X(pa_simple_read) X(pa_simple_write) X(pa_strerror) \
    X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_start) \
    X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_lock) X(pa_threaded_mainloop_unlock) \
    X(pa_threaded_mainloop_wait) X(pa_threaded_mainloop_signal) X(pa_threaded_mainloop_get_api) \
    X(pa_context_new_with_proplist) X(pa_context_set_state_callback) X(pa_context_connect) \
    X(pa_context_get_state) X(pa_context_disconnect) X(pa_context_unref) \
    X(pa_stream_new_with_proplist) X(pa_stream_set_state_callback) X(pa_stream_set_write_callback) \
    X(pa_stream_set_event_callback) X(pa_stream_connect_playback) X(pa_stream_get_state) \
    X(pa_stream_writable_size) X(pa_stream_write) X(pa_stream_disconnect) X(pa_stream_unref) \
    X(pa_stream_cork) X(pa_stream_get_index) X(pa_context_get_sink_input_info) X(pa_operation_unref) \
    X(pa_operation_cancel) X(pa_proplist_new) X(pa_proplist_sets) X(pa_proplist_free)

struct PulseAudioLibrary {
    JV_PULSEAUDIO_FUNCTIONS(JV_LAZY_MEMBER)

    // The process's one copy, loaded on the first call; null when a file
    // or one of its functions is missing, and then loadError() says which.
    static const PulseAudioLibrary* shared();
    static const std::string& loadError();
};

// The loaded library, for code that runs once shared() gave one (a missing
// library ends the process here, with its reason).
const PulseAudioLibrary& pulseAudio();
