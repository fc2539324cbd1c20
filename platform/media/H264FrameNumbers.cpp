/*
 * Follows the frame numbers of reference pictures through a stream and reports a jump. take()
 * reads a NAL unit through BitReader, stores the few SPS and PPS fields it needs, and for the
 * first slice of a picture goes from PPS id to SPS to learn how many bits the frame number has.
 * Units must come in stream order, parameter sets before the slices that use them. A truncated,
 * out-of-range or unresolved unit gives Unknown and leaves the stored state as it was.
 */
#include "platform/media/H264FrameNumbers.h"

#include <optional>
#include <vector>

namespace {

// Exp-Golomb and fixed-width reads over a NAL unit's payload, with its
// emulation prevention bytes taken out.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> unit)
    {
        m_bytes.reserve(unit.size());
        int zeros = 0;
        for (size_t i = 1; i < unit.size(); ++i) { // past the header byte
            uint8_t b = unit[i];
            // A 3 after two zero bytes was inserted by the encoder so that the payload never looks
            // like a start code: 00 00 03 01 is read as 00 00 01. The zero count starts again
            // after it.
            if (zeros >= 2 && b == 3) {
                zeros = 0;
                continue;
            }
            zeros = b == 0 ? zeros + 1 : 0;
            m_bytes.push_back(b);
        }
    }

    std::optional<unsigned> bits(unsigned count)
    {
        // Most significant bit first. A count of 0 reads nothing and gives 0, which ue() relies on
        // for its shortest code.
        unsigned value = 0;
        for (unsigned i = 0; i < count; ++i) {
            if (m_pos >= m_bytes.size() * 8)
                return std::nullopt;
            value = (value << 1) | ((m_bytes[m_pos / 8] >> (7 - m_pos % 8)) & 1);
            ++m_pos;
        }
        return value;
    }

    // Counts the zeros before the first 1, then reads as many bits again: 00101 has two zeros and
    // the rest 01, so it gives 3 + 1 = 4. The limit of 31 zeros keeps the largest result, 2^32 -
    // 2, within an unsigned.
    std::optional<unsigned> ue()
    {
        unsigned leading = 0;
        for (;;) {
            auto bit = bits(1);
            if (!bit)
                return std::nullopt;
            if (*bit)
                break;
            if (++leading > 31)
                return std::nullopt;
        }
        auto rest = bits(leading);
        if (!rest)
            return std::nullopt;
        return static_cast<unsigned>((1ull << leading) - 1 + *rest);
    }

    std::optional<int> se()
    {
        auto v = ue();
        if (!v)
            return std::nullopt;
        // Odd codes are positive and even ones negative or zero: 1, 2, 3, 4 become 1, -1, 2, -2.
        return (*v & 1) ? static_cast<int>((*v + 1) / 2) : -static_cast<int>(*v / 2);
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_pos { 0 };
};

// The values are not kept, but they must be worked out because they decide the list's length: once
// next is 0, no more deltas are coded. A first delta of -8 gives (8 - 8 + 256) % 256 = 0, so that
// list ends after one code.
bool skipScalingList(BitReader& r, int size)
{
    int last = 8, next = 8;
    for (int j = 0; j < size; ++j) {
        if (next != 0) {
            // delta_scale is -128 to 127; anything else is a broken stream.
            auto delta = r.se();
            if (!delta || *delta < -128 || *delta > 127)
                return false;
            next = (last + *delta + 256) % 256;
        }
        last = next == 0 ? last : next;
    }
    return true;
}

// These profiles carry extra chroma and scaling fields in their SPS. A wrong answer here would
// shift every later read.
bool isHighProfile(unsigned profile)
{
    switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138: case 139: case 134: case 135:
        return true;
    default:
        return false;
    }
}

}

H264FrameNumbers::Verdict H264FrameNumbers::take(const annexb::NalUnit& unit)
{
    BitReader r(unit.bytes);
    switch (unit.type()) {
    case annexb::NalSPS: {
        auto profile = r.bits(8);
        if (!profile || !r.bits(16)) // constraint flags, level
            return Unknown;
        auto id = r.ue();
        if (!id || *id > 31)
            return Unknown;
        Sps sps;
        if (isHighProfile(*profile)) {
            auto chroma = r.ue();
            if (!chroma || *chroma > 3)
                return Unknown;
            if (*chroma == 3) {
                auto separate = r.bits(1);
                if (!separate)
                    return Unknown;
                sps.separateColourPlanes = *separate;
            }
            if (!r.ue() || !r.ue() || !r.bits(1)) // bit depths, transform bypass
                return Unknown;
            auto matrices = r.bits(1);
            if (!matrices)
                return Unknown;
            if (*matrices) {
                // Two chroma planes more have their own 8x8 lists in 4:4:4. The first six lists
                // hold 16 entries, the rest 64.
                int lists = *chroma == 3 ? 12 : 8;
                for (int i = 0; i < lists; ++i) {
                    auto present = r.bits(1);
                    if (!present)
                        return Unknown;
                    if (*present && !skipScalingList(r, i < 6 ? 16 : 64))
                        return Unknown;
                }
            }
        }
        auto log2 = r.ue();
        if (!log2 || *log2 > 12)
            return Unknown;
        // Coded values 0 to 12 mean 4 to 16 bits, so frame numbers wrap somewhere between 16 and
        // 65536.
        sps.log2MaxFrameNum = *log2 + 4;
        // What follows up to the gaps flag: picture order count fields and
        // the reference count.
        auto pocType = r.ue();
        if (!pocType || *pocType > 2)
            return Unknown;
        if (*pocType == 0) {
            if (!r.ue())
                return Unknown;
        } else if (*pocType == 1) {
            if (!r.bits(1) || !r.se() || !r.se())
                return Unknown;
            auto cycle = r.ue();
            if (!cycle || *cycle > 255)
                return Unknown;
            for (unsigned i = 0; i < *cycle; ++i) {
                if (!r.se())
                    return Unknown;
            }
        }
        if (!r.ue())
            return Unknown;
        auto gaps = r.bits(1);
        if (!gaps)
            return Unknown;
        sps.gapsAllowed = *gaps;
        // Stored only after every field was read, so a truncated SPS cannot replace a good one. A
        // repeated id overwrites the earlier entry.
        m_sps[*id] = sps;
        return Continuous;
    }
    case annexb::NalPPS: {
        auto pps = r.ue();
        auto sps = r.ue();
        if (!pps || !sps || *pps > 255 || *sps > 31)
            return Unknown;
        // Links the ids without asking whether that SPS is known; the slice looks it up when it
        // needs it.
        m_ppsToSps[*pps] = *sps;
        return Continuous;
    }
    case annexb::NalSlice:
    case annexb::NalIdrSlice: {
        auto firstMb = r.ue();
        if (!firstMb)
            return Unknown;
        if (*firstMb != 0)
            return Continuous; // a later slice of the same picture
        if (!r.ue()) // slice type
            return Unknown;
        auto pps = r.ue();
        if (!pps)
            return Unknown;
        auto link = m_ppsToSps.find(*pps);
        if (link == m_ppsToSps.end())
            return Unknown;
        auto sps = m_sps.find(link->second);
        if (sps == m_sps.end())
            return Unknown;
        // With separate colour planes, a two-bit plane id stands before the frame number.
        if (sps->second.separateColourPlanes && !r.bits(2))
            return Unknown;
        auto frameNum = r.bits(sps->second.log2MaxFrameNum);
        if (!frameNum)
            return Unknown;
        // Two bits of the header byte tell whether others may refer to this picture: 0x65 gives 3,
        // a reference, and 0x01 gives 0.
        bool reference = (unit.bytes[0] >> 5) & 3;
        unsigned maxFrameNum = 1u << sps->second.log2MaxFrameNum;
        Verdict verdict = Continuous;
        if (unit.type() == annexb::NalIdrSlice) {
            // Numbering starts again.
        } else if (!m_havePrevious) {
            // With 4-bit numbers and a previous reference of 15, both 15 and 0 pass, as (15 + 1) %
            // 16 is 0, while 2 is a Gap. A stream whose SPS allows gaps never gets that verdict.
            verdict = Unknown; // joined in the middle: this picture sets the count
        } else if (!sps->second.gapsAllowed && *frameNum != m_prevRefFrameNum
            && *frameNum != (m_prevRefFrameNum + 1) % maxFrameNum) {
            verdict = Gap;
        }
        // Non-reference pictures do not move the count: after reference 4, a non-reference 5 and
        // the next reference 5 are both compared with 4. A reference picture after a gap does move
        // it, so one loss is reported once.
        if (reference || unit.type() == annexb::NalIdrSlice || !m_havePrevious)
            m_prevRefFrameNum = *frameNum;
        m_havePrevious = true;
        return verdict;
    }
    default:
        return Continuous;
    }
}

void H264FrameNumbers::reset()
{
    m_sps.clear();
    m_ppsToSps.clear();
    // Makes the next stream's first picture set the count instead of being compared with the old
    // stream.
    m_havePrevious = false;
    m_prevRefFrameNum = 0;
}
