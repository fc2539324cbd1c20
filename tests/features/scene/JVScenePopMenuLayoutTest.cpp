// The tab menu's place: height by rows and room, kept inside the sides,
// flipped upwards near the bottom, the arrow on the anchor.

#include <gtest/gtest.h>

#include "features/scene/tab/JVScenePopMenuLayout.h"

// Runs the pure layout function over a 375 by 667 screen with a 150-wide menu and 49-high rows,
// one anchor per case.
TEST(JVScenePopMenuLayoutTest, TheMenuFitsTheScreenAndFlipsNearTheBottom)
{
    // Two rows give 2 × 49 + 14 = 112. Centring on the anchor is limited to x from 10 to 215, and
    // the arrow to 15 to 135 within the menu: at anchor 370, x is 215 and the arrow 135 rather
    // than 155. At y 600, 112 does not fit in the 67 below, so the menu starts at 600 - 112 = 488.
    struct Case {
        const char* what;
        double anchorX, anchorY;
        std::size_t items;
        JVScenePopMenuFrame expected;
    } cases[] = {
        { "under the tab's menu button", 349.75, 77, 2, { 215, 77, 150, 112, 134.75, false } },
        { "near the bottom it opens upwards", 100, 600, 2, { 25, 488, 150, 112, 75, true } },
        { "at the left edge", 10, 300, 2, { 10, 300, 150, 112, 15, false } },
        { "at the right edge", 370, 300, 2, { 215, 300, 150, 112, 135, false } },
        { "taller than the room below: as tall as the room", 200, 100, 20, { 125, 100, 150, 567, 75, false } },
        { "taller than either side: the larger side, upwards", 200, 500, 20, { 125, 0, 150, 500, 75, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = JVScenePopMenuLayout::layout({ c.anchorX, c.anchorY }, 150, c.items, 49, { 375, 667 });
        EXPECT_DOUBLE_EQ(f.x, c.expected.x);
        EXPECT_DOUBLE_EQ(f.y, c.expected.y);
        EXPECT_DOUBLE_EQ(f.width, c.expected.width);
        EXPECT_DOUBLE_EQ(f.height, c.expected.height);
        EXPECT_DOUBLE_EQ(f.arrowX, c.expected.arrowX);
        EXPECT_EQ(f.opensUpwards, c.expected.opensUpwards);
    }
}
