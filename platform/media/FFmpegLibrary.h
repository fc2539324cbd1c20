#pragma once
// FFmpeg's libraries load the first time a camera stream, a recording or a
// video file needs them, not with the program: they bring some fifty
// libraries of their own (codecs, TLS, ...), several MB of pages that a
// session without video never uses.

#include <memory>
#include <string>

#include "platform/foundation/LazyLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#define JV_FFMPEG_FUNCTIONS(X)                                                                                        \
    X(av_channel_layout_default) X(av_display_rotation_get) X(av_find_best_stream) X(av_frame_alloc)                  \
    X(av_frame_free) X(av_frame_unref) X(av_get_pix_fmt_name) X(av_interleaved_write_frame) X(av_log_set_level)       \
    X(av_mallocz) X(av_new_packet) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_parser_close)          \
    X(av_parser_init) X(av_parser_parse2) X(av_read_frame) X(av_rescale_q) X(av_seek_frame)                           \
    X(av_stream_get_side_data) X(av_strerror) X(av_write_trailer) X(avcodec_alloc_context3) X(avcodec_find_decoder)   \
    X(avcodec_flush_buffers) X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context)                \
    X(avcodec_receive_frame) X(avcodec_send_packet) X(avformat_alloc_output_context2) X(avformat_close_input)         \
    X(avformat_find_stream_info) X(avformat_free_context) X(avformat_new_stream) X(avformat_open_input)               \
    X(avformat_write_header) X(avio_closep) X(avio_open) X(sws_freeContext) X(sws_getCachedContext) X(sws_getContext) \
    X(sws_scale)

struct FFmpegLibrary {
    JV_FFMPEG_FUNCTIONS(JV_LAZY_MEMBER)
    // The files the functions come from, open as long as they are kept.
    std::unique_ptr<LazyLibrary> files;

    // The process's one copy, loaded on the first call; null when the
    // libraries or one of their functions are missing, and then
    // loadError() says which.
    static const FFmpegLibrary* shared();
    static const std::string& loadError();

    // Loads from the named files (the format library brings the codec and
    // utility libraries it links). Separate from shared() for tests.
    static std::unique_ptr<const FFmpegLibrary> load(const char* formatLibrary, const char* scaleLibrary,
        std::string& error);
};

// The loaded library, for code that runs only after shared() gave one.
inline const FFmpegLibrary& ffmpeg()
{
    return *FFmpegLibrary::shared();
}

// An FFmpeg error code as its text.
std::string avErrorText(int err);
