#pragma once
// Sends this folder's calls of the sound server's client library through the table loaded on
// first use (PulseAudioLibrary.h). Included last, after every header that declares them.

#include "platform/audio/PulseAudioLibrary.h"

#define pa_simple_flush (pulseAudio().pa_simple_flush)
#define pa_simple_free (pulseAudio().pa_simple_free)
#define pa_simple_new (pulseAudio().pa_simple_new)
#define pa_simple_read (pulseAudio().pa_simple_read)
#define pa_simple_write (pulseAudio().pa_simple_write)
#define pa_strerror (pulseAudio().pa_strerror)
