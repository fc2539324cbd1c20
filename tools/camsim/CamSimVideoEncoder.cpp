/*
 * Feeds a scene's three I420 planes to libx264 and copies out the bytes of each frame. The
 * constructor opens the encoder; if that fails, m_encoder stays null and encode() returns empty
 * units.
 */
#include "tools/camsim/CamSimVideoEncoder.h"

#include <cstring>
extern "C" {
#include <x264.h>
}

CamSimVideoEncoder::CamSimVideoEncoder(int width, int height, int fps, int bitrateKbps)
    : m_width(width), m_height(height)
{
    x264_param_t p;
    if (x264_param_default_preset(&p, "veryfast", "zerolatency") != 0)
        return;
    p.i_threads = 1;
    p.b_sliced_threads = 0;
    p.i_width = width;
    p.i_height = height;
    p.i_csp = X264_CSP_I420;
    p.i_fps_num = std::uint32_t(fps);
    p.i_fps_den = 1;
    // At 15 fps this is an IDR at least every 30 frames.
    p.i_keyint_max = fps * 2;
    p.i_keyint_min = fps * 2;
    p.i_scenecut_threshold = 0;
    p.i_bframe = 0;
    // Repeats SPS and PPS at key frames, so a viewer can join at any of them.
    p.b_repeat_headers = 1;
    p.b_annexb = 1;
    p.i_log_level = X264_LOG_NONE;
    p.rc.i_rc_method = X264_RC_ABR;
    p.rc.i_bitrate = bitrateKbps;
    p.vui.b_fullrange = 0;
    p.vui.i_colorprim = 1;
    p.vui.i_transfer = 1;
    p.vui.i_colmatrix = 1;
    if (x264_param_apply_profile(&p, "baseline") != 0)
        return;
    m_encoder = x264_encoder_open(&p);
}

CamSimVideoEncoder::~CamSimVideoEncoder()
{
    if (m_encoder)
        x264_encoder_close(m_encoder);
}

CamSimVideoEncoder::Unit CamSimVideoEncoder::encode(const CamSimScene& scene)
{
    Unit unit;
    if (!m_encoder)
        return unit;
    x264_picture_t in, out;
    x264_picture_init(&in);
    in.img.i_csp = X264_CSP_I420;
    in.img.i_plane = 3;
    for (int i = 0; i < 3; ++i) {
        in.img.plane[i] = const_cast<std::uint8_t*>(scene.plane(i));
        in.img.i_stride[i] = scene.stride(i);
    }
    // Counts frames, not milliseconds.
    in.i_pts = m_pts++;
    // The flag starts true and is cleared after one use, so a request affects just the next frame.
    in.i_type = m_forceKey ? X264_TYPE_IDR : X264_TYPE_AUTO;
    m_forceKey = false;
    x264_nal_t* nals = nullptr;
    int count = 0;
    int size = x264_encoder_encode(m_encoder, &nals, &count, &in, &out);
    if (size > 0 && count > 0) {
        // x264 lays a frame's NAL units out back to back, so one copy from the first covers them
        // all.
        unit.bytes.assign(nals[0].p_payload, nals[0].p_payload + size);
        unit.keyFrame = out.b_keyframe != 0;
    }
    return unit;
}
