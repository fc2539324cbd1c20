/*
 * Opens panels on real script bridges over fake kits and lets tests drive them from script. SetUp
 * installs a manual clock and shares the two fakes, and open() loads a small script and binds it
 * to a panel context. A test then evaluates code with run(), which waits until the queues are
 * idle, and reads what the script's listeners and callbacks recorded with takeLog(). Calls that
 * reach native code are recorded in the fakes' tables. TearDown closes the panels before it
 * removes the fakes, and fails the test if a fatal script error was reported.
 */
#pragma once
// Panel bridges under test: a panel bridge whose script records every
// callback and every event of the modules it listens to (app channel and
// module channels), bound to a panel context on the fake device kit.
#include <atomic>
#include <gtest/gtest.h>

#include <fstream>

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "features/panel/script/JVRCTBridge.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptModule.h"
#include "platform/script/ScriptRootView.h"
#include "tests/features/panel/script/FakePanelDeviceKit.h"
#include "tests/support/TestSupport.h"

// GoogleTest finds this overload through the argument's type, so a failed comparison prints both
// values as JSON.
inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.toJSON();
}

// The fake device kit, with a cloud that can fail.
class BridgeDeviceKit : public FakePanelDeviceKit {
public:
    // While this is set, requests fail with it; when it is empty they take the normal path of the
    // base kit.
    std::optional<NSError> requestError;
    void request(const std::string& apiName, const Value& postData, const Value& getData, const std::string& version,
        Success s, Failure f) override
    {
        if (!requestError)
            return FakePanelDeviceKit::request(apiName, postData, getData, version, s, f);
        // The base class is bypassed on this path, so the call has to be recorded here to appear
        // among the calls.
        calls.push_back(Value::dict({ { "op", "request" }, { "api", apiName }, { "postData", postData } }));
        // The error is copied into the block, so a test may clear or change requestError before
        // the block runs. The failure arrives from the main queue, after request() has returned.
        DispatchQueue::main()->async([f, e = *requestError] { f(e); });
    }
};

// A bridge kit whose groups, routes and panels are tables.
class FakeBridgeKit : public JVRCTBridgeKit {
public:
    // The tables are filled by the test beforehand, and the plain lists are filled by the calls.
    // An error field, once set, makes the matching call fail until the test resets it.
    std::map<std::string, Devices> members;
    std::optional<NSError> membersError;
    std::optional<NSError> publishError;
    std::vector<Value> published;
    std::vector<std::string> routes;
    std::vector<Value> panels;
    std::map<std::string, std::string> latestVersions;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> prepared;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::map<std::string, std::shared_ptr<JarvoSmartGroup>> groupObjects;
    bool reachable { true };

    std::shared_ptr<JarvoSmartMQTTChannel> mqttChannel() override { return channel; }
    std::shared_ptr<JarvoSmartGroup> groupWithId(const std::string& groupId) override
    {
        auto found = groupObjects.find(groupId);
        return found == groupObjects.end() ? nullptr : found->second;
    }
    // An unknown group id gives an empty list and counts as success. The list and the error are
    // copied now, so later changes to the tables do not alter an answer already on its way.
    void groupDevices(const std::string& groupId, std::function<void(const Devices&)> success, Failure failure) override
    {
        auto list = members[groupId];
        auto error = membersError;
        DispatchQueue::main()->async([=] { error ? failure(*error) : success(list); });
    }
    void publishGroupDpCodes(const std::string& groupId, const Value& dpCodes, std::function<void()> success,
        Failure failure) override
    {
        // Recorded before the outcome is decided, so a publish that fails still shows up in the
        // list.
        published.push_back(Value::dict({ { "groupId", groupId }, { "dpCodes", dpCodes } }));
        auto error = publishError;
        DispatchQueue::main()->async([=] { error ? failure(*error) : success(); });
    }
    bool openExternalRoute(const std::string& url) override
    {
        routes.push_back(url);
        return true;
    }
    // Stores the device's values as they are at the time of the call, so later changes to the
    // device do not show in the record. The device must not be null.
    bool openPanel(const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& initialProps) override
    {
        panels.push_back(Value::dict({ { "devId", device->devId() }, { "uiId", device->uiId() },
            { "uiVersion", device->uiVersion() }, { "props", initialProps } }));
        return true;
    }
    // A ui id that is not in the table gives nullopt, which lets a test tell no known version from
    // an old one.
    std::optional<std::string> latestPanelVersion(const std::string& uiId) override
    {
        auto found = latestVersions.find(uiId);
        return found == latestVersions.end() ? std::nullopt : std::optional(found->second);
    }
    void preparePanel(const std::shared_ptr<JarvoSmartDeviceModel>& device) override { prepared.push_back(device); }
    bool internetReachable() override { return reachable; }
    void startBleListening() override { ++bleListenings; }
    // Atomic, so a module may count up from its own queue while the test thread reads the number.
    std::atomic<int> bleListenings { 0 };
};

class BridgeModuleFixture : public ::testing::Test {
protected:
    // The clock and both shared kits are in place before a test can open a panel, so the modules
    // of its bridge meet the fakes from their first call.
    void SetUp() override
    {
        clock = ManualClock::install();
        kit = std::make_shared<BridgeDeviceKit>();
        kit->home = JarvoSmartHomeModel::fromJSON(Value::dict({ { "homeId", 9 }, { "name", "Home" } }));
        kit->home->setHomeId(9);
        kit->addDevice("lamp1");
        kit->addDevice("lamp2");
        JVRCTPanelDeviceKit::setShared(kit);
        bridgeKit = std::make_shared<FakeBridgeKit>();
        JVRCTBridgeKit::setShared(bridgeKit);
        ScriptRuntime::setFatalErrorHandler([this](const NSError& e, const std::string&) { fatals.push_back(e); });
        ScriptRuntime::setLogHandler([this](const std::string& level, const std::string& text) {
            // Log lines may come from a script thread while the test reads the list, so writing
            // here and searching in logged() take the same lock.
            std::lock_guard guard(logLock);
            logs.push_back(level + ": " + text);
        });
    }
    // The order matters: root views are let go before their bridges are invalidated, and the queue
    // is drained while the fakes are still shared, so late blocks still find them. The handlers go
    // last because they capture this fixture.
    void TearDown() override
    {
        for (auto& panel : panels) {
            panel.root.reset();
            panel.bridge->invalidate();
        }
        panels.clear();
        settle();
        JVRCTPanelDeviceKit::setShared(nullptr);
        JVRCTBridgeKit::setShared(nullptr);
        ScriptRuntime::setFatalErrorHandler(nullptr);
        ScriptRuntime::setLogHandler(nullptr);
        // The message is evaluated just when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(fatals.empty()) << fatals.front().message();
    }

    struct Panel {
        std::shared_ptr<JVRCTBridge> bridge;
        std::shared_ptr<ScriptRootView> root;
        std::shared_ptr<JVRCTPanelContext> context;
    };

    // Opens a panel of `devId` (or of group `groupId`), listening to the
    // app events `appEvents` and to every module event.
    Panel& open(const std::string& devId, const std::string& groupId = {}, Value extraInitialProps = {})
    {
        std::string path = (dir.path() / ("base" + std::to_string(panels.size()) + ".js")).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the bridge loads it. The script merely defines helpers and registers
        // the component; nothing is recorded until a test calls listen() or listenApp(), or passes
        // rec() as a callback. An entry is the tag followed by the arguments, and brief() cuts
        // errors down to code and message.
        std::ofstream(path) << R"JS(
            var log = [];
            function rec(tag) { return function () { log.push([tag].concat(Array.prototype.slice.call(arguments))); }; }
            function brief() {
              return log.map(function (e) {
                return e.map(function (x) { return x && typeof x === 'object' && x.code !== undefined && x.domain !== undefined ? { code: x.code, message: x.message } : x; });
              });
            }
            function listen(module, names) {
              var emitter = new NativeEventEmitter(NativeModules[module]);
              names.forEach(function (n) { emitter.addListener(n, rec(module + ':' + n)); });
            }
            function listenApp(names) { names.forEach(function (n) { DeviceEventEmitter.addListener(n, rec('app:' + n)); }); }
            AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { root.render(h('View', null)); }; });
        )JS";
        Panel panel;
        panel.bridge = JVRCTBridge::make(path);
        // The script has to finish first, so that JVRCTApp is registered when the root view asks
        // for it by name.
        panel.bridge->waitForIdle();
        panel.root = ScriptRootView::make(panel.bridge, "JVRCTApp", Value::dict());
        panel.bridge->setRootView(panel.root);
        panel.context = std::make_shared<JVRCTPanelContext>();
        panel.context->setDevId(devId);
        panel.context->setGwId(devId);
        panel.context->setGroupId(groupId);
        // A non-empty group id is what makes this a group panel; the device id is set in both
        // cases.
        panel.context->setIsGroup(!groupId.empty());
        panel.context->setRootView(panel.root);
        panel.context->setExtraInitialProps(std::move(extraInitialProps));
        panel.bridge->setJv_panelContext(panel.context);
        // The panel opened last becomes the current one, also when a test opens several.
        JVRCTPanelContext::setCurrentPanelContext(panel.context);
        panels.push_back(panel);
        settle();
        return panels.back();
    }

    Panel& panel(std::size_t i = 0) { return panels.at(i); }

    // Runs the bridges, their modules' queues and the main queue until all
    // are idle.
    void settle()
    {
        for (int round = 0; round < 50; ++round) {
            for (auto& p : panels) {
                p.bridge->waitForIdle();
                for (const auto& m : p.bridge->modules())
                    if (auto q = m->methodQueue(); q && q != DispatchQueue::main())
                        q->sync([] {});
            }
            if (NSRunLoop::runUntilIdle() == 0 && round > 1)
                return;
        }
    }

    void run(const std::string& code, std::size_t index = 0)
    {
        panel(index).bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        settle();
    }

    Value probe(const std::string& expression, std::size_t index = 0)
    {
        std::string out;
        // Settling first lets pending callbacks reach the script's log before the expression reads
        // it.
        settle();
        panel(index).bridge->performWithEngine(
            [&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        // The lambda writes to a local string by reference, so the engine must be finished before
        // the string is read and the function returns.
        settle();
        auto v = Value::fromJSON(out);
        return v ? *v : Value();
    }

    // The log since the last call, briefly (errors as {code, message}).
    Value takeLog(std::size_t index = 0)
    {
        Value log = probe("brief()", index);
        run("log = [];", index);
        return log;
    }

    template<class T> std::shared_ptr<T> module(std::size_t index = 0) { return panel(index).bridge->moduleOfType<T>(); }

    // Finds the text anywhere in a line of the form level: text, and the list covers the whole
    // test, so an early line still matches later.
    bool logged(const std::string& text)
    {
        std::lock_guard guard(logLock);
        for (const auto& l : logs)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<BridgeDeviceKit> kit;
    std::shared_ptr<FakeBridgeKit> bridgeKit;
    std::vector<Panel> panels;
    std::vector<NSError> fatals;
    std::mutex logLock;
    std::vector<std::string> logs;
};

// Has the same two keys that brief() leaves of an error, so it can be compared with a logged one
// directly.
inline Value err(std::int64_t code, const std::string& message)
{
    return Value::dict({ { "code", code }, { "message", message } });
}

// Builds a single log entry as well as the whole log: row({ row({ "ok", "ok" }) }) is a log with
// one entry, tag ok and argument ok.
inline Value row(std::initializer_list<Value> items)
{
    return Value::array(items);
}
