// The SD-card and station storage managers through mosquitto with camsim
// as a camera and as a base station: which functions each has, the record
// switches and mode written to the camera and read back from its report,
// the station's storage read and formatted on the manual clock's polls,
// and a station function its product does not name failing once.

#include <gtest/gtest.h>

#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/storage/JarvoSmartSDCardManager.h"
#include "sdk/camera/kit/storage/JarvoSmartStorageManager.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/tools/devicesim/Eventually.h"

namespace storagemanagers {

constexpr const char* kCamera = "kit_sd_cam";
constexpr const char* kStation = "kit_sd_station";
constexpr const char* kKey = "0123456789abcdef";

const char* kProfiles = R"([
 {"devId": "kit_sd_cam", "name": "Porch", "kind": "standard", "p2pType": 4, "password": "pw-porch",
  "localKey": "0123456789abcdef", "productId": "camsim_standard", "width": 160, "height": 96},
 {"devId": "kit_sd_station", "name": "Yard", "kind": "station", "channels": 2, "p2pType": 4, "password": "pw-yard",
  "localKey": "0123456789abcdef", "productId": "camsim_station", "width": 160, "height": 96}
])";

void addPoint(Value& schema, int id, const char* code, Value property)
{
    schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } }));
}

Value boolean() { return Value::dict({ { "type", "bool" } }); }
Value number() { return Value::dict({ { "type", "value" }, { "min", -20000 }, { "max", 20000 } }); }
Value text() { return Value::dict({ { "type", "string" }, { "maxlen", 255 } }); }

// The camera's product names its card and recording points; 197 under a
// code the managers do not know, as they find it by its id alone.
Value cameraSchema()
{
    Value schema = Value::array();
    addPoint(schema, 110, "sd_status", number());
    addPoint(schema, 109, "sd_storge", text());
    addPoint(schema, 111, "sd_format", boolean());
    addPoint(schema, 117, "sd_format_state", number());
    addPoint(schema, 112, "sd_umount", boolean());
    addPoint(schema, 150, "record_switch", boolean());
    addPoint(schema, 199, "record_loop", boolean());
    addPoint(schema, 197, "record_without_sound", boolean());
    addPoint(schema, 151, "record_mode", Value::dict({ { "type", "enum" }, { "range", Value::array({ "1", "2" }) } }));
    return schema;
}

Value stationSchema()
{
    Value schema = Value::array();
    addPoint(schema, 230, "supported_storage", number());
    addPoint(schema, 231, "current_storage", number());
    addPoint(schema, 232, "storage_status", number());
    addPoint(schema, 233, "storage_capacity", text());
    addPoint(schema, 234, "storage_format", boolean());
    addPoint(schema, 235, "storage_format_status", number());
    addPoint(schema, 236, "storage_umount", boolean());
    return schema;
}

struct ManagerOutcome {
    int successes { 0 };
    int failures { 0 };
    std::optional<long> code;
    JarvoSmartSDCardManager::Success success()
    {
        return [this] { ++successes; };
    }
    JarvoSmartSDCardManager::Failure failure()
    {
        return [this](const NSError& e) { ++failures, code = e.code(); };
    }
    bool ended() const { return successes + failures > 0; }
};

class CameraStorageManagers : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        std::string passwordFile = (broker.dir.path() / "device-password").string();
        testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
        camsim = std::make_unique<CamSimProcess>(kProfiles, std::vector<std::string> { "--mqtt-host", "127.0.0.1",
            "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca", broker.caFile, "--mqtt-user",
            MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return control(kCamera)["mqttReady"].boolValue() && control(kStation)["mqttReady"].boolValue(); }, 30));
        // The records hold what the devices start with, as the cloud would.
        auto record = [&](const char* devId, const Value& schema) {
            Value json = devicekit::deviceJSON(devId, 2.2, kKey);
            json.set("schema", schema.toJSON());
            json.set("dps", control(devId)["dps"]);
            return JarvoSmartDeviceModel::fromJSON(json);
        };
        auto cache = JVHomeCacheService::sharedInstance();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ record(kCamera, cameraSchema()), record(kStation, stationSchema()) }, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_camera_storage", kCamera));
        sd = JarvoSmartSDCardManager::initWithDevId(kCamera);
        station = JarvoSmartStorageManager::initWithDevId(kStation);
        ASSERT_TRUE(sd && station);
    }
    void TearDown() override
    {
        sd.reset();
        station.reset();
        NSRunLoop::runUntilIdle();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }
    Value control(const char* devId, Value command = Value::dict()) { return camsim->control(devId, command); }
    static bool arrives(const std::function<bool()>& done) { return eventually(done); }

    MqttTestBroker broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JarvoSmartSDCardManager> sd;
    std::shared_ptr<JarvoSmartStorageManager> station;
};

} // namespace storagemanagers

using namespace storagemanagers;

TEST_F(CameraStorageManagers, EachManagerHasTheFunctionsItsDevicesPointsGive)
{
    struct Case {
        const char* what;
        bool has;
        bool expected;
    } cases[] = {
        { "card", sd->isSupportSDCard(), true },
        { "card format", sd->isSupportFormatSDCard(), true },
        { "card removal", sd->isSupportUnmountSDCard(), true },
        { "card recording", sd->isSupportSDCardRecord(), true },
        { "recording without sound, by id", sd->isSupportSDCardMuteRecord(), true },
        { "loop recording", sd->isSupportSDCardLoopRecord(), true },
        { "card record mode", sd->isSupportSDCardRecordMode(), true },
        { "storage", station->isSupportStorage(), true },
        { "storage format", station->isSupportFormatStorage(), true },
        { "storage removal", station->isSupportUnmountStorage(), true },
        { "station recording", station->isSupportStorageRecord(), false },
        { "station record mode", station->isSupportStorageRecordMode(), false },
        { "station has storage", station->existStorageDevice(), true },
        { "camera has no station kinds", sd->existStorageDevice(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.has, c.expected) << c.what;
    EXPECT_TRUE(sd->isSDCardRecordOn());
    EXPECT_EQ(sd->recordMode(), "1");
    EXPECT_EQ(station->storageInfo().toJSON(), R"({"freeSpace":51380224,"totalSpace":62914560,"usedSpace":10485760})");
}

TEST_F(CameraStorageManagers, TheRecordSwitchesAndModeReachTheCameraAndReadBackFromItsReport)
{
    using M = JarvoSmartSDCardManager;
    struct Case {
        const char* point;
        std::function<void(M&, M::Success, M::Failure)> write;
        std::function<Value(M&)> read;
        Value expected;
    } cases[] = {
        { "150", [](M& m, auto ok, auto bad) { m.enableSDCardRecord(false, ok, bad); }, [](M& m) { return Value(m.isSDCardRecordOn()); }, Value(false) },
        { "199", [](M& m, auto ok, auto bad) { m.enableSDCardLoopRecord(false, ok, bad); }, [](M& m) { return Value(m.isSDCardLoopRecordOn()); }, Value(false) },
        { "197", [](M& m, auto ok, auto bad) { m.enableSDCardMuteRecord(true, ok, bad); }, [](M& m) { return Value(m.isSDCardMuteRecordOn()); }, Value(true) },
        { "151", [](M& m, auto ok, auto bad) { m.setSDCardRecordMode("2", ok, bad); }, [](M& m) { return Value(m.recordMode()); }, Value("2") },
        { "150", [](M& m, auto ok, auto bad) { m.enableSDCardRecord(true, ok, bad); }, [](M& m) { return Value(m.isSDCardRecordOn()); }, Value(true) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        ManagerOutcome outcome;
        c.write(*sd, outcome.success(), outcome.failure());
        ASSERT_TRUE(arrives([&] { return outcome.ended(); }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(outcome.successes, 1) << outcome.code.value_or(0);
        EXPECT_EQ(outcome.failures, 0);
        EXPECT_EQ(control(kCamera)["sd"][c.point], c.expected) << "the camera keeps it";
        EXPECT_EQ(c.read(*sd), c.expected) << "the app's copy is the report";
    }
}

TEST_F(CameraStorageManagers, TheStationsStorageIsReadAndFormattedWhileAFunctionItLacksFailsOnce)
{
    std::optional<unsigned> status;
    station->requestStorageStatus([&](unsigned s) { status = s; }, [](const NSError&) { });
    ASSERT_TRUE(arrives([&] { return status.has_value(); }));
    EXPECT_EQ(*status, 1u);

    // Each query of the format state moves it on by a quarter; the next
    // query waits 2 s on the clock.
    auto clock = ManualClock::install();
    std::vector<int> progress;
    ManagerOutcome format;
    station->formatStorage(format.success(), format.failure(), [&](int p) { progress.push_back(p); });
    for (std::size_t poll = 1; poll <= 4 && !format.ended(); ++poll) {
        ASSERT_TRUE(arrives([&] { return format.ended() || progress.size() >= poll; })) << poll;
        if (!format.ended())
            clock->advance(JarvoSmartCameraStorage::kPollInterval);
    }
    ASSERT_TRUE(arrives([&] { return format.ended(); }));
    EXPECT_EQ(format.successes, 1) << format.code.value_or(0);
    EXPECT_EQ(progress, (std::vector<int> { 25, 50, 75 }));
    std::optional<Value> info;
    station->getStorageInfo([&](const Value& v) { info = v; }, [](const NSError&) { });
    ASSERT_TRUE(arrives([&] { return info.has_value(); }));
    EXPECT_EQ(info->toJSON(), R"({"freeSpace":61865984,"totalSpace":62914560,"usedSpace":0})") << "empty after the format";

    ManagerOutcome record;
    station->enableStorageRecord(false, record.success(), record.failure());
    ASSERT_TRUE(arrives([&] { return record.ended(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(record.successes, 0);
    EXPECT_EQ(record.failures, 1);
    EXPECT_EQ(record.code, JarvoSmartCameraDPErrorNoSuchCode);
}
