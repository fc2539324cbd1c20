#include "platform/media/GStreamerLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

struct Shared {
    std::unique_ptr<LazyLibrary> files;
    std::unique_ptr<GStreamerLibrary> library;
    std::string error;
};

Shared& shared()
{
    static Shared& s = *new Shared();
    static std::once_flag once;
    std::call_once(once, [] {
        s.files = LazyLibrary::open({ "libgstapp-1.0.so.0", "libgstvideo-1.0.so.0" }, s.error);
        if (!s.files)
            return;
        auto library = std::make_unique<GStreamerLibrary>();
#define JV_FIND(name) JV_LAZY_FIND(*library, *s.files, name)
        JV_GSTREAMER_FUNCTIONS(JV_FIND)
#undef JV_FIND
        if (s.files->complete())
            s.library = std::move(library);
        else
            s.error = s.files->error();
    });
    return s;
}

} // namespace

const GStreamerLibrary* GStreamerLibrary::shared() { return ::shared().library.get(); }

const std::string& GStreamerLibrary::loadError() { return ::shared().error; }

const GStreamerLibrary& gstreamer()
{
    const GStreamerLibrary* library = GStreamerLibrary::shared();
    if (!library) {
        std::fprintf(stderr, "the media framework is missing: %s\n", GStreamerLibrary::loadError().c_str());
        std::abort();
    }
    return *library;
}

#if !defined(JV_SANITIZE)
// The headers' inline helpers (gst_sample_unref, gst_message_unref, ...)
// call this by name, past the table; it goes through the table too. The
// sanitized test build links GStreamer itself.
extern "C" void gst_mini_object_unref(GstMiniObject* object)
{
    gstreamer().gst_mini_object_unref(object);
}
#endif
