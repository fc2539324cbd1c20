#pragma once
// Small videos for tests, encoded with GStreamer's own elements: a test
// pattern as Motion JPEG in AVI, which the base and good plugins read back.

#include <filesystem>
#include <string>

#include <gst/gst.h>

#include "platform/media/AVPlayer.h"

namespace media_test {

// Encodes `frames` pictures of `pattern` at 64 × 48 into an AVI file.
inline bool encodeVideo(const std::filesystem::path& file, const char* pattern, int frames)
{
    if (!AVPlayer::isAvailable())
        return false;
    std::string description = "videotestsrc num-buffers=" + std::to_string(frames) + " pattern=" + pattern
        + " ! video/x-raw,width=64,height=48,framerate=25/1 ! jpegenc ! avimux ! filesink location=\"" + file.string()
        + "\"";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (error) {
        g_error_free(error);
        if (pipeline)
            gst_object_unref(pipeline);
        return false;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits for the encoder to finish its work, not for a time to pass.
    GstMessage* done = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
        static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
    if (done)
        gst_message_unref(done);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok && std::filesystem::file_size(file) > 0;
}

} // namespace media_test
