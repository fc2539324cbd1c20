/*
 * Drives one shared UIApplication through launch, state changes, URL opening, shortcuts, pushes,
 * badges and background tasks, then checks UIDevice battery readings against made-up power supply
 * folders. The delegate turns its callbacks into strings in one process-wide list, which the tests
 * compare with the expected order. The fixture empties that list and replaces the shared
 * application before a test starts, so no test sees another's calls. URL answers and push
 * registration arrive later, so those tests run the run loop until idle before they look.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIApplicationMain.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// A function-local static is built on first use, so it does not depend on static initialisation
// order. It outlives the fixtures, which is why SetUp has to clear it.
std::vector<std::string>& calls()
{
    static std::vector<std::string> c;
    return c;
}

class ApplicationTestsDelegate : public UIResponder, public UIApplicationDelegate {
    JV_CLASS(ApplicationTestsDelegate, UIResponder)
public:
    // note() returns void, so the comma expression records the call and then yields true.
    bool application_willFinishLaunchingWithOptions(const App&, const Value&) override { return note("willFinish"), true; }
    // Both the log entry and the answer come from the launch options: a source of "test" logs
    // "didFinish test" and accepts the launch, while refuse set to true makes launch() return
    // false.
    bool application_didFinishLaunchingWithOptions(const App&, const Value& options) override
    {
        note("didFinish " + options["source"].stringValue());
        return !options["refuse"].boolValue();
    }
    void applicationDidBecomeActive(const App&) override { note("didBecomeActive"); }
    void applicationWillResignActive(const App&) override { note("willResignActive"); }
    void applicationDidEnterBackground(const App&) override { note("didEnterBackground"); }
    void applicationWillEnterForeground(const App&) override { note("willEnterForeground"); }
    void applicationWillTerminate(const App&) override { note("willTerminate"); }
    // The URL is logged as it arrived, so a test can tell that its upper case was kept.
    std::optional<bool> application_openURL_options(const App&, const std::string& url, const Value&) override
    {
        note("openURL " + url);
        return true;
    }
    // The completion runs before this returns, which lets the shortcut test read its result
    // without running the run loop.
    void application_performActionForShortcutItem_completionHandler(const App&, const UIApplicationShortcutItem& item,
        std::function<void(bool)> completion) override
    {
        note("shortcut " + item.type());
        completion(true);
    }
    // Logs the length and not the bytes: a 32-byte token becomes "token 32".
    void application_didRegisterForRemoteNotificationsWithDeviceToken(const App&, const Bytes& token) override
    {
        note("token " + std::to_string(token.size()));
    }
    void application_didFailToRegisterForRemoteNotificationsWithError(const App&, const NSError& error) override
    {
        note("token failed " + std::to_string(error.code()));
    }
    void application_didReceiveRemoteNotification_fetchCompletionHandler(const App&, const Value& payload,
        std::function<void(UIBackgroundFetchResult)> completion) override
    {
        note("remote " + payload["msg"].stringValue());
        // Calling an empty std::function throws, so a delivery without a completion handler has to
        // skip this.
        if (completion)
            completion(UIBackgroundFetchResult::NewData);
    }
    void application_didReceiveLocalNotification(const App&, const Value& info) override { note("local " + info["id"].stringValue()); }

private:
    static void note(const std::string& s) { calls().push_back(s); }
};
JV_REGISTER_CLASS(ApplicationTestsDelegate);

// Fixture with a manual clock, a newly set up application and a recording delegate.
struct ApplicationTests : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        calls().clear();
        // Dropping the old shared application first makes the next line start afresh; the life
        // cycle test counts on that when it expects Inactive before launch.
        UIApplication::setSharedApplication(nullptr);
        app = UIApplication::sharedApplication();
        // Nothing else here holds the delegate, so the application has to keep it alive for
        // callbacks to be recorded.
        app->setDelegate(std::make_shared<ApplicationTestsDelegate>());
    }
    // Runs even when an ASSERT ends a test early, so neither the application nor a bundle swapped
    // in by a test reaches the next one.
    void TearDown() override
    {
        UIApplication::setSharedApplication(nullptr);
        NSBundle::setMainBundle(nullptr);
    }
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIApplication> app;
};

} // namespace

TEST_F(ApplicationTests, TheLifeCycleReachesTheDelegateAndObservers)
{
    std::vector<std::string> posted;
    // Identifies the registrations; the number in it is not read.
    auto observer = std::make_shared<int>(0);
    for (auto* name : { UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
             UIApplicationDidEnterBackgroundNotification, UIApplicationWillTerminateNotification })
        NSNotificationCenter::defaultCenter().addObserver(observer, name, [&](const NSNotification& n) { posted.push_back(n.name); });

    EXPECT_EQ(app->applicationState(), UIApplicationState::Inactive);
    ASSERT_TRUE(app->launch(Value::dict({ { "source", "test" } })));
    EXPECT_EQ(app->applicationState(), UIApplicationState::Active);
    // From Active this passes through willResignActive before didEnterBackground; the way back
    // sends willEnterForeground before didBecomeActive.
    app->enterBackground();
    EXPECT_EQ(app->applicationState(), UIApplicationState::Background);
    app->becomeActive();
    // Ending while active sends willResignActive and then willTerminate with no stop in the
    // background, so the background notification is posted once.
    app->terminate();
    // Nine callbacks: three from launch, then two from each of enterBackground, becomeActive and
    // terminate.
    EXPECT_EQ(calls(), (std::vector<std::string> { "willFinish", "didFinish test", "didBecomeActive", "willResignActive",
                           "didEnterBackground", "willEnterForeground", "didBecomeActive", "willResignActive", "willTerminate" }));
    // Four names are observed, so resigning and entering the foreground leave no trace here.
    // Becoming active shows up twice, once for the launch and once for the return.
    EXPECT_EQ(posted, (std::vector<std::string> { UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
                          UIApplicationDidEnterBackgroundNotification, UIApplicationDidBecomeActiveNotification,
                          UIApplicationWillTerminateNotification }));
}

TEST_F(ApplicationTests, ARefusedLaunchNeverBecomesActive)
{
    EXPECT_FALSE(app->launch(Value::dict({ { "refuse", true } })));
    // Leaves open which inactive state a refused launch ends in.
    EXPECT_NE(app->applicationState(), UIApplicationState::Active);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "didBecomeActive"), 0);
}

TEST_F(ApplicationTests, OwnSchemesGoToTheDelegateAndOthersToTheOpener)
{
    testsupport::TempDir dir;
    // Written before the bundle is made on the folder, so the bundle finds it however early it
    // reads it.
    testsupport::writeFile(dir / "Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key><array><string>KalvorSmart</string></array></dict></array>
</dict></plist>)");
    NSBundle::setMainBundle(std::make_shared<NSBundle>(dir.path().string()));
    // The plist has the scheme in mixed case and the list returns it in lower case. The upper-case
    // URL in the table still has to match it.
    EXPECT_EQ(app->appURLSchemes(), (std::vector<std::string> { "kalvorsmart" }));

    // Asked whether it can open a URL, the app answers per scheme: its own,
    // one a program registered for, and web addresses while an opener is
    // installed. Opening still hands any foreign URL to the opener when no
    // program has its scheme.
    struct Case {
        std::string url;
        bool withOpener;
        bool withAlexaApp;
        // Kept apart from opened because the two can differ: with an opener installed,
        // "app-settings:" answers false here and is opened all the same.
        bool canOpen;
        bool opened;
        std::string delegateSaw;
        std::string openerSaw;
        std::string alexaAppSaw;
    };
    // Where both receivers are present, a URL with the registered scheme goes to the program and
    // not to the opener. "not a url" has no scheme and goes nowhere even then.
    std::vector<Case> cases {
        { "kalvorsmart://device?id=7", false, false, true, true, "openURL kalvorsmart://device?id=7", "", "" },
        { "KALVORSMART://home", true, true, true, true, "openURL KALVORSMART://home", "", "" },
        { "https://example.com/help", false, false, false, false, "", "", "" },
        { "https://example.com/help", true, false, true, true, "", "https://example.com/help", "" },
        { "HTTP://example.com/", true, true, true, true, "", "HTTP://example.com/", "" },
        { "not a url", true, true, false, false, "", "", "" },
        { "Alexa://", true, false, false, true, "", "Alexa://", "" },
        { "Alexa://", true, true, true, true, "", "", "Alexa://" },
        { "alexa://link?x=1", false, true, true, true, "", "", "alexa://link?x=1" },
        { "app-settings:", true, true, false, true, "", "app-settings:", "" },
        { "App-prefs:root=Bluetooth", false, false, false, false, "", "", "" },
    };
    for (auto& c : cases) {
        // The list is shared by the whole process, so without this the first entry would come from
        // an earlier case.
        calls().clear();
        std::vector<std::string> handed;
        std::vector<std::string> alexa;
        // Passing nullptr takes the opener of the previous case away. The lambda refers to this
        // round's vector, so it has to be replaced before the next URL is opened.
        app->setURLOpener(c.withOpener ? UIApplication::URLOpener([&](const std::string& u) { handed.push_back(u); return true; }) : nullptr);
        // Registered in upper case and looked up in lower case, so the handler table has to ignore
        // case.
        app->registerURLSchemeHandler("ALEXA", c.withAlexaApp ? UIApplication::URLOpener([&](const std::string& u) { alexa.push_back(u); return true; }) : nullptr);
        EXPECT_EQ(app->hasURLSchemeHandler("alexa"), c.withAlexaApp);
        // Stays empty until the completion runs, which tells "not answered yet" apart from
        // "answered false".
        std::optional<bool> result;
        EXPECT_EQ(app->canOpenURL(c.url), c.canOpen) << c.url;
        app->openURL(c.url, Value::dict(), [&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "answered on the main queue";
        // The completion is queued by openURL and runs here.
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.opened) << c.url;
        // front() on an empty vector is undefined, hence the test for empty first.
        EXPECT_EQ(calls().empty() ? "" : calls().front(), c.delegateSaw) << c.url;
        EXPECT_EQ(handed.empty() ? "" : handed.front(), c.openerSaw) << c.url;
        EXPECT_EQ(alexa.empty() ? "" : alexa.front(), c.alexaAppSaw) << c.url;
        // At most one outside receiver may get a URL, and at most once.
        EXPECT_LE(handed.size() + alexa.size(), 1u) << c.url;
    }
    // Both closures refer to vectors that ended with the loop, so they are removed before the
    // application can call them again.
    app->registerURLSchemeHandler("alexa", nullptr);
    app->setURLOpener(nullptr);
}

TEST_F(ApplicationTests, ShortcutsPushAndBadge)
{
    app->setShortcutItems({ std::make_shared<UIApplicationShortcutItem>("AddDevice", "Add device") });
    bool succeeded = false;
    // No run loop is needed: the delegate completes within the call.
    EXPECT_TRUE(app->performShortcutItem("AddDevice", [&](bool ok) { succeeded = ok; }));
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(app->performShortcutItem("Unknown")) << "only registered items";

    // With no registrar set, the attempt ends in the failure callback, logged as "token failed
    // 3010", and the application stays unregistered.
    app->registerForRemoteNotifications();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(app->isRegisteredForRemoteNotifications());
    // From here on registration succeeds with a 32-byte token.
    app->setRemoteNotificationRegistrar([] { return Result<Bytes>(Bytes(32, 0xAB)); });
    app->registerForRemoteNotifications();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(app->isRegisteredForRemoteNotifications());

    std::optional<UIBackgroundFetchResult> fetched;
    app->deliverRemoteNotification(Value::dict({ { "msg", "door open" } }), [&](UIBackgroundFetchResult r) { fetched = r; });
    app->deliverLocalNotification(Value::dict({ { "id", "42" } }));
    // An empty optional differs from any value, so this also fails if the completion never ran.
    EXPECT_EQ(fetched, UIBackgroundFetchResult::NewData);
    // The list covers the whole test so far. The unknown shortcut has no entry, which shows that
    // it never reached the delegate.
    EXPECT_EQ(calls(), (std::vector<std::string> { "shortcut AddDevice", "token failed 3010", "token 32", "remote door open", "local 42" }));

    app->setApplicationIconBadgeNumber(5);
    EXPECT_EQ(app->applicationIconBadgeNumber(), 5);
    // A negative badge number is held at 0.
    app->setApplicationIconBadgeNumber(-1);
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
}

TEST_F(ApplicationTests, BackgroundTasksEndOrExpireAtTermination)
{
    // The two handlers add different amounts, so the total tells who ran: 1 is the kept task
    // alone, 10 the ended one alone, 11 both, and 2 the kept one twice.
    int expired = 0;
    auto kept = app->beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    auto ended = app->beginBackgroundTaskWithExpirationHandler([&] { expired += 10; });
    EXPECT_NE(kept, ended);
    // Ending a task drops its expiration handler, so terminate() finds just the kept task to
    // expire.
    app->endBackgroundTask(ended);
    ASSERT_TRUE(app->launch());
    app->terminate();
    EXPECT_EQ(expired, 1);
}

TEST_F(ApplicationTests, ProgramEntryNeedsAKnownDelegateClass)
{
    // argv wants writable characters, so the name is an array and not a literal; the null entry
    // ends the list as it does for main().
    char name[] = "kalvorsmart";
    char* argv[] = { name, nullptr };
    EXPECT_EQ(UIApplicationMain(1, argv, {}, "NoSuchDelegate"), 1);
    // The delegate class is a registered one here, so the unknown application class is what makes
    // this call return 1.
    EXPECT_EQ(UIApplicationMain(1, argv, "NoSuchApplication", "ApplicationTestsDelegate"), 1);
}

#include <filesystem>

#include "platform/uikit/app/UIDevice.h"

// The battery comes from the machine's power supplies while monitoring is
// on: the first supply of type "Battery", its capacity and status; no
// battery, a bad capacity or monitoring off say unknown.
TEST(DeviceBattery, TheFirstBatteryOfThePowerSuppliesGivesLevelAndState)
{
    using State = UIDeviceBatteryState;
    // Becomes a folder called name, with the other three fields as files in it.
    struct Supply {
        std::string name, type, capacity, status;
    };
    struct Case {
        const char* name;
        // The order here is not the order of choice: BAT1 is listed ahead of BAT0, yet the 20 and
        // Full of BAT0 are expected.
        std::vector<Supply> supplies;
        bool monitoring;
        // Capacity divided by 100, so "57" with or without its newline gives 0.57; -1 stands for
        // unknown. Level and state are judged apart: a capacity of 140 gives -1 while the state is
        // still Charging.
        float level;
        State state;
    } cases[] = {
        { "discharging", { { "AC", "Mains", "", "" }, { "BAT0", "Battery", "57\n", "Discharging\n" } }, true, 0.57f, State::Unplugged },
        { "charging", { { "BAT0", "Battery", "80", "Charging" } }, true, 0.80f, State::Charging },
        { "full", { { "BAT0", "Battery", "100", "Full" } }, true, 1.0f, State::Full },
        { "not charging on the mains", { { "BAT0", "Battery", "95", "Not charging" } }, true, 0.95f, State::Unplugged },
        { "the first battery by name", { { "BAT1", "Battery", "10", "Charging" }, { "BAT0", "Battery", "20", "Full" } }, true, 0.20f,
            State::Full },
        { "odd status and capacity", { { "BAT0", "Battery", "lots", "Wobbly" } }, true, -1, State::Unknown },
        { "capacity out of range", { { "BAT0", "Battery", "140", "Charging" } }, true, -1, State::Charging },
        { "no battery, a desktop", { { "AC", "Mains", "", "" } }, true, -1, State::Unknown },
        { "monitoring off", { { "BAT0", "Battery", "57", "Discharging" } }, false, -1, State::Unknown },
    };
    auto device = UIDevice::currentDevice();
    // The device is shared by the process, so its settings are undone by a destructor, which also
    // runs if the test leaves early.
    struct Reset {
        ~Reset() { UIDevice::currentDevice()->reset(); }
    } reset;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        for (const auto& s : c.supplies) {
            // Written with a trailing newline, as the kernel does, so the reader has to strip it
            // before it compares the type.
            testsupport::writeFile(dir / s.name / "type", s.type + "\n");
            // A supply without a capacity gets no file at all, not an empty one.
            if (!s.capacity.empty())
                testsupport::writeFile(dir / s.name / "capacity", s.capacity);
            if (!s.status.empty())
                testsupport::writeFile(dir / s.name / "status", s.status);
        }
        // Both settings are made again for each case, since the device keeps those of the case
        // before.
        device->setPowerSupplyDirectory(dir.path().string());
        device->setBatteryMonitoringEnabled(c.monitoring);
        // Compares with a small tolerance, because values such as 0.57 have no exact float form.
        EXPECT_FLOAT_EQ(device->batteryLevel(), c.level);
        EXPECT_EQ(device->batteryState(), c.state);
    }
    device->setPowerSupplyDirectory((std::filesystem::temp_directory_path() / "no-such-power-supplies").string());
    // The last case left monitoring off, which alone would give Unknown; switched on, the answer
    // comes from the missing folder.
    device->setBatteryMonitoringEnabled(true);
    EXPECT_EQ(device->batteryState(), State::Unknown) << "a machine without the folder";
    EXPECT_FLOAT_EQ(device->batteryLevel(), -1);
}
