/*
 * Gives the tests one lamp that exists twice, as a model in the shared home cache and as a
 * simulated device on the broker, both filled from the same points and key. A test acts on the
 * app's side and then checks either that both copies took the new value, or what the panel and
 * event recorders collected. The cache, signed-in user, registered service and event lookup are
 * reached through process-wide calls, so SetUp fills them before each test and TearDown unwinds
 * them after pending cloud calls have ended.
 */
#pragma once
// A signed-in app whose device kit talks to a test broker, a home with one
// simulated lamp (switch, per-cent brightness, mode, label, countdown,
// per-cent level, scaled temperature, a colour and a one-hue night light), a key window for the dialogs, and
// recorders for the panel service and the usage events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/home/JVHomeEvents.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/actions/JVJXHomeDeviceActionUtil.h"
#include "features/panel/JVPanelProtocol.h"
#include "modulekit/JVModule.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "uikit/core/JXProgressUtils.h"

namespace home_actions_test {

// Records what a tap asks of the panel service.
class RecordingPanels : public NSObject, public JVPanelProtocol {
    JV_CLASS(RecordingPanels, NSObject)
public:
    // One request to open a panel. The overloads that carry no push or timing arguments store
    // false, 0 and 0 here, so those values alone don't show which overload was called.
    struct Opened {
        std::shared_ptr<JarvoSmartDeviceModel> device;
        std::shared_ptr<JarvoSmartGroupModel> group;
        bool pushUntilLoaded;
        double waitAtLeast, maxLoading;
    };
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) override { }
    std::string panelRootDir() override { return ""; }
    void cleanPanelCache() override { }
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& d,
        const std::shared_ptr<JarvoSmartGroupModel>& g, const Value&) override
    {
        opened.push_back({ d, g, false, 0, 0 });
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& d,
        const std::shared_ptr<JarvoSmartGroupModel>& g, const Value&, const Value&) override
    {
        opened.push_back({ d, g, false, 0, 0 });
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& d,
        const std::shared_ptr<JarvoSmartGroupModel>& g, const Value&, const Value&, bool push, double wait,
        double max) override
    {
        opened.push_back({ d, g, push, wait, max });
    }
    // Kept apart from `opened`, so a test can tell the group editor from a panel and check that
    // one came without the other.
    void gotoAddGroupViewController(const std::shared_ptr<JarvoSmartGroupModel>& g) override { managed.push_back(g); }
    void dispatchEventName(const std::string&, const Value&) override { }
    std::string rnVersionForApp() override { return ""; }

    std::vector<Opened> opened;
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> managed;
};

// Keeps event ids in order of arrival, repeats included, and drops their parameters: two taps
// reporting the same event leave two equal entries.
class RecordingEvents : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
    std::vector<std::string> ids;
};

// Goes both into the model's localKey and to the simulated lamp; the two ends must share it.
inline constexpr const char* kKey = "0123456789abcdef";
// The cached home, its devices and the current-home setting must all carry this same id.
inline constexpr std::int64_t kHome = 1;

inline Value lampSchema()
{
    auto point = [](int id, const char* code, Value property) {
        return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } });
    };
    // The bounds are raw values; with scale 1, as in temp_set, a raw 200 reads as 20.0.
    auto value = [](double min, double max, int scale) {
        return Value::dict({ { "type", "value" }, { "min", min }, { "max", max }, { "step", 1 }, { "scale", scale } });
    };
    return Value::array({
        point(1, "switch_led", Value::dict({ { "type", "bool" } })),
        point(2, "bright", value(10, 1000, 0)),
        point(3, "mode", Value::dict({ { "type", "enum" }, { "range", Value::array({ "white", "colour", "scene" }) } })),
        point(4, "label", Value::dict({ { "type", "string" }, { "maxlen", 8 } })),
        point(7, "countdown", value(0, 86400, 0)),
        point(8, "level", value(0, 10, 0)),
        point(9, "temp_set", value(0, 500, 1)),
        point(5, "colour_data", Value::dict({ { "type", "string" }, { "maxlen", 12 } })),
        point(6, "night_colour", Value::dict({ { "type", "string" }, { "maxlen", 12 } })),
    });
}

inline Value lampDps()
{
    // Each value fits its point in lampSchema(). 505 is exactly halfway along the bright range:
    // (505 - 10) / (1000 - 10) = 0.5, whereas 505 / 1000 would not give a half. The two colour
    // strings fill their maxlen of 12.
    return Value::dict({ { "1", false }, { "2", 505 }, { "3", "colour" }, { "4", "hi" }, { "7", 0 }, { "8", 0 },
        { "9", 200 }, { "5", "007803e80320" }, { "6", "001e01f403e8" } });
}

inline Value lampJSON(const std::string& devId, bool online, std::int64_t switchDp = 1)
{
    // The schema and schemaExt are JSON text inside the JSON, not nested values. Points 1, 3, 4
    // and 9 have no schemaExt entry, so they cover the case without an input type.
    return Value::dict({ { "devId", devId }, { "name", "Lamp" }, { "productId", "lamp.p" }, { "localKey", kKey },
        { "pv", 2.2 }, { "isOnline", online }, { "homeId", kHome }, { "switchDp", switchDp },
        { "schema", lampSchema().toJSON() },
        { "schemaExt", R"([{"id":2,"inputType":"percent"},{"id":7,"inputType":"countdown"},{"id":8,"inputType":"percent1"},{"id":5,"inputType":"colour"},{"id":6,"inputType":"colour_sv"}])" },
        { "dps", lampDps() } });
}

struct HomeActionsTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(
            Value::dict({ { "gid", kHome }, { "name", "Home" }, { "role", 2 }, { "admin", true } })) });
        // Only lamp1 gets a simulated device behind it; gone1 exists in the cache alone, marked
        // offline.
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(lampJSON("lamp1", true)),
                                     JarvoSmartDeviceModel::fromJSON(lampJSON("gone1", false)) },
            kHome);
        JVSmartHouseHomeBiz::updateCacheHomeId(kHome);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);

        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_home_actions", "lamp1"));

        // Starting from the same lampDps() as the cached model means device and cache agree before
        // the test changes anything.
        lamp = devicekit::simulatedDevice(broker, "lamp1", kKey, lampDps());
        ASSERT_TRUE(lamp->start());
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); }));

        // The service is registered by class name and the instance is then fetched back, because
        // the tests must read the very object the app will call.
        JVModule::registService(RecordingPanels::kClassName, JVPanelProtocol::kProtocolName);
        panels = std::dynamic_pointer_cast<RecordingPanels>(JVModule::serviceOfProtocol(JVPanelProtocol::kProtocolName));
        ASSERT_TRUE(panels);
        // Whichever instance came back, its lists start empty, so tests can count from zero.
        panels->opened.clear();
        panels->managed.clear();
        // The lambda holds its own shared reference, so the recorder stays alive for as long as
        // this lookup is installed.
        JVHomeEvents::setServiceLookup([sink = events] { return sink; });
    }

    void TearDown() override
    {
        // A cloud answer that outlives its test would land in the next one
        // (an error dialog over its window) or after the dialogs are closed.
        EXPECT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, kEventuallySeconds))
            << "a cloud call of this test never ended";
        // A finished call may still have work queued on the run loop; it runs now, while the
        // window and services are in place.
        NSRunLoop::runUntilIdle();
        JVHomeEvents::setServiceLookup(nullptr);
        // A manager exists only if something created one, hence the check; settle() then lets the
        // dismissal finish before the lamp and channel go.
        if (auto manager = JVJXHomeDeviceActionUtil::sharedInstance()->manager())
            manager->dismiss();
        settle();
        lamp.reset();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        JVSmartHouseHomeBiz::clearCacheHome();
        devicekit::resetKit();
        AlertTest::TearDown();
    }

    // Looked up afresh on each call, so a caller sees the model the cache holds now, not one kept
    // from before an update.
    std::shared_ptr<JarvoSmartDeviceModel> lampModel() { return cache->getDeviceInfoWithDevId("lamp1"); }

    // Waits until the lamp holds `value` under `dp` and the cache followed.
    bool lampHolds(const std::string& dp, const Value& value)
    {
        return eventually([&] {
            // Lets queued updates reach the cache before each comparison. Both copies must match
            // in the same pass: after a switch-on, a lamp at true with the cache still at false
            // keeps waiting.
            NSRunLoop::runUntilIdle();
            return lamp->dps()[dp] == value && lampModel()->dps()[dp] == value;
        });
    }

    static JVJXHomeQuickDataEntity item(int dp, std::string title = "item")
    {
        // Only the point id and title are set; the other fields keep their defaults. item(2), for
        // example, addresses the bright point.
        JVJXHomeQuickDataEntity e;
        e.dpId = Value(dp);
        e.title = std::move(title);
        return e;
    }

    // Declared first and so destroyed last, after the channel and lamp that were set up against
    // it.
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::shared_ptr<RecordingPanels> panels;
    // GoogleTest builds a new fixture object for each test, so this recorder starts empty without
    // being cleared, unlike `panels`.
    std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
};

} // namespace home_actions_test
