/*
 * Drives the panel push helper and the panel factory on a manual clock, so that each push can be
 * checked to the exact moment. The helper holds one screen at a time and releases it when its
 * content shows or when a timer runs out. The factory checks a request, prepares the panel, fills
 * in the screen and passes it on, and answers its caller through a completion. Both keep state for
 * the whole process, so the fixtures replace their hooks with recording ones and put them back
 * afterwards. Held screens have to be released before the next test, or its first request would
 * find the helper busy.
 */
#include <gtest/gtest.h>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/bundles/JVPanelDeviceFields.h"
#include "features/panel/screens/JVPanelModuleImpl.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "features/panel/screens/JVRNPanelVCPushHelper.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIView.h"
#include "tests/support/AppResources.h"

namespace {

// A panel screen that records what the factory and the helper gave it.
class RecordingPanelScreen : public UIViewController, public JVPanelLoadingScreen, public JVPanelScreenSetters {
    JV_CLASS(RecordingPanelScreen, UIViewController)
public:
    // Null until the view has loaded. The content notification carries this object, so it is how
    // the helper tells one screen's content from another's.
    std::shared_ptr<NSObject> panelRootView() const override { return m_root; }
    void setShowLoading(bool showLoading) override { shownWithMask = showLoading; }
    void viewDidLoad() override { m_root = std::make_shared<UIView>(); }

    // Each setter adds to one list, so a test can compare the order as well as the values. Setters
    // that take whole objects leave only a label.
    void setGwId(const std::string& v) override { calls.push_back("gwId=" + v); }
    void setDevId(const std::string& v) override { calls.push_back("devId=" + v); }
    // The id is kept separately because the factory may hand over a different record from the one
    // its caller passed in.
    void setDevice(const std::shared_ptr<JarvoSmartDeviceModel>& d) override
    {
        calls.push_back("device");
        deviceId = d ? d->devId() : std::string();
    }
    void setUiId(const std::string& v) override { calls.push_back("uiId=" + v); }
    void setUiVersion(const std::string& v) override { calls.push_back("uiVersion=" + v); }
    void setGroupId(const std::string& v) override { calls.push_back("groupId=" + v); }
    void setGroup(const std::shared_ptr<JarvoSmartGroupModel>&) override { calls.push_back("group"); }
    void setUserInfo(const Value&) override { calls.push_back("userInfo"); }
    void setExtraContextProps(const Value&) override { calls.push_back("contextProps"); }
    void setExtraInitialProps(const Value&) override { calls.push_back("initialProps"); }

    // Still empty when the screen was never told about the mask, which differs from being told
    // false.
    std::optional<bool> shownWithMask;
    std::vector<std::string> calls;
    std::string deviceId;

private:
    std::shared_ptr<UIView> m_root;
};
// The factory's `kindClasses` names its screens by string, so the class has to be findable under
// this name.
JV_REGISTER_CLASS(RecordingPanelScreen);

// `at` counts seconds from the fixture's `start`, not from the clock's own zero.
struct Pushed {
    double at;
    std::shared_ptr<UIViewController> screen;
};

// Installs the clock, hooks the shared helper and collects what it pushes. Time moves only when a
// test advances it, so nothing here depends on the speed of the machine.
class PanelPushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(1'000.0);
        // Read after the manual clock is in place; a value from the real clock would spoil each
        // later difference.
        start = Clock::current().monotonicNow();
        helper = JVRNPanelVCPushHelper::instance();
        helper->setPusher([this](const std::shared_ptr<UIViewController>& screen) {
            pushed.push_back(Pushed { Clock::current().monotonicNow() - start, screen });
        });
    }
    void TearDown() override
    {
        // Nothing may stay held for the next test.
        clock->advance(10);
        // Ten seconds outlast the delays used here, so a held screen is let go while the recording
        // pusher is still set. Removing the pusher first would leave that late push without its
        // receiver.
        NSRunLoop::runUntilIdle();
        helper->setPusher(nullptr);
        JVPanelViewControllerFactory::resetEnvironment();
    }

    // Takes a point in time since `start`, not a length: at 0.1, `advanceTo(2.0)` moves the clock
    // by 1.9. The target must not lie in the past, as the difference would then be negative. The
    // run loop pass lets work queued by the timers run.
    void advanceTo(double seconds)
    {
        double now = Clock::current().monotonicNow() - start;
        clock->advance(seconds - now);
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<ManualClock> clock;
    double start { 0 };
    std::shared_ptr<JVRNPanelVCPushHelper> helper;
    std::vector<Pushed> pushed;
};

TEST_F(PanelPushTest, ScreensArePushedWhenTheirContentShowsAndTheWaitIsOverOrAtTheLatest)
{
    // `wait` is the shortest time a screen is held and `max` the longest. An empty `contentAt`
    // means that the content never shows, and `mask` is whether the screen is told to show its
    // loading mask.
    struct Case {
        double wait, max;
        std::optional<double> contentAt;
        double pushedAt;
        bool mask;
    };
    // With 0.2/0.5, content at 0.1 still waits until 0.2, content at 0.3 pushes at once, and no
    // content pushes at 0.5 with the mask. The mask goes with a push by the maximum timer, which
    // is why the 0.6 case has it although its content showed at 0.1. Negative times stand for the
    // defaults.
    const std::vector<Case> cases {
        { 0.2, 0.5, 0.1, 0.2, false },
        { 0.2, 0.5, 0.3, 0.3, false },
        { 0.2, 0.5, std::nullopt, 0.5, true },
        { 0, 0.4, 0.25, 0.25, false },
        { 0, 0.4, std::nullopt, 0.4, true },
        // Both become 0.6; the maximum-delay timer was set first and wins.
        { 0.6, 0.5, 0.1, 0.6, true },
        { -1, -1, std::nullopt, 0.3, true }, // max 0.3, wait 0
        { -1, -1, 0.1, 0.1, false },
    };
    for (const auto& c : cases) {
        pushed.clear();
        // The pusher measures from this member, so it has to be set anew for each case.
        start = Clock::current().monotonicNow();
        auto screen = std::make_shared<RecordingPanelScreen>();
        int blocks = 0;
        JVRNPanelVCPushHelper::pushRNPanelVC(screen, true, c.wait, c.max, [&] { ++blocks; });
        EXPECT_TRUE(helper->isBusy());
        EXPECT_TRUE(screen->isViewLoaded()) << "the bundle starts while the screen waits";
        if (c.contentAt) {
            advanceTo(*c.contentAt);
            // Posted with this screen's own root view as the object. It exists by now because
            // pushing loads the view before the wait begins.
            NSNotificationCenter::defaultCenter().post(kJVRCTContentDidAppearNotification, screen->panelRootView());
            NSRunLoop::runUntilIdle();
        }
        // Lies beyond the longest maximum, so a second push by a leftover timer would show up in
        // the count.
        advanceTo(2.0);
        ASSERT_EQ(pushed.size(), 1u) << c.wait << "/" << c.max;
        EXPECT_NEAR(pushed[0].at, c.pushedAt, 1e-9) << c.wait << "/" << c.max;
        EXPECT_EQ(screen->shownWithMask, c.mask) << c.wait << "/" << c.max << " content " << c.contentAt.value_or(-1);
        EXPECT_EQ(blocks, 1);
        EXPECT_FALSE(helper->isBusy());
    }
}

// The two delays are given but have no effect when the wait is off: the push comes at 0, not at
// 0.2. The mask is on because no content has shown yet.
TEST_F(PanelPushTest, NotWaitingPushesAtOnceWithTheMask)
{
    auto screen = std::make_shared<RecordingPanelScreen>();
    JVRNPanelVCPushHelper::pushRNPanelVC(screen, false, 0.2, 0.5, nullptr);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_NEAR(pushed[0].at, 0, 1e-9);
    EXPECT_EQ(screen->shownWithMask, true);
}

TEST_F(PanelPushTest, OtherContentAndSecondScreensChangeNothing)
{
    auto screen = std::make_shared<RecordingPanelScreen>();
    auto other = std::make_shared<RecordingPanelScreen>();
    // Loads the view so that the notification below carries a real root view. Otherwise the test
    // would only show that a null object is ignored.
    other->loadViewIfNeeded();
    int secondBlocks = 0;
    JVRNPanelVCPushHelper::pushRNPanelVC(screen, true, 0, 0.4, nullptr);
    // The helper already holds `screen`, so this request is dropped: the second screen is not
    // pushed later and its block never runs.
    JVRNPanelVCPushHelper::pushRNPanelVC(other, true, 0, 0.4, [&] { ++secondBlocks; });
    advanceTo(0.1);
    NSNotificationCenter::defaultCenter().post(kJVRCTContentDidAppearNotification, other->panelRootView());
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(pushed.empty());
    advanceTo(1.0);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].screen, screen);
    // Pushed by the maximum of 0.4 and not at 0.1, when the other screen's content appeared.
    EXPECT_NEAR(pushed[0].at, 0.4, 1e-9);
    EXPECT_EQ(secondBlocks, 0);
}

// The factory against a recording environment.
class PanelFactoryTest : public PanelPushTest {
protected:
    // The base SetUp comes first because the hooks below use its clock and `start`. They are
    // written into the shared environment in place, and the base TearDown resets it.
    void SetUp() override
    {
        PanelPushTest::SetUp();
        auto& env = JVPanelViewControllerFactory::environment();
        // "NA" names a class that is not registered, which stands for a kind of panel the app was
        // built without.
        env.kindClasses = { { "RN", "RecordingPanelScreen" }, { "H5", "RecordingPanelScreen" },
            { "NA", "NoSuchPanelScreen" } };
        // The hooks read the fixture's members when they are called, so a test can change `homeId`
        // or `sdkEnv` between requests.
        env.currentHomeId = [this] { return homeId; };
        env.sdkEnv = [this] { return sdkEnv; };
        env.showError = [this](const std::string& text) { errors.push_back(text); };
        env.showWarning = [this](const std::string& text) { warnings.push_back(text); };
        env.showUpgradeAlert = [this] { upgradeAlerts++; };
        // Answers through the main queue and not inside the call, so two requests can be in
        // preparation at the same time. `prepareError` is read when the answer runs, not when
        // preparation starts.
        env.prepare = [this](const std::shared_ptr<JarvoSmartDeviceModel>&, std::int64_t scene, bool,
                          JVPanelPreloader::Completion completion) {
            scenes.push_back(scene);
            DispatchQueue::main()->async([this, completion] { completion(prepareError); });
        };
        // Fills the same list as the helper's pusher, so `pushed` holds the screens whichever way
        // they were sent.
        env.push = [this](const std::shared_ptr<UIViewController>& screen) {
            pushed.push_back(Pushed { Clock::current().monotonicNow() - start, screen });
        };
        env.present = [this](const std::shared_ptr<UIViewController>& screen) { presented.push_back(screen); };
        // A missing device or group is written as "-", so a device alone reads "dev1/-".
        env.queryStatus = [this](const std::shared_ptr<JarvoSmartDeviceModel>& d, const std::shared_ptr<JarvoSmartGroupModel>& g) {
            statusQueries.push_back((d ? d->devId() : std::string("-")) + "/" + (g ? g->groupId() : std::string("-")));
        };
    }

    static std::shared_ptr<JarvoSmartDeviceModel> device(Value fields)
    {
        Value json = Value::dict({ { "devId", "dev1" }, { "productId", "p1" }, { "homeId", 7 }, { "uiId", "ui1" },
            { "uiVersion", "1.0" }, { "uiPhase", "release" }, { "uiType", "RN" } });
        // Given fields replace the defaults, so a case names only what differs: `homeId` 8 makes a
        // device of another home and leaves the rest able to open.
        for (const auto& [key, value] : fields.dictionaryValue())
            json.set(key, value);
        auto model = JarvoSmartDeviceModel::fromJSON(json);
        // These go through the model's setters too. Other fields the cases use, such as `lpv`,
        // `rnFind` and `category`, reach the model by the JSON alone.
        model->setHomeId(json["homeId"].intValue());
        model->setPv(json["pv"].doubleValue());
        model->setDeviceType(static_cast<std::uint64_t>(json["deviceType"].intValue()));
        model->setParentId(json["parentId"].stringValue());
        model->setCapability(static_cast<std::uint64_t>(json["capability"].intValue()));
        return model;
    }

    // Counts the answers as well as keeping the last one, so that a completion called twice cannot
    // go unnoticed.
    struct Answer {
        int calls { 0 };
        std::optional<NSError> error;
    };
    // Runs the queue once but leaves the clock alone: preparation finishes, while a screen waiting
    // on a timer stays held. The answer is shared with the completion, which may run after this
    // method has returned.
    std::shared_ptr<Answer> open(const std::shared_ptr<JarvoSmartDeviceModel>& model, Value initial = Value(),
        Value context = Value(), std::shared_ptr<JarvoSmartGroupModel> group = nullptr)
    {
        auto answer = std::make_shared<Answer>();
        JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(model, group, initial, context,
            [answer](const std::optional<NSError>& error) {
                answer->calls++;
                answer->error = error;
            });
        NSRunLoop::runUntilIdle();
        return answer;
    }

    std::optional<std::int64_t> homeId { 7 };
    std::int64_t sdkEnv { 0 };
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    int upgradeAlerts { 0 };
    std::vector<std::int64_t> scenes;
    // Empty lets the preparation succeed.
    std::optional<NSError> prepareError;
    std::vector<std::shared_ptr<UIViewController>> presented;
    std::vector<std::string> statusQueries;
};

TEST_F(PanelFactoryTest, ChecksAnswerEveryRequestExactlyOnce)
{
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartDeviceModel> model;
        Value initial;
        // Empty stands for no current home, which must not count as a match for a scene.
        std::optional<std::int64_t> home;
        long code;          // 0: opens
        int upgradeAlerts;
    };
    // A scene needs the device's home to be the current one; the same foreign device opens when no
    // scene is asked for. Code 1904 comes without an alert, 1501 together with one upgrade alert.
    // The `pv` of 2.3 is refused for device type 0 but not for type 1, so that check depends on
    // both fields.
    const std::vector<Case> cases {
        { "no device", nullptr, Value(), 7, 1904, 0 },
        { "scene for a device of another home", device(Value::dict({ { "homeId", 8 } })),
            Value::dict({ { "scene", 3 } }), 7, 1904, 0 },
        { "scene with no current home", device(Value::dict()), Value::dict({ { "scene", 3 } }), std::nullopt, 1904, 0 },
        { "scene at home", device(Value::dict()), Value::dict({ { "scene", 3 } }), 7, 0, 0 },
        { "own panel of another home", device(Value::dict({ { "homeId", 8 } })), Value(), 7, 0, 0 },
        { "rnFind NO", device(Value::dict({ { "rnFind", false } })), Value(), 7, 1501, 1 },
        { "pv 2.3 on type 0", device(Value::dict({ { "pv", 2.3 } })), Value(), 7, 1501, 1 },
        { "pv 2.3 on type 1", device(Value::dict({ { "pv", 2.3 }, { "deviceType", 1 } })), Value(), 7, 0, 0 },
        { "lpv 3.5", device(Value::dict({ { "lpv", 3.5 } })), Value(), 7, 1501, 1 },
        { "unknown kind", device(Value::dict({ { "uiType", "XX" } })), Value(), 7, 1501, 1 },
        { "kind not built in", device(Value::dict({ { "uiType", "NA" } })), Value(), 7, 1501, 1 },
        { "camera script panel not built in", device(Value::dict({ { "category", "sp" } })), Value(), 7, 1501, 1 },
    };
    for (const auto& c : cases) {
        homeId = c.home;
        upgradeAlerts = 0;
        auto answer = open(c.model, c.initial);
        // Releases the held screen. Without this, the next case would be answered as busy instead
        // of by the check it is meant to reach.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answer->calls, 1) << c.what;
        EXPECT_EQ(answer->error ? answer->error->code() : 0, c.code) << c.what;
        EXPECT_EQ(upgradeAlerts, c.upgradeAlerts) << c.what;
    }
}

TEST_F(PanelFactoryTest, ARequestWhileAPanelWaitsGets1907AndOnlyTheFirstIsShown)
{
    auto first = open(device(Value::dict()));
    // The first caller has its answer while its screen is still held: success means that the
    // helper took the screen, not that it is visible.
    EXPECT_EQ(first->calls, 1);
    EXPECT_FALSE(first->error);
    ASSERT_TRUE(helper->isBusy());
    auto second = open(device(Value::dict({ { "devId", "dev2" } })));
    EXPECT_EQ(second->calls, 1);
    ASSERT_TRUE(second->error);
    EXPECT_EQ(second->error->code(), 1907);
    EXPECT_EQ(scenes.size(), 1u) << "the second request prepares nothing";
    advanceTo(1.0);
    EXPECT_EQ(pushed.size(), 1u);

    // Two requests prepared together: the one that reaches the busy helper
    // second hears 1907 instead of silence.
    pushed.clear();
    // Neither request has run the queue yet, so both pass the early busy check. Preparation then
    // answers in order: `a` takes the helper and `b` is turned away at the later check.
    auto a = std::make_shared<Answer>();
    auto b = std::make_shared<Answer>();
    for (auto& answer : { a, b })
        JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(device(Value::dict()), nullptr, Value(), Value(),
            [answer](const std::optional<NSError>& error) {
                answer->calls++;
                answer->error = error;
            });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(a->calls, 1);
    EXPECT_FALSE(a->error);
    EXPECT_EQ(b->calls, 1);
    ASSERT_TRUE(b->error);
    EXPECT_EQ(b->error->code(), 1907);
}

TEST_F(PanelFactoryTest, APresentedScriptPanelTakesTheWholeScreenInTheAppsNavigation)
{
    // The factory's own presenting, not the fixture's record of it.
    auto fixture = JVPanelViewControllerFactory::environment();
    // The fixture's environment is copied first, because the reset wipes it. Only the factory's
    // own `present` is then taken over, and the remaining hooks go back to recording.
    JVPanelViewControllerFactory::resetEnvironment();
    fixture.present = JVPanelViewControllerFactory::environment().present;
    JVPanelViewControllerFactory::environment() = fixture;
    // Real presenting needs a key window with a root controller to present from.
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    auto home = std::make_shared<UINavigationController>();
    home->pushViewController(std::make_shared<UIViewController>(), false);
    window->setRootViewController(home);
    window->makeKeyAndVisible();

    auto answer = std::make_shared<Answer>();
    JVPanelViewControllerFactory::presentPanelViewControllerWithDevice(device(Value::dict()), nullptr, Value(), Value(),
        [answer](const std::optional<NSError>& error) {
            answer->calls++;
            answer->error = error;
        });
    NSRunLoop::runUntilIdle();
    // Preparation alone is not enough here: the screen is held like a pushed one until its time is
    // up.
    advanceTo(1.0);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->error);
    EXPECT_TRUE(pushed.empty()) << "presented, not pushed";
    auto wrapper = std::dynamic_pointer_cast<JVNavigationController>(home->presentedViewController());
    ASSERT_TRUE(wrapper) << "the app's navigation, with its bar and back item";
    EXPECT_TRUE(std::dynamic_pointer_cast<RecordingPanelScreen>(wrapper->topViewController()));
    EXPECT_EQ(wrapper->modalPresentationStyle(), UIModalPresentationStyle::FullScreen);

    // Takes the panel and the window away again, so that later tests do not find them as the place
    // to present from.
    home->dismissViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    window->setHidden(true);
}

TEST_F(PanelFactoryTest, WebPanelsArePushedTenMillisecondsAfterPreparation)
{
    auto answer = open(device(Value::dict({ { "uiType", "H5" } })));
    // Preparation is done, but the answer waits for the 10 ms timer along with the push, unlike a
    // script panel's answer.
    EXPECT_EQ(answer->calls, 0);
    advanceTo(0.009);
    EXPECT_TRUE(pushed.empty());
    advanceTo(0.01);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->error);
    // Web panels do not occupy the helper, so they do not block a following request.
    EXPECT_FALSE(helper->isBusy());
}

TEST_F(PanelFactoryTest, AFailedPreparationWarnsAndAnswersItsError)
{
    // Keeps the app's texts loaded for this test, as the warnings are compared as whole sentences.
    testsupport::ScopedAppTexts texts;
    struct Case {
        NSError error;
        const char* shown; // a full disk is said as such, anything else as a load failure
    };
    const Case cases[] = {
        { NSError("JarvoSmartErrorDomain", 1502, "panel_uncompress_error"), "The device panel could not be loaded. Check the connection and try again." },
        { NSError(NSFileManager::kErrorDomain, NSFileManager::kFileWriteOutOfSpaceError, "no space"),
            "The device panel could not be loaded: the disk is full" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        errors.clear();
        warnings.clear();
        pushed.clear();
        prepareError = c.error;
        auto answer = open(device(Value::dict()));
        EXPECT_EQ(answer->calls, 1);
        ASSERT_TRUE(answer->error);
        // The caller gets the preparation's own error code, while the user sees only the worded
        // warning.
        EXPECT_EQ(answer->error->code(), c.error.code());
        EXPECT_EQ(warnings, std::vector<std::string> { c.shown }) << "a passing warning, no alert to dismiss";
        EXPECT_TRUE(errors.empty());
        EXPECT_FALSE(helper->isBusy());
        // Goes past the helper's delays to show that no screen turns up late after the failure.
        clock->advance(1.0);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(pushed.empty());
    }
}

TEST_F(PanelFactoryTest, TheScreenGetsItsPropertiesInOrder)
{
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartDeviceModel> model;
        Value initial, context;
        std::shared_ptr<JarvoSmartGroupModel> group;
        std::vector<std::string> calls;
        const char* screenDeviceId;
    };
    // The two groups differ in type: type 0 takes the device's place on the screen, type 1 leaves
    // its member's ids alone.
    auto wifiGroup = std::make_shared<JarvoSmartGroupModel>();
    wifiGroup->setGroupId("g9");
    wifiGroup->setType(0);
    auto meshGroup = std::make_shared<JarvoSmartGroupModel>();
    meshGroup->setGroupId("g10");
    meshGroup->setType(1);
    // A parent becomes the `gwId` for the sub-device with its capability bit set; without a parent
    // the device's own id stays. Empty dictionaries count as no extra properties, so "plain" gets
    // none of those calls. For the Wi-Fi group both ids and the device record read "g9", and the
    // group itself is set last.
    const std::vector<Case> cases {
        { "plain", device(Value::dict()), Value::dict(), Value::dict(), nullptr,
            { "gwId=dev1", "devId=dev1", "device", "uiId=ui1", "uiVersion=1.0" }, "dev1" },
        { "sub-device with a parent", device(Value::dict({ { "parentId", "gw1" }, { "capability", 1 << 12 } })),
            Value(), Value(), nullptr, { "gwId=gw1", "devId=dev1", "device", "uiId=ui1", "uiVersion=1.0" }, "dev1" },
        { "capability without a parent", device(Value::dict({ { "capability", 1 << 13 } })), Value(), Value(), nullptr,
            { "gwId=dev1", "devId=dev1", "device", "uiId=ui1", "uiVersion=1.0" }, "dev1" },
        { "extra properties", device(Value::dict()), Value::dict({ { "a", 1 } }), Value::dict({ { "b", 2 } }), nullptr,
            { "gwId=dev1", "devId=dev1", "device", "uiId=ui1", "uiVersion=1.0", "userInfo", "contextProps",
                "initialProps" }, "dev1" },
        { "Wi-Fi group speaks for the group", device(Value::dict()), Value(), Value(), wifiGroup,
            { "gwId=g9", "devId=g9", "device", "uiId=ui1", "uiVersion=1.0", "groupId=g9", "group" }, "g9" },
        { "mesh group keeps its member", device(Value::dict()), Value(), Value(), meshGroup,
            { "gwId=dev1", "devId=dev1", "device", "uiId=ui1", "uiVersion=1.0", "groupId=g10", "group" }, "dev1" },
    };
    for (const auto& c : cases) {
        pushed.clear();
        auto answer = open(c.model, c.initial, c.context, c.group);
        // `start` is not reset between these cases, so the target is one second from now and not a
        // fixed time.
        advanceTo(Clock::current().monotonicNow() - start + 1.0);
        ASSERT_EQ(pushed.size(), 1u) << c.what;
        auto screen = std::dynamic_pointer_cast<RecordingPanelScreen>(pushed[0].screen);
        ASSERT_TRUE(screen) << c.what;
        EXPECT_EQ(screen->calls, c.calls) << c.what;
        EXPECT_EQ(screen->deviceId, c.screenDeviceId) << c.what;
        // The caller's record may be the home cache's shared one.
        EXPECT_EQ(c.model->devId(), "dev1") << c.what << ": the caller's record was changed";
    }
}

// The status query goes out once the panel will open, before it shows, and
// not for a device the app cannot open.
TEST_F(PanelFactoryTest, AnOpeningPanelAsksForAFreshStatusOnce)
{
    // Type 1, so the query names the member device and the group together, as "dev1/77".
    auto group = std::make_shared<JarvoSmartGroupModel>();
    group->setGroupId("77");
    group->setType(1);
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartDeviceModel> model;
        std::shared_ptr<JarvoSmartGroupModel> group;
        std::vector<std::string> queries;
    };
    const std::vector<Case> cases {
        { "a device panel", device(Value::dict()), nullptr, { "dev1/-" } },
        { "a mesh group panel", device(Value::dict()), group, { "dev1/77" } },
        { "a device the app cannot open", device(Value::dict({ { "rnFind", false } })), nullptr, {} },
        { "no device", nullptr, nullptr, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        statusQueries.clear();
        open(c.model, Value(), Value(), c.group);
        // Checked before the clock moves, while the screen is still held: the query does not wait
        // for the panel to show.
        EXPECT_EQ(statusQueries, c.queries);
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(statusQueries, c.queries) << "asked once";
    }
}

TEST_F(PanelFactoryTest, APreReleaseAppWarnsAboutDevicesOfAnotherEnvironment)
{
    struct Case {
        std::int64_t env;
        const char* runtimeEnv;
        const char* gwType;
        bool warned;
    };
    // Only environment 1 with an "online" device warns, and a `gwType` of "v" lifts even that.
    // Each case differs from the first in one field, so a failure points to the condition that
    // broke.
    for (const Case c : { Case { 1, "online", "", true }, Case { 1, "pre", "", false }, Case { 1, "online", "v", false },
             Case { 0, "online", "", false } }) {
        sdkEnv = c.env;
        errors.clear();
        auto model = device(Value::dict({ { "runtimeEnv", c.runtimeEnv } }));
        model->setGwType(c.gwType);
        auto answer = open(model);
        advanceTo(Clock::current().monotonicNow() - start + 1.0);
        // The warning does not stop the panel: the request is still answered, just once.
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(!errors.empty(), c.warned) << c.env << c.runtimeEnv << c.gwType;
    }
}

} // namespace

TEST(PanelFactoryHome, TheCurrentHomeIsTheHomeStores)
{
    auto clock = ManualClock::install(1'000.0);
    // Drops hooks set by other tests, because the default environments' own link to the home store
    // is what is tested here.
    JVPanelViewControllerFactory::resetEnvironment();
    JVPanelModuleImpl::resetEnvironment();
    auto store = JVSmartHomeDataProtocolImpl::sharedInstance();
    // The store is a shared instance, so it is emptied before and after. With no home, the answer
    // must be empty and not a number such as 0, or a scene check could compare against it.
    store->clearCurrentHome();
    EXPECT_EQ(JVPanelViewControllerFactory::environment().currentHomeId(), std::nullopt);
    store->updateCurrentHomeId(7);
    EXPECT_EQ(JVPanelViewControllerFactory::environment().currentHomeId(), std::optional<std::int64_t>(7));
    EXPECT_EQ(JVPanelModuleImpl::environment().currentHomeId(), std::optional<std::int64_t>(7));
    store->clearCurrentHome();
    EXPECT_EQ(JVPanelModuleImpl::environment().currentHomeId(), std::nullopt);
}
