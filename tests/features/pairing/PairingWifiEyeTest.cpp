// The Wi-Fi steps' eye and their analytics: showing the password records
// its event and gives the field back its font and placeholder, hiding it
// records nothing, and the typed password survives both; the 5 GHz alert
// records its event once it shows, and no other check does.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVLinkModeWiFiFactory.h"
#include "platform/uikit/app/UIApplication.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "features/pairing/flow/JVWifiFieldWidgets.h"
#include "features/pairing/flow/JVWifiStepChecks.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"

namespace {

// The analytics service, as the list of events recorded.
class PairingWifiEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(PairingWifiEvents, NSObject)
public:
    // Static, because registration hands over only a class name and the tests hold no instance to
    // ask. event() appends to both lists, so entry i of attributes belongs to entry i of ids as
    // long as neither list is cleared alone.
    static inline std::vector<std::string> ids;
    static inline std::vector<Value> attributes;
    void event(const std::string& id, const Value& given) override
    {
        ids.push_back(id);
        attributes.push_back(given);
    }
};
JV_REGISTER_CLASS(PairingWifiEvents);

// Puts the recorder in as the analytics service for each test and takes it out again, then runs
// the same checks over both kinds of password step.
class PairingWifiEyeTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        // The lists are static and outlive a test, so whatever an earlier test recorded has to go
        // before this one counts.
        PairingWifiEvents::ids.clear();
        PairingWifiEvents::attributes.clear();
        JVModule::registService(PairingWifiEvents::kClassName, "JarvoSmartAPMEventProtocol");
    }
    void TearDown() override
    {
        // Service registration is shared by the process; without this, tests that run later would
        // still find the recorder under the protocol's name.
        JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        PairingWifiEvents::ids.clear();
        PairingScreenFixture::TearDown();
    }

    // One row for each kind of step. The two views share no setter signature for the network name
    // (one takes a second argument), so make hides the difference and the tests can loop over
    // both.
    struct Step {
        const char* name;
        const char* field;
        const char* confirm;
        std::function<std::shared_ptr<UIView>(const std::string& ssid, const std::string& password)> make;
    };
    static std::vector<Step> steps()
    {
        return {
            { "classic", "input_wifi_password", "add_device_confirm",
                [](const std::string& ssid, const std::string& password) {
                    auto view = JVAActivatorWiFiPasswordView::make();
                    view->setSsid(ssid, false);
                    view->setPassword(password);
                    // An empty handler: these tests look at the eye and the alert, not at the name
                    // and password handed over.
                    view->setOnNext([](const std::string&, const std::string&) {});
                    return std::static_pointer_cast<UIView>(view);
                } },
            { "new interaction", "input_wifi_password", "add_device_confirm",
                [](const std::string& ssid, const std::string& password) {
                    auto view = JVAActivatorNewWiFiPdView::make();
                    view->setSsid(ssid);
                    view->setPassword(password);
                    view->setOnNext([](const std::string&, const std::string&) {});
                    return std::static_pointer_cast<UIView>(view);
                } },
        };
    }

    // Makes the step with its texts already set and puts it in the window. The caller has to
    // remove it again: both kinds use the same accessibility identifiers, so a step left behind
    // could be found in place of the next one.
    std::shared_ptr<UIView> show(const Step& step, const std::string& ssid, const std::string& password)
    {
        auto view = step.make(ssid, password);
        view->setFrame(window->bounds());
        window->addSubview(view);
        settle(0.1);
        return view;
    }

    long eventsNamed(const char* id) const { return std::ranges::count(PairingWifiEvents::ids, std::string(id)); }
};

// The colour and size the hint is drawn with, "" when it has none of its own.
std::string placeholderLook(const UITextField& field)
{
    const auto& hint = field.attributedPlaceholder();
    if (!hint || hint->runs().empty())
        return "";
    // Only the first run is read, which is enough for a hint drawn in one style throughout.
    const auto& look = hint->runs().front().attributes;
    char text[64];
    // The mask drops the alpha byte, so 0xFFA2A3AA prints as "A2A3AA", and %g prints a size of 17
    // as "17" without decimals. A missing colour reads 000000 and a missing font reads 0, so
    // neither can pass for the expected look.
    std::snprintf(text, sizeof text, "%06X %g", look.foregroundColor ? look.foregroundColor->argb() & 0xFFFFFF : 0u,
        look.font ? look.font->pointSize() : 0.0);
    return text;
}

} // namespace

TEST_F(PairingWifiEyeTest, ShowingThePasswordRecordsItAndResetsTheFieldsFontAndPlaceholder)
{
    for (const auto& step : steps()) {
        SCOPED_TRACE(step.name);
        // Starts the count again for this step. Only ids is cleared, so from here on the two lists
        // no longer match by index; this test reads nothing but the names.
        PairingWifiEvents::ids.clear();
        auto view = show(step, "Home", "kalvor-wifi");
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier(step.field));
        ASSERT_TRUE(field);
        ASSERT_FALSE(field->isSecureTextEntry()) << "in clear at first";
        for (const char* id : { "activator_wifi_ssid", step.field }) {
            auto hinted = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier(id));
            ASSERT_TRUE(hinted) << id;
            EXPECT_EQ(placeholderLook(*hinted), "A2A3AA 17") << id << ": the hint is light grey";
        }
        // Whatever the field was given meanwhile, showing puts its own back.
        field->setFont(UIFont::boldSystemFontOfSize(12));
        // Size 12, bold and this text all differ from what is expected after showing, so the later
        // checks can pass only if showing the password really reset them.
        field->setPlaceholder("something else");

        // The field starts in clear, so the first tap hides the password and the second one shows
        // it.
        ASSERT_TRUE(tapId("activator_wifi_eye"));
        EXPECT_TRUE(field->isSecureTextEntry());
        EXPECT_EQ(eventsNamed(kJVWifiPasswordShownEvent), 0) << "hiding records nothing";
        EXPECT_EQ(field->font()->pointSize(), 12) << "nor resets the field";
        EXPECT_EQ(field->text(), "kalvor-wifi");

        ASSERT_TRUE(tapId("activator_wifi_eye"));
        EXPECT_FALSE(field->isSecureTextEntry());
        // Nothing was cleared between the two taps, so a total of 1 belongs to showing alone.
        EXPECT_EQ(eventsNamed(kJVWifiPasswordShownEvent), 1);
        EXPECT_EQ(field->font()->pointSize(), 17);
        // The size alone would not tell a bold 17 from the regular one, so the font's name is
        // compared too.
        EXPECT_EQ(field->font()->fontName(), UIFont::systemFontOfSize(17)->fontName());
        EXPECT_EQ(field->placeholder(), "Wi-Fi password");
        EXPECT_EQ(placeholderLook(*field), "A2A3AA 17") << "with its light grey back";
        EXPECT_EQ(field->text(), "kalvor-wifi") << "the password survives the redraw";
        view->removeFromSuperview();
        settle();
    }
}

TEST_F(PairingWifiEyeTest, TheFiveGHzAlertRecordsItsEventOnceItShows)
{
    // The ending "-5G" raises the alert, while the same marker at the front of a name, as in
    // "5G-Home", does not. The count also says whether the alert is expected: 1 means it shows, 0
    // means it must not.
    struct Case {
        const char* ssid;
        long events;
    } cases[] = { { "Home-5G", 1 }, { "Home", 0 }, { "5G-Home", 0 } };
    for (const auto& step : steps()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(step.name) + ": " + c.ssid);
            PairingWifiEvents::ids.clear();
            auto view = show(step, c.ssid, "secret");
            ASSERT_TRUE(tapId(step.confirm));
            settle(0.5);
            EXPECT_EQ(shows("This looks like a 5 GHz network. The device joins 2.4 GHz Wi-Fi only."), c.events == 1);
            EXPECT_EQ(eventsNamed(kFiveGHzAlertEvent), c.events);
            // Closes the alert before the next case, whose check for the same sentence would
            // otherwise find this one.
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            view->removeFromSuperview();
            settle();
        }
    }
}

// On the hotspot step a user who goes on by the hint, still on the home
// network, is recorded with the run's token and the network the phone is on.
TEST_F(PairingWifiEyeTest, GoingOnByTheHotspotHintRecordsTheTokenAndTheNetwork)
{
    auto options = deviceOptions("aphint01");
    options.ez = false;
    options.ap = true;
    startDevice(options);
    Value category = product(kProduct, "AP bulb", { JVLinkModeAP });
    ASSERT_FALSE(JVActivatorRouter::gotoActivator(JVDeviceCategoryModel::fromJSON(category), false));
    settle();
    auto flow = std::dynamic_pointer_cast<JVLinkModeWiFiFactory>(flowPage()->flow());
    ASSERT_TRUE(flow);
    ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier)) << "past the prepare step";
    auto password = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(password);
    // Emptied first, so that the field ends up holding exactly kHomePassword whatever the step had
    // filled in.
    password->setText("");
    ASSERT_TRUE(typeInto("input_wifi_password", kHomePassword));
    ASSERT_TRUE(tapId("add_device_confirm"));
    ASSERT_TRUE(until([&] { return flow->currentStep() == JVAViewTypeDeviceWiFi; }));
    auto app = UIApplication::sharedApplication();
    // A failed ASSERT returns from the test at once; the destructor makes the app resign active on
    // that way out as well.
    struct Resign {
        std::shared_ptr<UIApplication> app;
        ~Resign() { app->resignActive(); }
    } resign { app };
    app->becomeActive();
    ASSERT_TRUE(until([&] { return flow->hotspotView()->isReconnecting(); }, 10));
    // Still none while the step is reconnecting, so the one counted after the tap comes from the
    // tap.
    EXPECT_EQ(eventsNamed(JVLinkModeWiFiFactory::kHotspotHintEvent), 0);
    ASSERT_TRUE(tapId("ap_mode_reconnect_tip"));
    ASSERT_EQ(eventsNamed(JVLinkModeWiFiFactory::kHotspotHintEvent), 1);
    // The position in ids picks the matching attributes. This works because neither list was
    // cleared since SetUp, and the count of 1 asserted above means find cannot return end().
    auto at = std::find(PairingWifiEvents::ids.begin(), PairingWifiEvents::ids.end(), JVLinkModeWiFiFactory::kHotspotHintEvent);
    Value attributes = PairingWifiEvents::attributes[std::size_t(at - PairingWifiEvents::ids.begin())];
    // Checked separately, since two empty tokens would also compare equal below.
    EXPECT_FALSE(flow->config().token.empty());
    // The whole dictionary is compared as JSON, so an extra attribute fails too. The name under
    // device_hotspot_ssid is the home network's, because the phone has not left it yet.
    EXPECT_EQ(attributes.toJSON(),
        Value::dict({ { "token", flow->config().token }, { "device_hotspot_ssid", homeWifi().ssid } }).toJSON());
    nav->popToRootViewControllerAnimated(false);
    settle();
}
