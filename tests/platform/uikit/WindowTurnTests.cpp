// A portrait desktop window shows a landscape screen turned inside it, and
// a click lands on the screen point drawn under it.

#include <gtest/gtest.h>

#include "platform/uikit/app/UIWindowTurn.h"
#include "tests/platform/uikit/GeometryPrinters.h"

namespace {

// Checks the geometry of showing an 812 × 375 screen in a 375 × 812 window: first which way it
// turns, then where points land. UIWindowTurn is a plain value built from window size, screen size
// and orientation, so each case makes its own and no state carries over. Clicks go through
// screenPoint, and windowPoint must undo it exactly.
constexpr CGSize kWindow { 375, 812 };

} // namespace

TEST(WindowTurn, ALandscapeScreenTurnsTowardsTheInterfacesSide)
{
    struct Case {
        const char* name;
        CGSize screen;
        UIInterfaceOrientation orientation;
        // Signed quarter turns, positive for clockwise. The screen's shape decides whether there
        // is a turn at all; the orientation only picks the side, and Unknown turns the same way as
        // LandscapeRight.
        int quarters;
    } cases[] = {
        { "portrait fits as it is", { 375, 812 }, UIInterfaceOrientation::Portrait, 0 },
        { "turned right: anticlockwise", { 812, 375 }, UIInterfaceOrientation::LandscapeRight, -1 },
        { "turned left: clockwise", { 812, 375 }, UIInterfaceOrientation::LandscapeLeft, 1 },
        { "a landscape screen with no side named", { 812, 375 }, UIInterfaceOrientation::Unknown, -1 },
        { "a portrait screen stays put whatever the interface says", { 375, 812 }, UIInterfaceOrientation::LandscapeRight, 0 },
    };
    for (const auto& c : cases) {
        UIWindowTurn turn { .window = kWindow, .screen = c.screen, .orientation = c.orientation };
        EXPECT_EQ(turn.quarterTurns(), c.quarters) << c.name;
    }
}

TEST(WindowTurn, AClickLandsOnTheScreenPointDrawnUnderIt)
{
    // Turned right, window (x, y) becomes screen (812 - y, x), so (30, 782) gives (30, 30). Turned
    // left it becomes (y, 375 - x), so (0, 812) gives (812, 375). The corners fix the direction of
    // both axes, which the middle point alone could not do.
    struct Case {
        const char* name;
        UIInterfaceOrientation orientation;
        CGPoint inWindow;
        CGPoint onScreen;
    } cases[] = {
        // Turned right, the screen's top runs down the window's left edge:
        // its top-left corner is the window's bottom-left.
        { "right: the screen's top-left", UIInterfaceOrientation::LandscapeRight, { 0, 812 }, { 0, 0 } },
        { "right: the screen's top-right", UIInterfaceOrientation::LandscapeRight, { 0, 0 }, { 812, 0 } },
        { "right: the screen's bottom-left", UIInterfaceOrientation::LandscapeRight, { 375, 812 }, { 0, 375 } },
        { "right: a back arrow near the top-left", UIInterfaceOrientation::LandscapeRight, { 30, 782 }, { 30, 30 } },
        // Turned left, the top runs down the right edge.
        { "left: the screen's top-left", UIInterfaceOrientation::LandscapeLeft, { 375, 0 }, { 0, 0 } },
        { "left: the screen's bottom-right", UIInterfaceOrientation::LandscapeLeft, { 0, 812 }, { 812, 375 } },
        { "left: the middle stays the middle", UIInterfaceOrientation::LandscapeLeft, { 187.5, 406 }, { 406, 187.5 } },
    };
    for (const auto& c : cases) {
        UIWindowTurn turn { .window = kWindow, .screen = { 812, 375 }, .orientation = c.orientation };
        EXPECT_EQ(turn.screenPoint(c.inWindow), c.onScreen) << c.name;
        EXPECT_EQ(turn.windowPoint(c.onScreen), c.inWindow) << c.name << " (and back)";
    }
    // No orientation is given here: with window and screen of equal size there is nothing to turn.
    UIWindowTurn upright { .window = kWindow, .screen = kWindow };
    EXPECT_EQ(upright.screenPoint({ 12, 34 }), (CGPoint { 12, 34 })) << "an upright screen maps point for point";
}
