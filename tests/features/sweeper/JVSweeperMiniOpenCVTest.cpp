#include <gtest/gtest.h>

#include "features/sweeper/util/JVSweeperMiniOpenCV.h"
#include "platform/uikit/graphics/UIImage.h"

namespace {

// A transparent canvas with opaque rectangles of one colour (inclusive bounds).
struct Canvas {
    int width, height;
    std::vector<std::uint32_t> argb;
    Canvas(int w, int h) : width(w), height(h), argb(std::size_t(w * h), 0) { }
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
    auto result = Canvas(30, 20).fill(5, 4, 14, 9, kWhite).contours();
    ASSERT_TRUE(result.getContoursList);
    ASSERT_EQ(result.getContoursList->size(), 1u);
    const auto& points = result.getContoursList->front();
    ASSERT_EQ(points.size(), 4u) << "runs are reduced to their corners";
    EXPECT_NE(std::find(points.begin(), points.end(), JVMapPoint { 5, 4 }), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), JVMapPoint { 14, 9 }), points.end());
    EXPECT_EQ(result.getHierarchyList->front(), (std::array<int, 4> { -1, -1, -1, -1 }));
    EXPECT_FLOAT_EQ(result.getAreasList->front(), 45.0f);
}

TEST(JVSweeperMiniOpenCV, ARingNestsItsHoleUnderItsOutline)
{
    auto result = Canvas(30, 30).fill(5, 5, 24, 24, kWhite).fill(10, 10, 19, 19, 0).contours();
    ASSERT_EQ(result.getContoursList->size(), 2u);
    const auto& h = *result.getHierarchyList;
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
    auto empty = Canvas(8, 8).contours();
    ASSERT_TRUE(empty.getContoursList && empty.getHierarchyList && empty.getAreasList);
    EXPECT_TRUE(empty.getContoursList->empty());
    auto none = JVSweeperMiniOpenCV::findContoursFromImage(nullptr);
    EXPECT_FALSE(none.getContoursList || none.getHierarchyList || none.getAreasList);
}

TEST(JVSweeperMiniOpenCV, ARegionOnTheEdgeIsOutlinedOnePixelInside)
{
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

} // namespace
