// The container of a script camera panel on the platform clock: it puts
// its camera into the panel context before the bundle runs; it tells the
// bundle when it leaves and comes back (not on its first appearance), and
// when the app goes to the background and returns; 15 s in the background
// let the camera go, a return within them keeps it; a second camera panel
// resets the landscape flag and, once shown, is the only camera panel in
// the stack; its first appearance asks the upgrade service for an
// automatic check of an own, online camera only, in the camera's settings
// theme. An audio interruption
// counts as the background, a return from a web page is told, each
// appearance is announced with the back swipe off, and a camera needing
// the transport this app lacks is refused.

#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/script/panel/JVRCTCameraPanelViewController.h"
#include <fstream>

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/panel/JVOTAGeneralProtocol.h"
#include "features/panel/JVPanelMediator.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "platform/script/ScriptEngine.h"
#include "tests/features/panel/script/FakePanelDeviceKit.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

namespace fs = std::filesystem;

namespace {

// The upgrade service the panels find through the mediator: it writes down
// each check it is asked for.
class RecordingUpgradeService : public NSObject, public JVOTAGeneralProtocol {
public:
    // One request as it arrived. The device id is copied out as text, so a record stays readable
    // whatever later happens to the model.
    struct Check {
        std::string devId;
        bool isManual;
        unsigned theme;
    };
    // A null device is still recorded, with an empty id, so the number of checks stays right and a
    // comparison with "cam1" fails instead of crashing.
    void checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool isManual, unsigned theme) override
    {
        checks.push_back({ device ? device->devId() : std::string(), isManual, theme });
    }
    std::vector<Check> checks;
};

// Runs a real panel in a real navigation stack on one thread. Time moves when a test advances the
// clock and queued work runs when the loop is drained, so each step is followed by runUntilIdle
// before anything is compared. The contexts, the device kit and the main bundle are shared by the
// process, so SetUp installs them and TearDown takes them away again.
class CameraScriptContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's thread takes the part of the main thread, which lets the runUntilIdle calls
        // below drain the main queue from here.
        NSRunLoop::adoptCurrentThreadAsMain();
        // With a hand-driven clock the 15 s limit can be met from both sides, at 14 s and at 15.1
        // s, without waiting.
        clock = ManualClock::install();
        kit = std::make_shared<FakePanelDeviceKit>();
        kit->home = JarvoSmartHomeModel::fromJSON(Value::dict({ { "homeId", 9 }, { "name", "Home" } }));
        kit->home->setHomeId(9);
        JVRCTPanelDeviceKit::setShared(kit);
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        // The context outlives each test, so a camera or a landscape flag left in it would reach
        // the next panel.
        JVRCTCameraPanelContext::sharedInstance().reset();
        kit->addDevice("cam1")->setName("Porch camera");
        fs::path folder = dir.path() / "panel" / "camera_1.0_biz";
        fs::create_directories(folder);
        bundle = (folder / "main.jsbundle").string();
        // The bundle notes the three event names in the order they arrive in a global array, which
        // events() reads back later. Its component draws an empty view, since what is tested is
        // the container around it.
        std::ofstream(bundle) << "var events = [];\n"
            << "['enterBackgroundEvent', 'enterForegroundEvent', 'backFromActivityBrowser'].forEach(function (name) {\n"
            << "  DeviceEventEmitter.addListener(name, function () { events.push(name); }); });\n"
            << "AppRegistry.registerComponent('JVRCTApp', function () { return function (p, root) { root.render(h('View', null)); }; });\n";
        window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
        window->makeKeyAndVisible();
        // A plain controller stays at the bottom of the stack, so one open panel makes a stack of
        // two and a closed panel leaves one.
        nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        // The panels leave the stack first, while the window, the clock and the device kit still
        // exist, and the loop is drained so that their disappearance is handled before the
        // references go.
        nav->setViewControllers({ nav->viewControllers().front() }, false);
        NSRunLoop::runUntilIdle();
        panels.clear();
        window->setRootViewController(nullptr);
        window->setHidden(true);
        window.reset();
        nav.reset();
        // 20 s is more than the 15 s a panel waits in the background, so a wait still pending runs
        // out here and not during the next test.
        clock->advance(20);
        NSRunLoop::runUntilIdle();
        JVRCTPanelContext::setCurrentPanelContext(nullptr);
        JVRCTCameraPanelContext::sharedInstance().reset();
        JVRCTPanelDeviceKit::setShared(nullptr);
        NSBundle::setMainBundle(nullptr);
    }
    // Opens a panel for cam1 and returns once it has appeared and its script is quiet. Device
    // state such as online, shared, skills or ui name must be set before this call, because the
    // first appearance already acts on it.
    std::shared_ptr<JVRCTCameraPanelViewController> push()
    {
        auto panel = std::make_shared<JVRCTCameraPanelViewController>();
        panel->setDevice(kit->devices["cam1"]);
        panel->setBundle(bundle, true);
        panel->setExtraInitialProps(Value::dict());
        nav->pushViewController(panel, false);
        // Three waits in a row: the main loop carries out the appearance, the bridge finishes the
        // script work that this started, and the second drain handles what the script side sent
        // back to the main loop.
        NSRunLoop::runUntilIdle();
        panel->bridge()->waitForIdle();
        NSRunLoop::runUntilIdle();
        // The fixture keeps a reference, so popping a panel in a test does not destroy it at once.
        // The references are dropped in TearDown.
        panels.push_back(panel);
        return panel;
    }
    // The events the bundle of `panel` heard so far.
    Value events(const std::shared_ptr<JVRCTCameraPanelViewController>& panel)
    {
        // The text is shared with the block handed to the bridge, so it exists for as long as
        // either side needs it. It is read after waitForIdle, when the block has run.
        auto out = std::make_shared<std::string>();
        panel->bridge()->performWithEngine([out](ScriptEngine& e) { e.evaluate("JSON.stringify(events)", "probe.js", out.get()); });
        panel->bridge()->waitForIdle();
        NSRunLoop::runUntilIdle();
        // A text that does not parse, such as the empty one left when the script fails, becomes a
        // nil value instead of an access to an empty optional.
        return Value::fromJSON(*out).value_or(Value());
    }
    static Value list(std::initializer_list<const char*> names)
    {
        Value out = Value::array();
        for (const char* n : names)
            out.append(std::string(n));
        return out;
    }

    // Declared first and therefore destroyed last, so the folder holding the bundle file outlives
    // the other members.
    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<FakePanelDeviceKit> kit;
    std::string bundle;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::vector<std::shared_ptr<JVRCTCameraPanelViewController>> panels;
};

} // namespace

TEST_F(CameraScriptContainerTest, TheCameraIsInTheContextAndTheBundleHearsLeavingAndComingBack)
{
    auto panel = push();
    auto& context = JVRCTCameraPanelContext::sharedInstance();
    // Two null cameras would compare equal on the next line, so a panel without a camera has to
    // stop the test here.
    ASSERT_NE(panel->camera(), nullptr);
    EXPECT_EQ(context.camera(), panel->camera());
    EXPECT_EQ(context.rootVC(), panel);
    EXPECT_FALSE(panel->isFirstLoad()) << "it has appeared";
    EXPECT_EQ(events(panel), Value::array()) << "no foreground event on the first appearance";
    EXPECT_TRUE(UIApplication::sharedApplication()->isIdleTimerDisabled()) << "the screen stays on";

    // Covering the panel with another controller is how it leaves, and popping that controller is
    // how it comes back. The app itself stays in front, yet the bundle hears the same two events
    // as for the app's background.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    NSRunLoop::runUntilIdle();
    nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(events(panel), list({ "enterBackgroundEvent", "enterForegroundEvent" }));

    // The camera goes only after 15 s in the background.
    auto& center = NSNotificationCenter::defaultCenter();
    // A notice to post, the time that then passes, and whether the wait for letting the camera go
    // is still running at the end of that time.
    struct Step {
        const char* notice;
        double seconds;
        bool pending;
    };
    // 14 s is under the limit, so the wait is still pending. The return cancels it, and 30 s more
    // start nothing. The second background begins a new wait from zero, which has run out at 15.1
    // s.
    const Step steps[] = {
        { UIApplicationDidEnterBackgroundNotification, 14, true },
        { UIApplicationWillEnterForegroundNotification, 30, false },
        { UIApplicationDidEnterBackgroundNotification, 15.1, false },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.notice);
        center.post(s.notice);
        clock->advance(s.seconds);
        NSRunLoop::runUntilIdle();
        // False has two meanings here: in the second step the wait was cancelled, in the third it
        // ran out.
        EXPECT_EQ(panel->disconnectPending(), s.pending);
    }
    // The first two entries come from the push and pop above, the other three from the three
    // steps. Each event belongs to its notice; the end of the 15 s adds none.
    EXPECT_EQ(events(panel), list({ "enterBackgroundEvent", "enterForegroundEvent", "enterBackgroundEvent",
                                 "enterForegroundEvent", "enterBackgroundEvent" }));
}

TEST_F(CameraScriptContainerTest, ASecondCameraPanelIsTheOnlyOneLeftAndStartsInPortrait)
{
    auto first = push();
    // The flag is set straight on the shared context, without turning a device. The panel's
    // supported orientations follow it, as the expectations before and after the reset show.
    JVRCTCameraPanelContext::sharedInstance().setIsLandscape(true);
    EXPECT_EQ(first->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskLandscapeRight));
    // The hook is called directly with a panel that is not pushed. This shows that the flag is
    // reset when the older panel learns of the coming one, before a second panel has appeared.
    first->jv_naviWillPushViewController(std::make_shared<JVRCTCameraPanelViewController>());
    EXPECT_FALSE(JVRCTCameraPanelContext::sharedInstance().isLandscape());
    EXPECT_EQ(first->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    auto second = push();
    auto stack = nav->viewControllers();
    // The root controller and the second panel. Had the first panel stayed, the stack would hold
    // three.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.back(), second);
    EXPECT_NE(stack.front(), first) << "the older camera panel left the stack";
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().camera(), second->camera());
}

TEST_F(CameraScriptContainerTest, TheFirstAppearanceChecksTheFirmwareOfAnOwnOnlineCameraOnly)
{
    auto& mediator = JVPanelMediator::sharedInstance();
    // The mediator is shared by the process, so the flag's value is remembered and put back after
    // the loop.
    bool wasModule = mediator.isJVModule();
    mediator.setIsJVModule(false);
    auto upgrades = std::make_shared<RecordingUpgradeService>();
    mediator.registService(JVOTAGeneralProtocol::kProtocolName, upgrades);
    // Each refused row breaks one condition and keeps the other, which shows that being offline or
    // being shared is each enough to prevent the check.
    const struct {
        const char* name;
        bool online, shared;
        bool checked;
    } cases[] = {
        { "own and online", true, false, true },
        { "offline", false, false, false },
        { "shared with the user", true, true, false },
    };
    for (const auto& c : cases) {
        upgrades->checks.clear();
        // All rows use the same device model, so both flags are set each time; otherwise the
        // offline row would carry over into the shared one.
        auto model = kit->devices["cam1"];
        model->setIsOnline(c.online);
        model->setIsShare(c.shared);
        auto panel = push();
        // An assertion and not an expectation, because the first record is read just below. The
        // expected number is 1 for the own online camera and 0 for the other two.
        ASSERT_EQ(upgrades->checks.size(), c.checked ? 1u : 0u) << c.name;
        if (c.checked) {
            EXPECT_EQ(upgrades->checks[0].devId, "cam1") << c.name;
            EXPECT_FALSE(upgrades->checks[0].isManual) << c.name << ": not a check the user asked for";
        }
        // Back and shown again: no second check.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        NSRunLoop::runUntilIdle();
        nav->popViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(upgrades->checks.size(), c.checked ? 1u : 0u) << c.name;
        // Now the panel itself is popped, so the next row opens a new one, which has a first
        // appearance of its own.
        nav->popViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
    mediator.unregistServiceOfProtocol(JVOTAGeneralProtocol::kProtocolName);
    mediator.setIsJVModule(wasModule);
}

// The automatic check asks for the dark theme (1) exactly when the camera's
// settings are dark: always for the live panel's cameras, and for others
// when their cached panel configuration is of the new generation with a
// theme other than "1".
TEST_F(CameraScriptContainerTest, TheAutomaticFirmwareCheckTakesTheCamerasSettingsTheme)
{
    auto& mediator = JVPanelMediator::sharedInstance();
    bool wasModule = mediator.isJVModule();
    mediator.setIsJVModule(false);
    auto upgrades = std::make_shared<RecordingUpgradeService>();
    mediator.registService(JVOTAGeneralProtocol::kProtocolName, upgrades);
    auto settings = JarvoSmartCameraSettingManager::sharedManager();
    // Puts the shared state back from a destructor, so it also happens when an assertion in the
    // loop leaves the test early.
    struct Restore {
        std::shared_ptr<JarvoSmartCameraSettingManager> settings;
        JVPanelMediator& mediator;
        bool wasModule;
        ~Restore()
        {
            // A nil configuration takes the cached one away, so a later test that opens cam1 does
            // not inherit a theme.
            settings->setConfig_forDeivce(Value(), "cam1");
            mediator.unregistServiceOfProtocol(JVOTAGeneralProtocol::kProtocolName);
            mediator.setIsJVModule(wasModule);
        }
    } restore { settings, mediator, wasModule };
    // The second row carries theme "1", which means light in the last row, and still expects 1:
    // for commonCamera2 the ui name decides before the configuration is looked at. The fourth row
    // has the dark theme "0" but version 0, so the theme alone is not enough.
    const struct {
        const char* what;
        const char* uiName;
        Value config;  // the cached panel configuration; nil: none
        unsigned theme;
    } cases[] = {
        { "the live panel's camera", "commonCamera2", Value(), 1 },
        { "the live panel's camera, whatever its configuration", "commonCamera2",
            Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } }), 1 },
        { "no configuration", "commonCamera", Value(), 0 },
        { "the old generation", "commonCamera", Value::dict({ { "settingPanelVersion", 0 }, { "settingTheme", "0" } }), 0 },
        { "the new generation, dark", "commonCamera", Value::dict({ { "settingPanelVersion", 2 }, { "settingTheme", "0" } }), 1 },
        { "the new generation, light", "commonCamera", Value::dict({ { "settingPanelVersion", 2 }, { "settingTheme", "1" } }), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        upgrades->checks.clear();
        auto model = kit->devices["cam1"];
        model->setIsOnline(true);
        model->setIsShare(false);
        model->setUiName(c.uiName);
        // Set for every row, nil included, so that a configuration from the row before cannot
        // decide this one.
        settings->setConfig_forDeivce(c.config, "cam1");
        push();
        ASSERT_EQ(upgrades->checks.size(), 1u);
        EXPECT_EQ(upgrades->checks[0].theme, c.theme);
        EXPECT_FALSE(upgrades->checks[0].isManual);
        nav->popViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(CameraScriptContainerTest, AnInterruptionAWebPageAndEachAppearanceReachTheBundle)
{
    int announced = 0;
    // Serves purely as the observer's identity: its address is what removeObserver is given at the
    // end.
    auto owner = std::make_shared<int>(0);
    // The block counts into a local variable by reference, so the observer must be removed before
    // that variable goes out of scope.
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationEnterCameraPreviewView,
        [&](const NSNotification&) { ++announced; });
    auto panel = push();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(announced, 1);
    // The recognizer belongs to the navigation controller and not to the panel, so the panel has
    // to give it back whenever another page covers it.
    auto backSwipe = nav->interactivePopGestureRecognizer();
    ASSERT_NE(backSwipe, nullptr);
    EXPECT_FALSE(backSwipe->isEnabled()) << "the panel's gestures are the video's";

    // An interruption is the background: its end within 15 s keeps the
    // camera, a type of no meaning changes nothing.
    auto interrupt = [](std::int64_t type) {
        // The notice carries no sender; the type in its user info is what tells a beginning from
        // an end.
        NSNotificationCenter::defaultCenter().post(kJVAudioSessionInterruptionNotificationName, nullptr,
            Value::dict({ { kJVAudioSessionInterruptionTypeKey, type } }));
        NSRunLoop::runUntilIdle();
    };
    struct Step {
        std::int64_t type;
        double seconds;
        bool pending;
    };
    // 14 s leave the wait pending, and the end cancels it for the next 20 s. Type 7 is neither a
    // beginning nor an end and starts no wait. The last beginning runs past the limit at 15.1 s.
    const Step steps[] = { { kJVAudioSessionInterruptionTypeBegan, 14, true }, { kJVAudioSessionInterruptionTypeEnded, 20, false },
        { 7, 0, false }, { kJVAudioSessionInterruptionTypeBegan, 15.1, false } };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.type);
        interrupt(s.type);
        clock->advance(s.seconds);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(panel->disconnectPending(), s.pending);
    }
    // The end of an interruption is reported as a return even after the wait has run out. Five
    // notices have been posted by now and four events are heard, because type 7 gave none.
    interrupt(kJVAudioSessionInterruptionTypeEnded);
    EXPECT_EQ(events(panel), list({ "enterBackgroundEvent", "enterForegroundEvent", "enterBackgroundEvent", "enterForegroundEvent" }));

    // Back from a web page the panel opened: told once, then forgotten.
    auto context = panel->panelContext();
    ASSERT_NE(context, nullptr);
    // Set by hand in place of the script opening a page. The next return to the panel reads the
    // flag and clears it.
    context->setIsInHybrid(true);
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(backSwipe->isEnabled()) << "given back while the panel is hidden";
    nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(backSwipe->isEnabled());
    EXPECT_FALSE(context->isInHybrid());
    EXPECT_EQ(announced, 2);
    // The same trip with the flag already cleared, so it has to bring the usual pair of events and
    // no backFromActivityBrowser.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    NSRunLoop::runUntilIdle();
    nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    // Four events from the interruptions, three from the first trip, with the web page event after
    // the foreground one, and two from the second trip.
    EXPECT_EQ(events(panel), list({ "enterBackgroundEvent", "enterForegroundEvent", "enterBackgroundEvent", "enterForegroundEvent",
                                 "enterBackgroundEvent", "enterForegroundEvent", "backFromActivityBrowser",
                                 "enterBackgroundEvent", "enterForegroundEvent" }));
    // One for the push and one for each of the two returns.
    EXPECT_EQ(announced, 3);
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
}

TEST_F(CameraScriptContainerTest, ACameraNeedingTheOtherTransportIsRefusedAndItsPanelCloses)
{
    // Alerts live in windows of their own, outside the navigation stack, so emptying the stack
    // would not remove them. The destructor does, even after a failed assertion.
    struct Reset {
        ~Reset()
        {
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            NSRunLoop::runUntilIdle();
        }
    } reset;
    // Looks for a visible alert window whose root is an alert controller and returns its alert, or
    // null when there is none.
    auto shownAlert = []() -> std::shared_ptr<JVAlertView> {
        for (auto& w : UIWindow::windows())
            if (w->isKindOfClass(JVAlertViewWindow::kClassName) && !w->isHidden())
                if (auto controller = std::dynamic_pointer_cast<JVAlertViewController>(w->rootViewController()))
                    return controller->alertView();
        return nullptr;
    };
    // The accepted camera comes first and its panel is left open. The refused panel then replaces
    // it as the one camera panel in the stack, which is why closing that panel leaves just the
    // root controller.
    struct Case {
        int p2pType;
        bool refused;
    } cases[] = { { 2, false }, { 1, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p2pType);
        kit->devices["cam1"]->setSkills(Value::dict({ { "p2pType", c.p2pType } }));
        push();
        // The clock stands still unless it is moved, so the alert is given a second to appear, and
        // the accepted camera the same second to show that none does.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        auto alert = shownAlert();
        if (!c.refused) {
            EXPECT_EQ(alert, nullptr);
            EXPECT_EQ(nav->viewControllers().size(), 2u);
            continue;
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), jv_localized("ipc_tutk_not_support"));
        // Exactly one button, so the user has no other choice than to confirm; it also makes the
        // index below valid.
        ASSERT_EQ(alert->alertBtns().size(), 1u);
        EXPECT_EQ(alert->alertBtns()[0]->currentTitle().value_or(""), jv_localized("jv_alert_confirm"));
        alert->alertBtns()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(nav->viewControllers().size(), 1u) << "its button closes the panel";
    }
}
