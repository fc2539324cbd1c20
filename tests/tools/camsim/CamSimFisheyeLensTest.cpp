// The simulated fisheye lens: where its flat scene ends, the picture fades
// to black across a pixel instead of stepping, so a dewarped and enlarged
// picture has straight edges, not teeth.

#include <gtest/gtest.h>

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

TEST(CamSimFisheyeLens, TheScenesEdgeFadesAcrossAPixelInsteadOfStepping)
{
    constexpr std::uint8_t kScene = 200;
    CamSimPicture lens = CamSimFisheyeLens::film(flatScene(320, 180, kScene));
    const CamSimPlane& luma = lens.planes[0];
    // Down each column of the middle half: the first pixel the scene reaches
    // is only partly covered wherever the curved edge crosses the column
    // between pixel centres, which is nearly everywhere.
    int crossings = 0, partial = 0;
    for (int j = luma.width / 4; j < luma.width * 3 / 4; ++j) {
        for (int i = 0; i < luma.height / 2; ++i) {
            std::uint8_t v = luma.bytes[std::size_t(i) * std::size_t(luma.width) + std::size_t(j)];
            if (v <= kBlack)
                continue;
            ++crossings;
            if (v < kScene - 10)
                ++partial;
            break;
        }
    }
    ASSERT_GT(crossings, luma.width / 4) << "the scene's top edge lies inside the lens circle";
    EXPECT_GT(partial, crossings * 3 / 4) << partial << " of " << crossings << " columns reach the scene through a fade";
    // Well inside, the scene is as it was.
    EXPECT_EQ(luma.bytes[std::size_t(luma.height / 2) * std::size_t(luma.width) + std::size_t(luma.width / 2)], kScene);
}
