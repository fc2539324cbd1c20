// The base camera page in a headless window: it leaves when its device or
// gateway is removed, or when the device no longer reaches the user; it
// refuses a type-1 camera with the transport alert; it stops listening
// under another camera page; it turns between portrait and landscape, and
// not while hidden under another screen; and the time lines' day offset.

#include <gtest/gtest.h>

#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraDateHelpers.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIDevice.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Takes the place of a real panel: each layout the base page asks for is noted by name in order,
// so a test can compare the whole sequence and see a missing or doubled turn, and each device
// change is counted.
class OrientedCameraPage : public JVBaseCameraViewController {
    JV_CLASS(OrientedCameraPage, JVBaseCameraViewController)
public:
    void layoutForPortrait() override { layouts.push_back("portrait"); }
    void layoutForLandscap() override { layouts.push_back("landscape"); }
    void jsDeviceChange() override { ++groupChanges; }
    std::vector<std::string> layouts;
    int groupChanges { 0 };
};
JV_REGISTER_CLASS(OrientedCameraPage);

// `p2pType` is a Value and not a number, so one helper makes both the numeric 2 of "cam1" and the
// text "1" of "cam-old"; the refusal test relies on the text form being recognised too.
Value cameraJSON(const std::string& devId, Value p2pType)
{
    return Value::dict({ { "devId", devId }, { "name", "Porch camera" }, { "skills", Value::dict({ { "p2pType", p2pType } }) } });
}

struct BaseCameraPage : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        UIDevice::currentDevice()->reset();
        cache = JVHomeCacheService::sharedInstance();
        // The cache is one shared object for the whole process, so what an earlier test left in it
        // is cleared before this home is filled in.
        cache->reset();
        cache->drain();
        // The home's gid 4 has to agree with the id passed to updateDeviceList and
        // updateCurrentHomeId below; with another number the cameras would not belong to the
        // current home.
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 4 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(cameraJSON("cam1", 2)),
                                    JarvoSmartDeviceModel::fromJSON(cameraJSON("cam-old", "1")),
                                    JarvoSmartDeviceModel::fromJSON(cameraJSON("sub-cam", 2)) },
            4);
        cache->drain();
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(4);
        nav = std::make_shared<JVNavigationController>();
        // A plain screen lies at the bottom of the stack, so a camera page has something to return
        // to. The tests read the stack by its size: 2 while the page is open, 1 once it has left.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        // The pages leave the window before the home and the cache they depend on are emptied, and
        // the base fixture goes last, in the reverse order of SetUp.
        window->setRootViewController(nullptr);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        cache->reset();
        cache->drain();
        UIDevice::currentDevice()->reset();
        AlertTest::TearDown();
    }

    // Both ids are set before the push, because the page decides on appearing whether to refuse
    // its camera and which removals concern it. The push has no animation, and settle() lets the
    // appearance finish before the caller checks anything.
    std::shared_ptr<OrientedCameraPage> open(const std::string& devId, const std::string& gwId)
    {
        auto page = std::make_shared<OrientedCameraPage>();
        page->setDevId(devId);
        page->setGwId(gwId);
        nav->pushViewController(page, false);
        settle();
        return page;
    }
    // A nil payload is posted as no object at all, while an empty dictionary is still wrapped and
    // posted. The case "a payload without gateway" needs that difference: it sends a payload in
    // which "gwId" is absent.
    static void post(const char* name, Value payload = Value())
    {
        NSNotificationCenter::defaultCenter().post(name, payload.isNil() ? nullptr : JVNotificationPayload::make(std::move(payload)));
    }
    // Reads the last of the visible alert windows. The result is null both when no alert is up and
    // when that window's root is not an alert controller, so a test expecting an alert must check
    // it before use.
    static std::shared_ptr<JVAlertView> shownAlert()
    {
        auto windows = visibleAlertWindows();
        if (windows.empty())
            return nullptr;
        auto controller = std::dynamic_pointer_cast<JVAlertViewController>(windows.back()->rootViewController());
        return controller ? controller->alertView() : nullptr;
    }

    std::shared_ptr<JVHomeCacheService> cache;
    std::shared_ptr<JVNavigationController> nav;
};

} // namespace

TEST_F(BaseCameraPage, RemovingTheCameraOrItsGatewayReturnsToTheFirstPage)
{
    struct Case {
        const char* what;
        const char* notification;
        Value payload;
        bool leaves;
    } cases[] = {
        { "the camera itself", kNotificationGatewayRemoved, Value::dict({ { "gwId", "cam1" } }), true },
        { "a sub-device camera's gateway", kNotificationGatewayRemoved, Value::dict({ { "gwId", "station1" } }), true },
        { "an unrelated device", kNotificationGatewayRemoved, Value::dict({ { "gwId", "lamp7" } }), false },
        { "a group", kNotificationGroupRemoved, Value::dict({ { "groupId", "g1" } }), false },
        { "a payload without gateway", kNotificationGatewayRemoved, Value::dict(), false },
    };
    for (const auto& c : cases) {
        // The gateway case is recognised by its text in the table, so rewording that entry means
        // changing this line too. Otherwise the page would open as cam1 behind gateway cam1, and
        // the removal of "station1" would no longer concern it.
        std::string gw = std::string(c.what) == "a sub-device camera's gateway" ? "station1" : "cam1";
        auto page = open(gw == "station1" ? "sub-cam" : "cam1", gw);
        ASSERT_TRUE(page->observesDeviceNotifications()) << c.what;
        post(c.notification, c.payload);
        settle();
        EXPECT_EQ(nav->viewControllers().size(), c.leaves ? 1u : 2u) << c.what;
        EXPECT_TRUE(visibleAlertWindows().empty()) << c.what << ": a removal leaves without an alert";
        // In the cases where the page stays, this takes it off, so each round starts from the root
        // alone and the sizes 1 and 2 keep their meaning.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(BaseCameraPage, ASharedListUpdateLeavesOnlyWhenTheCameraIsGoneFromTheHome)
{
    auto page = open("cam1", "cam1");
    // This notice carries no payload and names no device, so the page has to look its camera up in
    // the cache to decide whether to stay.
    post(kNotificationSharedListUpdate);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "still in the home's device list";
    EXPECT_TRUE(visibleAlertWindows().empty());

    // Moved to the list of devices shared to the user: still reachable.
    auto shared = JarvoSmartDeviceModel::fromJSON(cameraJSON("cam1", 2));
    shared->setIsShare(true);
    // Home 4's own list is emptied in the same step, so that the shared list alone can account for
    // cam1 in the check that follows.
    cache->updateDeviceList({}, 4);
    cache->updateSharedDeviceList({ shared });
    cache->drain();
    post(kNotificationSharedListUpdate);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "in the shared list";

    // Now neither list holds cam1, which is the one state in which the page leaves and says why.
    cache->updateSharedDeviceList({});
    cache->drain();
    post(kNotificationSharedListUpdate);
    settle();
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "This device is no longer in your homes");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The removal observers stopped first: another update shows no second alert.
    post(kNotificationSharedListUpdate);
    settle();
    EXPECT_EQ(visibleAlertWindows().size(), 1u);
}

TEST_F(BaseCameraPage, ATypeOneCameraIsRefusedWithTheTransportAlert)
{
    struct Case {
        const char* devId;
        bool refused;
    } cases[] = { { "cam-old", true }, { "cam1", false } };
    // The refused camera comes first on purpose. Its alert is closed by pressing the button, so
    // the round for cam1 also shows that no alert was left behind.
    for (const auto& c : cases) {
        auto page = open(c.devId, c.devId);
        EXPECT_EQ(page->isShowingTransportAlert(), c.refused) << c.devId;
        auto alert = shownAlert();
        if (!c.refused) {
            EXPECT_EQ(alert, nullptr) << c.devId;
            continue;
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "This camera needs a connection this app does not offer");
        EXPECT_EQ(buttonTitles(*alert), std::vector<std::string> { "OK" });
        ASSERT_FALSE(alert->alertBtns().empty());
        // The press goes through the button's own control event, so the handler wired to the alert
        // does the popping and not the test.
        alert->alertBtns()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
        settle();
        EXPECT_EQ(nav->viewControllers().size(), 1u) << "its button pops the page";
    }
}

TEST_F(BaseCameraPage, AnotherCameraPageOverItStopsItsListeningUntilItShowsAgain)
{
    auto page = open("cam1", "cam1");
    // A plain view controller is no camera page, so it hides the page without taking over its
    // notices. The second half of the test pushes a camera page instead and expects the opposite.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    EXPECT_TRUE(page->observesDeviceNotifications()) << "a settings screen over it keeps it listening";
    nav->popViewControllerAnimated(false);
    settle();
    auto playback = open("cam1", "cam1");
    EXPECT_FALSE(page->observesDeviceNotifications());
    // Both pages show cam1, so only the one on top may act on the notice: the counts must be 0
    // below and 1 above. If the lower page still listened, one change would be handled twice.
    post("kNotificationGroupInfoUpdate");
    EXPECT_EQ(page->groupChanges, 0);
    EXPECT_EQ(playback->groupChanges, 1);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(page->observesDeviceNotifications()) << "listening again once shown";
}

TEST_F(BaseCameraPage, FullScreenTurnsToLandscapeAndBack)
{
    auto page = open("cam1", "cam1");
    EXPECT_TRUE(page->isPortrait());
    // The same action serves both ways: it goes by the page's present orientation, so the first
    // call turns to landscape and the second back to portrait.
    page->fullscreenAction();
    EXPECT_FALSE(page->isPortrait());
    EXPECT_EQ(page->jv_preferredOrientationForWindowRotation(), UIInterfaceOrientation::LandscapeRight);
    page->fullscreenAction();
    EXPECT_TRUE(page->isPortrait());
    // Two turns must give exactly two layouts. The comparison covers the whole list, so a second
    // layout for the same turn, for example one set off by the device's own change, would fail
    // here.
    EXPECT_EQ(page->layouts, (std::vector<std::string> { "landscape", "portrait" }));
    EXPECT_EQ(UIDevice::currentDevice()->orientation(), UIDeviceOrientation::Portrait);
    EXPECT_EQ(page->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskAllButUpsideDown));
    // While the app is inactive the page refuses to rotate, and becoming active lifts that again;
    // the two calls have to come in pairs.
    page->willResignActive();
    EXPECT_FALSE(page->canRotate());
    page->didBecomeActive();
    EXPECT_TRUE(page->canRotate());
}

// Under any screen pushed over it a page knows it is hidden and lays out
// for no turn of the phone; shown again, it does both again.
TEST_F(BaseCameraPage, AHiddenPageKnowsItAndFollowsNoTurnUntilShownAgain)
{
    // Acts out a turn of the phone. The orientation is first set to 0, so the wanted value counts
    // as a change even if the device already had it; the status bar notice is then posted by hand.
    // In this test 3 leads to landscape and 1 to portrait.
    auto turn = [](long orientation) {
        auto device = UIDevice::currentDevice();
        device->setOrientation(0);
        device->setOrientation(orientation);
        post(kJVStatusBarOrientationNotification);
    };
    auto page = open("cam1", "cam1");
    EXPECT_FALSE(page->hasDisappeared());
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    EXPECT_TRUE(page->hasDisappeared());
    // The two hidden turns end at 1, the way the phone was held before, so the page comes back to
    // an unchanged orientation and the later list holds just the one "landscape" from the turn
    // after it.
    turn(3);
    turn(1);
    EXPECT_TRUE(page->layouts.empty()) << "hidden: no layout for a turn";
    EXPECT_TRUE(page->isPortrait());
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(page->hasDisappeared());
    turn(3);
    EXPECT_EQ(page->layouts, std::vector<std::string> { "landscape" });
    EXPECT_FALSE(page->isPortrait());
    turn(1);
    EXPECT_TRUE(page->isPortrait());
}

TEST(CameraDateHelpers, TheDayOffsetCountsFromTheUTCDaysStart)
{
    // The offset is the time left after whole days of 86400 seconds: 90000 gives 3600. Times
    // before 1970 must not give a negative remainder, so -3600 is counted from the start of its
    // own day: 86400 - 3600 = 82800. Fractions of a second are kept, as 86399.5 shows.
    struct Case {
        double at, offset;
    } cases[] = {
        { 86400 + 3600, 3600 },           // 1970-01-02 01:00:00
        { 0, 0 },
        { 1'766'880'000, 0 },             // a midnight
        { 1'766'880'000 + 86399.5, 86399.5 },
        { -3600, 82800 },                 // 1969-12-31 23:00:00
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(jv_timeIntervalSinceCurrentDay(NSDate::dateWithTimeIntervalSince1970(c.at)), c.offset) << c.at;
    // The default time zone is shared by the whole process, so it is put back below. The check
    // between uses EXPECT, which carries on after a failure, so the reset is still reached. Tokyo
    // is nine hours ahead all year: 1000 becomes 1000 + 32400 = 33400.
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Tokyo"));
    EXPECT_DOUBLE_EQ(jv_localDateWithGMTTimeInterval(1000).timeIntervalSince1970(), 1000 + 9 * 3600);
    NSTimeZone::setDefaultTimeZone(std::nullopt);
}
