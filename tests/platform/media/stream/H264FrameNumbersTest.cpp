/*
 * Builds small H.264 units in memory and checks the verdict H264FrameNumbers gives for each of
 * them. NalWriter turns header fields into bytes; sps, pps and slice use it to make a parameter
 * set or the start of a slice, and take hands the result over. State builds up inside
 * H264FrameNumbers, so order matters: SPS, then PPS, then slices, with the frame number in a slice
 * written as wide as the SPS declared.
 */
#include <gtest/gtest.h>

#include "platform/media/H264FrameNumbers.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes NAL units bit by bit, as an encoder does: fixed-width and
// Exp-Golomb fields, the stop bit, and emulation prevention bytes.
class NalWriter {
public:
    explicit NalWriter(uint8_t header) : m_header(header) { }

    NalWriter& u(unsigned bits, unsigned value)
    {
        for (unsigned i = bits; i-- > 0;)
            m_bits.push_back((value >> i) & 1);
        return *this;
    }

    // Writes length zeros and then value + 1 in length + 1 bits: 3 becomes coded 4 with length 2,
    // so 00 and then 100. Zero is the single bit 1.
    NalWriter& ue(unsigned value)
    {
        unsigned coded = value + 1, length = 0;
        while ((coded >> length) > 1)
            ++length;
        u(length, 0);
        return u(length + 1, coded);
    }

    // Maps signed to unsigned by alternating signs: 0, 1, -1, 2, -2 become 0, 1, 2, 3, 4.
    NalWriter& se(int value) { return ue(value > 0 ? 2 * value - 1 : -2 * value); }

    Bytes bytes() const
    {
        auto bits = m_bits;
        bits.push_back(1);
        while (bits.size() % 8)
            bits.push_back(0);
        Bytes payload;
        for (size_t i = 0; i < bits.size(); i += 8) {
            uint8_t b = 0;
            for (size_t k = 0; k < 8; ++k)
                b = static_cast<uint8_t>(b << 1 | bits[i + k]);
            payload.push_back(b);
        }
        Bytes unit { m_header };
        int zeros = 0;
        for (uint8_t b : payload) {
            // Payload bytes 00 00 01 would read as a start code, so they go out as 00 00 03 01.
            // The inserted 3 breaks the run of zeros, hence the count restarts before b itself is
            // counted.
            if (zeros >= 2 && b <= 3) {
                unit.push_back(3);
                zeros = 0;
            }
            unit.push_back(b);
            zeros = b == 0 ? zeros + 1 : 0;
        }
        return unit;
    }

private:
    uint8_t m_header;
    std::vector<uint8_t> m_bits;
};

struct SpsShape {
    unsigned profile { 66 };
    unsigned log2MaxFrameNumMinus4 { 0 };
    bool gapsAllowed { false };
    bool scalingLists { false };
    unsigned pocType { 2 };
};

Bytes sps(const SpsShape& shape)
{
    NalWriter w(0x67);
    w.u(8, shape.profile).u(8, 0).u(8, 30).ue(0);
    // Profile 100 carries chroma format, bit depth and scaling fields that profile 66 lacks; a
    // reader that did not step over them would misread the frame number width behind them.
    if (shape.profile == 100) {
        w.ue(1).ue(0).ue(0).u(1, 0).u(1, shape.scalingLists);
        if (shape.scalingLists) {
            for (int i = 0; i < 8; ++i) {
                w.u(1, i % 2 == 0); // every other list present
                if (i % 2 == 0) {
                    // The running scale starts at 8, so the deltas 8, 0, 1, -1 give 16, 16, 17,
                    // 16, and it stays at 16 or 17 from there. It must not reach 0, where a reader
                    // stops expecting deltas for the list.
                    for (int j = 0; j < (i < 6 ? 16 : 64); ++j)
                        w.se(j == 0 ? 8 : (j % 3) - 1);
                }
            }
        }
    }
    w.ue(shape.log2MaxFrameNumMinus4).ue(shape.pocType);
    if (shape.pocType == 0)
        w.ue(2);
    // Type 1 has a count, here 2, followed by that many signed offsets; type 2 adds no fields.
    if (shape.pocType == 1) {
        w.u(1, 0).se(-2).se(3).ue(2).se(1).se(-1);
    }
    w.ue(1).u(1, shape.gapsAllowed);
    w.ue(39).ue(22).u(1, 1).u(1, 1).u(1, 0).u(1, 0); // sizes and flags the reader never gets to
    return w.bytes();
}

Bytes pps() { return NalWriter(0x68).ue(0).ue(0).u(1, 0).u(1, 0).ue(0).bytes(); }

struct Picture {
    bool idr;
    bool reference;
    unsigned frameNum;
    unsigned firstMb { 0 };
};

Bytes slice(const Picture& p, unsigned frameNumBits)
{
    // An IDR is marked as a reference whatever p.reference says: 0x65, against 0x61 for a
    // reference P slice and 0x01 for a non-reference one.
    uint8_t header = static_cast<uint8_t>((p.reference || p.idr ? 0x60 : 0x00) | (p.idr ? 5 : 1));
    return NalWriter(header).ue(p.firstMb).ue(p.idr ? 7 : 5).ue(0).u(frameNumBits, p.frameNum).ue(0).bytes();
}

H264FrameNumbers::Verdict take(H264FrameNumbers& numbers, const Bytes& unit)
{
    return numbers.take(annexb::NalUnit { std::span<const uint8_t>(unit) });
}

TEST(H264FrameNumbersTest, GapsInReferenceFrameNumbersAreLosses)
{
    using V = H264FrameNumbers::Verdict;
    struct Case {
        const char* name;
        SpsShape shape;
        std::vector<Picture> pictures;
        std::vector<V> verdicts;
    };
    const Case cases[] = {
        { "steady references", {}, { { true, true, 0 }, { false, true, 1 }, { false, true, 2 } }, { V::Continuous, V::Continuous, V::Continuous } },
        { "a lost reference", {}, { { true, true, 0 }, { false, true, 1 }, { false, true, 3 }, { false, true, 4 } },
            { V::Continuous, V::Continuous, V::Gap, V::Continuous } },
        { "non-reference pictures do not step", {}, { { true, true, 0 }, { false, false, 1 }, { false, false, 1 }, { false, true, 1 }, { false, true, 2 } },
            { V::Continuous, V::Continuous, V::Continuous, V::Continuous, V::Continuous } },
        { "wrap at the largest frame number", {}, { { true, true, 14 }, { false, true, 15 }, { false, true, 0 } },
            { V::Continuous, V::Continuous, V::Continuous } },
        { "wider frame numbers", { .log2MaxFrameNumMinus4 = 4 }, { { true, true, 0 }, { false, true, 200 }, { false, true, 201 } },
            { V::Continuous, V::Gap, V::Continuous } },
        { "gaps the stream allows", { .gapsAllowed = true }, { { true, true, 0 }, { false, true, 5 } }, { V::Continuous, V::Continuous } },
        { "a later slice of a picture", {}, { { true, true, 0 }, { false, true, 9, 40 } }, { V::Continuous, V::Continuous } },
        { "high profile with scaling lists", { .profile = 100, .scalingLists = true, .pocType = 0 },
            { { true, true, 0 }, { false, true, 1 }, { false, true, 5 } }, { V::Continuous, V::Continuous, V::Gap } },
        { "cycle-counted picture order", { .pocType = 1 }, { { true, true, 0 }, { false, true, 2 } }, { V::Continuous, V::Gap } },
        { "a P slice before any IDR", {}, { { false, true, 3 }, { false, true, 4 } }, { V::Unknown, V::Continuous } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        H264FrameNumbers numbers;
        ASSERT_EQ(take(numbers, sps(c.shape)), V::Continuous);
        ASSERT_EQ(take(numbers, pps()), V::Continuous);
        ASSERT_EQ(c.pictures.size(), c.verdicts.size());
        // Frame numbers are 4 bits wide unless the shape says otherwise, so 15 is followed by 0;
        // with log2MaxFrameNumMinus4 at 4 they are 8 bits, which 200 needs.
        for (size_t i = 0; i < c.pictures.size(); ++i)
            EXPECT_EQ(take(numbers, slice(c.pictures[i], c.shape.log2MaxFrameNumMinus4 + 4)), c.verdicts[i]) << "picture " << i;
    }
}

TEST(H264FrameNumbersTest, SlicesWithoutTheirParameterSetsTellNothing)
{
    H264FrameNumbers numbers;
    EXPECT_EQ(take(numbers, slice({ true, true, 0 }, 4)), H264FrameNumbers::Unknown);
    EXPECT_EQ(take(numbers, sps({})), H264FrameNumbers::Continuous);
    EXPECT_EQ(take(numbers, slice({ true, true, 0 }, 4)), H264FrameNumbers::Unknown) << "no PPS yet";
    // A cut SPS is refused whole.
    Bytes cut = sps({ .profile = 100, .scalingLists = true });
    // Six bytes hold the header, profile, flags, level and 16 bits more, which end inside the
    // first delta of the first scaling list.
    cut.resize(6);
    H264FrameNumbers other;
    EXPECT_EQ(take(other, cut), H264FrameNumbers::Unknown);
    numbers.reset();
    EXPECT_EQ(take(numbers, pps()), H264FrameNumbers::Continuous);
    EXPECT_EQ(take(numbers, slice({ true, true, 0 }, 4)), H264FrameNumbers::Unknown) << "the SPS went with reset";
}

}
