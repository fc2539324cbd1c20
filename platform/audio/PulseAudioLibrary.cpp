#include "platform/audio/PulseAudioLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

struct Shared {
    std::unique_ptr<LazyLibrary> files;
    std::unique_ptr<PulseAudioLibrary> library;
    std::string error;
};

Shared& shared()
{
    static Shared& s = *new Shared();
    static std::once_flag once;
    std::call_once(once, [] {
        s.files = LazyLibrary::open({ "libpulse-simple.so.0", "libpulse.so.0" }, s.error);
        if (!s.files)
            return;
        auto library = std::make_unique<PulseAudioLibrary>();
#define JV_FIND(name) JV_LAZY_FIND(*library, *s.files, name)
        JV_PULSEAUDIO_FUNCTIONS(JV_FIND)
#undef JV_FIND
        if (s.files->complete())
            s.library = std::move(library);
        else
            s.error = s.files->error();
    });
    return s;
}

} // namespace

const PulseAudioLibrary* PulseAudioLibrary::shared() { return ::shared().library.get(); }

const std::string& PulseAudioLibrary::loadError() { return ::shared().error; }

const PulseAudioLibrary& pulseAudio()
{
    const PulseAudioLibrary* library = PulseAudioLibrary::shared();
    if (!library) {
        std::fprintf(stderr, "the sound server's client library is missing: %s\n", PulseAudioLibrary::loadError().c_str());
        std::abort();
    }
    return *library;
}
