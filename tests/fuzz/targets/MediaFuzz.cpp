// What a camera sends as video: Annex B access units, split into NAL units
// and read for their frame numbers, then decoded.

#include "platform/media/AnnexB.h"
#include "platform/media/H264Decoder.h"
#include "platform/media/H264FrameNumbers.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// Any bytes as an access unit: every NAL unit lies inside them, in order,
// without its start code, and the frame-number reader takes each one.
int h264AnnexB(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    auto units = annexb::split(bytes);
    const std::uint8_t* last = data;
    bool idr = false;
    H264FrameNumbers numbers;
    for (const auto& unit : units) {
        JV_FUZZ_CHECK(!unit.bytes.empty());
        JV_FUZZ_CHECK(unit.bytes.data() >= last && unit.bytes.data() + unit.bytes.size() <= data + size);
        JV_FUZZ_CHECK(unit.bytes.back() != 0);
        last = unit.bytes.data() + unit.bytes.size();
        idr = idr || unit.type() == annexb::NalIdrSlice;
        (void)numbers.take(unit);
    }
    JV_FUZZ_CHECK(annexb::containsIdr(bytes) == idr);
    return 0;
}

// Any bytes as access units for one decoder (the input cut in two at its
// first byte's value): each gives an error, nothing, or a whole picture.
int h264Decode(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    size_t cut = std::min<size_t>(size - 1, data[0] * 16u);
    H264Decoder decoder;
    for (auto [from, length] : { std::pair<size_t, size_t> { 1, cut }, { 1 + cut, size - 1 - cut }, { 1, size - 1 } }) {
        auto picture = decoder.decode(data + from, length, 40);
        if (!picture) {
            JV_FUZZ_CHECK(!picture.error().message().empty());
            continue;
        }
        if (*picture) {
            const PixelBuffer& p = **picture;
            JV_FUZZ_CHECK(p.width() > 0 && p.height() > 0 && p.lumaStride() >= p.width());
            JV_FUZZ_CHECK(p.frameTimeMs() == 40);
        }
    }
    for (const auto& held : decoder.flush())
        JV_FUZZ_CHECK(held && held->width() > 0);
    return 0;
}

} // namespace jvfuzz
