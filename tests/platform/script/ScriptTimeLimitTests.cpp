#include "tests/platform/script/ScriptTestSupport.h"

#include <atomic>
#include <filesystem>

#include "platform/script/ScriptModule.h"

namespace {

// Tells the test, on the main queue, that a script reached a point: the
// scripts below call it just before they start looping.
class TestLoopSignalModule : public ScriptModule {
    JV_CLASS(TestLoopSignalModule, ScriptModule)
public:
    TestLoopSignalModule()
    {
        exportMethod("looping", [this](const ScriptCall&) { ++signals; });
    }
    int signals { 0 };
};
JV_REGISTER_SCRIPT_MODULE(TestLoopSignalModule)

// A loop that allocates, so the engine's collector works while it runs.
inline constexpr const char* kLoopScript
    = "NativeModules.TestLoopSignalModule.looping(); var junk; while (true) { junk = [junk, {}]; junk = null; }";

std::size_t threadCountOfProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

class ScriptTimeLimitTest : public ScriptBridgeFixture {
protected:
    // Waits (bounded, real time) until the bridge's script says it loops.
    bool waitUntilLooping(const std::shared_ptr<ScriptBridge>& bridge)
    {
        auto module = bridge->moduleOfType<TestLoopSignalModule>();
        return module && NSRunLoop::runUntil([module] { return module->signals > 0; });
    }
};

struct TimeLimitCase {
    const char* name;
    bool asApplicationScript; // else from a timer, which reaches the fatal hook
};

// Short, so a looping test call ends soon by its running time as well.
constexpr double kTestCallLimit = 0.2;

TEST_F(ScriptTimeLimitTest, ACallPastTheLimitEndsWithAnErrorAndTheBridgeGoesOn)
{
    const TimeLimitCase cases[] = { { "an application script", true }, { "a timer", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fatals.clear();
        auto bridge = start(std::string(kRecorderScript) + "var after = 0;");
        bridge->setCallTimeLimit(kTestCallLimit);
        std::optional<NSError> ended;
        bool answered = false;
        if (c.asApplicationScript) {
            bridge->enqueueApplicationScript(kLoopScript, "loop.js", [&](std::optional<NSError> e) {
                ended = e;
                answered = true;
            });
        } else {
            run(bridge, std::string("setTimeout(function () {") + kLoopScript + "}, 10);");
            clock->advance(0.011);
        }
        ASSERT_TRUE(waitUntilLooping(bridge));
        // Its running time alone never ends it: the platform clock must pass the limit too.
        clock->advance(kTestCallLimit);
        if (c.asApplicationScript) {
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return answered; }));
            ASSERT_TRUE(ended);
            EXPECT_EQ(ended->domain(), kScriptErrorDomain);
            EXPECT_EQ(ended->code(), kScriptTimeLimitErrorCode) << ended->message();
            EXPECT_TRUE(fatals.empty());
        } else {
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return !fatals.empty(); }));
            EXPECT_EQ(fatals.front().code(), kScriptTimeLimitErrorCode) << fatals.front().message();
        }
        // The same context answers again, native calls included.
        run(bridge, "after = after + 1; NativeModules.TestLoopSignalModule.looping();");
        EXPECT_EQ(probe(bridge, "after"), Value(1));
        EXPECT_EQ(bridge->moduleOfType<TestLoopSignalModule>()->signals, 2);
        bridge->invalidate();
        bridge->waitForIdle();
    }
}

struct WithinLimitCase {
    const char* name;
    double limit;
    double clockAdvance; // while the call runs
    int runMilliseconds; // the call's own running time
};

TEST_F(ScriptTimeLimitTest, ACallPastTheLimitByOnlyOneMeasureRunsToItsEnd)
{
    const WithinLimitCase cases[] = {
        // A test moving the platform clock during a slow call must not end it.
        { "the platform clock passes the limit, the call runs briefly", ScriptEngine::kDefaultCallTimeLimit, 60, 300 },
        { "the call runs past the limit, the platform clock does not", kTestCallLimit, kTestCallLimit / 2, 600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bridge = start("var total = 0;");
        bridge->setCallTimeLimit(c.limit);
        bool answered = false;
        std::optional<NSError> ended;
        bridge->enqueueApplicationScript("NativeModules.TestLoopSignalModule.looping(); var t0 = Date.now();"
                                         "while (Date.now() - t0 < "
                + std::to_string(c.runMilliseconds) + ") { total++; }",
            "short.js", [&](std::optional<NSError> e) {
                ended = e;
                answered = true;
            });
        ASSERT_TRUE(waitUntilLooping(bridge));
        clock->advance(c.clockAdvance);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answered; }));
        EXPECT_FALSE(ended) << ended->message();
        EXPECT_GT(probe(bridge, "total").intValue(), 0);
    }
}

TEST_F(ScriptTimeLimitTest, ClosingALoopingBridgeEndsItsThreads)
{
    auto loopOnceAndClose = [this] {
        auto bridge = start("var x = 1;");
        bridge->enqueueApplicationScript(kLoopScript, "loop.js", [](std::optional<NSError>) {});
        ASSERT_TRUE(waitUntilLooping(bridge));
        bridge->invalidate();
        // The stop reaches the loop, and the engine goes on its own queue
        // before this marker runs there.
        auto drained = std::make_shared<std::atomic<bool>>(false);
        bridge->scriptQueue()->async([drained] { *drained = true; });
        ASSERT_TRUE(NSRunLoop::runUntil([drained] { return drained->load(); }));
        bridges.clear();
    };
    // One round first: the engine starts its process-wide threads once.
    ASSERT_NO_FATAL_FAILURE(loopOnceAndClose());
    std::size_t before = threadCountOfProcess();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(loopOnceAndClose());
    }
    // Engine threads end a moment after their engine; wait for that, bounded.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return threadCountOfProcess() <= before; }))
        << threadCountOfProcess() << " threads, " << before << " before";
    // The shared queues' threads are free again: a new bridge loads and answers.
    auto fresh = start("var ready = 42;");
    EXPECT_EQ(probe(fresh, "ready"), Value(42));
    EXPECT_TRUE(fatals.empty());
}

} // namespace
