// What the camera module does around its screens without a bell: taking
// the overlay opens the bell's panel as a doorbell's, declining opens
// nothing; no overlay over a panel; a full-screen call opens over the
// overlay and keeps it away; the camera kit's log events reach the
// analytics service under their mapped ids.

#include <gtest/gtest.h>

#include "features/camera/module/doorbell/JVCameraCallView.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/panel/screens/JVBasePanelViewController.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/camera/module/CameraModuleFixture.h"

namespace {

// Takes the panel service's place and keeps what it is asked to open. Only the overload with four
// arguments records; the other two openings do nothing, so a doorbell that went through one of
// them would leave the list empty and fail the size check.
class RecordingPanels : public NSObject, public JVPanelProtocol {
    JV_CLASS(RecordingPanels, NSObject)
public:
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) override { }
    std::string panelRootDir() override { return {}; }
    void cleanPanelCache() override { }
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&) override { }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value&, const Value& contextProps) override
    {
        // A null device is kept as an empty id, and the group only as whether one was given, so a
        // test compares plain values.
        opened.push_back({ device ? device->devId() : "", group != nullptr, contextProps });
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&, const Value&, bool, double, double) override { }
    void dispatchEventName(const std::string&, const Value&) override { }
    std::string rnVersionForApp() override { return {}; }
    struct Opened {
        std::string devId;
        bool group;
        Value context;
    };
    std::vector<Opened> opened;
};
JV_REGISTER_CLASS(RecordingPanels);

// Adds to the base fixture a cached home with one bell, and puts the two recording services where
// the module's code can look them up.
struct CameraModuleOverlay : CameraModuleTest {
    void SetUp() override
    {
        CameraModuleTest::SetUp();
        auto cache = JVHomeCacheService::sharedInstance();
        // The cache is a shared instance, so what an earlier test left is cleared before the home
        // goes in. The drain after the updates lets them land before a test asks for the bell.
        cache->reset();
        cache->drain();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        // The last argument is the gid of the home above, which ties the bell to it. The name is
        // what the overlay's title is later compared with.
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "bell1" }, { "name", "Back door bell" } })) }, 1);
        cache->drain();
        auto& mediator = JVPanelMediator::sharedInstance();
        mediator.setIsJVModule(false);
        mediator.registService(JVPanelProtocol::kProtocolName, panels);
        mediator.registService("JarvoSmartAPMEventProtocol", analytics);
    }
    void TearDown() override
    {
        // The mediator is shared too: services left registered would hand later tests this test's
        // recorders.
        auto& mediator = JVPanelMediator::sharedInstance();
        mediator.unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
        mediator.unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        mediator.setIsJVModule(true);
        JVHomeCacheService::sharedInstance()->reset();
        JVHomeCacheService::sharedInstance()->drain();
        CameraModuleTest::TearDown();
    }
    // Made together with the fixture object, so both recorders exist by the time SetUp registers
    // them.
    std::shared_ptr<RecordingPanels> panels = std::make_shared<RecordingPanels>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

} // namespace

TEST_F(CameraModuleOverlay, TakingTheOverlayOpensTheBellsPanelAsADoorbellsAndDecliningOpensNothing)
{
    struct Case {
        const char* button;
        bool opens;
    } cases[] = { { "doorbell_accept", true }, { "doorbell_decline", false } };
    for (const auto& c : cases) {
        // The recorder lives through both rounds. Clearing it makes the size check count this
        // round alone: 1 after accepting, 0 after declining.
        panels->opened.clear();
        module->showCallViewWithDeviceId("bell1");
        // The test holds the overlay itself, so it can still ask about the superview once the
        // module has let go of it.
        auto overlay = module->callView();
        ASSERT_NE(overlay, nullptr) << c.button;
        EXPECT_EQ(overlay->titleLabel()->text(), "Back door bell");
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.button)) << c.button;
        settle();
        EXPECT_EQ(module->callView(), nullptr) << c.button;
        EXPECT_EQ(overlay->superview(), nullptr) << c.button;
        // An ASSERT, because the checks below read the first entry, which must exist.
        ASSERT_EQ(panels->opened.size(), c.opens ? 1u : 0u) << c.button;
        if (c.opens) {
            EXPECT_EQ(panels->opened[0].devId, "bell1");
            EXPECT_FALSE(panels->opened[0].group);
            // Compared as the whole JSON text, so an additional key in the context fails as well
            // as a wrong type.
            EXPECT_EQ(panels->opened[0].context.toJSON(), R"({"type":"doorbell"})");
        }
    }
}

// The full-screen call outranks the overlay: an AC ring opens over a plain
// ring's overlay, and no overlay shows while a full-screen call is up.
TEST_F(CameraModuleOverlay, AFullScreenCallOpensOverTheOverlayAndNoOverlayOverIt)
{
    module->showCallViewWithDeviceId("bell1");
    auto overlay = module->callView();
    ASSERT_NE(overlay, nullptr);
    // The time is an absolute one in whole seconds, 25 ahead of the clock. With the clock at
    // 1000.4 it is 1025, so 24.6 seconds remain and the ring has not run out when the call is
    // checked.
    module->ac_showCallViewWithDeviceId_outTime("bell1", std::int64_t(NSDate::now().timeIntervalSince1970()) + 25);
    settle();
    auto call = module->acCallView();
    ASSERT_NE(call, nullptr) << "an AC ring opens while the overlay shows";
    EXPECT_TRUE(call->isInCall());
    EXPECT_EQ(nav->presentedViewController(), call);
    // The overlay is refused while the call stays up. The next request for an overlay can then be
    // turned down only because of the call, not because an overlay is already there.
    overlay->refuseAction();
    settle();
    ASSERT_EQ(module->callView(), nullptr);

    module->showCallViewWithDeviceId("bell1");
    EXPECT_EQ(module->callView(), nullptr) << "no overlay while the full-screen call is up";
    call->hide();
    settle();
    // Drops the test's own reference, so that it cannot keep the closed call alive while the next
    // overlay is asked for.
    call.reset();
    module->showCallViewWithDeviceId("bell1");
    EXPECT_NE(module->callView(), nullptr) << "the call closed: the overlay shows again";
}

// A device panel or a camera page anywhere on the stack, under other
// screens too, keeps the overlay away; the stack's other screens do not.
TEST_F(CameraModuleOverlay, NoOverlayWhileAPanelIsAnywhereOnTheStack)
{
    struct Case {
        const char* what;
        // A factory, so a row's controller is made when its round runs and not when the table is
        // built.
        std::function<std::shared_ptr<UIViewController>()> make;
        bool overlay;
    } cases[] = {
        { "a device panel", [] { return std::make_shared<JVBasePanelViewController>(); }, false },
        { "a camera page", [] { return std::make_shared<JVBaseCameraViewController>(); }, false },
        { "a plain screen", [] { return std::make_shared<UIViewController>(); }, true },
    };
    for (const auto& c : cases) {
        // The screen under test is covered by a plain one, so a check of the top screen alone
        // would wrongly let the overlay through. The last row has the same depth without a panel
        // and shows that depth itself does not matter.
        nav->pushViewController(c.make(), false);
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        module->showCallViewWithDeviceId("bell1");
        EXPECT_EQ(module->callView() != nullptr, c.overlay) << c.what;
        // Each round leaves no overlay and only the root screen behind, so the rows can be
        // reordered or added to without affecting one another.
        if (auto overlay = module->callView())
            overlay->refuseAction();
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// The events go in at the shared camera service, while the recorder is known only to the mediator,
// so a pass shows that the two are connected. Two names must come out under another id and the
// third unchanged.
TEST_F(CameraModuleOverlay, TheCameraKitsLogEventsReachTheAnalyticsUnderTheirIds)
{
    auto& service = JarvoSmartCameraService::sharedService();
    struct Case {
        const char* event;
        const char* id;
    } cases[] = {
        { "ipc_buy_now", "4WQvFqXV9h2bfLAaxy6UK" },
        { "error", "3db2038c506d76b19634649836e0147c" },
        { "ipc_preview_start", "ipc_preview_start" },
    };
    for (const auto& c : cases) {
        analytics->events.clear();
        service.putLogWithEvent(c.event, Value::dict({ { "devId", "bell1" } }));
        // Exactly one event is wanted: a log sent under both its own name and its mapped id would
        // fail here.
        ASSERT_EQ(analytics->events.size(), 1u) << c.event;
        EXPECT_EQ(analytics->events[0].first, c.id);
        EXPECT_EQ(analytics->events[0].second["devId"].stringValue(), "bell1");
    }
}

// The stored values, 2 and 4, differ from the 0 that is read once they are forgotten, so a 0
// cannot be mistaken for a kept value. The unrelated notification goes first, to show that not
// just any post clears them.
TEST_F(CameraModuleOverlay, ClearingTheAppsCachesForgetsTheCamerasPreferences)
{
    auto& service = JarvoSmartCameraService::sharedService();
    service.setAudioMode_forCamera(2, "bell1");
    service.setDefinition_forCamera(4, "bell1");
    NSNotificationCenter::defaultCenter().post("kNotificationUnrelated");
    EXPECT_EQ(service.audioModeForCamera("bell1"), 2);
    NSNotificationCenter::defaultCenter().post("kNotificationClearCache");
    EXPECT_EQ(service.audioModeForCamera("bell1"), 0);
    EXPECT_EQ(service.definitionForCamera("bell1"), 0);
}
