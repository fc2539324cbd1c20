#pragma once
// A bridge fixture for the runtime's tests: a manual clock, the fatal hook
// recorded, bundles written to a temporary folder, and a probe that reads a
// script expression back as JSON.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MemoryHolders.h"
#include "platform/script/ScriptBridge.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRuntime.h"
#include "tests/support/TestSupport.h"

inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.toJSON();
}

class ScriptBridgeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginesBefore = liveEngines();
        clock = ManualClock::install();
        ScriptRuntime::setFatalErrorHandler([this](const NSError& error, const std::string&) { fatals.push_back(error); });
        ScriptRuntime::setLogHandler([this](const std::string& level, const std::string& text) {
            logs.push_back(level + ": " + text);
        });
    }
    void TearDown() override
    {
        for (auto& bridge : bridges)
            bridge->invalidate();
        bridges.clear();
        NSRunLoop::runUntilIdle();
        // A bridge lets go of its engine on its own queue: gone before the
        // next test counts engines.
        EXPECT_TRUE(NSRunLoop::runUntil([this] { return liveEngines() <= enginesBefore; }, 10.0))
            << liveEngines() << " script engines left, " << enginesBefore << " before";
        ScriptRuntime::setFatalErrorHandler(nullptr);
        ScriptRuntime::setLogHandler(nullptr);
    }

    static std::size_t liveEngines() { return MemoryHolders::measure()["script engines"].items; }

    std::string writeBundle(const std::string& name, const std::string& code)
    {
        auto path = dir.path() / name;
        std::ofstream(path) << code;
        return path.string();
    }

    std::shared_ptr<ScriptBridge> start(const std::string& baseCode)
    {
        auto bridge = ScriptBridge::make("file://" + writeBundle("base" + std::to_string(bridges.size()) + ".js", baseCode));
        bridges.push_back(bridge);
        bridge->waitForIdle();
        return bridge;
    }

    // The JSON text of a script expression, read on the bridge's queue.
    Value probe(const std::shared_ptr<ScriptBridge>& bridge, const std::string& expression)
    {
        std::string out;
        bridge->waitForIdle();
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        bridge->waitForIdle();
        auto value = Value::fromJSON(out);
        return value ? *value : Value();
    }

    void run(const std::shared_ptr<ScriptBridge>& bridge, const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        bridge->waitForIdle();
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::size_t enginesBefore { 0 };
    std::vector<std::shared_ptr<ScriptBridge>> bridges;
    std::vector<NSError> fatals;
    std::vector<std::string> logs;
};

// Shared by the tests' bundles: log entries as [tag, ...arguments].
inline constexpr const char* kRecorderScript = R"JS(
var log = [];
function rec(tag) { return function () { log.push([tag].concat(Array.prototype.slice.call(arguments))); }; }
)JS";
