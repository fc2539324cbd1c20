/*
 * Redirects plain GStreamer calls to same-named members of the table gstreamer() returns, so the
 * calling code reads like ordinary GStreamer code. The preprocessor does not expand a name again
 * inside its own expansion, so the member name survives. Placed before GStreamer's headers, these
 * macros would rewrite the declarations themselves. A caller makes sure the library loaded before
 * its first call, as startFramework() in AVPlayer.cpp does.
 */
#pragma once
// Sends this folder's calls of the media framework through the table loaded on
// first use (GStreamerLibrary.h). Included last, after every header that declares them.

#include "platform/media/GStreamerLibrary.h"

// Not called by name in AVPlayer.cpp: the GST_APP_SINK cast expands to it, so the cast goes
// through the table too.
#define gst_app_sink_get_type (gstreamer().gst_app_sink_get_type)
#define gst_app_sink_pull_preroll (gstreamer().gst_app_sink_pull_preroll)
#define gst_app_sink_pull_sample (gstreamer().gst_app_sink_pull_sample)
#define gst_app_sink_set_callbacks (gstreamer().gst_app_sink_set_callbacks)
#define gst_bus_set_sync_handler (gstreamer().gst_bus_set_sync_handler)
#define gst_bus_timed_pop_filtered (gstreamer().gst_bus_timed_pop_filtered)
#define gst_caps_from_string (gstreamer().gst_caps_from_string)
#define gst_element_factory_find (gstreamer().gst_element_factory_find)
#define gst_element_factory_make (gstreamer().gst_element_factory_make)
#define gst_element_get_bus (gstreamer().gst_element_get_bus)
#define gst_element_query_duration (gstreamer().gst_element_query_duration)
#define gst_element_query_position (gstreamer().gst_element_query_position)
#define gst_element_seek_simple (gstreamer().gst_element_seek_simple)
#define gst_element_set_state (gstreamer().gst_element_set_state)
#define gst_filename_to_uri (gstreamer().gst_filename_to_uri)
#define gst_init_check (gstreamer().gst_init_check)
#define gst_message_parse_error (gstreamer().gst_message_parse_error)
#define gst_mini_object_unref (gstreamer().gst_mini_object_unref)
#define gst_object_unref (gstreamer().gst_object_unref)
#define gst_sample_get_buffer (gstreamer().gst_sample_get_buffer)
#define gst_sample_get_caps (gstreamer().gst_sample_get_caps)
#define gst_video_frame_map (gstreamer().gst_video_frame_map)
#define gst_video_frame_unmap (gstreamer().gst_video_frame_unmap)
#define gst_video_info_from_caps (gstreamer().gst_video_info_from_caps)
