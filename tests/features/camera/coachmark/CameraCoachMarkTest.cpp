// The multi-camera coach mark against the local cloud: the run's one fetch
// of "jarvo.m.client.conf.get" stores the switch and the threshold (a
// value the answer lacks stays), the overlay shows over the home page of a
// tab bar with the bar darkened when the home has at least that many
// cameras, "I know" removes both, and a user sees it once; a screen over
// the home page shows nothing and records nothing.

#include <gtest/gtest.h>

#include "features/camera/coachmark/JVSmartBussniessMaskProtocolImpl.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "features/camera/coachmark/UIImageJVMask.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"

namespace {

using Mask = JVSmartBusinessMaskModuleProtocol;

// The id comes from the category alone, so two devices of one category share it: both "sp" entries
// of a list are "d-sp". The tests still expect them to count as two cameras, so counting goes by
// list entries and not by distinct ids.
std::shared_ptr<JarvoSmartDeviceModel> device(const char* category)
{
    auto d = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", std::string("d-") + category }, { "name", category } }));
    d->setCategory(category);
    return d;
}

// Runs the coach mark's service against the local cloud with a real window, tab bar and home page.
// Settings and seen users live in the key-value store, which outlasts a service object; that lets
// start() stand for a new run of the app, and it is why the fixture clears its keys before and
// after each test.
class CameraCoachMarkTest : public CloudCameraFixture {
protected:
    void SetUp() override
    {
        CloudCameraFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a half-made cloud.
        if (HasFatalFailure())
            return;
        JVSLKVOperator::createKVInstance();
        forget();
        resources.emplace();
        UIScreen::mainScreen()->reset();
        // The width of 375 is part of the expected numbers below, such as the icon's right edge at
        // 375 - 60 = 315.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        tabs = std::make_shared<UITabBarController>();
        home = std::make_shared<UIViewController>();
        tabs->setViewControllers({ home, std::make_shared<UIViewController>() });
        window->setRootViewController(tabs);
        window->layoutIfNeeded();
        JVSmartBussniessMaskRequest::resetShareInstance();
    }
    void TearDown() override
    {
        // The service goes first, then the window lets go of the controllers. The run loop is
        // drained while the stores still exist, and after that the shared request and the stored
        // keys are cleared, so late work cannot write into the next test.
        service.reset();
        // googletest calls TearDown even after a fatal failure in SetUp, so the window may not
        // have been made.
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        tabs.reset();
        home.reset();
        NSRunLoop::runUntilIdle();
        JVSmartBussniessMaskRequest::resetShareInstance();
        forget();
        resources.reset();
        CloudCameraFixture::TearDown();
    }
    static void forget() { JVSLKVOperator::removeValueForKeys({ Mask::kSwitchKey, Mask::kThresholdKey, Mask::kShownUsersKey }); }
    // Sets what the cloud will answer from now on. A nil value leaves that document as it is and
    // does not remove it, so an answer without a threshold needs the document removed as well. The
    // assertions return from this helper alone, hence the callers' ASSERT_NO_FATAL_FAILURE.
    void cloudSays(const Value& ipcSwitch, const Value& ipcThreshold)
    {
        if (!ipcSwitch.isNil()) {
            ASSERT_TRUE(cloud->store().putDocument("clientConf", "ipcSwitch", Value::dict({ { "value", ipcSwitch } })));
        }
        if (!ipcThreshold.isNil()) {
            ASSERT_TRUE(cloud->store().putDocument("clientConf", "ipcThreshold", Value::dict({ { "value", ipcThreshold } })));
        }
    }
    // A new run's service: its making fetches the settings.
    void start()
    {
        JVSmartBussniessMaskRequest::resetShareInstance();
        // Counted before the service is made, because making it sends the call. Comparing with
        // this count instead of with 1 lets a test start several runs.
        std::size_t before = cloud->receivedCalls(JVSmartBussniessMaskRequest::kApi).size();
        service = std::make_shared<JVSmartBussniessMaskProtocolImpl>();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCalls(JVSmartBussniessMaskRequest::kApi).size() > before; }, 30));
        // The wait above ends once the cloud has received the call. The answer still has to travel
        // back and be stored, and the tests read the store straight after start().
        testsupport::settleWork();
    }
    // Asks for the home view as the parent, so a mask that was made but has been taken off the
    // page counts as not shown.
    bool maskShown() const { return service->maskView() && service->maskView()->superview() == home->view(); }
    // Reads the stored list as it is, with order and duplicates kept, so a user recorded twice
    // would show up in the size.
    std::vector<std::string> seenUsers() const
    {
        std::vector<std::string> ids;
        Value list = JVSLKVOperator::arrayValueForKey(Mask::kShownUsersKey);
        for (const auto& id : list.arrayValue())
            ids.push_back(id.stringValue());
        return ids;
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<UIViewController> home;
    std::shared_ptr<JVSmartBussniessMaskProtocolImpl> service;
};

} // namespace

TEST_F(CameraCoachMarkTest, TheFetchStoresTheSwitchAndThresholdAndKeepsWhatTheAnswerLacks)
{
    ASSERT_NO_FATAL_FAILURE(cloudSays(Value(true), Value(2)));
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(JVSLKVOperator::boolValueForKey(Mask::kSwitchKey).boolValue());
    EXPECT_EQ(JVSLKVOperator::intValueForKey(Mask::kThresholdKey).intValue(), 2);
    EXPECT_EQ(cloud->receivedCalls(JVSmartBussniessMaskRequest::kApi).back().params.dictionaryValue().size(), 0u)
        << "asked without parameters";

    // Another run whose answer has only the switch keeps the threshold.
    ASSERT_TRUE(cloud->store().removeDocument("clientConf", "ipcThreshold"));
    // The switch changes from true to false while the threshold is left out. The new switch proves
    // that the second answer was stored, so the 2 that remains was really kept and not just left
    // by a fetch that did nothing.
    ASSERT_NO_FATAL_FAILURE(cloudSays(Value(false), Value()));
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(JVSLKVOperator::boolValueForKey(Mask::kSwitchKey).boolValue());
    EXPECT_EQ(JVSLKVOperator::intValueForKey(Mask::kThresholdKey).intValue(), 2);

    // A failed fetch keeps both.
    cloud->injectFault(CloudFault::serverError(JVSmartBussniessMaskRequest::kApi, "SYSTEM_ERROR", "busy"));
    // The cloud holds true and 5, both different from the stored false and 2, so a failed fetch
    // that still wrote anything would be seen.
    ASSERT_NO_FATAL_FAILURE(cloudSays(Value(true), Value(5)));
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(JVSLKVOperator::boolValueForKey(Mask::kSwitchKey).boolValue());
    EXPECT_EQ(JVSLKVOperator::intValueForKey(Mask::kThresholdKey).intValue(), 2);
}

// The home screen's entry and the mark read one configuration: asked for
// together, it is fetched once and both hear of it.
TEST_F(CameraCoachMarkTest, TheHomeEntryAndTheMarkShareOneFetch)
{
    ASSERT_NO_FATAL_FAILURE(cloudSays(Value(true), Value(1)));
    std::size_t before = cloud->receivedCalls(JVSmartBussniessMaskRequest::kApi).size();
    // start() is not used here, since it waits until the fetch is over. The second request has to
    // be made right after the service is created, while the first is still under way, for the two
    // to share one call.
    service = std::make_shared<JVSmartBussniessMaskProtocolImpl>();
    bool homeHeard = false;
    JVMultiCameraSettings::fetch([&] { homeHeard = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return homeHeard; }, 30));
    EXPECT_EQ(cloud->receivedCalls(JVSmartBussniessMaskRequest::kApi).size(), before + 1);
    // With the switch on and a threshold of 1, a single "sp" is enough, while a lone "dj" does not
    // count as a camera.
    EXPECT_TRUE(JVMultiCameraSettings::offered({ device("sp") }));
    EXPECT_FALSE(JVMultiCameraSettings::offered({ device("dj") }));
}

TEST_F(CameraCoachMarkTest, AHomeMeetsTheThresholdWithAtLeastThatManyCameras)
{
    // A home passes when its "sp" devices number at least the threshold and there is at least one
    // of them, so 0 behaves like 1. For example, "sp", "dj", "sp" holds two cameras: it passes at
    // 2 and fails at 3. A nil threshold passes for no home, not even one with a camera.
    struct Case {
        std::vector<const char*> categories;
        Value threshold;
        bool meets;
    } cases[] = {
        { { "sp", "dj", "sp" }, Value(2), true },
        { { "sp", "dj", "sp" }, Value(3), false },
        { { "sp", "sp", "sp" }, Value(2), true }, // more than enough
        { { "dj", "sp" }, Value(0), true },
        { { "sp" }, Value(0), true },             // the walk missed this one
        { {}, Value(0), false },          // no camera, nothing to point at
        { { "dj", "nvr" }, Value(0), false },
        { {}, Value(1), false },
        { { "sp", "nvr", "dvr" }, Value(2), false }, // stations are not cameras
        { { "sp" }, Value(), false },
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
        for (const char* category : c.categories)
            devices.push_back(device(category));
        // Calls the rule directly, without a cloud answer or a view, so a failure here lies in the
        // counting and not in the fetch or the overlay.
        EXPECT_EQ(JVSmartBussniessMaskProtocolImpl::isDevice_meetThreshold(devices, c.threshold), c.meets)
            << c.categories.size() << " devices, threshold " << c.threshold.toJSON();
    }
}

TEST_F(CameraCoachMarkTest, AThresholdOfNoneShowsNothingOnAHomeWithoutCameras)
{
    ASSERT_NO_FATAL_FAILURE(cloudSays(Value(true), Value(0)));
    ASSERT_NO_FATAL_FAILURE(start());
    service->showIPCMaskViewWithDevice_onView({}, home->view());
    service->showIPCMaskViewWithDevice_onView({ device("dj") }, home->view());
    EXPECT_FALSE(maskShown());
    EXPECT_TRUE(seenUsers().empty()) << "so the mark is still to come once a camera joins";
    // The same service and user as in the two calls before. Had either of them used up the user's
    // one showing, the mark would stay away here although a camera has now joined.
    service->showIPCMaskViewWithDevice_onView({ device("dj"), device("sp") }, home->view());
    EXPECT_TRUE(maskShown());
}

TEST_F(CameraCoachMarkTest, TheOverlayShowsOnceAUserOverTheHomePageAndItsTabBar)
{
    ASSERT_NO_FATAL_FAILURE(cloudSays(Value(true), Value(2)));
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> one { device("sp"), device("dj") };
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> two { device("sp"), device("dj"), device("sp") };

    service->showIPCMaskViewWithDevice_onView(one, home->view());
    EXPECT_FALSE(maskShown()) << "one camera is not enough";
    EXPECT_TRUE(seenUsers().empty());

    // A screen over the home page: nothing shows, nothing is recorded.
    auto over = std::make_shared<UIViewController>();
    // Presented without animation, and the run loop is drained so that the presentation is
    // complete before the service looks at the home page.
    home->presentViewController(over, false);
    NSRunLoop::runUntilIdle();
    // This list holds enough cameras and the user has not seen the mark, so the screen on top is
    // the one thing left to hold it back. The same call succeeds once that screen is gone.
    service->showIPCMaskViewWithDevice_onView(two, home->view());
    EXPECT_FALSE(maskShown());
    EXPECT_TRUE(seenUsers().empty());
    over->dismissViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();

    service->showIPCMaskViewWithDevice_onView(two, home->view());
    ASSERT_TRUE(maskShown());
    // Frames are read below, and they are valid only after a layout pass.
    window->layoutIfNeeded();
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_home_ipc_mask_tabbar")) << "the tab bar is darkened";
    std::string uid = JarvoSmartUser::sharedInstance()->uid();
    ASSERT_FALSE(uid.empty());
    // Compared before the button is tapped: the user is recorded at showing and not at closing, so
    // leaving the app with the mark still open counts as having seen it.
    EXPECT_EQ(seenUsers(), std::vector<std::string> { uid }) << "seen from the moment it shows";
    EXPECT_EQ(service->maskView()->iconView()->frame().maxX(), 375 - 60) << "no voice service";
    // Every text shows whole within the screen, the button under it.
    auto mask = service->maskView();
    for (const auto& label : { mask->titleLabel(), mask->tipLabel() }) {
        SCOPED_TRACE(label->text());
        CGRect f = label->frame();
        EXPECT_GE(f.minX(), JVSmartBussniessIPCMaskView::kTextMargin);
        EXPECT_LE(f.maxX(), 375 - JVSmartBussniessIPCMaskView::kTextMargin);
        // sizeThatFits, given the label's own width and plenty of height, tells how tall the whole
        // text is at that width. A shorter frame would cut off lines.
        EXPECT_GE(f.size.height, label->sizeThatFits({ f.size.width, 1000 }).height) << "no line cut";
    }
    // One and a half line heights lies between one line and two, so the check tells them apart
    // without depending on exact font metrics.
    EXPECT_GT(mask->tipLabel()->frame().size.height, mask->tipLabel()->font()->lineHeight() * 1.5)
        << "the demo's tip is longer than a line here: it wraps";
    EXPECT_GE(mask->knowButton()->frame().minY(), mask->tipLabel()->frame().maxY());

    ASSERT_TRUE(UITestDriver::tapView(*service->maskView()->knowButton()));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(maskShown());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_home_ipc_mask_tabbar"));

    // The list still meets the threshold and nothing covers the page, so the recorded user id is
    // what keeps the mark away. The size of 1 below shows that the refused call did not add the id
    // again.
    service->showIPCMaskViewWithDevice_onView(two, home->view());
    EXPECT_FALSE(maskShown()) << "once a user, on any home";
    EXPECT_EQ(seenUsers().size(), 1u);
}

// There is no fixture here, so the test changes the process's main bundle and main screen itself
// and has to put both back at its end, or later tests would look for pictures in a removed folder.
TEST(CameraCoachMarkPictures, ThePicturesComeFromTheMarksBundleAtTheScreensScale)
{
    UIScreen::mainScreen()->reset();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    for (double scale : { 1.0, 2.0, 3.0 }) {
        SCOPED_TRACE(scale);
        UIScreen::mainScreen()->setScale(scale);
        for (const char* name : { "jv_home_ipc_icon", "jv_home_ipc_line" }) {
            auto picture = UIImage_jvmask_imageNamed(name);
            ASSERT_TRUE(picture) << name;
            // Matching the scale exactly shows that each screen scale finds a picture made for it,
            // not a neighbouring one stretched to fit.
            EXPECT_EQ(picture->scale(), scale) << name;
        }
        // The size is in points and so stays 38 by 38 at each scale, although the pixels grow from
        // 38 to 76 and 114 a side.
        EXPECT_EQ(UIImage_jvmask_imageNamed("jv_home_ipc_icon")->size(), (CGSize { 38, 38 }));
        EXPECT_FALSE(UIImage_jvmask_imageNamed("jv_home_ipc_none"));
        EXPECT_FALSE(UIImage_jvmask_imageNamed(""));
    }
    auto mask = std::make_shared<JVSmartBussniessIPCMaskView>();
    EXPECT_TRUE(mask->iconView()->image()) << "the overlay shows its own pictures";
    testsupport::TempDir bare;
    // The same name was found a moment ago, so this also shows that the lookup follows the current
    // main bundle and does not hand back a picture kept from the earlier one.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bare.path().string()));
    EXPECT_FALSE(UIImage_jvmask_imageNamed("jv_home_ipc_icon")) << "no bundle, no picture";
    NSBundle::setMainBundle(nullptr);
    UIScreen::mainScreen()->reset();
}
