#pragma once
// GStreamer loads when a video first plays or a system sound first
// sounds, not with the program: its core, base, app and video libraries
// (with orc) were loaded and relocated at every launch, for sessions that
// never play a video.
//
// Code of this folder calls it through GStreamerCalls.h, included last, which
// sends each call through the loaded table.

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <string>

#include "platform/foundation/LazyLibrary.h"

#define JV_GSTREAMER_FUNCTIONS(X) \
    X(gst_app_sink_get_type) X(gst_app_sink_pull_preroll) X(gst_app_sink_pull_sample) \
    X(gst_app_sink_set_callbacks) X(gst_bus_set_sync_handler) X(gst_bus_timed_pop_filtered) \
    X(gst_caps_from_string) X(gst_element_factory_find) X(gst_element_factory_make) X(gst_element_get_bus) \
    X(gst_element_query) X(gst_element_query_duration) X(gst_element_query_position) X(gst_element_seek_simple) \
    X(gst_element_set_state) X(gst_filename_to_uri) X(gst_init_check) X(gst_message_parse_error) \
    X(gst_mini_object_unref) X(gst_object_unref) X(gst_query_get_n_buffering_ranges) X(gst_query_new_buffering) \
    X(gst_query_parse_buffering_range) X(gst_query_parse_nth_buffering_range) X(gst_sample_get_buffer) X(gst_sample_get_caps) \
    X(gst_video_frame_map) X(gst_video_frame_unmap) X(gst_video_info_from_caps)

struct GStreamerLibrary {
    JV_GSTREAMER_FUNCTIONS(JV_LAZY_MEMBER)

    // The process's one copy, loaded on the first call; null when a file
    // or one of its functions is missing, and then loadError() says which.
    static const GStreamerLibrary* shared();
    static const std::string& loadError();
};

// The loaded library, for code that runs once shared() gave one (a missing
// library ends the process here, with its reason).
const GStreamerLibrary& gstreamer();
