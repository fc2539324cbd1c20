// The hotspot step's link: after a check that found no device hotspot it
// lets the user go on anyway, reporting the last network name read (none
// when it could not be read), and the step hands over once only.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVPairingStepViews.h"
#include "platform/uikit/app/UIApplication.h"

namespace {

class PairingHotspotStep : public PairingScreenFixture { };

} // namespace

TEST_F(PairingHotspotStep, TheLinkGoesOnWithTheLastNameReadAndTheStepHandsOverOnce)
{
    struct Case {
        const char* name;
        bool onHomeWifi;
        std::optional<std::string> reported;
    };
    const Case cases[] = {
        { "no name could be read", false, std::nullopt },
        { "on the home network", true, std::optional<std::string>(homeWifi().ssid) },
    };
    auto app = UIApplication::sharedApplication();
    struct Resign {
        std::shared_ptr<UIApplication> app;
        ~Resign() { app->resignActive(); }
    } resign { app };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        network->setState(c.onHomeWifi ? NetworkState::viaWiFi(homeWifi()) : NetworkState::notReachable());
        auto view = JVAActivatorDeviceWiFiView::make();
        view->setFrame(root->view()->bounds());
        int nexts = 0;
        std::vector<std::optional<std::string>> clicks;
        view->setOnNext([&nexts] { ++nexts; });
        view->setOnClickNext([&clicks](const std::optional<std::string>& ssid) { clicks.push_back(ssid); });
        root->view()->addSubview(view);
        settle();
        EXPECT_FALSE(view->isReconnecting()) << "nothing is checked before the user is back";
        app->becomeActive();
        ASSERT_TRUE(until([&] { return view->isReconnecting(); }, 10));
        EXPECT_EQ(view->ssid(), c.reported);
        EXPECT_EQ(nexts, 0);
        ASSERT_TRUE(UITestDriver::tapViewWithText("Already on the device's hotspot? Go on"));
        settle();
        EXPECT_EQ(clicks, std::vector<std::optional<std::string>> { c.reported });
        EXPECT_EQ(nexts, 1);
        EXPECT_TRUE(view->hasHandedOver());
        // Joining a hotspot afterwards hands over no second time.
        WifiNetwork hotspot { "Nuvalo-77AA", "02:00:00:00:00:03" };
        network->setState(NetworkState::viaWiFi(hotspot));
        app->resignActive();
        app->becomeActive();
        settle(1);
        EXPECT_EQ(nexts, 1);
        app->resignActive();
        view->removeFromSuperview();
    }
}
