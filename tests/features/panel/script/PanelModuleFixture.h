/*
 * Gives tests of the panel's native module a complete world and takes it down again. SetUp
 * installs process-wide test doubles: an event tracker, a manual clock, a fake device kit and a
 * collector of fatal script errors. A test then calls open() to get a bridge, root view and
 * context, and drives the script through run() and probe(). TearDown closes the bridge first and
 * removes the doubles only when the run loop is empty.
 */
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
#include "tests/features/panel/script/PanelRecorderBridge.h"
#include "tests/support/TestSupport.h"

// GoogleTest calls this to print a Value, so a failed comparison shows JSON instead of raw bytes.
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
        // A test that never called open() has no bridge to close.
        if (bridge)
            bridge->invalidate();
        // Work queued by the closing bridge has to run while the kit and the fatal handler, which
        // holds a bare this, are still in place.
        NSRunLoop::runUntilIdle();
        JVRCTPanelDeviceKit::setShared(nullptr);
        ScriptRuntime::setFatalErrorHandler(nullptr);
        JVPanelLogHelper::setServiceLookup(nullptr);
    }

    // Opens a panel of `devId` (or of a group when `group` is not empty).
    void open(const std::string& devId, const std::string& group = {}, bool mesh = false)
    {
        auto panel = PanelRecorderBridge::open(dir.path(), devId, group, mesh);
        bridge = panel.bridge;
        root = panel.root;
        context = panel.context;
        module = bridge->moduleOfType<JVRCTPanelManager>();
        // ASSERT_TRUE leaves open() only; the calling test goes on unless it checks for the
        // failure itself.
        ASSERT_TRUE(module);
    }

    // Wraps the current fields afresh on each call, so a test may put another bridge into the
    // field and run or probe that one.
    void run(const std::string& code) { PanelRecorderBridge { bridge, root, context }.run(code); }
    Value probe(const std::string& expression) { return PanelRecorderBridge { bridge, root, context }.probe(expression); }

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
