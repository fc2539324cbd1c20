// The add-device root page's own checks: the network asked once, off the
// main queue, with one alert when it is down and none when it comes back;
// the category browser's search strip only where the brand has search and
// the cloud offers it in the app's language.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/CloudPairingCalls.h"

namespace {

// Counts the questions asked of the network off the main queue.
class CountingReachabilitySource : public ManualReachabilitySource {
public:
    using ManualReachabilitySource::ManualReachabilitySource;
    NetworkState currentState() override
    {
        if (!DispatchQueue::isMainThread())
            ++offMain;
        return ManualReachabilitySource::currentState();
    }
    std::atomic<int> offMain { 0 };
};

class PairingRootPageTest : public PairingScreenFixture {
protected:
    std::shared_ptr<JVActivatorRootViewController> rootPage()
    {
        return std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
    }

    // Alerts saying the network is down, over every visible window.
    int networkAlerts()
    {
        std::string text = jv_localized("network_error");
        std::function<int(const UIView&)> count = [&](const UIView& v) {
            if (v.isHidden())
                return 0;
            int n = v.visibleText() == text ? 1 : 0;
            for (const auto& sub : v.subviews())
                n += count(*sub);
            return n;
        };
        int total = 0;
        for (const auto& window : UIApplication::sharedApplication()->windows())
            if (window)
                total += count(*window);
        return total;
    }
};

} // namespace

TEST_F(PairingRootPageTest, TheNetworkIsAskedOnceOffTheMainQueueAndOnlyADownOneIsSaid)
{
    struct Case {
        bool reachable;
        int alerts;
    } cases[] = { { false, 1 }, { true, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reachable ? "reachable" : "down");
        auto source = std::make_shared<CountingReachabilitySource>(
            c.reachable ? NetworkState::viaWiFi(homeWifi()) : NetworkState::notReachable());
        Reachability::setSource(source);
        ASSERT_TRUE(JVModule::routeService()->openRoute(JVActivatorModuleImpl::kCategoryRoute, Value::dict()));
        ASSERT_TRUE(until([&] { return rootPage() && source->offMain.load() > 0; }));
        // Asked is not answered: the check's own task ends, then its alert.
        ASSERT_TRUE(testsupport::settleQueues());
        settle();
        EXPECT_EQ(networkAlerts(), c.alerts);
        if (c.alerts) {
            EXPECT_TRUE(shows("OK")) << "one button";
        }
        EXPECT_TRUE(rootPage()->manualPage()->isViewLoaded()) << "the page is usable either way";

        // Back, or down: the page asks no more and says nothing new.
        int asked = source->offMain.load();
        source->setState(c.reachable ? NetworkState::notReachable() : NetworkState::viaWiFi(homeWifi()));
        clock->advance(5);
        settle();
        EXPECT_EQ(networkAlerts(), c.alerts);
        if (c.alerts) {
            ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
        }
        EXPECT_EQ(networkAlerts(), 0);
        EXPECT_EQ(source->offMain.load(), asked);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    Reachability::setSource(network);
}

TEST_F(PairingRootPageTest, TheSearchStripFollowsTheBrandAndTheCloudsAnswer)
{
    struct Case {
        const char* name;
        bool brandSearch;
        const char* languages;
        bool asked;
        bool shown;
    } cases[] = {
        { "offered", true, nullptr, true, true },
        { "not in this language", true, "[\"xx\"]", true, false },
        { "brand without search", false, nullptr, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir brand;
        if (!c.brandSearch) {
            testsupport::writeFile(brand.path() / "custom.json", Value::dict({ { "is_show_search", false } }).toJSON());
            NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.path().string()));
            JVCustomConfig::resetSharedInstance();
        }
        struct Restore {
            bool active;
            ~Restore()
            {
                if (!active)
                    return;
                NSBundle::setMainBundle(nullptr);
                JVCustomConfig::resetSharedInstance();
            }
        } restore { !c.brandSearch };
        if (c.languages) {
            ASSERT_TRUE(CloudPairingCalls::putSearchLanguages(*cloud, *Value::fromJSON(c.languages)));
        }
        std::size_t asked = cloud->receivedCount("jarvo.m.product.nerwork.search.lang.support");
        ASSERT_TRUE(openRoot());
        EXPECT_EQ(cloud->receivedCount("jarvo.m.product.nerwork.search.lang.support"), asked + (c.asked ? 1 : 0));
        auto manual = rootPage()->manualPage();
        EXPECT_EQ(manual->showsSearch(), c.shown);
        EXPECT_EQ(showsId("activator_search_entry"), c.shown);
        // Without the strip the menu starts at the page's top.
        auto menu = UITestDriver::findViewWithAccessibilityIdentifier("activator_menu");
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->frame().origin.y, c.shown ? 44 : 0);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}
