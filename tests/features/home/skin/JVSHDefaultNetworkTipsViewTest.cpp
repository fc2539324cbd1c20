// The network tip's size and text and its tap, and the default skin's
// binding of the three header blocks.
#include <gtest/gtest.h>

#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skin/JVSHDefaultNetworkTipsView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/skin/SkinViewFixture.h"

namespace {

using NetworkTipsTest = SkinViewFixture;

// The size comes from a static function, so no view is built here. The { 10, 10 } passed in leaves
// no trace in the result: the width is 375 in every row.
TEST_F(NetworkTipsTest, ShowsOnlyWhileTheHeaderReportsAnErrorWhateverTheText)
{
    struct Case {
        const char* name;
        bool hasTips;
        bool show;
        const char* text;
        CGFloat height;
    };
    // Rows two and four show that the flag decides: a text without the flag gives no height, and
    // the flag without a text still gives 32.
    const Case cases[] = {
        { "no tips part", false, false, "", 0 },
        { "no error", true, false, "The network is not available", 0 },
        { "an error", true, true, "The network is not available", 32 },
        { "an error without text", true, true, "", 32 },
    };
    for (const auto& c : cases) {
        auto header = std::make_shared<JVHICommonHeaderEntity>();
        // Skipped for the first row, which leaves the header without a tips part and expects a
        // height of 0, not a failure.
        if (c.hasTips)
            header->networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>(c.text, c.show);
        EXPECT_EQ(JVSHDefaultNetworkTipsView::getViewSizeWithEntity(header, { 10, 10 }), (CGSize { 375, c.height })) << c.name;
    }
}

TEST_F(NetworkTipsTest, ShowsTheTipsTextAndATapAsksForANetworkCheck)
{
    auto tip = std::static_pointer_cast<JVSHDefaultNetworkTipsView>(JVSHDefaultNetworkTipsView::getComponentView());
    tip->setEventDelegate(events);
    auto header = std::make_shared<JVHICommonHeaderEntity>();
    header->networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>("The network is not available", true);
    // Covers y 80 to 112 in the window, so the tap at (5, 90) below lands in the tip but left of
    // its label, which starts at x 15.
    tip->setFrame(CGRectMake(0, 80, 375, 32));
    tip->refreshWithData(header);
    window->addSubview(tip);
    settle();
    EXPECT_EQ(tip->label()->text(), "The network is not available");
    // In the tip's own coordinates, hence y 0 although the tip sits at 80. The width is 375 less
    // 15 on both sides.
    EXPECT_EQ(tip->label()->frame(), CGRectMake(15, 0, 345, 32));
    EXPECT_EQ(tip->data(), header);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 5, 90 }));
    settle();
    EXPECT_EQ(events->seen, (std::vector<std::string> { "network" }));
    // The receiver is told which view sent the event, and that is compared by address.
    EXPECT_EQ(events->senders[0], tip.get());
}

TEST_F(NetworkTipsTest, TheDefaultSkinBindsTheThreeHeaderBlocksInOrder)
{
    auto config = JVHomeHeaderConfig::getViewConfig();
    // Stops the test on another count, so that the three indexes below exist.
    ASSERT_EQ(config->getConfigItemCount(), 3u);
    // The blocks are bound by class name as a string, so renaming a view class means changing its
    // binding and this check as well.
    EXPECT_EQ(config->getConfigItemAtIndex(0)->viewClass, "JVSHDefaultNetworkTipsView");
    EXPECT_EQ(config->getConfigItemAtIndex(1)->viewClass, "JVSHDefaultWeatherView");
    EXPECT_EQ(config->getConfigItemAtIndex(2)->viewClass, "JVSHDefaultScenesView");
}

} // namespace
