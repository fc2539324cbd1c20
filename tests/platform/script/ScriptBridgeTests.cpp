/*
 * Runs scripts against a live bridge and checks what crosses it in both directions: method calls
 * and their answers, constants, events, timers, loading and errors. Two native modules registered
 * here give the scripts something to call, one answering on the main thread and one on the
 * bridge's own queue. A typical test starts a bridge with a script, lets it go idle, then
 * evaluates an expression to read the script's state back, often the log that the recorder
 * functions fill. Script work runs off the main thread, so waiting for idle has to come between
 * causing an effect and checking it. Time moves only when a test advances the fixture's clock, and
 * uncaught script errors gather in the fixture's list of fatals.
 */
#include "tests/platform/script/ScriptTestSupport.h"

#include <thread>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptModule.h"

namespace {

// A module whose methods answer in each way a native method can.
class TestProbeModule : public ScriptEventEmitter {
    JV_CLASS(TestProbeModule, ScriptEventEmitter)
public:
    TestProbeModule()
    {
        // Indexes count the script's arguments, values and functions alike, so callback(1) is the
        // function that follows the echoed value.
        exportMethod("echo", [](const ScriptCall& c) { c.callback(1)({ c[0] }); });
        // An error handed to a callback reaches the script as an object with code, message and
        // domain. The script passes two functions and this answers the second.
        exportMethod("fail", [](const ScriptCall& c) { c.callback(1)(NSError("TestDomain", 42, "nope")); });
        // Three answers to one call, on both of its callbacks. The first one settles the call, so
        // the script sees the 1 and neither the 2 nor the 3.
        exportMethod("answerTwice", [](const ScriptCall& c) {
            c.callback(0)({ Value(1) });
            c.callback(0)({ Value(2) });
            c.callback(1)({ Value(3) });
        });
        // The bytes become the first argument and the listed values follow them. The second answer
        // has to be dropped, as for plain values.
        exportMethod("bytes", [](const ScriptCall& c) {
            c.callback(0).callWithBytes(Bytes { 0, 7, 255 }, { Value("then"), Value(2) });
            c.callback(0)({ Value("again") });
        });
        // Returns without answering or keeping the call, so its callbacks have to be released with
        // it.
        exportMethod("drop", [](const ScriptCall&) {});
        // Storing a copy of the call keeps its callbacks pending after the method has returned.
        exportMethod("hold", [this](const ScriptCall& c) { held.push_back(c); });
        exportMethod("whereAmI", [](const ScriptCall& c) { c.callback(0)({ Value(DispatchQueue::isMainThread()) }); });
        // The script passes just the number and gets a promise back: 21 resolves with 42, and -1
        // rejects with code 7.
        exportPromiseMethod("twice", [](const ScriptCall& c) {
            if (c[0].intValue() < 0)
                c.rejecter()(NSError("TestDomain", 7, "negative"));
            else
                c.resolver()({ Value(c[0].intValue() * 2) });
        });
    }
    // Sending a name that is not in this list is refused, which the event test checks with "pong".
    std::vector<std::string> supportedEvents() const override { return { "ping" }; }
    // Counts how often it is asked, to show that the bridge keeps the answer. The constant "echo"
    // shares its name with a method on purpose, and the method has to win.
    Value constantsToExport() const override
    {
        ++constantsAsked;
        return Value::dict({ { "asked", constantsAsked }, { "info", Value::dict({ { "os", "x" } }) }, { "echo", 0 } });
    }
    // Filled by "hold", so that a test can answer a call long after the script made it.
    std::vector<ScriptCall> held;
    // Mutable because constantsToExport() is const.
    mutable int constantsAsked { 0 };
};
// Registration is what lets a script reach the class as NativeModules.TestProbeModule, with no
// test handing the module to its bridge.
JV_REGISTER_SCRIPT_MODULE(TestProbeModule)

// A module that runs on the bridge's own queue.
class TestInlineModule : public ScriptModule {
    JV_CLASS(TestInlineModule, ScriptModule)
public:
    TestInlineModule()
    {
        exportMethod("whereAmI", [](const ScriptCall& c) { c.callback(0)({ Value(DispatchQueue::isMainThread()) }); });
    }
    // A null queue means the bridge's own queue, so whereAmI answers false here. The probe module
    // does not override this and answers true.
    std::shared_ptr<DispatchQueue> methodQueue() const override { return nullptr; }
};
JV_REGISTER_SCRIPT_MODULE(TestInlineModule)

class ScriptBridgeTest : public ScriptBridgeFixture {};

struct CallCase {
    const char* name;
    const char* script;
    // JSON for the whole log, one inner array per recorded call: the recorder's label, then the
    // arguments it received.
    const char* expectedLog;
};

TEST_F(ScriptBridgeTest, NativeCallsSettleOnceWithValueOrError)
{
    const CallCase cases[] = {
        { "success carries the values", "NativeModules.TestProbeModule.echo({a: 1, b: [true, 'x']}, rec('ok'))",
            R"([["ok", {"a": 1, "b": [true, "x"]}]])" },
        { "error carries code, message and domain", "NativeModules.TestProbeModule.fail(rec('ok'), rec('err'))",
            R"([["err", {"code": 42, "message": "nope", "domain": "TestDomain"}]])" },
        { "only the first answer of a call arrives", "NativeModules.TestProbeModule.answerTwice(rec('a'), rec('b'))",
            R"([["a", 1]])" },
        { "an omitted callback is never called", "NativeModules.TestProbeModule.echo(5)", "[]" },
        { "bytes arrive as a Uint8Array before the other values, once",
            "NativeModules.TestProbeModule.bytes(function (b, x, n) {"
            " log.push([b instanceof Uint8Array, Array.prototype.slice.call(b), x, n]); })",
            R"([[true, [0, 7, 255], "then", 2]])" },
        { "a main-queue module runs on the main thread", "NativeModules.TestProbeModule.whereAmI(rec('main'))",
            R"([["main", true]])" },
        { "a queue-less module runs on the bridge's queue", "NativeModules.TestInlineModule.whereAmI(rec('inline'))",
            R"([["inline", false]])" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bridge for each row, so the log and the count of pending callbacks start from
        // nothing.
        auto bridge = start(std::string(kRecorderScript) + c.script);
        EXPECT_EQ(probe(bridge, "log"), *Value::fromJSON(c.expectedLog));
        // Answering one callback also frees its sibling: "fail" is given two functions and calls
        // only the second, yet none stays pending.
        EXPECT_EQ(probe(bridge, "__jvPendingCallbackCount()"), Value(0));
    }
    EXPECT_TRUE(fatals.empty());
}

TEST_F(ScriptBridgeTest, ConstantsAreReadOnceWhenAScriptFirstReachesTheModule)
{
    auto bridge = start("var early = typeof NativeModules;");
    auto probeModule = std::dynamic_pointer_cast<TestProbeModule>(bridge->moduleForName("TestProbeModule"));
    ASSERT_TRUE(probeModule);
    // Has to be checked before the first probe that names the module, since that access is what
    // reads the constants.
    EXPECT_EQ(probeModule->constantsAsked, 0) << "nothing read the module yet";

    EXPECT_EQ(probe(bridge, "[NativeModules.TestProbeModule.asked, NativeModules.TestProbeModule.info.os]"),
        *Value::fromJSON(R"([1, "x"])"));
    EXPECT_EQ(probe(bridge, "NativeModules.TestProbeModule.asked"), Value(1)) << "asked once per bridge";
    EXPECT_EQ(probe(bridge, "typeof NativeModules.TestProbeModule.echo"), Value("function"))
        << "a constant never hides a method";
    EXPECT_EQ(probe(bridge, "Object.keys(NativeModules.TestInlineModule).indexOf('__name') >= 0"), Value(true))
        << "a module without constants is still there";
    EXPECT_EQ(probeModule->constantsAsked, 1);
}

TEST_F(ScriptBridgeTest, PromiseMethodsResolveOrReject)
{
    auto bridge = start(std::string(kRecorderScript) + R"JS(
        var P = NativeModules.TestProbeModule;
        P.twice(21).then(rec('ok'), rec('never'));
        P.twice(-1).then(rec('never'), function (e) { log.push(['err', e instanceof Error, e.code, e.message, e.domain]); });
    )JS");
    // The rejection arrives as a real Error object that also carries the native code and domain.
    EXPECT_EQ(probe(bridge, "log"), *Value::fromJSON(R"([["ok", 42], ["err", true, 7, "negative", "TestDomain"]])"));
    EXPECT_EQ(probe(bridge, "__jvPendingCallbackCount()"), Value(0));
}

TEST_F(ScriptBridgeTest, ACallDroppedUnansweredFreesItsCallbacks)
{
    auto bridge = start(std::string(kRecorderScript) + "NativeModules.TestProbeModule.hold(rec('a'), rec('b'));"
                                                       "NativeModules.TestProbeModule.drop(rec('c'), rec('d'));");
    // The held call keeps its two functions; the dropped one let its go.
    EXPECT_EQ(probe(bridge, "__jvPendingCallbackCount()"), Value(2));
    auto module = bridge->moduleOfType<TestProbeModule>();
    ASSERT_EQ(module->held.size(), 1u);
    // The answer goes to the second function, yet the count falls from 2 to 0 although the module
    // still holds the call: one answer settles the call as a whole.
    module->held.front().callback(1)({ Value("late") });
    EXPECT_EQ(probe(bridge, "log"), *Value::fromJSON(R"([["b", "late"]])"));
    EXPECT_EQ(probe(bridge, "__jvPendingCallbackCount()"), Value(0));
}

TEST_F(ScriptBridgeTest, ScriptsRunOneAtATimeOffTheMainThread)
{
    auto bridge = start("var where = [];");
    std::vector<bool> onMain;
    for (int i = 0; i < 3; ++i)
        bridge->performWithEngine([&onMain](ScriptEngine&) { onMain.push_back(DispatchQueue::isMainThread()); });
    // The queued blocks write to onMain by reference, so they must have finished before the vector
    // is read or goes out of scope.
    bridge->waitForIdle();
    EXPECT_EQ(onMain, std::vector<bool>({ false, false, false }));
}

TEST_F(ScriptBridgeTest, EventsReachTheirOwnChannelOnly)
{
    auto bridge = start(std::string(kRecorderScript) + R"JS(
        var sub = new NativeEventEmitter(NativeModules.TestProbeModule).addListener('ping', rec('module'));
        DeviceEventEmitter.addListener('ping', rec('global'));
    )JS");
    auto module = bridge->moduleOfType<TestProbeModule>();
    EXPECT_TRUE(module->sendEventWithName("ping", Value::dict({ { "n", 1 } })));
    bridge->sendAppEvent("ping", Value::dict({ { "n", 2 } }));
    // Without a body the listener receives null, which is the last entry in the expected log.
    bridge->sendAppEvent("ping");
    // "pong" is missing from supportedEvents(), so nothing is sent, the result is false and a log
    // line names the event.
    EXPECT_FALSE(module->sendEventWithName("pong", Value::dict({ { "n", 3 } })));
    run(bridge, "sub.remove()");
    // Still true with the listener removed: the result tells whether the event may be sent, not
    // whether anybody listens. The 4 must not show up in the log.
    EXPECT_TRUE(module->sendEventWithName("ping", Value::dict({ { "n", 4 } })));
    EXPECT_EQ(probe(bridge, "log"), *Value::fromJSON(R"([["module", {"n": 1}], ["global", {"n": 2}], ["global", null]])"));
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("pong"), std::string::npos);
}

TEST_F(ScriptBridgeTest, TimersFollowThePlatformClock)
{
    auto bridge = start(std::string(kRecorderScript) + R"JS(
        setTimeout(rec('once'), 100);
        var every = setInterval(rec('tick'), 50);
        var never = setTimeout(rec('never'), 20);
        clearTimeout(never);
        setTimeout(function (a, b) { log.push(['args', a, b]); }, 0, 'x', 2);
    )JS");
    // A timer with delay 0 does not run during the script itself. It is due by the first
    // millisecond, and its extra arguments are passed on to the function.
    clock->advance(0.001);
    bridge->waitForIdle();
    EXPECT_EQ(probe(bridge, "log"), *Value::fromJSON(R"([["args", "x", 2]])"));
    // The clock now stands at 99 ms, just short of the 100 ms timer, and the interval has fired
    // once.
    clock->advance(0.098);
    bridge->waitForIdle();
    EXPECT_EQ(probe(bridge, "log.length"), Value(2)); // one tick at 50 ms
    // At 100 ms the timeout and the interval's second tick fall due together. The timeout was
    // started first, so "once" comes before "tick".
    clock->advance(0.001);
    bridge->waitForIdle();
    // Up to 160 ms, past the third tick at 150 ms. Clearing the interval after that must leave the
    // following second without a tick.
    clock->advance(0.06);
    bridge->waitForIdle();
    run(bridge, "clearInterval(every)");
    clock->advance(1.0);
    bridge->waitForIdle();
    // Timers due at the same moment fire in the order they were started.
    EXPECT_EQ(probe(bridge, "log"),
        *Value::fromJSON(R"([["args", "x", 2], ["tick"], ["once"], ["tick"], ["tick"]])"));
}

TEST_F(ScriptBridgeTest, DelegateGivesTheBaseBundleAndModulesAnnounceThemselves)
{
    struct Delegate : ScriptBridgeDelegate {
        std::string bundleURLForBridge(ScriptBridge&) override { return "memory://base.js"; }
        void loadSourceForBridge(ScriptBridge& bridge,
            std::function<void(std::optional<NSError>, ScriptSource)> done) override
        {
            ++loads;
            // Answers later from the main queue, as a real download would. The callback and the
            // URL are captured by value because the block runs after this call has returned.
            DispatchQueue::main()->async([done, url = bundleURLForBridge(bridge)] { done(std::nullopt, { url, "var fromDelegate = 7;" }); });
        }
        int loads { 0 };
    };
    int announced = 0;
    auto owner = std::make_shared<int>(0);
    // Added before the bridge is made, so that no module announces itself unheard.
    NSNotificationCenter::defaultCenter().addObserver(owner, kScriptModuleDidInitializeNotification,
        [&announced](const NSNotification& n) { announced += n.userInfo["module"].objectAs<ScriptModule>() ? 1 : 0; });
    auto delegate = std::make_shared<Delegate>();
    auto bridge = ScriptBridge::make(delegate);
    bridges.push_back(bridge);
    // Work asked for before the bundle arrives waits for it.
    bridge->sendAppEvent("early");
    // The source is delivered by a block on the main queue, which this thread does not run until
    // waitForIdle().
    EXPECT_FALSE(bridge->isLoaded());
    bridge->waitForIdle();
    EXPECT_TRUE(bridge->isLoaded());
    EXPECT_EQ(probe(bridge, "fromDelegate"), Value(7));
    EXPECT_EQ(bridge->bundleURL(), "memory://base.js");
    EXPECT_EQ(announced, int(bridge->modules().size()));
    // The two modules registered above are the least there can be. The check before it shows one
    // announcement for each module the bridge holds.
    EXPECT_GE(announced, 2);
    EXPECT_EQ(ScriptRuntime::currentBridge(), bridge);
    // A reload after invalidation asks the delegate again.
    bridge->invalidate();
    bridge->setUp();
    bridge->waitForIdle();
    EXPECT_EQ(delegate->loads, 2);
    EXPECT_EQ(probe(bridge, "fromDelegate"), Value(7));
}

TEST_F(ScriptBridgeTest, AnInvalidatedBridgeRunsNothingMore)
{
    auto bridge = start(std::string(kRecorderScript) + "setInterval(rec('tick'), 10);");
    auto module = bridge->moduleOfType<TestProbeModule>();
    bridge->invalidate();
    // Long enough for a 10 ms interval to fire many times if invalidation had left it running.
    clock->advance(1.0);
    bridge->waitForIdle();
    EXPECT_TRUE(bridge->modules().empty());
    EXPECT_FALSE(bridge->isLoaded());
    EXPECT_TRUE(fatals.empty());
}

// One way for a script to throw, with the means to provoke it. Members that a row does not need
// are null or zero.
struct FatalCase {
    const char* name;
    const char* base;
    const char* application; // run as an application script when set
    // Seconds to move the clock. The timer row uses 0.011 to get past its 10 ms delay.
    double advance;
    const char* appEvent; // sent on the global channel when set
    const char* expected;
    // True where a script fails while being loaded, base or application. Errors from callbacks,
    // timers and listeners that run later are fatal but post no load failure.
    bool failedToLoad;
};

TEST_F(ScriptBridgeTest, ThrowingScriptsReachTheFatalHook)
{
    const FatalCase cases[] = {
        { "the base bundle throws", "throw new Error('base broke')", nullptr, 0, nullptr, "base broke", true },
        { "the base bundle does not parse", "var = ;", nullptr, 0, nullptr, "SyntaxError", true },
        { "an application script throws", "", "null.x", 0, nullptr, "TypeError", true },
        { "a callback throws", "NativeModules.TestProbeModule.echo(1, function () { throw new Error('callback broke'); })",
            nullptr, 0, nullptr, "callback broke", false },
        { "a timer throws", "setTimeout(function () { throw new Error('timer broke'); }, 10)", nullptr, 0.011, nullptr,
            "timer broke", false },
        { "an event listener throws", "DeviceEventEmitter.addListener('go', function () { throw new Error('listener broke'); });",
            nullptr, 0, "go", "listener broke", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives a row, so the count of one below needs it
        // emptied first.
        fatals.clear();
        int failedLoads = 0;
        auto owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kScriptDidFailToLoadNotification,
            [&failedLoads](const NSNotification& n) { failedLoads += n.userInfo["error"].isDictionary() ? 1 : 0; });
        auto bridge = start(c.base);
        // Passed without a completion, so a failure goes to the notification and the fatal hook.
        if (c.application)
            bridge->enqueueApplicationScript(c.application, "app.js");
        if (c.appEvent)
            bridge->sendAppEvent(c.appEvent, Value::dict({ { "x", 1 } }));
        clock->advance(c.advance);
        bridge->waitForIdle();
        // Exactly one: an error must neither vanish nor be reported twice.
        ASSERT_EQ(fatals.size(), 1u);
        EXPECT_EQ(fatals.front().domain(), kScriptErrorDomain);
        // Looks for a part of the message, since the engine may put more text around it.
        EXPECT_NE(fatals.front().message().find(c.expected), std::string::npos)
            << fatals.front().message();
        EXPECT_EQ(failedLoads, c.failedToLoad ? 1 : 0);
    }
}

TEST_F(ScriptBridgeTest, ApplicationScriptsReportToTheirCompletion)
{
    auto bridge = start("var base = 1;");
    std::vector<std::string> results;
    int loads = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kScriptDidLoadNotification,
        [&loads](const NSNotification&) { ++loads; });
    bridge->enqueueApplicationScript("var app = base + 1;", "good.js",
        [&results](std::optional<NSError> e) { results.push_back(e ? e->message() : "ok"); });
    // Runs after good.js. Its failure goes to its own completion and leaves the variables of the
    // earlier script in place.
    bridge->enqueueApplicationScript("throw new Error('bad app')", "bad.js",
        [&results](std::optional<NSError> e) { results.push_back(e ? e->message() : "ok"); });
    bridge->waitForIdle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], "ok");
    EXPECT_NE(results[1].find("bad app"), std::string::npos);
    // The message also names the script's source, so the name passed when queueing ends up in
    // error reports.
    EXPECT_NE(results[1].find("bad.js"), std::string::npos);
    // With a completion the caller decides: no notification, no fatal error.
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(fatals.empty());
    // Application scripts share the globals of the base bundle: app is base + 1 = 2.
    EXPECT_EQ(probe(bridge, "app"), Value(2));
}

TEST_F(ScriptBridgeTest, AMissingBundleFailsTheLoad)
{
    auto bridge = ScriptBridge::make(std::string("/nonexistent/folder/base.jsbundle"));
    bridges.push_back(bridge);
    bridge->waitForIdle();
    EXPECT_FALSE(bridge->isLoaded());
    ASSERT_EQ(fatals.size(), 1u);
    // The message has to contain the path, which tells the reader which bundle could not be
    // loaded.
    EXPECT_NE(fatals.front().message().find("/nonexistent/folder/base.jsbundle"), std::string::npos);
}

TEST_F(ScriptBridgeTest, DeveloperMenusFollowTheBuild)
{
    auto bridge = start("");
    bridge->devSettings().setIsDevModeEnabled(true);
    bridge->devSettings().setIsShakeToShowDevMenuEnabled(true);
#ifdef NDEBUG
    // With NDEBUG defined the setters have no effect, so a release build cannot turn the developer
    // menu on.
    EXPECT_FALSE(bridge->devSettings().isDevModeEnabled());
    EXPECT_FALSE(bridge->devSettings().isShakeToShowDevMenuEnabled());
#else
    EXPECT_TRUE(bridge->devSettings().isDevModeEnabled());
    EXPECT_TRUE(bridge->devSettings().isShakeToShowDevMenuEnabled());
#endif
}

} // namespace
