#include "tests/sdk/sweeper/RobotWorldFixture.h"

#include "sdk/sweeper/JarvoSmartDataTransfer.h"
#include "sdk/sweeper/JarvoSmartFileDownload.h"
#include "sdk/sweeper/JarvoSmartSweeper.h"
#include "sdk/sweeper/JarvoSmartSweeperDevice.h"
#include "tests/sdk/sweeper/RobotFiles.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/CloudRobotCalls.h"
#include "tools/devicesim/DeviceSimRobotFloor.h"

namespace {

struct RobotNoticeLog : JarvoSmartSweeperDelegate {
    struct Notice {
        std::string devId;
        Value message;
    };
    struct File {
        std::int64_t mapType;
        Bytes data;
        std::optional<NSError> error;
    };
    std::vector<Notice> notices;
    std::vector<File> files;

    bool respondsTo_sweeper_didReciveDataWithDevId_message() const override { return true; }
    void sweeper_didReciveDataWithDevId_message(JarvoSmartSweeper&, const std::string& devId, const Value& message) override
    {
        notices.push_back({ devId, message });
    }
    bool respondsTo_sweeper_didReciveDataWithDevId_mapType_mapData_error() const override { return true; }
    void sweeper_didReciveDataWithDevId_mapType_mapData_error(JarvoSmartSweeper&, const std::string&, std::int64_t mapType,
        const Bytes& data, const std::optional<NSError>& error) override
    {
        files.push_back({ mapType, data, error });
    }
    bool hasFile(std::int64_t type) const
    {
        for (const auto& f : files)
            if (f.mapType == type && !f.error)
                return true;
        return false;
    }
};

// The robot's device object's delegate: notices, their files, 61 states.
struct SweepDeviceLog : JarvoSmartSweepDeviceDelegate {
    std::vector<JarvoSmartSweeperMQTTMessage> notices;
    std::vector<std::pair<std::uint64_t, bool>> files; // map type, decoded without error
    std::vector<std::int64_t> statuses;
    std::vector<std::int64_t> progress;
    bool respondsTo_sweeperDevice_didReceiveMessage() const override { return true; }
    void sweeperDevice_didReceiveMessage(JarvoSmartSweeperDevice&, const JarvoSmartSweeperMQTTMessage& m) override
    {
        notices.push_back(m);
    }
    bool respondsTo_sweeperDevice_didReceiveMessage_downloadData_downloadError() const override { return true; }
    void sweeperDevice_didReceiveMessage_downloadData_downloadError(JarvoSmartSweeperDevice&,
        const JarvoSmartSweeperMQTTMessage& m, const Bytes& data, const std::optional<NSError>& error) override
    {
        files.emplace_back(m.mapType, !error && (m.mapType == 0 ? readRobotLayout(data).has_value() : readRobotRoute(data).has_value()));
    }
    bool respondsTo_sweeperDevice_type_downloadStatus() const override { return true; }
    void sweeperDevice_type_downloadStatus(JarvoSmartSweeperDevice&, const std::string&, std::int64_t s) override
    {
        statuses.push_back(s);
    }
    bool respondsTo_sweeperDevice_type_downloadProgress() const override { return true; }
    void sweeperDevice_type_downloadProgress(JarvoSmartSweeperDevice&, const std::string&, std::int64_t p) override
    {
        progress.push_back(p);
    }
};

std::shared_ptr<JarvoSmartSweeperDevice> robotObject()
{
    return std::dynamic_pointer_cast<JarvoSmartSweeperDevice>(
        JarvoSmartDevice::deviceWithDeviceId(CloudRobotDemo::kRobot, JarvoSmartSweeperDevice::kClassName));
}

class SweeperRobotWorld : public RobotWorldFixture {
protected:
    std::shared_ptr<JarvoSmartSweeper> sweeperFor(const std::shared_ptr<RobotNoticeLog>& log)
    {
        auto sweeper = JarvoSmartSweeper::create();
        sweeper->setDelegate(log);
        sweeper->setShouldAutoDownloadData(true);
        int answers = 0;
        sweeper->initCloudConfigWithDevId(kRobot, [&](auto, auto error) {
            ++answers;
            EXPECT_FALSE(error);
        });
        EXPECT_TRUE(eventually([&] { return answers > 0; }));
        return sweeper;
    }
};

struct RobotStateLog : JarvoSmartDeviceDelegate {
    std::vector<std::string> seen;
    void device_dpsUpdate(JarvoSmartDevice&, const Value& dps) override
    {
        if (dps.contains("5"))
            seen.push_back(dps["5"].stringValue());
    }
};

TEST_F(SweeperRobotWorld, ARunsOwnNoticesBringFilesThatDecodeAndARecordIsLeft)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    auto device = JarvoSmartDevice::deviceWithDeviceId(kRobot);
    auto states = std::make_shared<RobotStateLog>();
    device->setDelegate(states);
    // The robot's own device object hears the same notices and fetches their files.
    auto robotDevice = robotObject();
    ASSERT_TRUE(robotDevice);
    auto deviceLog = std::make_shared<SweepDeviceLog>();
    robotDevice->setDelegate(deviceLog);
    robotDevice->setShouldAutoDownloadData(true);
    int loaded = 0;
    robotDevice->updateStorageConfigWithSuccess([&](const std::string& bucket, const Value& paths) {
        ++loaded;
        EXPECT_EQ(bucket, "kalvor-robot");
        EXPECT_EQ(paths["common"].stringValue(), std::string("/") + kRobot);
    }, [&](const NSError& e) { ++loaded, ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(eventually([&] { return loaded > 0; }));
    EXPECT_EQ(robotDevice->getCloudFileDownloadURLWithBucket("any-bucket", "/x/y"),
        robotDevice->getCloudFileDownloadURLWithBucket("kalvor-robot", "/x/y")) << "signed for the credentials' bucket";
    auto log = std::make_shared<RobotNoticeLog>();
    auto sweeper = sweeperFor(log);
    // Another device's 601 first, on the same connection as the robot's.
    auto lamp = startDevice(kLamp, access().deviceLogin(kLamp));
    ASSERT_TRUE(eventually([&] { return lamp->isReady(); }));
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", kLamp }, { "protocol", 601 }, { "pv", "2.2" },
        { "t", std::int64_t(clock->wallNow()) } });
    envelope.body = Value::dict({ { "mapId", "x" }, { "mapType", 0 }, { "mapPath", "/robot-world-lamp/layout/lay.bin" } });
    ASSERT_TRUE(lamp->publishEnvelope(std::string("smart/mb/in/") + kLamp, envelope, "fedcba9876543210"));
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return log->hasFile(0) && log->hasFile(1); })) << log->notices.size() << " notices";
    for (const auto& notice : log->notices) {
        EXPECT_EQ(notice.devId, kRobot);
        EXPECT_TRUE(notice.message["mapPath"].stringValue().starts_with(std::string("/") + kRobot + "/"));
    }
    std::optional<RobotLayout> layout;
    std::optional<std::vector<std::pair<int, int>>> route;
    for (const auto& file : log->files) {
        ASSERT_FALSE(file.error) << file.error->description();
        if (file.mapType == 0)
            layout = readRobotLayout(file.data);
        else
            route = readRobotRoute(file.data);
    }
    ASSERT_TRUE(layout) << "lay.bin decodes";
    ASSERT_TRUE(route) << "rou.bin decodes";
    EXPECT_EQ(layout->rooms.size(), 3u);
    EXPECT_EQ(layout->rooms[0].name, "Hallway");
    std::size_t known = 0, cleaned = 0;
    for (auto cell : layout->cells) {
        known += cell != 0;
        cleaned += (cell & 0x0F) == 3;
    }
    EXPECT_GT(known, 0u);
    EXPECT_LT(known, layout->cells.size()) << "the map grows as the robot explores";
    EXPECT_GT(cleaned, 0u);
    ASSERT_FALSE(route->empty());
    EXPECT_EQ(route->front(), std::make_pair(layout->chargerX, layout->chargerY));
    ASSERT_TRUE(eventually([&] {
        return std::count(deviceLog->files.begin(), deviceLog->files.end(), std::make_pair(std::uint64_t(0), true)) > 0
            && std::count(deviceLog->files.begin(), deviceLog->files.end(), std::make_pair(std::uint64_t(1), true)) > 0;
    }));
    for (const auto& notice : deviceLog->notices)
        EXPECT_TRUE(notice.mapPath.starts_with(std::string("/") + kRobot + "/")) << notice.mapPath;
    // The robot reported its state on the way.
    EXPECT_NE(std::find(states->seen.begin(), states->seen.end(), "cleaning"), states->seen.end());

    // Sent home, the robot leaves the run's record in its history.
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
    std::vector<JarvoSmartSweeperHistoryModel> records;
    std::uint64_t total = 0;
    ASSERT_TRUE(eventually([&] {
        int answers = 0;
        sweeper->getSweeperHistoryDataWithDevId(kRobot, 10, 0, [&](auto list, auto count, auto error) {
            ++answers;
            EXPECT_FALSE(error);
            records = list;
            total = count;
        });
        return eventually([&] { return answers > 0; }) && total > 0;
    }));
    ASSERT_EQ(records.size(), 1u);
    auto extend = Value::fromJSON(records[0].extend);
    ASSERT_TRUE(extend) << records[0].extend;
    EXPECT_TRUE((*extend).contains("area"));
    EXPECT_TRUE(records[0].file.starts_with(std::string("/") + kRobot + "/record/"));
    // Neither bound is sent by the forms without a time range.
    auto calls = cloud.receivedCalls("jarvo.m.dev.common.file.list");
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.back().params.contains("startTime"));
    EXPECT_FALSE(calls.back().params.contains("endTime"));
    EXPECT_EQ(calls.back().common["gid"].intValue(), homeId);

    int answers = 0;
    sweeper->removeSweeperHistoryDataWithDevId(kRobot, { records[0].fileId }, [&](auto error) {
        ++answers;
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(eventually([&] { return answers > 0; }));
    EXPECT_TRUE(cloud.robotStore().files(kRobot, "pic").empty());
}

TEST_F(SweeperRobotWorld, AStuckRobotWhoseUploadsAreRefusedSaysSoAndAnnouncesNothing)
{
    // Slow enough that it uploads before it gets stuck half way through the hallway.
    ASSERT_NO_FATAL_FAILURE(startRobot({ "stuck", "upload-refused" }, 2));
    auto log = std::make_shared<RobotNoticeLog>();
    auto sweeper = sweeperFor(log);
    auto device = JarvoSmartDevice::deviceWithDeviceId(kRobot);
    auto states = std::make_shared<RobotStateLog>();
    device->setDelegate(states);
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return !states->seen.empty() && states->seen.back() == "fault"; }));
    EXPECT_TRUE(eventually([&] { return device->deviceModel()->dps()["11"].intValue() == 1; }));
    auto puts = cloud.receivedCalls(std::string("/") + kRobot + "/layout/lay.bin");
    ASSERT_FALSE(puts.empty()) << "the robot tried to upload its map";
    for (const auto& put : puts)
        EXPECT_EQ(put.outcome, "403");
    EXPECT_TRUE(log->notices.empty()) << "a file the store refused is never announced";
    EXPECT_FALSE(cloud.store().object(std::string("robot/") + kRobot + "/layout/lay.bin"));
}

TEST_F(SweeperRobotWorld, ARestartedRobotKeepsTheZonesAndWallsTheUserSaved)
{
    DeviceSimRobotFloor probe(7);
    const auto& kitchen = probe.rooms()[1];
    const auto& hallway = probe.rooms()[0];
    int kx = (kitchen.x0 + kitchen.x1) / 2, ky = (kitchen.y0 + kitchen.y1) / 2;
    int hx = (hallway.x0 + hallway.x1) / 2, hy = hallway.y0 + 4;
    Value zone = Value::array({ kx - 2, ky - 2, kx + 2, ky + 2 }), wall = Value::array({ hx, hy - 2, hx, hy + 2 });
    std::string saved = Value::dict({ { "zones", Value::array({ zone }) }, { "walls", Value::array({ wall }) },
                                        { "names", Value::array({ "Rug" }) } })
                            .toJSON();
    ASSERT_NO_FATAL_FAILURE(startRobot());
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "20", saved } })));
    auto dps = [&] { return cloud.store().device(kRobot)->dps; };
    ASSERT_TRUE(eventually([&] { return dps()["20"].stringValue() == saved; })) << dps().toJSON();

    robot.reset();
    ASSERT_NO_FATAL_FAILURE(startRobot());
    // A spot on the wall and a zone inside the no-go zone are refused as
    // they were before the restart; neither starts a run.
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "22", Value::dict({ { "x", hx }, { "y", hy } }).toJSON() } })));
    EXPECT_TRUE(eventually([&] { return dps()["25"].stringValue() == R"({"order":22,"reason":"no_go"})"; }))
        << dps().toJSON();
    ASSERT_NO_FATAL_FAILURE(
        command(Value::dict({ { "23", Value::array({ kx - 1, ky - 1, kx + 1, ky + 1 }).toJSON() } })));
    EXPECT_TRUE(eventually([&] { return dps()["25"].stringValue() == R"({"order":23,"reason":"no_go"})"; }))
        << dps().toJSON();
    EXPECT_NE(dps()["5"].stringValue(), "cleaning");
    EXPECT_EQ(dps()["20"].stringValue(), saved) << "the names stay as the user sent them";
}

TEST_F(SweeperRobotWorld, ARestartedRobotKeepsTheRoomsTheUserDivided)
{
    DeviceSimRobotFloor probe(7);
    const auto& kitchen = probe.rooms()[1];
    int kx = (kitchen.x0 + kitchen.x1) / 2;
    auto divide = [&](const std::string& room, int x) {
        return Value::dict({ { "room", room }, { "line", Value::array({ x, 0, x, 40 }) } }).toJSON();
    };
    ASSERT_NO_FATAL_FAILURE(startRobot());
    auto dps = [&] { return cloud.store().device(kRobot)->dps; };
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "24", divide("Kitchen", kx) } })));
    ASSERT_TRUE(eventually([&] { return dps()["24"].stringValue().find("Kitchen") != std::string::npos; })) << dps().toJSON();
    // The second half divided again: only both cuts in order give its rooms.
    int half = (kx + kitchen.x1) / 2;
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "24", divide("Kitchen 2", half) } })));
    ASSERT_TRUE(eventually([&] { return dps()["24"].stringValue().find("Kitchen 2") != std::string::npos; }))
        << dps().toJSON();
    auto took = Value::fromJSON(dps()["24"].stringValue());
    ASSERT_TRUE(took);
    EXPECT_EQ((*took)["room"], Value("Kitchen 2")) << "reported as the panel sent it";

    robot.reset();
    ASSERT_NO_FATAL_FAILURE(startRobot());
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "21", R"(["Kitchen 2 2"])" } })));
    EXPECT_TRUE(eventually([&] { return dps()["21"].stringValue() == R"(["Kitchen 2 2"])"; })) << dps().toJSON();
    EXPECT_TRUE(eventually([&] { return dps()["5"].stringValue() == "cleaning"; })) << dps().toJSON();
    EXPECT_NE(dps()["25"].stringValue(), R"({"order":21,"reason":"unknown_room"})");
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
}

// A division the robot cannot take is not reported and replaces nothing:
// the robot reports only what its floor took, so the divisions before it
// are still there after a restart.
TEST_F(SweeperRobotWorld, ARefusedDivisionIsNotReportedAndKeepsTheEarlierOnesAcrossARestart)
{
    DeviceSimRobotFloor probe(7);
    const auto& kitchen = probe.rooms()[1];
    int kx = (kitchen.x0 + kitchen.x1) / 2;
    auto divide = [&](const std::string& room, int x) {
        return Value::dict({ { "room", room }, { "line", Value::array({ x, 0, x, 40 }) } }).toJSON();
    };
    ASSERT_NO_FATAL_FAILURE(startRobot());
    auto dps = [&] { return cloud.store().device(kRobot)->dps; };
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "24", divide("Kitchen", kx) } })));
    ASSERT_TRUE(eventually([&] { return !dps()["24"].stringValue().empty(); })) << dps().toJSON();
    const std::string taken = dps()["24"].stringValue();
    EXPECT_NE(taken.find("\"cuts\""), std::string::npos) << "only the robot's own report, with its cuts: " << taken;

    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "24", divide("Attic", kx) } })));
    // The robot takes orders in turn: once it reported the next one, it
    // has sent whatever it sent for the refused one.
    const std::string witness = R"({"names":["witness"],"walls":[],"zones":[]})";
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "20", witness } })));
    ASSERT_TRUE(eventually([&] { return dps()["20"].stringValue() == witness; })) << dps().toJSON();
    EXPECT_EQ(dps()["24"].stringValue(), taken) << "the refused order replaced nothing";

    robot.reset();
    ASSERT_NO_FATAL_FAILURE(startRobot());
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "21", R"(["Kitchen 2"])" } })));
    EXPECT_TRUE(eventually([&] { return dps()["5"].stringValue() == "cleaning"; })) << dps().toJSON();
    EXPECT_NE(dps()["25"].stringValue(), R"({"order":21,"reason":"unknown_room"})");
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
}

struct PackLog : JarvoSmartFileDownloadDelegate {
    std::vector<std::int64_t> statuses;
    std::vector<std::int64_t> progress;
    bool respondsTo_fileDownloadUpgrade_type_status() const override { return true; }
    void fileDownloadUpgrade_type_status(JarvoSmartFileDownload&, const std::string& type, std::int64_t status) override
    {
        EXPECT_EQ(type, "voice");
        statuses.push_back(status);
    }
    bool respondsTo_fileDownloadUpgrade_type_progress() const override { return true; }
    void fileDownloadUpgrade_type_progress(JarvoSmartFileDownload&, const std::string&, std::int64_t value) override
    {
        progress.push_back(value);
    }
};

TEST_F(SweeperRobotWorld, AVoicePackLoadsOnTheRobotWithItsStates)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    auto packs = JarvoSmartFileDownload::fileDownloadWithDeviceId(kRobot);
    auto log = std::make_shared<PackLog>();
    packs->setDelegate(log);
    auto robotDevice = robotObject();
    auto deviceLog = std::make_shared<SweepDeviceLog>();
    robotDevice->setDelegate(deviceLog);
    std::vector<JarvoSmartFileDownloadModel> offered;
    int answers = 0;
    packs->getFileDownloadInfoWithSuccess([&](auto list) { ++answers, offered = list; }, [&](const NSError&) { ++answers; });
    ASSERT_TRUE(eventually([&] { return answers > 0; }));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].name, "Calm voice");
    answers = 0;
    packs->downloadFileWithFileId(offered[0].fileId, [&](const Value&) { ++answers; },
        [&](const NSError& e) { ADD_FAILURE() << e.description(); ++answers; });
    ASSERT_TRUE(eventually([&] { return answers > 0; }));
    ASSERT_TRUE(eventually([&] { return !log->statuses.empty() && log->statuses.back() == 2; }));
    EXPECT_EQ(log->progress, (std::vector<std::int64_t> { 0, 25, 50, 75 }));
    EXPECT_EQ(std::count(log->statuses.begin(), log->statuses.end(), 1), 4);
    ASSERT_TRUE(eventually([&] { return !deviceLog->statuses.empty() && deviceLog->statuses.back() == 2; }));
    EXPECT_EQ(deviceLog->progress, log->progress) << "the device object reads 61 by the same rule";
    // The cloud hears the robot's last state on a subscription of its own,
    // which may come after the app's.
    ASSERT_TRUE(eventually([&] {
        auto kept = cloud.store().document(CloudRobotCalls::kVoiceRateKind, kRobot);
        return kept && (*kept)["status"].intValue() == 2;
    }));
    std::optional<JarvoSmartFileDownloadRateModel> rate;
    packs->getFileDownloadRateWithSuccess([&](auto r) { rate = r; }, [&](const NSError& e) { ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(eventually([&] { return rate.has_value() && rate->status == 2; }));
    EXPECT_EQ(rate->rate, 100);
    EXPECT_EQ(rate->fileId, offered[0].fileId);

    // Without a device id nothing is sent.
    auto none = JarvoSmartFileDownload::fileDownloadWithDeviceId("");
    std::optional<NSError> error;
    none->getFileDownloadRateWithSuccess([](auto) { ADD_FAILURE(); }, [&](const NSError& e) { error = e; });
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    EXPECT_EQ(error->message(), "devId is nil.");

    // A robot whose load fails ends in state 3.
    robot.reset();
    ASSERT_NO_FATAL_FAILURE(startRobot({ "voice-fail" }));
    auto failing = std::make_shared<PackLog>();
    packs->setDelegate(failing);
    packs->downloadFileWithFileId("voice-bright", [](const Value&) {}, [](const NSError& e) { ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(eventually([&] { return !failing->statuses.empty() && failing->statuses.back() == 3; }));
    EXPECT_EQ(failing->progress, (std::vector<std::int64_t> { 0, 25 }));
}

struct FrameLog : JarvoSmartDataTransferDelegate {
    std::vector<Value> frames;
    std::vector<std::int64_t> states;
    bool respondsTo_dataTransfer_didUpdateConnectState() const override { return true; }
    void dataTransfer_didUpdateConnectState(JarvoSmartDataTransfer&, std::int64_t state) override { states.push_back(state); }
    bool respondsTo_dataTransfer_didReciveDataWithDevId_data() const override { return true; }
    void dataTransfer_didReciveDataWithDevId_data(JarvoSmartDataTransfer&, const std::string& devId, const Value& data) override
    {
        EXPECT_EQ(devId, CloudRobotDemo::kRobot);
        frames.push_back(data);
    }
};

TEST_F(SweeperRobotWorld, PoseFramesKeepComingAfterABrokerRestart)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    auto transfer = JarvoSmartDataTransfer::create();
    auto log = std::make_shared<FrameLog>();
    transfer->setDelegate(log);
    EXPECT_FALSE(transfer->subscribeDeviceWithDevId("not-one-of-ours"));
    ASSERT_TRUE(transfer->subscribeDeviceWithDevId(kRobot));
    EXPECT_EQ(transfer->topicList().at(std::string("m/m/i/") + kRobot), 1);
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return !log->frames.empty(); }));
    const Value& frame = log->frames.front();
    ASSERT_TRUE(frame.isData()) << frame.toJSON();
    ASSERT_EQ(frame.dataValue().size(), 8u);
    EXPECT_EQ(frame.dataValue()[0], 0x01);

    broker->stop();
    ASSERT_TRUE(eventually([&] { return !channel->isConnected(); }));
    ASSERT_TRUE(broker->start());
    // The channel retries on the clock.
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return channel->isConnected(); }, 0.5, 60));
    ASSERT_TRUE(eventually([&] { return !log->states.empty() && log->states.back() == 1; }));
    std::size_t before = log->frames.size();
    ASSERT_TRUE(eventually([&] { return log->frames.size() > before; })) << "no frame after the restart";

    transfer->unsubscribeDeviceWithDevId(kRobot);
    EXPECT_TRUE(transfer->topicList().empty());
}

} // namespace
