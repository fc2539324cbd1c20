// The analytics, Bluetooth and mesh group modules.
#include "features/panel/bridges/JVGroupHandleProtocol.h"
#include "features/panel/bridges/JVRCTBLEManager.h"
#include "features/panel/bridges/JVRCTBluetoothUtilManager.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "foundation/runtime/JarvoSmartAPMTrackProtocol.h"
#include "modulekit/JVModule.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/panel/bridges/PresentingBridgeKit.h"
#include "tests/support/RecordedURLOpens.h"

#include <mutex>

namespace device_service_modules_test {

// The analytics modules call from their own queues, side by side.
std::mutex& recordedLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<Value>& recordedCalls()
{
    static std::vector<Value> calls;
    return calls;
}

void record(Value call)
{
    std::lock_guard hold(recordedLock());
    recordedCalls().push_back(std::move(call));
}

std::vector<Value> recorded()
{
    std::lock_guard hold(recordedLock());
    return recordedCalls();
}

void clearRecorded()
{
    std::lock_guard hold(recordedLock());
    recordedCalls().clear();
}

class RecordingAnalytics : public NSObject, public JarvoSmartAPMEventProtocol, public JarvoSmartAPMTrackProtocol {
    JV_CLASS(RecordingAnalytics, NSObject)
public:
    void event(const std::string& id, const Value& attributes) override
    {
        record(row({ "event", id, attributes }));
    }
    void beginEvent(const std::string& n, const Value& a, const Value& i, const std::string& id) override
    {
        record(row({ "begin", n, a, i, id }));
    }
    void trackEvent(const std::string& n, const Value& a, const Value& i, const std::string& id) override
    {
        record(row({ "track", n, a, i, id }));
    }
    void endEvent(const std::string& n, const Value& a, const Value& i, const std::string& id) override
    {
        record(row({ "end", n, a, i, id }));
    }
};

class RecordingGroupPages : public NSObject, public JVGroupHandleProtocol {
    JV_CLASS(RecordingGroupPages, NSObject)
public:
    void presentMeshLocalGroupWithQueryData(const Value& queryData, bool isNav) override
    {
        record(row({ "group page", queryData, isNav }));
    }
};

} // namespace device_service_modules_test

JV_REGISTER_CLASS(device_service_modules_test::RecordingAnalytics);
JV_REGISTER_CLASS(device_service_modules_test::RecordingGroupPages);

namespace {

using namespace device_service_modules_test;

void serve(const char* cls, const char* protocol, bool on)
{
    if (on)
        JVModule::registService(cls, protocol);
    else
        JVModule::moduleService()->unregistServiceOfProtocol(protocol);
}

class DeviceServiceModules : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        presenting = std::make_shared<PresentingBridgeKit>();
        bridgeKit = presenting;
        JVRCTBridgeKit::setShared(presenting);
        clearRecorded();
    }
    void TearDown() override
    {
        serve("", "JarvoSmartAPMEventProtocol", false);
        serve("", JarvoSmartAPMTrackProtocol::kProtocolName, false);
        serve("", JVGroupHandleProtocol::kProtocolName, false);
        BridgeModuleFixture::TearDown();
        presenting.reset();
        NSRunLoop::runUntilIdle();
    }
    void postConnecting(const std::string& devId)
    {
        NSNotificationCenter::defaultCenter().post(kNotificationBLEDeviceConnecting,
            JVNotificationPayload::make(Value::dict({ { "devId", devId }, { "state", "CONNECTING" } })));
        settle();
    }
    std::shared_ptr<PresentingBridgeKit> presenting;
};

} // namespace

TEST_F(DeviceServiceModules, AnalyticsReachTheirServicesAndNothingWithoutThem)
{
    open("lamp1");
    const char* calls = R"JS(
        NativeModules.JVRCTAPMEventManager.event('panel_open', {from: 'home'});
        NativeModules.JVRCTAPMEventManager.event('bare', 'not a dictionary');
        NativeModules.JVRCTAPMTrackManager.beginEvent('load', {a: 1}, {b: 2}, 'id1');
        NativeModules.JVRCTAPMTrackManager.trackEvent('load', {}, {}, 'id1');
        NativeModules.JVRCTAPMTrackManager.endEvent('load', {a: 3}, {}, 'id1');
    )JS";
    struct Case {
        const char* name;
        bool served;
        const char* expected;
    };
    for (auto c : { Case { "with the services", true,
                        R"([["event", "panel_open", {"from": "home"}], ["event", "bare", {}],
                            ["begin", "load", {"a": 1}, {"b": 2}, "id1"], ["track", "load", {}, {}, "id1"],
                            ["end", "load", {"a": 3}, {}, "id1"]])" },
             Case { "without them", false, "[]" } }) {
        SCOPED_TRACE(c.name);
        clearRecorded();
        serve(RecordingAnalytics::kClassName, "JarvoSmartAPMEventProtocol", c.served);
        serve(RecordingAnalytics::kClassName, JarvoSmartAPMTrackProtocol::kProtocolName, c.served);
        run(calls);
        // Each module keeps its calls in order; two modules' calls may
        // interleave, as their queues are their own.
        auto byModule = [](const Value& entries) {
            Value events = Value::array(), tracks = Value::array();
            for (const auto& entry : entries.arrayValue())
                (entry[0].stringValue() == "event" ? events : tracks).append(entry);
            return std::pair { events, tracks };
        };
        EXPECT_EQ(byModule(Value(Value::Array(recorded()))), byModule(*Value::fromJSON(c.expected)));
        EXPECT_EQ(takeLog(), Value::array()) << "analytics never answer";
    }
}

TEST_F(DeviceServiceModules, ConnectingNoticesReachOnlyTheSubscribedDevice)
{
    open("ble1");
    run("listen('JVRCTBLEManager', ['bleConnectStatusChange']);");
    postConnecting("ble1");
    EXPECT_EQ(takeLog(), Value::array()) << "nothing before subscribing";

    run("NativeModules.JVRCTBLEManager.subscribeBleConnectStatus('ble1');"
        "NativeModules.JVRCTBLEManager.subscribeBleConnectStatus('ble1');");
    postConnecting("ble1");
    postConnecting("ble2");
    postConnecting("ble1");
    Value event = row({ "JVRCTBLEManager:bleConnectStatusChange", Value::dict({ { "devId", "ble1" }, { "state", "CONNECTING" } }) });
    EXPECT_EQ(takeLog(), row({ event, event })) << "one event per notice of the device, none for another";

    run("NativeModules.JVRCTBLEManager.unsubscribeBleConnectStatus('ble1');");
    postConnecting("ble1");
    EXPECT_EQ(takeLog(), Value::array());

    // Connecting starts the kit's listening, which connects the paired
    // devices it hears; nothing is answered.
    EXPECT_EQ(bridgeKit->bleListenings, 0);
    run("NativeModules.JVRCTBLEManager.startConnectBleDevice('ble1');");
    settle();
    EXPECT_EQ(bridgeKit->bleListenings, 1);
    EXPECT_FALSE(logged("method startConnectBleDevice of JVRCTBLEManager is not implemented"));
    EXPECT_EQ(takeLog(), Value::array());
}

TEST_F(DeviceServiceModules, TheAppSettingsLinkGoesToThePlatform)
{
    testsupport::RecordedURLOpens opens(false);
    auto& opened = opens.urls;
    open("lamp1");
    run("NativeModules.JVRCTBluetoothUtilManager.jumpToAppSettings();");
    settle();
    UIApplication::sharedApplication()->setURLOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string> { jv_appPrefsApplicationSetting() });
    EXPECT_EQ(takeLog(), Value::array());
}

TEST_F(DeviceServiceModules, BluetoothStatesReadAsThePanelsThreeValues)
{
    open("lamp1");
    run("listenApp(['bluetoothStateChanged']); listen('JVRCTBluetoothUtilManager', ['bluetoothStateChanged']);");
    struct Case {
        std::int64_t central;
        int state;
    };
    for (auto c : { Case { 0, 4 }, Case { 1, 4 }, Case { 2, 4 }, Case { 3, 3 }, Case { 4, 4 }, Case { 5, 5 } }) {
        SCOPED_TRACE(c.central);
        presenting->centralState = c.central;
        run("NativeModules.JVRCTBluetoothUtilManager.getBluetoothState(rec('get'));");
        NSNotificationCenter::defaultCenter().post(kNotificationBluetoothCentralStateChanged,
            JVNotificationPayload::make(Value::dict({ { "state", c.central } })));
        settle();
        Value body = Value::dict({ { "state", c.state } });
        EXPECT_EQ(takeLog(), row({ row({ "get", body }), row({ "app:bluetoothStateChanged", body }),
                                 row({ "JVRCTBluetoothUtilManager:bluetoothStateChanged", body }) }));
    }
}

TEST_F(DeviceServiceModules, TheCountryPickerWithNowhereToShowAnswersNull)
{
    open("lamp1");
    presenting->canPresent = false;
    run("NativeModules.JVRCTCountrySelectManager.show(rec('first')); NativeModules.JVRCTCountrySelectManager.show(rec('second'));");
    EXPECT_EQ(takeLog(), row({ row({ "first", Value::null() }), row({ "second", Value::null() }) }))
        << "a request that cannot be shown still ends";
}

TEST_F(DeviceServiceModules, TheMeshGroupPageOpensForThePanelsDeviceOrFails)
{
    open("mesh1");
    const char* call = "NativeModules.JVRCTMeshPanelManager.jumpToMeshLocalGroup({localId: '8001', vendorIds: '01', devId: 'other'}, rec('ok'), rec('fail'));";
    run(call);
    EXPECT_EQ(takeLog(), row({ row({ "fail", err(1501, "not available") }) })) << "no group page in this app";
    EXPECT_TRUE(recorded().empty());

    serve(RecordingGroupPages::kClassName, JVGroupHandleProtocol::kProtocolName, true);
    run(call);
    EXPECT_EQ(takeLog(), row({ row({ "ok" }) }));
    EXPECT_EQ(Value(Value::Array(recorded())),
        row({ row({ "group page", Value::dict({ { "localId", "8001" }, { "vendorIds", "01" }, { "devId", "mesh1" } }), true }) }))
        << "the panel's own device, whatever the script said";
}
