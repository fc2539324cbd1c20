#pragma once
// A panel bridge running the recorder script, bound to a panel context on
// the fake device kit, with a root view so app events reach the scripts.
#include <gtest/gtest.h>

#include <fstream>

#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRootView.h"
#include "tests/features/panel/script/FakePanelDeviceKit.h"
#include "tests/support/TestSupport.h"

inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.toJSON();
}

// The panel tracking events a test sent, in order.
class RecordingTracker : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string& eventId, const Value& attributes) override
    {
        events.push_back(Value::dict({ { "id", eventId }, { "attributes", attributes } }));
    }
    std::vector<Value> events;
};

class PanelModuleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tracker = std::make_shared<RecordingTracker>();
        JVPanelLogHelper::setServiceLookup([t = tracker] { return t; });
        clock = ManualClock::install();
        kit = std::make_shared<FakePanelDeviceKit>();
        kit->home = JarvoSmartHomeModel::fromJSON(Value::dict({ { "homeId", 9 }, { "name", "Home" } }));
        kit->home->setHomeId(9);
        kit->addDevice("lamp1");
        kit->addDevice("lamp2");
        kit->addDevice("sub1", "lamp1");
        kit->offline.insert("lamp2");
        JVRCTPanelDeviceKit::setShared(kit);
        ScriptRuntime::setFatalErrorHandler([this](const NSError& e, const std::string&) { fatals.push_back(e); });
    }
    void TearDown() override
    {
        root.reset();
        if (bridge)
            bridge->invalidate();
        NSRunLoop::runUntilIdle();
        JVRCTPanelDeviceKit::setShared(nullptr);
        ScriptRuntime::setFatalErrorHandler(nullptr);
        JVPanelLogHelper::setServiceLookup(nullptr);
    }

    // Opens a panel of `devId` (or of a group when `group` is not empty).
    void open(const std::string& devId, const std::string& group = {}, bool mesh = false)
    {
        std::string path = (dir.path() / "base.js").string();
        std::ofstream(path) << R"JS(
            var log = [];
            function rec(tag) { return function () { log.push([tag].concat(Array.prototype.slice.call(arguments))); }; }
            var M = NativeModules.JVRCTPanelManager;
            function brief() {
              return log.map(function (e) {
                return e.length > 1 && e[1] && typeof e[1] === 'object' && e[1].code !== undefined ? [e[0], e[1].code] : e;
              });
            }
            AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { root.render(h('View', null)); }; });
        )JS";
        bridge = JVRCTBridge::make(path);
        bridge->waitForIdle();
        root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict());
        bridge->setRootView(root);
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId(devId);
        context->setGwId(devId);
        context->setGroupId(group);
        context->setIsGroup(!group.empty());
        context->setIsMeshDevice(mesh);
        context->setUiId("ui-lamp");
        context->setRootView(root);
        bridge->setJv_panelContext(context);
        JVRCTPanelContext::setCurrentPanelContext(context);
        bridge->waitForIdle();
        module = bridge->moduleOfType<JVRCTPanelManager>();
        ASSERT_TRUE(module);
    }

    void run(const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        bridge->waitForIdle();
    }

    Value probe(const std::string& expression)
    {
        std::string out;
        bridge->waitForIdle();
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        bridge->waitForIdle();
        auto v = Value::fromJSON(out);
        return v ? *v : Value();
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<FakePanelDeviceKit> kit;
    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<ScriptRootView> root;
    std::shared_ptr<JVRCTPanelContext> context;
    std::shared_ptr<JVRCTPanelManager> module;
    std::vector<NSError> fatals;
    std::shared_ptr<RecordingTracker> tracker;
};
