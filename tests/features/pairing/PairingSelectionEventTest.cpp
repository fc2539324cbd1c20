// The timed analytics event of a pairing run picked from the catalogue:
// the first product tap of a visit begins it under a fresh identifier with
// the product and where it sits, later taps add steps under the same
// identifier, and the Wi-Fi step's hand-over ends it, with or without a
// run to hand to; a new visit begins a new event.
#include "tests/features/pairing/PairingScreenFixture.h"
#include "features/pairing/browser/JVActivatorManualViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/core/JVProgressHUD.h"

#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "features/pairing/service/JVActivatorAPMDeviceCategory.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JarvoSmartAPMTrackProtocol.h"
#include "modulekit/JVModule.h"

namespace {

// The timed-event service, as the calls it received.
class PairingTrackEvents : public NSObject, public JarvoSmartAPMTrackProtocol {
    JV_CLASS(PairingTrackEvents, NSObject)
public:
    // The second argument of each service call is not kept, so a test can check only the step,
    // event name, identifier and infos.
    struct Call {
        std::string step, event, identifier;
        Value infos;
    };
    // The service is registered by class name and no test holds an instance, so the record is
    // static. It therefore outlives each test, and both SetUp and TearDown empty it.
    static inline std::vector<Call> calls;
    void beginEvent(const std::string& e, const Value&, const Value& infos, const std::string& id) override
    {
        calls.push_back({ "begin", e, id, infos });
    }
    void trackEvent(const std::string& e, const Value&, const Value& infos, const std::string& id) override
    {
        calls.push_back({ "track", e, id, infos });
    }
    void endEvent(const std::string& e, const Value&, const Value& infos, const std::string& id) override
    {
        calls.push_back({ "end", e, id, infos });
    }
};
JV_REGISTER_CLASS(PairingTrackEvents);

class PairingSelectionEventTest : public PairingScreenFixture {
protected:
    // The base fixture is set up first. The shared category object is then dropped, because a
    // selection left by an earlier test would turn the first tap here into a "track" instead of a
    // "begin".
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        PairingTrackEvents::calls.clear();
        JVActivatorAPMDeviceCategory::instanceDealloc();
        JVModule::registService(PairingTrackEvents::kClassName, JarvoSmartAPMTrackProtocol::kProtocolName);
    }
    void TearDown() override
    {
        // The last test has already unregistered the service by the time this runs, so the call
        // must also cope with a protocol that has no service.
        JVModule::moduleService()->unregistServiceOfProtocol(JarvoSmartAPMTrackProtocol::kProtocolName);
        JVActivatorAPMDeviceCategory::instanceDealloc();
        PairingTrackEvents::calls.clear();
        PairingScreenFixture::TearDown();
    }

    static Value soldOut(const char* pid, const char* name)
    {
        // The fourth argument is the text the tap is expected to show. Capability and category are
        // added because the begin event's infos are compared with exactly these values.
        Value item = product(pid, name, { 1 }, "No longer sold");
        item.set("capability", 1);
        item.set("category", "cz");
        return item;
    }

    // Hands "Home" over from a Wi-Fi step, as the flow shows it.
    void handOverFrom(const char* which, bool withRun, int& handed)
    {
        // Held as the base type so that the framing, tapping and removal below serve both kinds of
        // step.
        std::shared_ptr<UIView> view;
        // Any name other than "classic" selects the new step.
        if (std::string(which) == "classic") {
            auto step = JVAActivatorWiFiPasswordView::make();
            step->setSsid("Home", false);
            step->setPassword("kalvor-wifi");
            // Without a run no callback is set at all, so handed keeps its value. With one, the
            // callback holds handed by reference, so the caller's counter has to outlive the step.
            if (withRun)
                step->setOnNext([&handed](const std::string&, const std::string&) { ++handed; });
            view = step;
        } else {
            auto step = JVAActivatorNewWiFiPdView::make();
            step->setSsid("Home");
            step->setPassword("kalvor-wifi");
            if (withRun)
                step->setOnNext([&handed](const std::string&, const std::string&) { ++handed; });
            view = step;
        }
        view->setFrame(window->bounds());
        window->addSubview(view);
        settle(0.1);
        // A non-fatal check, so a missed tap still reaches the removal below.
        EXPECT_TRUE(tapId(std::string(which) == "classic" ? "add_device_confirm" : "add_device_confirm"));
        settle(0.1);
        // Both kinds of step use the same button identifier, and a test may call this several
        // times. A step left in the window could take the next call's tap.
        view->removeFromSuperview();
        settle();
    }
};

} // namespace

TEST_F(PairingSelectionEventTest, TheFirstTapBeginsLaterTapsStepAndTheWifiHandOverEnds)
{
    // One product sits in a group named "undefined" and the other in "Plugs". The first name
    // counts as no group, so the expected parents are "Electrical" and "Electrical-Plugs".
    Value electrical = Value::dict({ { "name", "Electrical" }, { "level1Code", "electrical" }, { "type", "2" },
        { "groups", Value::array({ Value::dict({ { "name", "undefined" },
                                       { "level3Items", Value::array({ soldOut("old.plug", "Old plug") }) } }),
                        Value::dict({ { "name", "Plugs" },
                            { "level3Items", Value::array({ soldOut("old.lamp", "Old lamp") }) } }) }) } });
    ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, Value::array({ electrical })));
    ASSERT_TRUE(openRoot());

    ASSERT_TRUE(tap("Old plug"));
    ASSERT_EQ(PairingTrackEvents::calls.size(), 1u);
    // A copy, not a reference: later taps push onto the vector, and its storage may move.
    auto begun = PairingTrackEvents::calls[0];
    EXPECT_EQ(begun.step, "begin");
    EXPECT_EQ(begun.event, JVActivatorAPMDeviceCategory::kEvent);
    EXPECT_EQ(begun.identifier.size(), 32u);
    // The whole dictionary is compared as JSON, so an additional key fails the test as surely as a
    // wrong value.
    EXPECT_EQ(begun.infos.toJSON(), Value::dict({ { "name", "Old plug" }, { "capability", 1 }, { "category", "cz" },
                                        { "parent_name", "Electrical" } }).toJSON())
        << "a product outside any group sits in its category";

    EXPECT_TRUE(shows("No longer sold")) << "a sold-out product says so and opens nothing";
    auto tip = JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow());
    ASSERT_TRUE(tip) << "as a tip in the main window, not an error to confirm";
    EXPECT_EQ(tip->type(), JVProgressHUDTypeLoadingTips);
    EXPECT_EQ(tip->iconImageView()->image(), UIImage::imageNamed(JVActivatorManualViewController::kSalingIcon));
    EXPECT_FALSE(shows(jv_localized("jv_alert_confirm")));
    EXPECT_FALSE(flowPage()) << "no pairing starts";
    // The clock has to pass the tip's full delay. Both products carry the same sold-out text, so a
    // lingering first tip could not be told from a second one.
    settle(JVProgressHUD::kTipsHideDelay);
    EXPECT_FALSE(shows("No longer sold")) << "the tip goes by itself";
    ASSERT_TRUE(tap("Old lamp"));
    ASSERT_EQ(PairingTrackEvents::calls.size(), 2u);
    EXPECT_EQ(PairingTrackEvents::calls[1].step, "track");
    EXPECT_EQ(PairingTrackEvents::calls[1].identifier, begun.identifier);
    // A named group is joined to its category with a hyphen.
    EXPECT_EQ(PairingTrackEvents::calls[1].infos["parent_name"], Value("Electrical-Plugs"));
    settle(JVProgressHUD::kTipsHideDelay);

    int handed = 0;
    // This step is built on its own, not opened by the tapped product. The event still ends,
    // because the selection lives in the shared category object and not in the page.
    handOverFrom("classic", true, handed);
    EXPECT_EQ(handed, 1);
    ASSERT_EQ(PairingTrackEvents::calls.size(), 3u);
    EXPECT_EQ(PairingTrackEvents::calls[2].step, "end");
    EXPECT_EQ(PairingTrackEvents::calls[2].identifier, begun.identifier);
    // Ending the event clears the selection, which is why the next tap is a "begin" again and not
    // another "track".
    EXPECT_FALSE(JVActivatorAPMDeviceCategory::shareInstance()->isSelected());

    // The same visit picks again: a new event under a new identifier.
    ASSERT_TRUE(tap("Old lamp"));
    ASSERT_EQ(PairingTrackEvents::calls.size(), 4u);
    EXPECT_EQ(PairingTrackEvents::calls[3].step, "begin");
    settle(JVProgressHUD::kTipsHideDelay);
}

TEST_F(PairingSelectionEventTest, BothWifiStepsEndTheEventEvenWithNoRunToHandTo)
{
    for (const char* which : { "classic", "new interaction" }) {
        for (bool withRun : { true, false }) {
            SCOPED_TRACE(std::string(which) + (withRun ? " with a run" : " alone"));
            // Emptied each round so that index 0 is this round's begin and index 1 its end.
            PairingTrackEvents::calls.clear();
            JVDeviceCategoryModel bulb;
            bulb.name = "Wi-Fi bulb";
            // The tap is reported directly, with no catalogue page open. SetUp runs once for all
            // four rounds, so each one relies on the previous hand-over having cleared the
            // selection.
            JVActivatorAPMDeviceCategory::shareInstance()->productTapped(bulb, "Lighting-Lamps");
            ASSERT_EQ(PairingTrackEvents::calls.size(), 1u);
            std::string identifier = PairingTrackEvents::calls[0].identifier;
            int handed = 0;
            handOverFrom(which, withRun, handed);
            // The counter separates the two cases, while the checks below are the same for both.
            EXPECT_EQ(handed, withRun ? 1 : 0);
            ASSERT_EQ(PairingTrackEvents::calls.size(), 2u);
            EXPECT_EQ(PairingTrackEvents::calls[1].step, "end");
            EXPECT_EQ(PairingTrackEvents::calls[1].identifier, identifier);
            EXPECT_FALSE(JVActivatorAPMDeviceCategory::shareInstance()->isSelected());
        }
    }
}

TEST_F(PairingSelectionEventTest, WithoutATimedEventServiceNothingIsRecordedAndTheStepStillHandsOver)
{
    JVModule::moduleService()->unregistServiceOfProtocol(JarvoSmartAPMTrackProtocol::kProtocolName);
    JVDeviceCategoryModel bulb;
    bulb.name = "Wi-Fi bulb";
    JVActivatorAPMDeviceCategory::shareInstance()->productTapped(bulb, "Lighting");
    // The selection is kept even though no service took the event.
    EXPECT_TRUE(JVActivatorAPMDeviceCategory::shareInstance()->isSelected());
    int handed = 0;
    handOverFrom("new interaction", true, handed);
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(PairingTrackEvents::calls.empty());
}
