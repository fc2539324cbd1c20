// The wired flow's list of found gateways: a gateway without a name is
// "Gateway" with the gateway picture; an activate button stays disabled
// from its tap until the listener's completion, so a second tap before it
// starts nothing; without a listener it stays disabled.

#include <gtest/gtest.h>

#include "features/pairing/flow/JVAActivatorScanResultView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

namespace {

class PairingScanResultStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        list = JVAActivatorScanResultView::make();
        list->setFrame(CGRect::make(0, 64, 375, 603));
        window->addSubview(list);
    }
    void TearDown() override
    {
        list->removeFromSuperview();
        window.reset();
        NSRunLoop::runUntilIdle();
        UIScreen::mainScreen()->reset();
    }
    std::shared_ptr<UIButton> button(const std::string& gwId)
    {
        return std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("zigbee_gateway_add_" + gwId));
    }
    bool tap(const std::string& gwId)
    {
        bool ok = static_cast<bool>(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_gateway_add_" + gwId));
        NSRunLoop::runUntilIdle();
        return ok;
    }

    std::shared_ptr<ManualClock> clock = ManualClock::install();
    testsupport::ScopedAppResources resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVAActivatorScanResultView> list;
};

} // namespace

TEST_F(PairingScanResultStep, RowsShowTheGatewaysNameOrTheWordGateway)
{
    list->refresh();
    EXPECT_TRUE(UITestDriver::findViewWithText("Choose the device to add")) << "an empty list still has its title";
    list->dataArr() = { { "Hall hub", "", "wired.hub", "gw-a" }, { "", "", "wired.hub", "gw-b" } };
    list->refresh();
    EXPECT_TRUE(UITestDriver::findViewWithText("Hall hub"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Gateway")) << "a gateway without a name";
    ASSERT_TRUE(button("gw-a") && button("gw-b"));
    EXPECT_GT(button("gw-b")->convertRect_toView(button("gw-b")->bounds(), nullptr).origin.y,
        button("gw-a")->convertRect_toView(button("gw-a")->bounds(), nullptr).origin.y) << "in the order they were found";
    // Each row is a gateway cell: the gateway picture without a URL, the
    // "can connect" line, 96 points high.
    std::shared_ptr<JVScanResultCell> cell;
    for (auto up = button("gw-b")->superview(); up && !cell; up = up->superview())
        cell = std::dynamic_pointer_cast<JVScanResultCell>(up);
    ASSERT_TRUE(cell);
    EXPECT_EQ(std::string(JVScanResultCell::identifer()), "JVScanResultCell");
    EXPECT_EQ(cell->cellModel().gwId, "gw-b");
    EXPECT_EQ(cell->subTitleLabel()->text(), "Ready to connect");
    ASSERT_TRUE(cell->iconImageView()->image());
    EXPECT_EQ(cell->iconImageView()->image(), UIImage::imageNamed(JVScanResultCell::kGatewayIcon));
    EXPECT_EQ(cell->frame().size.height, JVScanResultCell::kRowHeight);
}

TEST_F(PairingScanResultStep, AnActivateButtonWaitsForTheListenersCompletion)
{
    std::vector<std::string> picked;
    std::function<void()> pending;
    list->setOnActivate([&](const JVScanResultModel& gateway, std::function<void()> done) {
        picked.push_back(gateway.gwId + "/" + gateway.deviceId);
        pending = std::move(done);
    });
    list->dataArr() = { { "Hall hub", "", "wired.hub", "gw-a" } };
    list->refresh();
    ASSERT_TRUE(tap("gw-a"));
    EXPECT_EQ(picked, (std::vector<std::string> { "gw-a/wired.hub" }));
    EXPECT_FALSE(button("gw-a")->isEnabled());
    tap("gw-a");
    EXPECT_EQ(picked.size(), 1u) << "a second tap before the completion does nothing";
    ASSERT_TRUE(pending);
    pending();
    EXPECT_TRUE(button("gw-a")->isEnabled());
    ASSERT_TRUE(tap("gw-a"));
    EXPECT_EQ(picked.size(), 2u) << "after the completion it works again";

    list->setOnActivate({});
    list->dataArr().push_back({ "Loft hub", "", "wired.hub", "gw-c" });
    list->refresh();
    ASSERT_TRUE(tap("gw-c"));
    EXPECT_FALSE(button("gw-c")->isEnabled()) << "without a listener it stays disabled";
}

// Past five gateways the rows run below the card: the list scrolls, and a
// row scrolled away and back keeps its button off while its gateway starts.
TEST_F(PairingScanResultStep, EveryGatewayOfALongListCanBeReachedAndStarted)
{
    for (int i = 0; i < 9; ++i)
        list->dataArr().push_back({ "Hub " + std::to_string(i), "", "wired.hub", "gw-" + std::to_string(i) });
    list->refresh();
    std::vector<std::string> started;
    std::vector<std::function<void()>> pending;
    list->setOnActivate([&](const JVScanResultModel& gw, std::function<void()> done) {
        started.push_back(gw.gwId);
        pending.push_back(std::move(done));
    });
    ASSERT_TRUE(tap("gw-0"));
    auto reachable = [&](const std::string& gwId) {
        auto b = button(gwId);
        return b && UITestDriver::tapPointOfView(*b).has_value();
    };
    EXPECT_FALSE(reachable("gw-8")) << "nine rows do not fit on the card";
    for (int i = 0; i < 10 && !reachable("gw-8"); ++i) {
        ASSERT_TRUE(UITestDriver::drag(CGPoint { 187, 500 }, CGPoint { 187, 250 }));
        clock->advance(2);
        NSRunLoop::runUntilIdle();
    }
    ASSERT_TRUE(tap("gw-8"));
    EXPECT_EQ(started, (std::vector<std::string> { "gw-0", "gw-8" }));
    for (int i = 0; i < 10 && !reachable("gw-0"); ++i) {
        ASSERT_TRUE(UITestDriver::drag(CGPoint { 187, 250 }, CGPoint { 187, 500 }));
        clock->advance(2);
        NSRunLoop::runUntilIdle();
    }
    ASSERT_TRUE(button("gw-0"));
    EXPECT_FALSE(button("gw-0")->isEnabled()) << "still starting";
    pending[0]();
    EXPECT_TRUE(button("gw-0")->isEnabled());
}
