// The Wi-Fi steps without a network name from the phone: outside
// enterprise builds they ask for location (services off, or the app not
// allowed) in place of the not-on-Wi-Fi alert, and the step goes on: the
// name can be typed and handed over. With a name, or allowed, or in an
// enterprise build, nothing is asked.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/support/RecordedURLOpens.h"

namespace {

// What a step is expected to ask for as it appears. At most one of the two alerts shows, and
// switched-off services come before a missing permission: off Wi-Fi with services off and the
// status Denied, the answer is ServicesOff.
enum class Asks { Nothing, ServicesOff, Permission };

// One row for each kind of step: the identifiers to type into and tap, and a maker that hides the
// views' different setters.
struct StepKind {
    const char* name;
    const char* nameId;
    const char* passwordId;
    const char* confirmId;
    // Takes the name the phone gave, empty for none, and the handler that receives the name and
    // password when the step is confirmed.
    std::function<std::shared_ptr<UIView>(const std::string& ssid,
        std::function<void(const std::string&, const std::string&)> next)>
        make;
};

class PairingWifiLocationTest : public PairingScreenFixture {
protected:
    void TearDown() override
    {
        // The application object is shared, so a URL opener set by a test must not stay on it. The
        // check for null covers a SetUp that ended before there was an application.
        if (auto app = UIApplication::sharedApplication())
            app->setURLOpener(nullptr);
        PairingScreenFixture::TearDown();
    }

    // An enterprise build runs as the brand's package with ".Hoc"; each
    // build is its own bundle folder, as bundles keep what they read.
    void setEnterprise(bool enterprise)
    {
        auto folder = brandDir.path() / (enterprise ? "Enterprise.app" : "Store.app");
        // The identifier is the one part that differs between the builds: "com.kalvor.brand" for
        // the store and "com.kalvor.brand.Hoc" for the enterprise one.
        testsupport::writeFile(folder / "Info.plist",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>CFBundleIdentifier</key><string>com.kalvor.brand")
                + (enterprise ? ".Hoc" : "") + "</string></dict></plist>\n");
        // packageName stays without the suffix in both builds, so it is the bundle identifier that
        // tells them apart.
        testsupport::writeFile(folder / "custom.json",
            Value::dict({ { "is_show_search", true }, { "packageName", "com.kalvor.brand" } }).toJSON());
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
        // The shared config may already have been made from the earlier bundle; dropping it makes
        // the next sharedInstance() read the bundle just set. The check below confirms that the
        // switch took effect.
        JVCustomConfig::resetSharedInstance();
        ASSERT_EQ(JVCustomConfig::sharedInstance()->isEnterpriseApp(), enterprise);
    }

    static std::vector<StepKind> steps()
    {
        return {
            { "classic", "activator_wifi_ssid", "input_wifi_password", "add_device_confirm",
                [](const std::string& ssid, auto next) {
                    auto view = JVAActivatorWiFiPasswordView::make();
                    view->setSsid(ssid, false);
                    view->setOnNext(next);
                    return std::static_pointer_cast<UIView>(view);
                } },
            { "new interaction", "activator_wifi_ssid", "input_wifi_password", "add_device_confirm",
                [](const std::string& ssid, auto next) {
                    auto view = JVAActivatorNewWiFiPdView::make();
                    view->setSsid(ssid);
                    view->setOnNext(next);
                    return std::static_pointer_cast<UIView>(view);
                } },
        };
    }
};

TEST_F(PairingWifiLocationTest, WithoutANetworkNameTheStepAsksForLocationAndGoesOn)
{
    using S = CLAuthorizationStatus;
    // Unnamed is on Wi-Fi with an empty network name, Off is on mobile data. Both give the step no
    // name, but only Off can bring up the not-on-Wi-Fi alert.
    enum class Net { Named, Unnamed, Off };
    struct Case {
        const char* name;
        Net net;
        bool services;
        S status;
        bool enterprise;
        Asks asks;
    } cases[] = {
        { "named, allowed", Net::Named, true, S::AuthorizedWhenInUse, false, Asks::Nothing },
        { "named, never asked", Net::Named, true, S::NotDetermined, false, Asks::Nothing },
        { "named, services off", Net::Named, false, S::Denied, false, Asks::Nothing },
        { "unnamed, services off", Net::Unnamed, false, S::AuthorizedAlways, false, Asks::ServicesOff },
        { "unnamed, never asked", Net::Unnamed, true, S::NotDetermined, false, Asks::Permission },
        { "unnamed, denied", Net::Unnamed, true, S::Denied, false, Asks::Permission },
        { "unnamed, restricted", Net::Unnamed, true, S::Restricted, false, Asks::Permission },
        { "unnamed, when in use", Net::Unnamed, true, S::AuthorizedWhenInUse, false, Asks::Nothing },
        { "unnamed, always", Net::Unnamed, true, S::AuthorizedAlways, false, Asks::Nothing },
        { "unnamed, denied, enterprise", Net::Unnamed, true, S::Denied, true, Asks::Nothing },
        { "unnamed, services off, enterprise", Net::Unnamed, false, S::NotDetermined, true, Asks::Nothing },
        { "off Wi-Fi, denied", Net::Off, true, S::Denied, false, Asks::Permission },
        { "off Wi-Fi, services off", Net::Off, false, S::Denied, false, Asks::ServicesOff },
        { "off Wi-Fi, allowed", Net::Off, true, S::AuthorizedAlways, false, Asks::Nothing },
        { "off Wi-Fi, denied, enterprise", Net::Off, true, S::Denied, true, Asks::Nothing },
    };
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app);
    testsupport::RecordedURLOpens opens;
    auto& opened = opens.urls;
    // Looked up by key, so the checks follow the wording in the tables instead of repeating it.
    const std::string servicesOff = jv_localized("jv_location_tips");
    const std::string permission = jv_localized("jv_activator_locationAlert_tips");
    const std::string noWifi = jv_localized("jv_ez_current_no_wifi");
    // A key without a translation comes back as the key itself, and every comparison below would
    // then still pass with an unreadable alert.
    EXPECT_NE(permission, "jv_activator_locationAlert_tips") << "the user reads a sentence";
    for (const auto& step : steps()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(step.name) + ": " + c.name);
            opened.clear();
            // The build, the location state and the network are all in place before the step is
            // made, because it decides what to ask from them as it appears.
            setEnterprise(c.enterprise);
            CLLocationManager::setLocationServicesEnabled(c.services);
            CLLocationManager::setAuthorizationStatus(c.status);
            // A copy of the home network with only its name taken away, so the phone still counts
            // as being on Wi-Fi.
            WifiNetwork unnamed = homeWifi();
            unnamed.ssid = "";
            network->setState(c.net == Net::Named ? NetworkState::viaWiFi(homeWifi())
                    : c.net == Net::Unnamed       ? NetworkState::viaWiFi(unnamed)
                                                  : NetworkState::viaWWAN("LTE"));
            settle();
            // The handler writes here by reference, so the step is removed and released at the end
            // of the turn, before the list goes.
            std::vector<std::pair<std::string, std::string>> handed;
            auto view = step.make(c.net == Net::Named ? std::string(kHomeSsid) : std::string(),
                [&](const std::string& ssid, const std::string& password) { handed.emplace_back(ssid, password); });
            view->setFrame(window->bounds());
            window->addSubview(view);
            settle();

            // Comparing against the expected answer checks both ways: the right alert is there,
            // and the other one is not.
            EXPECT_EQ(shows(servicesOff), c.asks == Asks::ServicesOff);
            EXPECT_EQ(shows(permission), c.asks == Asks::Permission);
            if (c.asks == Asks::ServicesOff) {
                EXPECT_TRUE(shows("Turn on location services in the system settings"));
                ASSERT_TRUE(tap(jv_localized("got_it")));
            } else if (c.asks == Asks::Permission) {
                EXPECT_TRUE(shows("Open settings"));
                // This button leaves the user to type the name by hand; unlike the settings
                // button, it must open no URL.
                ASSERT_TRUE(tap(jv_localized("jv_activator_locationAlert_manualInput")));
            }
            EXPECT_FALSE(shows(servicesOff) || shows(permission)) << "its button closes it";
            EXPECT_TRUE(opened.empty()) << "closing opens nothing";
            // Shown only when the phone is off Wi-Fi and nothing was asked, as in "off Wi-Fi,
            // allowed" or "off Wi-Fi, denied, enterprise". In "off Wi-Fi, denied" it stays away
            // even after the location alert was closed.
            EXPECT_EQ(shows(noWifi), c.net == Net::Off && c.asks == Asks::Nothing)
                << "a location alert takes the not-on-Wi-Fi alert's place";
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            settle();

            // Off Wi-Fi the row ends with the alerts; the typing is checked for a phone on Wi-Fi,
            // with or without a name.
            if (c.net != Net::Off) {
                // The step goes on: a name the phone did not give is typed.
                if (c.net == Net::Unnamed) {
                    ASSERT_TRUE(typeInto(step.nameId, "Typed net"));
                }
                auto field = std::dynamic_pointer_cast<UITextField>(
                    UITestDriver::findViewWithAccessibilityIdentifier(step.passwordId));
                ASSERT_TRUE(field);
                // Emptied so that the text handed over is exactly "secret", even if the step came
                // with a password filled in.
                field->setText("");
                ASSERT_TRUE(typeInto(step.passwordId, "secret"));
                ASSERT_TRUE(tapId(step.confirmId));
                settle();
                using Handed = std::vector<std::pair<std::string, std::string>>;
                // Comparing the whole list also proves there was one handover: a second call would
                // add an entry and fail.
                EXPECT_EQ(handed, (Handed { { c.net == Net::Named ? kHomeSsid : "Typed net", "secret" } }));
            }
            view->removeFromSuperview();
            view.reset();
            settle();
        }
    }
}

TEST_F(PairingWifiLocationTest, SettingsNowOpensTheAppsLocationSettingsOnceAndComingBackAsksAgain)
{
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app);
    testsupport::RecordedURLOpens opens;
    auto& opened = opens.urls;
    // Denied with services left on is the case that leads to the permission alert, and mobile data
    // leaves the step without a name.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
    network->setState(NetworkState::viaWWAN("LTE"));
    settle();
    const std::string permission = jv_localized("jv_activator_locationAlert_tips");
    for (const auto& step : steps()) {
        SCOPED_TRACE(step.name);
        opened.clear();
        // No handler is needed, as this test never confirms the step.
        auto view = step.make("", nullptr);
        view->setFrame(window->bounds());
        window->addSubview(view);
        settle();
        ASSERT_TRUE(shows(permission));
        ASSERT_TRUE(tap(jv_localized("jv_activator_locationAlert_settingNow")));
        // Equal to a list of one, so the tap opened the settings address once and nothing else.
        EXPECT_EQ(opened, std::vector<std::string> { jv_appPrefsLocation() });
        EXPECT_FALSE(shows(permission));

        // Back from the settings, still denied: asked again, one alert however often.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
        // The second post, with no settling in between, would stack another alert if each return
        // to the app added one. A single tap then closes what is there, and no alert may be left
        // underneath.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
        settle();
        ASSERT_TRUE(shows(permission));
        ASSERT_TRUE(tap(jv_localized("jv_activator_locationAlert_manualInput")));
        EXPECT_FALSE(shows(permission)) << "one alert at a time";
        // Still the one from the first alert: choosing to type the name by hand opens nothing.
        EXPECT_EQ(opened.size(), 1u);

        // Allowed there: back in the app, the not-on-Wi-Fi alert is the one.
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
        // The new status is set before this post, since coming back to the app is what makes the
        // step look at it again.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
        settle();
        EXPECT_FALSE(shows(permission));
        EXPECT_TRUE(shows("The phone is not on Wi-Fi. Join the Wi-Fi the device should use first."));
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // The next kind of step starts by expecting the permission alert, so the status goes back
        // to Denied for it.
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
        view->removeFromSuperview();
        settle();
    }
}

} // namespace
