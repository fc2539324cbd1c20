// The reference comparison the screenshot tests rest on: rounding passes,
// a missing or changed drawing does not, however small the drawing is.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/ReferenceImage.h"

namespace {

constexpr std::uint32_t kReferenceWhite = 0xFFFFFFFF;
constexpr std::uint32_t kReferenceInk = 0xFF3366CC;

// A white picture of `width` x `height` with an ink block of `blockWidth` x
// `blockHeight` at (10, 10); `change` alters pixels afterwards.
UIImagePtr referencePicture(int width, int height, int blockWidth, int blockHeight,
    const std::function<void(std::vector<std::uint32_t>&)>& change = {})
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), kReferenceWhite);
    for (int y = 10; y < 10 + blockHeight; ++y)
        for (int x = 10; x < 10 + blockWidth; ++x)
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = kReferenceInk;
    if (change)
        change(pixels);
    return UIImage::imageWithPixels(width, height, pixels);
}

TEST(ReferenceImageTest, SparseAndDensePicturesAreJudgedByWhatIsDrawn)
{
    struct Case {
        const char* name;
        int blockWidth, blockHeight;
        std::function<void(std::vector<std::uint32_t>&)> change;
        bool matches;
    };
    // A phone screen: 1 per mille is 250 pixels, more than the sparse
    // picture draws.
    const int width = 375, height = 667;
    auto blank = [](std::vector<std::uint32_t>& p) { std::ranges::fill(p, kReferenceWhite); };
    auto offByTwo = [](std::vector<std::uint32_t>& p) {
        for (auto& pixel : p)
            if (pixel == kReferenceInk)
                pixel = 0xFF3164CA;
    };
    auto shiftedRight = [&](std::vector<std::uint32_t>& p) {
        for (int y = 0; y < height; ++y)
            for (int x = width - 1; x > 0; --x)
                p[std::size_t(y * width + x)] = p[std::size_t(y * width + x - 1)];
    };
    const Case cases[] = {
        { "same sparse picture", 12, 11, nullptr, true },
        { "sparse picture with rounding", 12, 11, offByTwo, true },
        { "sparse picture left blank", 12, 11, blank, false },
        { "sparse picture one column off", 12, 11, shiftedRight, false },
        { "dense picture with ten pixels changed", 300, 200,
            [&](std::vector<std::uint32_t>& p) {
                for (int i = 0; i < 10; ++i)
                    p[std::size_t((20 + i) * width + 20)] = 0xFF000000;
            },
            true },
        { "dense picture one column off", 300, 200, shiftedRight, false },
    };
    for (const auto& c : cases) {
        auto reference = referencePicture(width, height, c.blockWidth, c.blockHeight);
        auto drawn = referencePicture(width, height, c.blockWidth, c.blockHeight, c.change);
        ASSERT_TRUE(reference && drawn) << c.name;
        EXPECT_EQ(bool(testsupport::detail::comparedWithReference(*drawn, *reference, c.name)), c.matches) << c.name;
    }
}

} // namespace
