// The demo plug's own web panel (tools/cloud/bundles/demoplug_1.0.0)
// against a simulated plug over mosquitto: a tap on the page's button
// goes out as putDpData through the device kit, the plug switches, and
// the page follows the plug's reports; the page's road chooser (a native
// picker) sends over the cloud only or the home network only.
#include <gtest/gtest.h>

#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/web/JVH5PanelViewController.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/MemoryHolders.h"
#include "platform/foundation/Reachability.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/features/panel/web/PlugPanelFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "uikit/dialog/JVAlertPickrView.h"

namespace {

struct DemoPlugPanelTest : webtest::PlugPanelTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        network->setState(NetworkState::viaWiFi());
        // The panel reads the device from the cache through the app's kit,
        // as the panel module puts it in at the app's start.
        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
        startPlugWorld("iOS_test_webpanel", { "plug1" });
    }

    void TearDown() override
    {
        webtest::PlugPanelTest::TearDown();
        JVRCTPanelDeviceKit::setShared(nullptr);
    }

    std::string power() { return run("document.body.getAttribute('data-power')").stringValue(); }
    // Where the page got to, for a wait on it that ended without its answer.
    std::string pageState()
    {
        auto view = panel->webView();
        return std::to_string(panel->answeredCommands()) + " commands answered, power \"" + power() + "\", "
            + (view->isLoading() ? "loading " : "not loading ") + view->URL() + ", title \""
            + run("document.title").stringValue() + "\"";
    }
    std::string bodyAttribute(const std::string& name)
    {
        return run("document.body.getAttribute(" + Value(name).toJSON() + ") || ''").stringValue();
    }

    void openPanel(std::shared_ptr<JarvoSmartDeviceModel> given = nullptr)
    {
        panel = std::make_shared<JVH5PanelViewController>();
        panel->setDevId("plug1");
        panel->setGwId("plug1");
        panel->setDevice(given ? given : cache->getDeviceInfoWithDevId("plug1"));
        panel->setUrl((testsupport::sourceDir() / "tools/cloud/bundles/demoplug_1.0.0/files/index.html").string());
        auto nav = std::make_shared<UINavigationController>();
        nav->pushViewController(panel, false);
        window->setRootViewController(nav);
        settle();
        ASSERT_TRUE(panel->webView());
    }
};

TEST_F(DemoPlugPanelTest, ThePagesButtonSwitchesThePlugAndThePageFollowsItsReports)
{
    openPanel();
    ASSERT_TRUE(eventually([&] { return panel->answeredCommands() >= 1 && power() == "off"; }))
        << "getDevInfo read the plug; " << pageState();

    run("document.getElementById('power').click(), 1");
    ASSERT_TRUE(eventually([&] { return !plug->commands().empty(); }));
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return plug->dps()["1"] == Value(true) && power() == "on";
    })) << "the plug switched and its report reached the page";

    ASSERT_TRUE(plug->publishReport(Value::dict({ { "1", false } })));
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return power() == "off";
    })) << "switched off at the plug itself";
    EXPECT_EQ(plug->commands().size(), 1u);

    // The cloud connection drops: the page says so.
    plug.reset();
    broker.broker->stop();
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return run("document.body.getAttribute('data-network')").stringValue() == "offline";
    }));
}

// Going back from the panel lets go of it, its web view and the engine's
// view behind it.
TEST_F(DemoPlugPanelTest, APanelLeftByBackLetsGoOfItsWebView)
{
    auto engineViews = [] { return MemoryHolders::measure()["web engine views"].items; };
    auto before = engineViews();
    panel = std::make_shared<JVH5PanelViewController>();
    panel->setDevId("plug1");
    panel->setGwId("plug1");
    panel->setDevice(cache->getDeviceInfoWithDevId("plug1"));
    panel->setUrl((testsupport::sourceDir() / "tools/cloud/bundles/demoplug_1.0.0/files/index.html").string());
    auto nav = std::make_shared<UINavigationController>();
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    window->setRootViewController(nav);
    nav->pushViewController(panel, false);
    settle();
    ASSERT_TRUE(eventually([&] { return panel->answeredCommands() >= 1 && power() == "off"; }));
    std::weak_ptr<JVH5PanelViewController> goneScreen = panel;
    std::weak_ptr<WKWebView> goneView = panel->webView();
    EXPECT_EQ(engineViews(), before + 1);

    nav->popViewControllerAnimated(false);
    panel.reset();
    EXPECT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return goneScreen.expired() && goneView.expired() && engineViews() == before;
    })) << engineViews() << " engine views, " << before << " before";
}

TEST_F(DemoPlugPanelTest, ThePageOpensOnTheCachesStateAndTheWindowFollowsEveryReport)
{
    // The caller's record is one the cache has since replaced: it still says on.
    auto given = cache->getDeviceInfoWithDevId("plug1")->copy();
    given->setDps(Value::dict({ { "1", true } }));
    openPanel(given);
    auto shows = [&](const char* text) {
        return eventually([&] {
            NSRunLoop::runUntilIdle();
            return UITestDriver::findViewWithText(text) != nullptr;
        });
    };
    ASSERT_TRUE(eventually([&] { return panel->answeredCommands() >= 1 && power() == "off"; }))
        << "getDevInfo read the cache; " << pageState();
    ASSERT_TRUE(shows("Off")) << "the window shows what the page shows";
    auto before = panel->webView()->lastSnapshot();

    ASSERT_TRUE(plug->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(shows("On")) << "a report repaints the window without a tap";
    EXPECT_NE(panel->webView()->lastSnapshot(), before);
    // The page's texts can come a snapshot before its last paint settles.
    auto looksOn = [&] {
        return testsupport::matchesReference(ViewRenderer::snapshot(*panel->view(), 1), "tests/features/panel/web/reference",
            "plug_panel_on");
    };
    eventually([&] {
        NSRunLoop::runUntilIdle();
        return testsupport::looksLikeReference(ViewRenderer::snapshot(*panel->view(), 1), "tests/features/panel/web/reference",
            "plug_panel_on");
    });
    EXPECT_TRUE(looksOn());

    // A tap on the page's button as the window shows it reaches the page.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Power"));
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return plug->dps()["1"] == Value(false);
    })) << "the tap switched the plug";
    ASSERT_TRUE(shows("Off")) << "and the window followed its report";
}

TEST_F(DemoPlugPanelTest, TheRoadChooserSendsOverTheCloudOnlyOrTheHomeNetworkOnly)
{
    openPanel();
    ASSERT_TRUE(eventually([&] { return bodyAttribute("data-network-type") == "WIFI"; })) << "getNetworkType answered";
    EXPECT_EQ(panel->title(), cache->getDeviceInfoWithDevId("plug1")->name()) << "the page titled the bar";
    auto bar = jv_topBarBackgroundColor(*panel);
    ASSERT_TRUE(bar) << "the page coloured the bar";
    EXPECT_DOUBLE_EQ(bar->red(), 244 / 255.0);

    // Picks a road in the native picker the page asks for.
    auto choose = [&](long row, const std::string& road) {
        run("document.getElementById('road').click(), 1");
        ASSERT_TRUE(eventually([&] { return panel->alertPickerViewController() != nullptr; }));
        auto picker = panel->alertPickerViewController();
        settle();
        picker->pickerView_didSelectRow_inComponent(*picker->alertPickerView()->pickerView(), row, 0);
        picker->confirmButtonTap();
        settle();
        ASSERT_TRUE(eventually([&] { return bodyAttribute("data-road") == road; }));
    };
    auto tapPower = [&] {
        std::size_t answered = panel->answeredCommands();
        run("document.getElementById('power').click(), 1");
        // showLoading, the send, then hideLoading.
        ASSERT_TRUE(eventually([&] { return panel->answeredCommands() >= answered + 3; }));
    };

    choose(1, "cloud");
    tapPower();
    EXPECT_EQ(bodyAttribute("data-last-send"), "ok");
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return plug->dps()["1"] == Value(true) && power() == "on";
    })) << "the cloud road switched the plug";
    EXPECT_EQ(plug->commands().size(), 1u);

    choose(2, "local");
    tapPower();
    EXPECT_EQ(bodyAttribute("data-last-send"), "failed") << "the plug has no link on the home network here";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(plug->commands().size(), 1u);
    EXPECT_EQ(power(), "on");
}

} // namespace
