// NV12 to I420 for the fisheye renderer: byte-exact against the ffmpeg
// program at even sizes (its test pattern, packed and with padded rows),
// and, where ffmpeg rounds odd chroma up, our rule of rounding it down.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "features/camera/fisheye/JVFisheyeFrameConverter.h"
#include "tests/support/TestSupport.h"

namespace {

using JVFisheyeFrameConverter::NV12Frame;
using JVFisheyeFrameConverter::toI420;

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

Bytes readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ffmpeg's test pattern as packed NV12, and its own conversion to yuv420p.
bool ffmpegFrames(const std::filesystem::path& dir, int w, int h, Bytes& nv12, Bytes& i420)
{
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto a = dir / "frame.nv12", b = dir / "frame.yuv";
    if (!run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + size
            + ":rate=1 -frames:v 1 -pix_fmt nv12 -f rawvideo " + a.string()))
        return false;
    if (!run("ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt nv12 -s " + size + " -i " + a.string()
            + " -pix_fmt yuv420p -f rawvideo " + b.string()))
        return false;
    nv12 = readAll(a);
    i420 = readAll(b);
    return true;
}

// The same frame with `pad` unused bytes after every row of both planes.
Bytes padded(const Bytes& nv12, int w, int h, int pad, NV12Frame& frame)
{
    std::size_t stride = std::size_t(w + pad);
    Bytes out;
    for (int row = 0; row < h + h / 2; ++row) {
        out.insert(out.end(), nv12.begin() + std::ptrdiff_t(row) * w, nv12.begin() + std::ptrdiff_t(row + 1) * w);
        out.insert(out.end(), std::size_t(pad), std::uint8_t(0xEE));
    }
    frame = { out.data(), stride, out.data() + stride * std::size_t(h), stride, w, h };
    return out;
}

} // namespace

TEST(FisheyeFrameConverter, EvenFramesMatchFfmpegByteForByte)
{
    testsupport::TempDir dir;
    struct Case {
        int w, h, pad;
    } cases[] = { { 64, 36, 0 }, { 64, 36, 32 }, { 320, 180, 0 }, { 322, 182, 62 }, { 2, 2, 14 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " pad " << c.pad);
        Bytes nv12, expected;
        ASSERT_TRUE(ffmpegFrames(dir.path(), c.w, c.h, nv12, expected)) << "ffmpeg must be installed";
        ASSERT_EQ(nv12.size(), std::size_t(c.w * c.h * 3 / 2));
        NV12Frame frame;
        Bytes kept = padded(nv12, c.w, c.h, c.pad, frame);
        Bytes got = toI420(frame);
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected) << "the planes differ";
    }
}

TEST(FisheyeFrameConverter, OddSizesRoundTheChromaDownAndBadFramesGiveNothing)
{
    // 3 × 3: luma 0..8; one chroma pair per 2 × 2 block, the odd column and row
    // without.
    std::uint8_t luma[] = { 0, 1, 2, 9, 3, 4, 5, 9, 6, 7, 8, 9 }; // stride 4
    std::uint8_t chroma[] = { 100, 200, 101, 201 }; // stride 4: one pair used, one past the width
    Bytes got = toI420({ luma, 4, chroma, 4, 3, 3 });
    EXPECT_EQ(got, (Bytes { 0, 1, 2, 3, 4, 5, 6, 7, 8, 100, 200 }));
    // 1 × 1: luma only.
    EXPECT_EQ(toI420({ luma, 1, chroma, 0, 1, 1 }), (Bytes { 0 }));
    struct Bad {
        const char* name;
        NV12Frame frame;
    } bad[] = {
        { "no luma", { nullptr, 4, chroma, 4, 2, 2 } },
        { "no chroma", { luma, 4, nullptr, 4, 2, 2 } },
        { "zero width", { luma, 4, chroma, 4, 0, 2 } },
        { "negative height", { luma, 4, chroma, 4, 2, -2 } },
        { "luma stride under the width", { luma, 2, chroma, 4, 3, 3 } },
        { "chroma stride under the pairs", { luma, 4, chroma, 1, 4, 2 } },
    };
    for (const auto& b : bad)
        EXPECT_TRUE(toI420(b.frame).empty()) << b.name;
}
