// A fisheye camera's grid tile: its lens is the grid definition's, and a
// frame whose lens circle sits in a black field is de-warped so the
// circle fills the tile instead of showing small in its middle.

#include <gtest/gtest.h>

#include "features/camera/grid/JVMultiCameraFisheyeTile.h"
#include "platform/media/PixelBuffer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/vision/FisheyeLensTemplate.h"
#include "tests/support/TestSupport.h"

namespace {

// The default lens's circle, scaled to this frame: centre 64, 64, radius 64.
constexpr int kWidth = 128, kHeight = 128;

// A bright lens circle in a black field, as a fisheye camera sends it.
SampleBufferRef lensCircle()
{
    auto frame = PixelBuffer::create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double dx = x + 0.5 - 64, dy = y + 0.5 - 64;
            frame->lumaRow(y)[x] = dx * dx + dy * dy < 63 * 63 ? 200 : 0;
        }
    return SampleBuffer::make(frame, 0);
}

double darkShare(const Bytes& luma)
{
    if (luma.empty())
        return 1;
    std::size_t dark = 0;
    for (auto v : luma)
        dark += v < 50 ? 1 : 0;
    return double(dark) / double(luma.size());
}

} // namespace

TEST(MultiCameraFisheyeTile, TakesTheGridDefinitionsLensThenTheOtherThenTheDefault)
{
    const std::pair<Value, std::string> cases[] = {
        { Value::dict({ { "SD", "1 2 3 4 5 T: 7" }, { "HD", "9 9 9 9 9 T: 7" } }), "1 2 3 4 5 T: 7" },
        { Value::dict({ { "SD", "" }, { "HD", "9 9 9 9 9 T: 7" } }), "9 9 9 9 9 T: 7" },
        { Value::dict({ { "SD", 5 } }), kFisheyeDefaultLensTemplate },
        { Value(), kFisheyeDefaultLensTemplate },
    };
    for (const auto& [info, lens] : cases)
        EXPECT_EQ(JVMultiCameraFisheyeTile::lensTemplateOf(info), lens) << info.toJSON();
}

TEST(MultiCameraFisheyeTile, DeWarpsTheLensCircleToFillTheTile)
{
    UIScreen::mainScreen()->setScale(1);
    auto camera = JarvoSmartCamera::initWithDeviceId("grid-fisheye-tile");
    JVMultiCameraFisheyeTile tile(camera);
    tile.view()->setFrame({ 0, 0, 160, 90 });
    auto sample = lensCircle();
    const PixelBuffer& raw = *sample->imageBuffer();
    Bytes rawLuma;
    for (int y = 0; y < kHeight; ++y)
        rawLuma.insert(rawLuma.end(), raw.lumaRow(y), raw.lumaRow(y) + kWidth);
    ASSERT_GT(darkShare(rawLuma), 0.2) << "the raw frame's corners are black field";

    EXPECT_EQ(tile.renderer(), nullptr) << "no renderer before a frame";
    // The camera's configuration carries no lens here: the default one.
    tile.camera_didReceiveVideoFrame(*camera, sample, {});
    NSRunLoop::runUntilIdle();
    ASSERT_NE(tile.renderer(), nullptr);
    ASSERT_EQ(tile.view()->subviews().size(), 1u);
    EXPECT_EQ(tile.view()->subviews().front(), tile.renderer()->GLView());
    EXPECT_EQ(tile.renderer()->GLView()->frame(), tile.view()->bounds());
    auto picture = tile.renderer()->lastPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(darkShare(picture->y), 0.05) << "the circle fills the tile";

    tile.close();
    EXPECT_EQ(tile.renderer(), nullptr);
    EXPECT_TRUE(tile.view()->subviews().empty());
}
