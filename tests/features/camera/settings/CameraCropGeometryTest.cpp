// The crop area's numbers where a finger takes them to the limits: a
// corner dragged past the picture stops on its edge (the handle
// overhanging unless it is kept inside), a fixed shape keeps its ratio
// wherever the corner goes, a pinch grows about the centre until it meets
// an edge and then slides along it, the OK and cancel buttons take the
// room there is, and the percentages round halves up.

#include <gtest/gtest.h>

#include <vector>

#include "features/camera/settings/crop/TKCropGeometry.h"

namespace {

// A 4:3 picture shown at 300 × 225, the defaults otherwise.
TKCropGeometry picture(bool cornersInside = false, double ratio = 0)
{
    TKCropGeometry g;
    g.imageSize = { 300, 225 };
    g.imageAspectRatio = 4.0 / 3;
    g.cornerBorderInImage = cornersInside;
    g.cropAspectRatio = ratio;
    g.resetByAspectRatio();
    return g;
}

void placeArea(TKCropGeometry& g, const CGRect& area)
{
    g.area = area;
    g.placeCornersAroundArea();
}

double maxX(const CGRect& r) { return r.origin.x + r.size.width; }
double maxY(const CGRect& r) { return r.origin.y + r.size.height; }

} // namespace

TEST(CropGeometry, ACornerDraggedPastThePictureStopsOnItsEdge)
{
    struct Case {
        const char* name;
        bool inside;
        double edge;
    };
    for (const auto& c : std::vector<Case> { { "handles may overhang", false, 0 }, { "handles kept inside", true, 2 } }) {
        SCOPED_TRACE(c.name);
        auto g = picture(c.inside);
        CGRect before = g.area;
        g.dragCorner(TKCropGeometry::BottomRight, { 400, 400 });
        EXPECT_DOUBLE_EQ(g.area.origin.x, before.origin.x) << "the opposite corner stays";
        EXPECT_DOUBLE_EQ(g.area.origin.y, before.origin.y);
        EXPECT_DOUBLE_EQ(maxX(g.area), 300 - c.edge);
        EXPECT_DOUBLE_EQ(maxY(g.area), 225 - c.edge);
        // The handle's outer edge lies the margin (2) outside the area.
        EXPECT_DOUBLE_EQ(maxX(g.corners[TKCropGeometry::BottomRight]), 300 - c.edge + 2);
        EXPECT_DOUBLE_EQ(maxY(g.corners[TKCropGeometry::BottomRight]), 225 - c.edge + 2);
        // The same row and column follow the dragged handle.
        EXPECT_DOUBLE_EQ(g.corners[TKCropGeometry::TopRight].origin.x, g.corners[TKCropGeometry::BottomRight].origin.x);
        EXPECT_DOUBLE_EQ(g.corners[TKCropGeometry::BottomLeft].origin.y, g.corners[TKCropGeometry::BottomRight].origin.y);

        // Dragged over the top-left instead: no smaller than the handles allow.
        g = picture(c.inside);
        before = g.area;
        g.dragCorner(TKCropGeometry::BottomRight, { -100, -100 });
        EXPECT_DOUBLE_EQ(g.area.size.width, 10 + 2 * 20 - 2 * 2);
        EXPECT_DOUBLE_EQ(g.area.size.height, 10 + 2 * 20 - 2 * 2);
        EXPECT_DOUBLE_EQ(g.area.origin.x, before.origin.x);
    }
}

TEST(CropGeometry, AFixedShapeKeepsItsRatioWhereverTheCornerGoes)
{
    for (CGPoint finger : std::vector<CGPoint> { { 400, 400 }, { 260, 120 }, { 150, 400 }, { 400, 100 }, { 0, 0 } }) {
        SCOPED_TRACE(std::to_string(finger.x) + "," + std::to_string(finger.y));
        auto g = picture(false, 2);
        CGPoint corner = g.area.origin;
        g.dragCorner(TKCropGeometry::BottomRight, finger);
        EXPECT_NEAR(g.area.size.width, 2 * g.area.size.height, 1e-9);
        EXPECT_GE(g.area.size.height, 10 + 2 * 20 - 2 * 2) << "never below the least side";
        EXPECT_DOUBLE_EQ(g.area.origin.x, corner.x) << "the opposite corner stays";
        EXPECT_DOUBLE_EQ(g.area.origin.y, corner.y);
    }
}

TEST(CropGeometry, APinchGrowsAboutTheCentreThenSlidesAlongTheNearerEdge)
{
    // A 50 × 50 area centred on the picture's left quarter (x 75).
    struct Case {
        double factor;
        bool inside;
        CGRect area;
    };
    for (const auto& c : std::vector<Case> {
             { 2, false, { 25, 62.5, 100, 100 } }, // about the centre, inside the room
             { 3, false, { 0, 37.5, 150, 150 } }, // the room's width reached: on the left edge
             { 5, false, { 0, 0, 250, 225 } }, // slid right; the height is the picture's
             { 8, false, { 0, 0, 300, 225 } }, // no wider than the picture
             { 8, true, { 2, 2, 296, 221 } }, // handles inside: 2 short of each edge
         }) {
        SCOPED_TRACE(std::to_string(c.factor) + (c.inside ? " inside" : ""));
        auto g = picture(c.inside);
        placeArea(g, { 50, 87.5, 50, 50 });
        g.pinch({ 50, 50 }, c.factor);
        EXPECT_EQ(g.area, c.area);
        EXPECT_EQ(g.corners[TKCropGeometry::TopLeft].origin.x, c.area.origin.x - 2) << "the handles follow";
    }
}

TEST(CropGeometry, TheButtonsTakeTheRoomBelowInsideOrAboveTheArea)
{
    struct Case {
        const char* name;
        double cornerHeight;
        CGRect area;
        CGRect cancel;
    };
    // Buttons of side 30; a corner 20 wide (its width sets the room asked below).
    for (const auto& c : std::vector<Case> {
             { "room below the bottom-right handle", 20, { 75, 56.25, 150, 112.5 }, { 197, 175.75, 30, 30 } },
             { "a tall area: inside, by the handle", 20, { 75, 20, 150, 190 }, { 177, 162, 30, 30 } },
             { "otherwise above", 20, { 75, 100, 150, 100 }, { 197, 63, 30, 30 } },
             { "the room asked is twice the width, not the height", 10, { 75, 100, 150, 100 }, { 197, 63, 30, 30 } },
         }) {
        SCOPED_TRACE(c.name);
        auto g = picture();
        g.cornerHeight = c.cornerHeight;
        placeArea(g, c.area);
        EXPECT_EQ(g.cancelButtonFrame(30), c.cancel);
        CGRect ok = c.cancel;
        ok.origin.x -= 30 + 5;
        EXPECT_EQ(g.okButtonFrame(30), ok) << "OK stands left of cancel";
    }
}

TEST(CropGeometry, PercentagesAreWholeWithHalvesGoingUp)
{
    struct Case {
        CGRect area;
        CGSize picture;
        CGRect percent;
    };
    for (const auto& c : std::vector<Case> {
             { { 75, 56.25, 150, 112.5 }, { 300, 225 }, { 25, 25, 50, 50 } },
             { { 1, 0, 199, 100 }, { 200, 100 }, { 1, 0, 100, 100 } }, // 0.5 % is 1, 99.5 % is 100
             { { 0.8, 0.4, 100, 50 }, { 200, 100 }, { 0, 0, 50, 50 } }, // 0.4 % is 0
         }) {
        EXPECT_EQ(TKCropGeometry::percentFrame(c.area, c.picture), c.percent);
    }
    EXPECT_EQ(TKCropGeometry::percentFrame({ 10, 10, 10, 10 }, { 0, 0 }), CGRect::zero()) << "no picture, no area";
}
