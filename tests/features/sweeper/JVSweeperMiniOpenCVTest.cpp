/*
 * Pins down, with small drawn pictures, how JVSweeperMiniOpenCV outlines regions, turns camera
 * pictures upright and converts pictures to byte matrices and back. The outline tests paint
 * rectangles on a Canvas, whose pixels go through UIImage into the finder, and then read parallel
 * lists in which one index stands for the same contour. The turn tests compare small results pixel
 * by pixel with the platform's UIImageByFixingOrientation and large ones by size. No state passes
 * between the tests.
 */
#include <gtest/gtest.h>

#include "features/sweeper/util/JVSweeperMiniOpenCV.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/photos/UIImageOrientation.h"

namespace {

// A transparent canvas with opaque rectangles of one colour (inclusive bounds).
struct Canvas {
    int width, height;
    // Pixel (x, y) lies at y * width + x: on a canvas 30 wide, (5, 4) is entry 125.
    std::vector<std::uint32_t> argb;
    Canvas(int w, int h) : width(w), height(h), argb(std::size_t(w * h), 0) { }
    // Overwrites rather than blends, so a later fill with 0 cuts a hole into an earlier one.
    // Bounds are not clipped and must lie on the canvas. Returning the canvas lets fills be
    // chained.
    Canvas& fill(int x0, int y0, int x1, int y1, std::uint32_t colour)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                argb[std::size_t(y * width + x)] = colour;
        return *this;
    }
    JVFindContourResult contours() const
    {
        return JVSweeperMiniOpenCV::findContoursFromImage(UIImage::imageWithPixels(width, height, argb));
    }
};

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

TEST(JVSweeperMiniOpenCV, ARectangleOfTenBySixHasAreaFortyFive)
{
    // The outline runs through the centres of the border pixels, so each side counts one less than
    // its pixels: (14 - 5) * (9 - 4) = 45, not 60.
    auto result = Canvas(30, 20).fill(5, 4, 14, 9, kWhite).contours();
    ASSERT_TRUE(result.getContoursList);
    ASSERT_EQ(result.getContoursList->size(), 1u);
    const auto& points = result.getContoursList->front();
    ASSERT_EQ(points.size(), 4u) << "runs are reduced to their corners";
    // Searching for two opposite corners leaves the finder free to start its outline at any
    // corner.
    EXPECT_NE(std::find(points.begin(), points.end(), JVMapPoint { 5, 4 }), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), JVMapPoint { 14, 9 }), points.end());
    // The four links are next, previous, first child and parent; a lone region has none of them.
    EXPECT_EQ(result.getHierarchyList->front(), (std::array<int, 4> { -1, -1, -1, -1 }));
    EXPECT_FLOAT_EQ(result.getAreasList->front(), 45.0f);
}

// The finder's native lists become the result in their order; a
// hierarchy entry short of four links reads -1 for those it lacks.
TEST(JVSweeperMiniOpenCV, AResultKeepsTheFindersListsInOrder)
{
    auto result = JVFindContourResult::resultWithContoursList_hierarchyList_areasList(
        { { { 1, 2 }, { 3, 4 } }, { { 5, 6 } } }, { { 1, -1, -1, -1 }, { -1, 0 } }, { 2.5f, 0 });
    ASSERT_TRUE(result.getContoursList && result.getHierarchyList && result.getAreasList);
    EXPECT_EQ(*result.getContoursList,
        (std::vector<std::vector<JVMapPoint>> { { { 1, 2 }, { 3, 4 } }, { { 5, 6 } } }));
    EXPECT_EQ(*result.getHierarchyList, (std::vector<std::array<int, 4>> { { 1, -1, -1, -1 }, { -1, 0, -1, -1 } }));
    EXPECT_EQ(*result.getAreasList, (std::vector<float> { 2.5f, 0 }));
    JVFindContourResult plain;
    EXPECT_FALSE(plain.getContoursList || plain.getHierarchyList || plain.getAreasList) << "a plain result has none";
}

TEST(JVSweeperMiniOpenCV, ARingNestsItsHoleUnderItsOutline)
{
    auto result = Canvas(30, 30).fill(5, 5, 24, 24, kWhite).fill(10, 10, 19, 19, 0).contours();
    ASSERT_EQ(result.getContoursList->size(), 2u);
    const auto& h = *result.getHierarchyList;
    // The order of the two contours is left open: the one without a parent is the outline, and the
    // other index follows from there being exactly two.
    int outer = h[0][3] == -1 ? 0 : 1, inner = 1 - outer;
    EXPECT_EQ(h[std::size_t(outer)][2], inner) << "the outline's first child is the hole";
    EXPECT_EQ(h[std::size_t(inner)][3], outer) << "the hole's parent is the outline";
    EXPECT_GT((*result.getAreasList)[std::size_t(outer)], (*result.getAreasList)[std::size_t(inner)]);
}

TEST(JVSweeperMiniOpenCV, WhatCountsAsARegion)
{
    struct Case {
        const char* what;
        std::uint32_t colour;
        std::size_t regions;
    };
    // The greys match the bytes A, R, G, B weighted 0.114, 0.587, 0.299 and 0: opaque alpha alone
    // gives 29, red adds 150 to make 179, green adds 76 to make 105, and blue adds nothing. The
    // cut between background and region therefore lies somewhere between 105 and 179.
    const Case cases[] = {
        { "opaque white", kWhite, 1 },
        { "opaque red (grey 179)", 0xFFFF0000, 1 },
        { "opaque green (grey 105)", 0xFF00FF00, 0 },
        { "opaque blue (grey 29)", 0xFF0000FF, 0 },
        { "transparent white", 0x00FFFFFF, 0 },
    };
    for (const auto& c : cases) {
        auto result = Canvas(20, 20).fill(4, 4, 12, 12, c.colour).contours();
        ASSERT_TRUE(result.getContoursList) << c.what;
        EXPECT_EQ(result.getContoursList->size(), c.regions) << c.what;
    }
    // A picture without regions gives lists that are present but empty, while a null picture gives
    // no lists at all. Callers can tell the two apart.
    auto empty = Canvas(8, 8).contours();
    ASSERT_TRUE(empty.getContoursList && empty.getHierarchyList && empty.getAreasList);
    EXPECT_TRUE(empty.getContoursList->empty());
    auto none = JVSweeperMiniOpenCV::findContoursFromImage(nullptr);
    EXPECT_FALSE(none.getContoursList || none.getHierarchyList || none.getAreasList);
}

TEST(JVSweeperMiniOpenCV, ARegionOnTheEdgeIsOutlinedOnePixelInside)
{
    // The fill reaches every border pixel, yet the outline stays within 1 to 10 across and 1 to 8
    // down, hence the area (10 - 1) * (8 - 1) = 63.
    auto result = Canvas(12, 10).fill(0, 0, 11, 9, kWhite).contours();
    ASSERT_EQ(result.getContoursList->size(), 1u);
    for (const auto& p : result.getContoursList->front()) {
        EXPECT_GE(p.x, 1);
        EXPECT_LE(p.x, 10);
        EXPECT_GE(p.y, 1);
        EXPECT_LE(p.y, 8);
    }
    EXPECT_FLOAT_EQ(result.getAreasList->front(), 9.0f * 7.0f);
}

// Every pixel of a picture, straight ARGB, rows top first.
std::vector<std::uint32_t> pixelsOf(const UIImage& image)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            out.push_back(image.pixelAt(x, y));
    return out;
}

// Six opaque pixels, each its own colour: any turn or mirror shows.
UIImagePtr sixColours()
{
    // Three by two rather than square, so a quarter turn also shows in the size.
    return UIImage::imageWithPixels(3, 2, { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF });
}

TEST(JVSweeperMiniOpenCVTurns, TheBackCameraStandsEachOrientationUprightAsThePlatformDoes)
{
    // The values 0 to 7 are the eight orientations; the trace names the one that failed.
    for (int o = 0; o < 8; ++o) {
        auto orientation = UIImageOrientation(o);
        SCOPED_TRACE(o);
        auto turned = JVSweeperMiniOpenCV::scaleAndRotateImageBackCamera(sixColours(), orientation);
        // The first check is for success, the second for a picture that is not null.
        ASSERT_TRUE(turned && *turned);
        auto expected = UIImageByFixingOrientation(sixColours(), orientation);
        // pixelsOf returns a flat list without row breaks, so the width is compared as well; equal
        // width and equal pixel count then settle the height.
        EXPECT_EQ((*turned)->pixelWidth(), expected->pixelWidth());
        EXPECT_EQ(pixelsOf(**turned), pixelsOf(*expected));
        auto front = JVSweeperMiniOpenCV::scaleAndRotateImageFrontCamera(sixColours(), orientation);
        ASSERT_TRUE(front && *front);
        // The front camera's Right picture comes out mirrored: its rows become columns.
        auto frontExpected = orientation == UIImageOrientation::Right
            ? UIImageByFixingOrientation(sixColours(), UIImageOrientation::LeftMirrored)
            : expected;
        EXPECT_EQ(pixelsOf(**front), pixelsOf(*frontExpected));
    }
}

TEST(JVSweeperMiniOpenCVTurns, LargePicturesShrinkToSixHundredFortyOnTheLongerSide)
{
    struct Case {
        int width, height;
        UIImageOrientation orientation;
        // The size after the turn, whereas width and height above are the stored size before it.
        // For 1000 x 500 the factor is 640 / 1000, giving 640 x 320, and a quarter turn such as
        // Right swaps that to 320 x 640. Pictures already within 640 are turned but never
        // enlarged.
        int outWidth, outHeight;
    };
    const Case cases[] = {
        { 1000, 500, UIImageOrientation::Up, 640, 320 },
        { 1000, 500, UIImageOrientation::Right, 320, 640 },
        { 1000, 500, UIImageOrientation::LeftMirrored, 320, 640 },
        { 500, 1000, UIImageOrientation::Down, 320, 640 },
        { 600, 400, UIImageOrientation::Up, 600, 400 },
        { 600, 400, UIImageOrientation::Left, 400, 600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(int(c.orientation)));
        // Left half red, right half blue: the halves must survive the shrink.
        std::vector<std::uint32_t> argb(std::size_t(c.width * c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                argb[std::size_t(y * c.width + x)] = x < c.width / 2 ? 0xFFFF0000 : 0xFF0000FF;
        auto turned = JVSweeperMiniOpenCV::scaleAndRotateImageBackCamera(UIImage::imageWithPixels(c.width, c.height, argb),
            c.orientation);
        ASSERT_TRUE(turned && *turned);
        EXPECT_EQ((*turned)->pixelWidth(), c.outWidth);
        EXPECT_EQ((*turned)->pixelHeight(), c.outHeight);
        // Only Up is sure to keep red on the left. The samples are the third pixel from either
        // side, far from the seam in the middle, where shrinking may mix the two colours.
        if (c.orientation == UIImageOrientation::Up) {
            EXPECT_EQ((*turned)->pixelAt(2, c.outHeight / 2), 0xFFFF0000u);
            EXPECT_EQ((*turned)->pixelAt(c.outWidth - 3, c.outHeight / 2), 0xFF0000FFu);
        }
    }
}

TEST(JVSweeperMiniOpenCVTurns, AnOrientationOutsideTheEightIsAnError)
{
    // Eight is the first value past the valid range. It must come back as an error with this exact
    // message, not as an unturned picture.
    auto turned = JVSweeperMiniOpenCV::scaleAndRotateImageBackCamera(sixColours(), UIImageOrientation(8));
    ASSERT_FALSE(turned);
    EXPECT_EQ(turned.error().message(), "Invalid image orientation");
    // A null picture fails even when the orientation is valid.
    EXPECT_FALSE(JVSweeperMiniOpenCV::scaleAndRotateImageFrontCamera(nullptr, UIImageOrientation::Up));
}

TEST(JVSweeperMiniOpenCVConversions, PicturesBecomeMatricesAndBack)
{
    JVSweeperMiniOpenCV cv;
    // Half-transparent red, opaque green.
    auto image = UIImage::imageWithPixels(2, 1, { 0x80800000, 0xFF00FF00 });
    auto mat = JVSweeperMiniOpenCV::cvMatImageFromUIImage(*image);
    EXPECT_EQ(mat.channels, 4);
    EXPECT_EQ(mat.data, (Bytes { 0x80, 0x80, 0, 0, 0xFF, 0, 0xFF, 0 })) << "A, R, G, B premultiplied";

    // Alpha is dropped without undoing the multiplication, so the half-transparent red stays at
    // 0x80, as if laid over black.
    auto ipl = cv.CreateIplImageFromUIImage(*image);
    EXPECT_EQ(ipl.channels, 3);
    EXPECT_EQ(ipl.data, (Bytes { 0, 0, 0x80, 0, 0xFF, 0 })) << "B, G, R premultiplied";
    // The first pixel's bytes 0, 0, 0x80 are taken as R, G, B and give 0xFF000080. Green is the
    // middle byte in both orders and comes through unchanged.
    auto back = cv.UIImageFromIplImage(ipl);
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelsOf(*back), (std::vector<std::uint32_t> { 0xFF000080, 0xFF00FF00 }))
        << "read as R, G, B: red and blue trade places, alpha is gone";

    // With one channel, the single byte is repeated for red, green and blue and the pixel is
    // opaque.
    auto grey = cv.UIImageFromCVMat({ 2, 1, 1, { 0x10, 0xF0 } });
    ASSERT_TRUE(grey);
    EXPECT_EQ(pixelsOf(*grey), (std::vector<std::uint32_t> { 0xFF101010, 0xFFF0F0F0 }));
    auto rgb = cv.UIImageFromCVMat({ 1, 1, 3, { 1, 2, 3 } });
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->pixelAt(0, 0), 0xFF010203u);
    // Two by two pixels of three channels need 12 bytes and only 3 are given, so the result is
    // null.
    EXPECT_FALSE(cv.UIImageFromCVMat({ 2, 2, 3, { 1, 2, 3 } })) << "too few bytes for the size";
    // The four-channel matrix made above is refused rather than read with its alpha skipped.
    EXPECT_FALSE(cv.UIImageFromIplImage(mat)) << "a legacy image has three channels";
}

} // namespace
