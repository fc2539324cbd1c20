// The simulated fisheye lens: its scene fills the whole circle, and at the
// rim the picture fades to black across a pixel instead of stepping, so a
// dewarped and enlarged picture has straight edges, not teeth.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/camsim/CamSimFisheyeLens.h"

namespace {

constexpr std::uint8_t kBlack = 16;

CamSimPicture flatScene(int width, int height, std::uint8_t luma)
{
    CamSimPicture flat;
    flat.planes[0] = { width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), luma) };
    for (int k = 1; k < 3; ++k)
        flat.planes[k] = { width / 2, height / 2, std::vector<std::uint8_t>(std::size_t(width / 2) * std::size_t(height / 2), 128) };
    return flat;
}

} // namespace

TEST(CamSimFisheyeLens, TheSceneFillsTheWholeCircleWhoseRimFadesAcrossAPixel)
{
    constexpr std::uint8_t kScene = 200;
    constexpr int kWidth = 320, kHeight = 180;
    CamSimPicture lens = CamSimFisheyeLens::film(flatScene(kWidth, kHeight, kScene), kWidth, kHeight);
    const CamSimPlane& luma = lens.planes[0];
    ASSERT_EQ(luma.width, kWidth);
    ASSERT_EQ(luma.height, kHeight);
    double cx = kWidth / 2, cy = kHeight / 2, radius = kHeight / 2;
    // Every pixel a pixel inside the rim shows the scene, out to the rim all
    // round (a ceiling mount looks out there); every pixel a pixel outside
    // it is black.
    int inside = 0, shown = 0, outside = 0, dark = 0, rim = 0, partial = 0;
    for (int i = 0; i < luma.height; ++i)
        for (int j = 0; j < luma.width; ++j) {
            std::uint8_t v = luma.bytes[std::size_t(i) * std::size_t(luma.width) + std::size_t(j)];
            double rho = std::hypot(j - cx, i - cy);
            if (rho < radius - 1) {
                ++inside;
                shown += v == kScene;
            } else if (rho > radius + 1) {
                ++outside;
                dark += v == kBlack;
            } else if (std::abs(rho - radius) < 0.4) {
                ++rim;
                partial += v > kBlack && v < kScene;
            }
        }
    EXPECT_EQ(shown, inside) << "pixels inside the circle that do not show the scene";
    EXPECT_EQ(dark, outside) << "pixels outside the circle that are not black";
    // Pixels whose centre lies near the rim are only partly covered: the
    // edge fades instead of stepping.
    ASSERT_GT(rim, 100);
    EXPECT_GT(partial, rim * 3 / 4) << partial << " of " << rim << " pixels on the rim fade";
}
