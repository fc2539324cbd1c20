#include "platform/media/GStreamerLibrary.h"

namespace {

void fill(GStreamerLibrary& library, LazyLibrary& files)
{
#define JV_FIND(name) JV_LAZY_FIND(library, files, name)
    JV_GSTREAMER_FUNCTIONS(JV_FIND)
#undef JV_FIND
}

const LazyTable<GStreamerLibrary>& loaded()
{
    return LazyTable<GStreamerLibrary>::load({ "libgstapp-1.0.so.0", "libgstvideo-1.0.so.0" }, fill);
}

} // namespace

const GStreamerLibrary* GStreamerLibrary::shared() { return loaded().table.get(); }

const std::string& GStreamerLibrary::loadError() { return loaded().error; }

const GStreamerLibrary& gstreamer()
{
    return requireLazyTable(GStreamerLibrary::shared(), "the media framework", GStreamerLibrary::loadError());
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
