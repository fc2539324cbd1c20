// The pairing guide's actions, as the web container hands a trusted page's
// hybrid:// requests to it: each of the four opens its flow (or closes the
// guide over a running flow), any other name does nothing; and the failure
// page's guide button finds the guide at the local cloud's domain entry.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/bluetooth/JVBLEActivatorViewController.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"

namespace {

class PairingGuidePageTest : public PairingScreenFixture {
protected:
    // The guide on a navigation stack of its own that is not on screen: the
    // actions' pages are pushed there but never load (no web engine here).
    std::shared_ptr<JVIndicatorLightViewController> guide(bool goBack)
    {
        auto page = JVIndicatorLightViewController::make("https://localhost/pages/pairing-guide",
            JVDeviceCategoryModel::fromJSON(product(kProduct, "Wi-Fi bulb", { 1, 2 })));
        page->setGoBack(goBack);
        stack = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        stack->pushViewController(page, false);
        return page;
    }

    void request(JVIndicatorLightViewController& page, const std::string& action)
    {
        auto url = JVRouteURL::URLWithString("hybrid://guide/" + action + "?%7B%7D");
        ASSERT_TRUE(url);
        page.handleRequest(*url);
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<UINavigationController> stack;
};

} // namespace

TEST_F(PairingGuidePageTest, EachOfTheFourActionsOpensItsFlowAndNoOtherNameDoesAnything)
{
    struct Case {
        const char* action;
        int mode; // the flow page's mode, or 0 for nothing pushed
    } cases[] = {
        { "pushActivatorEZModeView", JVLinkModeEZ },
        { "pushActivatorAPModeView", JVLinkModeAP },
        { "pushActivatorQCModeView", JVLinkModeQRCode },
        // The Bluetooth page, checked on its own below.
        { "pushActivatorEZModeView:parameters:", 0 },
        { "setGoBack", 0 },
        { "dealloc", 0 },
        { "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        auto page = guide(false);
        request(*page, c.action);
        auto flow = std::dynamic_pointer_cast<JVActivatorVC>(stack->topViewController());
        if (!c.mode) {
            EXPECT_EQ(stack->topViewController(), page);
            continue;
        }
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->initialLinkMode(), c.mode);
        EXPECT_EQ(flow->category().pid, kProduct);
        // The guide stood for the prepare step: the flow goes on at the Wi-Fi step.
        flow->view();
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(flow->flow());
        EXPECT_EQ(flow->flow()->currentStep(), JVAViewTypeWiFiPassword);
    }
}

TEST_F(PairingGuidePageTest, WithTheNewInteractionTheGuidesAnswerOpensTheNewWiFiStep)
{
    Value json = product(kProduct, "Wi-Fi bulb", { 1, 2 });
    json.set("nProcess", true);
    auto page = JVIndicatorLightViewController::make("https://localhost/pages/pairing-guide", JVDeviceCategoryModel::fromJSON(json));
    stack = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    stack->pushViewController(page, false);
    request(*page, "pushActivatorEZModeView");
    auto flow = std::dynamic_pointer_cast<JVActivatorVC>(stack->topViewController());
    ASSERT_TRUE(flow);
    flow->view();
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(flow->flow());
    EXPECT_EQ(flow->flow()->currentStep(), JVAViewTypeNewWiFiPassword);
    stack.reset();
    settle();
}

TEST_F(PairingGuidePageTest, OverARunningFlowAWiFiAnswerClosesTheGuideAndBluetoothOpensTheBluetoothPage)
{
    for (const char* action : { "pushActivatorEZModeView", "pushActivatorAPModeView", "pushActivatorQCModeView" }) {
        SCOPED_TRACE(action);
        auto page = guide(true);
        request(*page, action);
        settle();
        EXPECT_NE(stack->topViewController(), page);
        EXPECT_FALSE(std::dynamic_pointer_cast<JVActivatorVC>(stack->topViewController()));
        EXPECT_TRUE(page->isAddDevice());
        EXPECT_TRUE(page->statusBarHidden());
        EXPECT_TRUE(page->prefersStatusBarHidden());
        EXPECT_EQ(jv_topBarPopGestureType(*page), 0u) << "no swipe of its own while it leaves";
    }
    // Bluetooth needs no Wi-Fi step to return to: the Bluetooth page in every mode.
    for (bool goBack : { true, false }) {
        SCOPED_TRACE(goBack);
        auto page = guide(goBack);
        request(*page, "pushBLEActivatorView");
        EXPECT_TRUE(std::dynamic_pointer_cast<JVBLEActivatorViewController>(stack->topViewController()));
        EXPECT_FALSE(page->isAddDevice());
        EXPECT_FALSE(page->statusBarHidden()) << "the page stays under the Bluetooth page";
    }
}
