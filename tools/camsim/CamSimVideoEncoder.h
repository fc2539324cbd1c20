#pragma once
// CamSimVideoEncoder: H.264 by libx264 with fixed settings, so runs compare:
// one thread, baseline profile, no B-frames, no scene cuts, an IDR every
// `keyInterval` frames (2 s) with SPS and PPS in front, or at once when
// asked; BT.709 video range signalled in the stream. Output is Annex B.

#include <cstdint>
#include <vector>

#include "tools/camsim/CamSimScene.h"

struct x264_t;

class CamSimVideoEncoder {
public:
    CamSimVideoEncoder(int width, int height, int fps, int bitrateKbps);
    ~CamSimVideoEncoder();
    CamSimVideoEncoder(const CamSimVideoEncoder&) = delete;
    CamSimVideoEncoder& operator=(const CamSimVideoEncoder&) = delete;

    bool isValid() const { return m_encoder != nullptr; }
    void requestKeyFrame() { m_forceKey = true; }
    struct Unit {
        std::vector<std::uint8_t> bytes;
        bool keyFrame { false };
    };
    // One access unit of the scene's current picture.
    Unit encode(const CamSimScene& scene);

private:
    x264_t* m_encoder { nullptr };
    std::int64_t m_pts { 0 };
    bool m_forceKey { true };
    int m_width;
    int m_height;
};
