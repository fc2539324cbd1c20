/*
 * Resolves the sound server's client functions from two library files into one table. The
 * accessors all go through loaded(), so the table and the error text come from the same load.
 */
#include "platform/audio/PulseAudioLibrary.h"

namespace {

void fill(PulseAudioLibrary& library, LazyLibrary& files)
{
// Expands once for each function in the header's list, so adding a name there also adds its
// lookup.
#define JV_FIND(name) JV_LAZY_FIND(library, files, name)
    JV_PULSEAUDIO_FUNCTIONS(JV_FIND)
#undef JV_FIND
}

const LazyTable<PulseAudioLibrary>& loaded()
{
    return LazyTable<PulseAudioLibrary>::load({ "libpulse-simple.so.0", "libpulse.so.0" }, fill);
}

} // namespace

const PulseAudioLibrary* PulseAudioLibrary::shared() { return loaded().table.get(); }

const std::string& PulseAudioLibrary::loadError() { return loaded().error; }

const PulseAudioLibrary& pulseAudio()
{
    return requireLazyTable(PulseAudioLibrary::shared(), "the sound server's client library", PulseAudioLibrary::loadError());
}
