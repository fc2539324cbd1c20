#include "platform/media/JVSystemSound.h"

#include <gst/gst.h>

#include <mutex>
#include <thread>

#include "platform/media/GStreamerCalls.h"

namespace {

std::mutex g_lock;
JVSystemSound::Player g_player;

// Plays to the end (or the first error) and lets go of the pipeline.
void playThroughGStreamer(const std::string& path)
{
    // Loaded with the first sound, not with the program.
    if (!GStreamerLibrary::shared())
        return;
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        if (error)
            g_error_free(error);
        return;
    }
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    if (!uri)
        return;
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        g_free(uri);
        return;
    }
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
    if (gst_element_set_state(playbin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        GstBus* bus = gst_element_get_bus(playbin);
        // A click lasts well under a second; never hold the thread longer.
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 5 * GST_SECOND,
            GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (message)
            gst_message_unref(message);
        gst_object_unref(bus);
    }
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
}

} // namespace

void JVSystemSound::play(const std::string& path)
{
    if (path.empty())
        return;
    Player player;
    {
        std::lock_guard guard(g_lock);
        player = g_player;
    }
    if (player) {
        player(path);
        return;
    }
    std::thread([path] { playThroughGStreamer(path); }).detach();
}

void JVSystemSound::setPlayer(Player player)
{
    std::lock_guard guard(g_lock);
    g_player = std::move(player);
}
