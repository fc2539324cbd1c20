#pragma once
// H264FrameNumbers: notices lost reference pictures in an H.264 stream from
// the frame numbers of its slices, which step by one after every reference
// picture. libavcodec hides such a gap by inventing the missing pictures,
// so without this a picture built on them would be shown as whole.
//
// It reads only what it needs of SPS and slice headers, from outside input,
// with every read bounds-checked.
//
//   H264FrameNumbers numbers;
//   for (auto& unit : annexb::split(au))
//       if (numbers.take(unit) == H264FrameNumbers::Gap) waitForIdr();
//
// Thread-safety: one thread at a time.

#include <cstdint>
#include <map>

#include "platform/media/AnnexB.h"

class H264FrameNumbers {
public:
    enum Verdict { Continuous, Gap, Unknown };

    // Looks at one NAL unit: SPS units are remembered, the first slice of a
    // picture is checked against the picture before it.
    Verdict take(const annexb::NalUnit& unit);
    void reset();

private:
    struct Sps {
        unsigned log2MaxFrameNum { 4 };
        bool separateColourPlanes { false };
        bool gapsAllowed { false };
    };
    std::map<unsigned, Sps> m_sps;          // by SPS id
    std::map<unsigned, unsigned> m_ppsToSps; // by PPS id
    bool m_havePrevious { false };
    unsigned m_prevRefFrameNum { 0 };
};
