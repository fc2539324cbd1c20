#include "platform/media/FFmpegLibrary.h"

#include <mutex>

#include "platform/foundation/LazyLibrary.h"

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
    // The format library brings the codec and utility libraries it links.
    auto files = LazyLibrary::open({ formatLibrary, scaleLibrary }, error);
    if (!files)
        return nullptr;
    auto library = std::make_unique<FFmpegLibrary>();
#define JV_FFMPEG_FIND(name) JV_LAZY_FIND(*library, *files, name)
    JV_FFMPEG_FUNCTIONS(JV_FFMPEG_FIND)
#undef JV_FFMPEG_FIND
    if (!files->complete()) {
        error = files->error();
        return nullptr;
    }
    library->files = std::move(files);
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
