#pragma once
// What a settings page's wheel panel does as a user sees it: it comes up
// from below the page over the short panel time to rest on the page's
// bottom, and goes down below it the same way. Run with a manual clock.

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIView.h"

namespace camerasettingworld {

inline double shownCentreY(const UIView& panel)
{
    return std::get<double>(CALayer::readKeyPath(panel.layer()->presentationState(), "position.y"));
}

// `show` and `hide` are what the user does to bring the panel and put it away.
inline void expectPanelSlides(ManualClock& clock, UIView& page, UIView& panel, const std::function<void()>& show,
    const std::function<void()>& hide)
{
    double bottom = page.bounds().size.height, height = panel.frame().size.height;
    auto settle = [&](double seconds) {
        clock.advance(seconds);
        NSRunLoop::runUntilIdle();
    };
    show();
    NSRunLoop::runUntilIdle();
    EXPECT_NEAR(shownCentreY(panel), bottom + height / 2, 0.5) << "starts below the page";
    settle(0.15);
    EXPECT_GT(shownCentreY(panel), bottom - height / 2 + 1) << "half-way up";
    EXPECT_LT(shownCentreY(panel), bottom + height / 2 - 1);
    settle(0.2);
    EXPECT_FALSE(panel.layer()->hasPassingAnimation(1));
    EXPECT_EQ(panel.frame().origin.y, bottom - height) << "rests on the page's bottom";
    EXPECT_EQ(panel.frame().size.width, page.bounds().size.width);
    hide();
    NSRunLoop::runUntilIdle();
    settle(0.15);
    EXPECT_GT(shownCentreY(panel), bottom - height / 2 + 1) << "half-way down";
    EXPECT_LT(shownCentreY(panel), bottom + height / 2 - 1);
    settle(0.2);
    EXPECT_EQ(panel.frame().origin.y, bottom) << "just below the page";
    EXPECT_FALSE(panel.layer()->hasPassingAnimation(1));
}

} // namespace camerasettingworld
