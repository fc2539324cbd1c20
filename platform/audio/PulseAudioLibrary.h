#pragma once
// PulseAudio's simple API loads when the microphone or a camera's sound
// first opens a stream, not with the program: with the client library,
// its sound-file and codec libraries (some ten) were loaded and relocated
// at every launch, for sessions that never play or record.
//
// Code of this folder calls it through PulseAudioCalls.h, included last, which
// sends each call through the loaded table.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <string>

#include "platform/foundation/LazyLibrary.h"

#define JV_PULSEAUDIO_FUNCTIONS(X) \
    X(pa_simple_flush) X(pa_simple_free) X(pa_simple_new) X(pa_simple_read) X(pa_simple_write) X(pa_strerror)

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
