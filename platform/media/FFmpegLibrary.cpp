#include "platform/media/FFmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// The file names follow the headers this is built against, so a library of
// another major version (another ABI) is never taken.
#define JV_FFMPEG_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)
constexpr const char* kFormatLibrary = JV_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kScaleLibrary = JV_FFMPEG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR);

struct Shared {
    std::unique_ptr<const FFmpegLibrary> library;
    std::string error;
};

Shared& shared()
{
    static Shared& s = *new Shared();
    static std::once_flag once;
    std::call_once(once, [] { s.library = FFmpegLibrary::load(kFormatLibrary, kScaleLibrary, s.error); });
    return s;
}

}

std::unique_ptr<const FFmpegLibrary> FFmpegLibrary::load(const char* formatLibrary, const char* scaleLibrary, std::string& error)
{
    // Never unloaded: the loaded code may be referenced by callbacks and
    // contexts that outlive any one caller, and the libraries keep blocks
    // of their own set up at load that an unload would only lose. A failed
    // load closes its handles but leaves the code in place.
    constexpr int kMode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    void* format = dlopen(formatLibrary, kMode);
    void* scale = format ? dlopen(scaleLibrary, kMode) : nullptr;
    if (!format || !scale) {
        const char* why = dlerror();
        error = std::string("cannot load ") + (format ? scaleLibrary : formatLibrary) + (why ? std::string(": ") + why : "");
        if (format)
            dlclose(format);
        return nullptr;
    }
    auto library = std::make_unique<FFmpegLibrary>();
    bool complete = true;
    // A handle's lookup also searches the libraries it links.
    auto find = [&](const char* name) {
        void* symbol = dlsym(format, name);
        if (!symbol)
            symbol = dlsym(scale, name);
        if (!symbol && complete) {
            complete = false;
            error = std::string("no ") + name + " in " + formatLibrary + " or " + scaleLibrary;
        }
        return symbol;
    };
#define JV_FFMPEG_FIND(name) library->name = reinterpret_cast<decltype(&::name)>(find(#name));
    JV_FFMPEG_FUNCTIONS(JV_FFMPEG_FIND)
#undef JV_FFMPEG_FIND
    if (!complete) {
        dlclose(scale);
        dlclose(format);
        return nullptr;
    }
    // Stream faults are reported through our own errors; only fatal
    // messages stay on stderr.
    library->av_log_set_level(AV_LOG_FATAL);
    return library;
}

const FFmpegLibrary* FFmpegLibrary::shared()
{
    return ::shared().library.get();
}

const std::string& FFmpegLibrary::loadError()
{
    return ::shared().error;
}

std::string avErrorText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(err, text, sizeof text);
    return text;
}
