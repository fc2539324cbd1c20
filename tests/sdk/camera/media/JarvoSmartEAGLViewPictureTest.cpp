/*
 * Checks the pixels the view paints against two outside references: ffmpeg's colour conversion and
 * stored pictures. The colour test builds a synthetic frame, sends it both through the view and
 * through an ffmpeg command by way of files in a temporary directory, and compares the results
 * pixel by pixel. The second test decodes one encoded picture and compares it fitted and filling.
 * Both draw through the fixture, where a manual clock drives the display link, so a picture
 * appears only once the clock is advanced. A missing ffmpeg fails the tests; it does not skip
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/Dispatch.h"
#include "platform/media/H264Decoder.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "tests/platform/media/stream/EncodedStream.h"
#include "tests/sdk/camera/media/VideoFrames.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace {

using encoded_stream::Bytes;
using namespace video_frames;

constexpr int kBlock = 16;
constexpr int kWidth = 128, kHeight = 64; // 8 × 4 blocks of one colour each

// Thirty-two colours across the YCbCr cube, corners (which clip) included.
PixelBufferRef colourBlocks(PixelBuffer::ColorMatrix tag)
{
    // 240 is the top of the chroma range but above luma's 235, hence the clamp on y alone. Block
    // 4, for example, gets y = 235, u = levels[4] = 240 and v = levels[13 % 5] = 190.
    const uint8_t levels[] = { 16, 60, 128, 190, 240 };
    auto frame = PixelBuffer::create(kWidth, kHeight);
    for (int block = 0; block < 32; ++block) {
        uint8_t y = levels[block % 5] > 235 ? 235 : levels[block % 5];
        uint8_t u = levels[(block / 5 + block) % 5];
        uint8_t v = levels[(block * 3 + 1) % 5];
        int bx = (block % 8) * kBlock, by = (block / 8) * kBlock;
        for (int row = by; row < by + kBlock; ++row)
            std::memset(frame->lumaRow(row) + bx, y, kBlock);
        // Chroma has half the resolution both ways, so a 16 × 16 block covers 8 × 8 interleaved u,
        // v pairs.
        for (int row = by / 2; row < (by + kBlock) / 2; ++row) {
            for (int x = bx / 2; x < (bx + kBlock) / 2; ++x) {
                frame->chromaRow(row)[2 * x] = u;
                frame->chromaRow(row)[2 * x + 1] = v;
            }
        }
    }
    frame->setColorMatrix(tag);
    return frame;
}

// ffmpeg's own conversion of the frame to 8-bit RGB with the given matrix.
std::optional<Bytes> ffmpegRGB(const PixelBuffer& frame, const char* matrix, const std::filesystem::path& dir)
{
    auto in = dir / "in.yuv", out = dir / (std::string(matrix) + ".rgb");
    {
        // The scope closes the file, and so flushes it, before ffmpeg reads it.
        std::ofstream file(in, std::ios::binary);
        for (int y = 0; y < kHeight; ++y)
            file.write(reinterpret_cast<const char*>(frame.lumaRow(y)), kWidth);
        // yuv420p wants the whole u plane and then the whole v plane, so the interleaved pairs are
        // split in two passes.
        for (int plane = 0; plane < 2; ++plane)
            for (int y = 0; y < kHeight / 2; ++y)
                for (int x = 0; x < kWidth / 2; ++x)
                    file.put(static_cast<char>(frame.chromaRow(y)[2 * x + plane]));
    }
    // The 128x64 here repeats kWidth and kHeight and has to change with them. in_range=tv tells
    // ffmpeg that the samples are limited range, as colourBlocks writes them.
    if (!encoded_stream::run("ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt yuv420p -s 128x64 -i '" + in.string()
            + "' -vf scale=in_color_matrix=" + matrix + ":in_range=tv:flags=accurate_rnd+full_chroma_int -pix_fmt rgb24 -f rawvideo '"
            + out.string() + "'"))
        return std::nullopt;
    return encoded_stream::readAll(out);
}

class JarvoSmartEAGLViewPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock = ManualClock::install();
        m_scale = UIScreen::mainScreen()->scale();
    }

    // The screen is shared by the whole process, so the scale a test sets must not reach the next
    // one.
    void TearDown() override { UIScreen::mainScreen()->setScale(m_scale); }

    // The view drawn once with `frame`, at `scale` pixels per point.
    UIImagePtr drawn(PixelBufferRef frame, CGSize size, double scale, bool fill)
    {
        UIScreen::mainScreen()->setScale(scale);
        auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, size.width, size.height });
        view->layoutSubviews();
        view->setScaleToFill(fill);
        // A new view starts paused and would draw nothing on the tick below.
        view->setPaused(false);
        view->displayPixelBuffer(std::move(frame));
        // One display-link period and a hair more, so that rounding cannot leave the tick just out
        // of reach.
        m_clock->advance(1.0 / 30 + 1e-5);
        auto image = view->presentedImage();
        view->destroy();
        return image;
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<ManualClock> m_clock;
    double m_scale { 1 };
};

// Each block's inside (away from where chroma blends across block edges)
// must match ffmpeg within 2 levels in every channel.
TEST_F(JarvoSmartEAGLViewPictureTest, ColoursMatchFfmpegsConversionForTheFramesMatrix)
{
    struct Case {
        const char* name;
        PixelBuffer::ColorMatrix tag;
        const char* ffmpegMatrix;
    };
    // A frame without a tag is expected to convert as BT.709.
    const Case cases[] = {
        { "untagged", PixelBuffer::ColorMatrix::Unspecified, "bt709" },
        { "BT.709", PixelBuffer::ColorMatrix::BT709, "bt709" },
        { "BT.601", PixelBuffer::ColorMatrix::BT601, "bt601" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = colourBlocks(c.tag);
        auto reference = ffmpegRGB(*frame, c.ffmpegMatrix, m_dir.path());
        ASSERT_TRUE(reference) << "ffmpeg must be installed (scripts/packages.txt)";
        ASSERT_EQ(reference->size(), static_cast<size_t>(kWidth * kHeight * 3));
        // The view at one pixel per point and the frame's size draws it 1:1.
        auto image = drawn(frame, { kWidth, kHeight }, 1, true);
        ASSERT_TRUE(image);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Keeps offsets 3 to 12 of each 16, a 10 × 10 inside per block.
                if (x % kBlock < 3 || x % kBlock > kBlock - 4 || y % kBlock < 3 || y % kBlock > kBlock - 4)
                    continue;
                uint32_t got = image->pixelAt(x, y);
                // rgb24 is packed, three bytes a pixel with no row padding.
                const uint8_t* want = reference->data() + (y * kWidth + x) * 3;
                for (auto [mine, theirs] : { std::pair { red(got), want[0] }, { green(got), want[1] }, { blue(got), want[2] } })
                    worst = std::max(worst, std::abs(mine - theirs));
                // Asserted at each pixel so that the first one out of tolerance is reported with
                // its place and both colours.
                ASSERT_LE(worst, 2) << "at (" << x << ", " << y << "): " << std::hex << got << " against "
                                    << int(want[0]) << " " << int(want[1]) << " " << int(want[2]);
            }
        }
    }
    // The matrices differ enough that choosing the wrong one shows.
    auto frame = colourBlocks(PixelBuffer::ColorMatrix::BT601);
    // One set of samples converted both ways, so any difference comes from the matrix alone. The
    // gap asked for, over 20 levels in some channel, is ten times the tolerance above.
    auto bt709 = ffmpegRGB(*frame, "bt709", m_dir.path());
    auto bt601 = ffmpegRGB(*frame, "bt601", m_dir.path());
    ASSERT_TRUE(bt709 && bt601);
    int apart = 0;
    for (size_t i = 0; i < bt709->size(); ++i)
        apart = std::max(apart, std::abs(int((*bt709)[i]) - int((*bt601)[i])));
    EXPECT_GT(apart, 20);
}

// A decoded camera picture (ffmpeg's moving test pattern) in a 4:3 view,
// fitted and filling.
TEST_F(JarvoSmartEAGLViewPictureTest, DecodedPictureFittedAndFilling)
{
    auto stream = encoded_stream::encode(m_dir.path(), 640, 360, 1, 10);
    ASSERT_TRUE(stream) << "ffmpeg with libx264 must be installed (scripts/packages.txt)";
    H264Decoder decoder;
    auto picture = decoder.decode(stream->units[0].data(), stream->units[0].size(), 0);
    // Both the decode result and the picture inside it have to be there before *picture is drawn.
    ASSERT_TRUE(picture && *picture);
    // The view is 320 × 240 pixels. Fitted, the 16:9 picture takes 320 × 180 and leaves bars of 30
    // rows above and below; filling, it covers all 240 rows.
    for (bool fill : { false, true }) {
        auto image = drawn(*picture, { 160, 120 }, 2, fill);
        ASSERT_TRUE(image);
        EXPECT_TRUE(testsupport::matchesReference(image, "tests/sdk/camera/media/reference", fill ? "camera_frame_fill" : "camera_frame_fit"));
    }
}

}
