/*
 * Checks the module manager's launch from start to end: the window step, the questions put to each
 * module, the launch tasks, the loading notify and at last the application module. The test
 * modules and tasks write their names to a shared event log, and the tests compare positions in
 * it. The configuration is read when the shared manager is first made, so each test sets up its
 * bundle before touching the manager or the JVModule facade. Some tasks finish after the launch
 * returns, so several tests run the loop until those are done.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/JVModuleHookRegisterProtocol.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRegisterProtocol.h"
#include "modulekit/StartTime.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

using moduletest::indexOf;
using moduletest::record;
using Strings = std::vector<std::string>;

// Records every registration question the manager asks.
class MKStartModule : public NSObject, public JVModuleRegisterProtocol, public JVModuleHookRegisterProtocol {
    JV_CLASS(MKStartModule, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override
    {
        // The class name is that of the actual object, so the log shows which subclass was asked.
        // The answer comes from a virtual method, which lets subclasses change it without losing
        // the record.
        record(std::string(className()) + ".services");
        return services();
    }
    std::optional<std::vector<std::string>> registModuleRoutes() override
    {
        record(std::string(className()) + ".routes");
        return routes();
    }
    std::optional<std::vector<std::string>> registRespondsNotifies() override
    {
        record(std::string(className()) + ".notifies");
        return notifies();
    }
    std::optional<std::vector<std::string>> registLaunchTasks() override
    {
        record(std::string(className()) + ".tasks");
        return tasks();
    }
    std::optional<std::vector<JVModuleHookInfo>> registModuleHooks() override
    {
        record(std::string(className()) + ".hooks");
        // No module in these tests declares a hook; only the question itself is of interest.
        return std::nullopt;
    }
    void modulesDidFinishLoading() { record(std::string(className()) + ".didFinishLoading"); }

protected:
    // By default a module offers nothing, and nullopt says so. It is still asked every question.
    virtual std::optional<std::vector<JVModuleServiceInfo>> services() { return std::nullopt; }
    virtual std::optional<std::vector<std::string>> routes() { return std::nullopt; }
    virtual std::optional<std::vector<std::string>> notifies() { return std::nullopt; }
    virtual std::optional<std::vector<std::string>> tasks() { return std::nullopt; }
};
JV_REGISTER_ABSTRACT_CLASS(MKStartModule);
// The selector is registered for the base class alone, and MKStartOne is still reached through it.
JV_REGISTER_SELECTOR(MKStartModule, "applicationModulesDidFinishLoadingNotify", &MKStartModule::modulesDidFinishLoading);

class MKStartOneService {
public:
    static constexpr const char* kProtocolName = "MKStartOneService";
    virtual ~MKStartOneService() = default;
};

// The module is its own service: it registers itself as the implementation of MKStartOneService.
class MKStartOne : public MKStartModule, public MKStartOneService {
    JV_CLASS(MKStartOne, MKStartModule)
protected:
    std::optional<std::vector<JVModuleServiceInfo>> services() override
    {
        return std::vector { JVModuleServiceInfo::of<MKStartOneService, MKStartOne>() };
    }
    std::optional<std::vector<std::string>> routes() override { return Strings { "one" }; }
    std::optional<std::vector<std::string>> notifies() override
    {
        // Only modules that list the notify receive it. MKStartApp inherits the same method but
        // does not list it, so it is left out.
        return Strings { "applicationModulesDidFinishLoadingNotify" };
    }
    std::optional<std::vector<std::string>> tasks() override
    {
        // The order of this list is not the order of running: the serial task runs during the
        // launch, although the main-queue task is named before it.
        return Strings { "MKStartTaskMain", "MKStartTaskSerial", "MKStartTaskBackground" };
    }
};
JV_REGISTER_CLASS(MKStartOne);

class MKStartTwo : public MKStartModule {
    JV_CLASS(MKStartTwo, MKStartModule)
protected:
    // An empty list is accepted just like nullopt.
    std::optional<std::vector<std::string>> routes() override { return Strings {}; }
};
JV_REGISTER_CLASS(MKStartTwo);

// A class the registry knows but cannot make.
[[maybe_unused]] const bool kNilModuleRegistered
    = ClassRegistry::shared().registerClass("MKStartNilModule", "NSObject", [] { return std::shared_ptr<NSObject>(); });

// Makes a task that logs its own class name when started. The run mode is a class method
// registered by name, so it can be read without a task object.
#define MK_START_TASK(Cls, mode)                                          \
    class Cls : public NSObject, public JVLaunchTaskProtocol {            \
        JV_CLASS(Cls, NSObject)                                           \
    public:                                                               \
        static unsigned long runMode() { return mode; }                   \
        void start() override { record(#Cls); }                           \
    };                                                                    \
    JV_REGISTER_CLASS(Cls);                                               \
    JV_REGISTER_CLASS_METHOD(Cls, "runMode", &Cls::runMode)

// In the launch test, mode 666 runs before the loading notify, mode 1 waits until the main run
// loop turns, and mode 0 ends at a time the test has to wait for.
MK_START_TASK(MKStartTaskSerial, 666);
MK_START_TASK(MKStartTaskMain, 1);
MK_START_TASK(MKStartTaskBackground, 0);

// Holds the window that MKStartApp offers. The test sets it from outside, before the manager
// creates the module; null makes the module answer that it has none.
std::shared_ptr<UIWindow>& appWindow()
{
    static std::shared_ptr<UIWindow> window;
    return window;
}

class MKStartApp : public MKStartModule, public JVModuleApplicationBlueprint {
    JV_CLASS(MKStartApp, MKStartModule)
public:
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Value& options) override
    {
        // The source option is written into the log, which proves that the launch options reach
        // the module.
        record("MKStartApp.didFinishLaunching:" + options["source"].stringValue());
        // StartTime is in seconds, so the difference is turned into milliseconds.
        m_elapsedMs = (JVAbsoluteTimeGetCurrent() - StartTime) * 1000.0;
        return false; // ignored by the manager
    }
    void reloadRootViewController() override {}
    void resetRootViewController(const std::shared_ptr<UIViewController>&) override {}
    std::shared_ptr<UIViewController> currentRootViewController() override { return nullptr; }
    // Having no window is told by nullopt, not by an optional that holds a null pointer.
    std::optional<std::shared_ptr<UIWindow>> window() override
    {
        record("MKStartApp.window");
        if (!appWindow())
            return std::nullopt;
        return appWindow();
    }
    // Empty, since only its registration below matters: it lets the module be found as the
    // receiver of this delegate message.
    void applicationDidBecomeActive() {}
    // Stays at -1 until the launch method has run.
    double m_elapsedMs { -1 };
};
JV_REGISTER_CLASS(MKStartApp);
JV_REGISTER_SELECTOR(MKStartApp, "applicationDidBecomeActive", &MKStartApp::applicationDidBecomeActive);

// Takes the place of the app's windows and keeps what the manager does to them: the window it had
// made, the one it made key and the one given to the delegate. Whether a key window exists is a
// plain flag set by the test; making a window key does not change it.
class MKWindowHost : public JVModuleWindowHost {
public:
    bool hasKeyWindow() const override { return m_hasKey; }
    std::shared_ptr<UIWindow> delegateWindow() const override { return m_delegateWindow; }
    void setDelegateWindow(const std::shared_ptr<UIWindow>& window) override { m_delegateWindow = window; }
    std::shared_ptr<UIWindow> makeWhiteScreenWindow() override
    {
        m_made = std::make_shared<UIWindow>();
        return m_made;
    }
    void makeKeyWindow(const std::shared_ptr<UIWindow>& window) override
    {
        record("host.makeKey");
        m_key = window;
    }

    bool m_hasKey { false };
    std::shared_ptr<UIWindow> m_delegateWindow;
    std::shared_ptr<UIWindow> m_made;
    std::shared_ptr<UIWindow> m_key;
};

// Holds one entry of each kind. MKStartMissing is not registered and drops out, MKStartNilModule
// stays listed but yields no object, the second MKStartOne is ignored, and MKStartApp moves to the
// front as the application module. The build list is therefore MKStartApp, MKStartOne,
// MKStartNilModule, MKStartTwo.
constexpr const char* kStartConfig = R"({
  "modules": ["MKStartOne", "MKStartMissing", "MKStartNilModule", "MKStartTwo", "MKStartOne", "MKStartApp"],
  "application": "MKStartApp"
})";

class JVModuleManagerTest : public moduletest::FrameworkTest {};

TEST_F(JVModuleManagerTest, LaunchRunsEveryStepInOrder)
{
    makeBundle(kStartConfig);
    auto manager = JVModuleManager::sharedInstance();
    auto host = std::make_shared<MKWindowHost>();
    manager->setWindowHost(host);
    // Cleared right before the launch, so that positions in the log count from its first step.
    moduletest::clearEvents();

    // The launch returns true although MKStartApp returns false.
    EXPECT_TRUE(manager->application_didFinishLaunchingWithOptions(nullptr, Value::dict({ { "source", "test" } })));
    auto log = moduletest::events();
    // The window comes before any module question, and each module answers all five before the
    // next is asked. MKStartNilModule leaves no trace, as it has no object to ask.
    const Strings expectedStart = {
        "MKStartApp.window",
        "host.makeKey",
        "MKStartApp.services", "MKStartApp.routes", "MKStartApp.notifies", "MKStartApp.tasks", "MKStartApp.hooks",
        "MKStartOne.services", "MKStartOne.routes", "MKStartOne.notifies", "MKStartOne.tasks", "MKStartOne.hooks",
        "MKStartTwo.services", "MKStartTwo.routes", "MKStartTwo.notifies", "MKStartTwo.tasks", "MKStartTwo.hooks",
    };
    // The extra three are the serial task, the notify and the application launch. The assertion
    // also keeps the next line from stepping past the end of the log.
    ASSERT_GE(log.size(), expectedStart.size() + 3);
    EXPECT_EQ(Strings(log.begin(), log.begin() + long(expectedStart.size())), expectedStart);

    // The serial task ran before the notify, the notify before the
    // application module, and the main-queue task not yet.
    long serial = indexOf("MKStartTaskSerial");
    long notify = indexOf("MKStartOne.didFinishLoading");
    long launch = indexOf("MKStartApp.didFinishLaunching:test");
    // The block above fills places 0 to 16, so the serial task can be at 17 at the earliest: tasks
    // start once all modules have registered.
    EXPECT_GE(serial, long(expectedStart.size()));
    EXPECT_GT(notify, serial);
    EXPECT_GT(launch, notify);
    // An index of -1 means the event was never logged.
    EXPECT_EQ(indexOf("MKStartTaskMain"), -1);
    EXPECT_EQ(indexOf("MKStartApp.didFinishLoading"), -1); // it did not list the notify

    NSRunLoop::runUntilIdle();
    EXPECT_GT(indexOf("MKStartTaskMain"), launch);
    // An idle main loop says nothing about the background task, so the test waits for its log
    // entry.
    EXPECT_TRUE(NSRunLoop::runUntil([] { return indexOf("MKStartTaskBackground") >= 0; }));
    // Only a lower bound can be checked, since the task may log before or after the steps that
    // follow on the main thread.
    EXPECT_GT(indexOf("MKStartTaskBackground"), long(expectedStart.size()) - 1);

    EXPECT_TRUE(JVModule::routeService()->canOpenRoute("one"));
    EXPECT_TRUE(JVModule::serviceOfProtocol<MKStartOneService>());
    EXPECT_EQ(JVModule::configService()->buildModules(), (Strings { "MKStartApp", "MKStartOne", "MKStartNilModule", "MKStartTwo" }));
}

TEST_F(JVModuleManagerTest, KeyWindowStep)
{
    struct Case {
        const char* name;
        const char* config;
        bool hostHasKey;
        bool appAnswers;
        bool delegateHasWindow;
        const char* expectedKey;      // "app", "made", or nullptr for none
        // Here nullptr means that the delegate is left without a window.
        const char* expectedDelegate; // "app", "made", "own"
    };
    constexpr const char* noApp = R"({"modules": ["MKStartTwo"]})";
    const Case cases[] = {
        { "key window exists", kStartConfig, true, true, false, nullptr, nullptr },
        { "application's window", kStartConfig, false, true, false, "app", "app" },
        { "application gives none", kStartConfig, false, false, false, "made", "made" },
        { "delegate keeps its window", kStartConfig, false, true, true, "app", "own" },
        { "no application module", noApp, false, true, false, "made", "made" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is shared, so the one from the previous case must go before the next bundle
        // is made; otherwise the old configuration would stay in use.
        JVModuleManager::resetFramework();
        makeBundle(c.config);
        moduletest::clearEvents();
        appWindow() = c.appAnswers ? std::make_shared<UIWindow>() : nullptr;
        auto own = std::make_shared<UIWindow>();
        auto host = std::make_shared<MKWindowHost>();
        host->m_hasKey = c.hostHasKey;
        if (c.delegateHasWindow)
            host->m_delegateWindow = own;
        auto manager = JVModuleManager::sharedInstance();
        manager->setWindowHost(host);
        manager->application_didFinishLaunchingWithOptions(nullptr, {});

        // Turns a name from the table into a window. This has to happen after the launch, because
        // the host's own window does not exist until the manager asks for it.
        auto pick = [&](const char* which) -> std::shared_ptr<UIWindow> {
            if (!which)
                return nullptr;
            std::string w = which;
            return w == "app" ? appWindow() : w == "made" ? host->m_made : own;
        };
        EXPECT_EQ(host->m_key, pick(c.expectedKey));
        EXPECT_EQ(host->m_delegateWindow, c.expectedDelegate ? pick(c.expectedDelegate) : nullptr);
        // With a key window already present, the application module is not even asked for one.
        if (c.hostHasKey) {
            EXPECT_EQ(indexOf("MKStartApp.window"), -1);
        }
        // Runs the main-queue tasks of this case before the next one resets the framework.
        NSRunLoop::runUntilIdle();
    }
    // The window is a static and would otherwise carry over into later tests.
    appWindow().reset();
}

TEST_F(JVModuleManagerTest, DebugModeRecordsLoadTimesOfEveryModule)
{
    makeBundle(R"({"modules": ["MKStartTwo", "MKStartNilModule", "MKStartOne"]})");
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, "JVModuleManager_Debug_Enable");
    // Leaves a record from an earlier launch in place. The count of 3 below shows that the new
    // record replaces it and does not add to it.
    defaults->setObject(Value::dict({ { "MKEarlierLaunch", 1.0 } }), JVModuleManager::kDebugLoadTimeKey);

    JVModuleManager::sharedInstance()->extensionDidFinishInitial();
    Value record = defaults->objectForKey(JVModuleManager::kDebugLoadTimeKey);
    ASSERT_EQ(record.count(), 3u) << record.toJSON();
    // MKStartNilModule gets a time too, although creating it yields no object.
    for (const char* cls : { "MKStartTwo", "MKStartNilModule", "MKStartOne" }) {
        ASSERT_TRUE(record.contains(cls)) << cls;
        EXPECT_GE(record[cls].doubleValue(), 0.0);
    }
    EXPECT_TRUE(JVModuleManager::sharedInstance()->useDebugMode());
    // Waits for the background task, so that it does not write to the log after this test has
    // ended.
    NSRunLoop::runUntil([] { return indexOf("MKStartTaskBackground") >= 0; });
}

TEST_F(JVModuleManagerTest, ExtensionStartUpSkipsWindowNotifyAndApplication)
{
    makeBundle(kStartConfig, { .appExtension = true });
    auto host = std::make_shared<MKWindowHost>();
    auto manager = JVModuleManager::sharedInstance();
    manager->setWindowHost(host);
    manager->extensionDidFinishInitial();
    // An extension still runs its launch tasks; it leaves out the window and the notify.
    EXPECT_GE(indexOf("MKStartTaskSerial"), 0);
    EXPECT_EQ(indexOf("MKStartOne.didFinishLoading"), -1);
    EXPECT_EQ(indexOf("host.makeKey"), -1);
    // The configuration names MKStartApp, but in an extension that role is ignored.
    EXPECT_EQ(JVModule::applicationService(), nullptr);
    NSRunLoop::runUntil([] { return indexOf("MKStartTaskBackground") >= 0; });
}

TEST_F(JVModuleManagerTest, BadModuleListEndsTheFirstUseOfTheFacade)
{
    // MKStartApp is a registered class, but it is not in the module list, and that alone makes the
    // role invalid.
    makeBundle(R"({"modules": ["MKStartOne"], "application": "MKStartApp"})");
    try {
        // No launch is needed for the failure: asking the facade for any service creates the
        // manager, which reads the configuration.
        JVModule::routeService();
        FAIL() << "no exception";
    } catch (const JVModuleException& e) {
        EXPECT_EQ(e.name(), "JVModuleConfig_Error");
        // The text of what() is the exception's name, a colon and a space, then the reason.
        EXPECT_STREQ(e.what(), "JVModuleConfig_Error: Not found any impl class for specify application module MKStartApp");
    }
}

TEST_F(JVModuleManagerTest, NoApplicationModuleMeansNoApplicationService)
{
    makeBundle(R"({"modules": ["MKStartTwo"]})");
    EXPECT_EQ(JVModule::applicationService(), nullptr);
    EXPECT_EQ(JVModule::applicationForwardingTarget("applicationDidBecomeActive"), nullptr);
    // Without an application module the launch still succeeds, and the services asked for below
    // exist.
    EXPECT_TRUE(JVModuleManager::sharedInstance()->application_didFinishLaunchingWithOptions(nullptr, {}));
    EXPECT_TRUE(JVModule::configService());
    EXPECT_TRUE(JVModule::tabService());
    EXPECT_TRUE(JVModule::notifyService());
    EXPECT_TRUE(JVModule::taskService());
    EXPECT_TRUE(JVModule::moduleService());
}

TEST_F(JVModuleManagerTest, ApplicationDelegateMessagesFindTheApplicationModule)
{
    makeBundle(kStartConfig);
    auto app = JVModule::applicationService();
    ASSERT_TRUE(app);
    // The target is the application module itself, but only for a selector it has registered. For
    // applicationWillTerminate, which it lacks, the answer is null.
    EXPECT_EQ(JVModule::applicationForwardingTarget("applicationDidBecomeActive"),
        std::dynamic_pointer_cast<NSObject>(app));
    EXPECT_EQ(JVModule::applicationForwardingTarget("applicationWillTerminate"), nullptr);
}

TEST_F(JVModuleManagerTest, SharedInstanceIsCreatedOnceFromManyThreads)
{
    makeBundle(kStartConfig);
    // The vector has its full size before the threads start, and each thread writes its own
    // element, so no lock is needed.
    std::vector<std::shared_ptr<JVModuleManager>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = JVModuleManager::sharedInstance(); });
    for (auto& t : threads)
        t.join();
    for (const auto& m : seen) {
        ASSERT_TRUE(m);
        // All eight threads must hold the same object, even if they raced to create it.
        EXPECT_EQ(m, seen.front());
    }
}

TEST_F(JVModuleManagerTest, StartTimeReachesTheApplicationModule)
{
    auto clock = ManualClock::install(1'700'000'000.0);
    // Taken before the clock moves on, so that the later advance is the whole time measured.
    StartTime = JVAbsoluteTimeGetCurrent();
    // The manual clock counts from 1970 and absolute time from 2001, which lies 978,307,200
    // seconds later; the result is 721,692,800.
    EXPECT_DOUBLE_EQ(StartTime, 1'700'000'000.0 - 978'307'200.0);
    makeBundle(kStartConfig);
    clock->advance(0.25);
    auto manager = JVModuleManager::sharedInstance();
    manager->application_didFinishLaunchingWithOptions(nullptr, {});
    auto app = JVModule::moduleImplOfClass<MKStartApp>();
    ASSERT_TRUE(app);
    // The clock moved by 0.25 seconds between the two readings, which makes 250 milliseconds.
    EXPECT_NEAR(app->m_elapsedMs, 250.0, 1e-6);
    NSRunLoop::runUntil([] { return indexOf("MKStartTaskBackground") >= 0; });
}

} // namespace
