// The Bluetooth upgrade's state machine against a double of the Bluetooth
// kits: the order and OTA types of a single-point device's firmware,
// progress only from the device being upgraded, the mesh roads' logins,
// their 30 s wait on the manual clock, and exactly one end per start.

#include <gtest/gtest.h>

#include "features/ota/ble/JVOTABLEFlow.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Sends nothing: each transfer is kept in one list together with its two answer callbacks, so a
// test decides when and how it ends by calling sent[i].done() or sent[i].failed(). All three roads
// share the list, so its size counts every transfer made through this double.
class DoubleTransport : public JVOTABLETransport {
public:
    // All three start as true so that a flow gets through to its transfer; the failure cases
    // switch off one at a time.
    bool poweredOn { true }, meshLogin { true }, sigLogin { true };
    // A road fills in just what it is given: "ble" sets otaType, "mesh" sets address. A 0 in
    // either field on another road is the default and says nothing about the image.
    struct Sent {
        std::string road;
        unsigned otaType { 0 };
        std::string version;
        std::int64_t address { 0 };
        std::size_t bytes { 0 };
        Done done;
        Failure failed;
    };
    std::vector<Sent> sent;
    std::vector<std::uint32_t> scans;
    std::vector<std::string> sigTargets;

    bool isPoweredOn() const override { return poweredOn; }
    bool meshIsLogin() const override { return meshLogin; }
    bool sigMeshIsLogin() const override { return sigLogin; }
    void sendOTAPack(const std::string&, const std::string&, const Bytes& image, unsigned otaType,
        const std::string& version, Done d, Failure f) override
    {
        // The callbacks are moved into the entry, which then owns them. They can therefore still
        // be called after the flow has ended, as the late-answer tests do.
        sent.push_back({ "ble", otaType, version, 0, image.size(), std::move(d), std::move(f) });
    }
    void startMeshScan(std::uint32_t address) override { scans.push_back(address); }
    void sendMeshOTAPack(std::int64_t address, const std::string& version, const Bytes& image, Done d, Failure f) override
    {
        sent.push_back({ "mesh", 0, version, address, image.size(), std::move(d), std::move(f) });
    }
    void prepareSigMeshOTA(const std::string& nodeId) override { sigTargets.push_back(nodeId); }
    void sendSigMeshOTAPack(const Bytes& image, const std::string& version, Done d, Failure f) override
    {
        sent.push_back({ "sig", 0, version, 0, image.size(), std::move(d), std::move(f) });
    }
};

class Recorder : public JVOTABLEFlowListener {
public:
    // An empty value means no progress, which is what the listener hears when the flow goes back
    // to the offer. Reading back() needs at least one report, so tests look after start().
    std::vector<std::optional<double>> progress;
    int finishes { 0 };
    std::vector<std::string> failures;
    std::optional<NSError> cause;
    // What the flow said, in order, with the flow's own log lines between.
    std::shared_ptr<std::vector<std::string>> told = std::make_shared<std::vector<std::string>>();
    // Weak because the flow is handed this recorder when it is made; a strong pointer back could
    // keep both alive after the test.
    std::weak_ptr<JVOTABLEFlow> flow;
    void progressChanged(std::optional<double> p) override { progress.push_back(p); }
    // The version is read from the flow while the call runs, so an expected "started 2.0.9" also
    // shows that current() is already set when the listener is told. A flow that is gone, or has
    // no current firmware, gives "started ?".
    void firmwareStarted() override
    {
        auto f = flow.lock();
        told->push_back("started " + (f && f->current() ? f->current()->version : std::string("?")));
    }
    void firmwareSent() override { told->push_back("sent"); }
    void cloudFirmwareWaits() override { told->push_back("cloud's turn"); }
    void finished() override
    {
        ++finishes;
        told->push_back("finished");
    }
    void failed(const std::string& key, const std::optional<NSError>& c) override
    {
        failures.push_back(key);
        cause = c;
    }
    // Successes and failures are added up, so a value of 1 rules out a success followed by a
    // failure as well as the same end told twice.
    int ends() const { return finishes + int(failures.size()); }
};

// A status of 1 marks the firmware as waiting to be installed. The type goes into the address, so
// type 9 is fetched from a path ending in f9. The digest is a mere placeholder here, because
// flowFor replaces the download with its own function.
JarvoSmartFirmwareUpgradeModel waiting(std::int64_t type, const std::string& version)
{
    return JarvoSmartFirmwareUpgradeModel::fromJSON(Value::dict({ { "type", type }, { "upgradeStatus", 1 },
        { "version", version }, { "url", "https://api.kalvor.test/storage/f" + std::to_string(type) }, { "md5", "m" } }));
}

class OTABLEFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install(1'700'000'000.0);
        devicekit::resetKit();
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> list;
        // The device type decides the road, as the tests show: 1 is sent as a single-point device,
        // 6 is scanned for on the proprietary mesh and 12 goes through the SIG mesh.
        for (auto [id, kind] : { std::pair { "ble1", 1 }, { "mesh1", 6 }, { "sig1", 12 } }) {
            auto record = devicekit::device(id);
            record->setDeviceType(std::uint64_t(kind));
            // The mesh road turns this decimal text into an address, 12 × 256 = 3072, while the
            // SIG road passes the text on as it stands.
            record->setNodeId("12");
            record->setUuid("uuid-" + std::string(id));
            record->setIsMeshBleOnline(true);
            list.push_back(record);
        }
        cache->updateDeviceList(list, 1);
        // The cache finishes its queued work first, and the main loop then runs what that left
        // behind, so a flow made by the test finds its device record.
        cache->drain();
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        devicekit::resetKit();
        clock.reset();
    }

    // Takes the transport and recorder members as they are at the call, so a test that wants fresh
    // ones must replace them first. The functions installed here capture the fixture, and they
    // must be in place before start().
    std::shared_ptr<JVOTABLEFlow> flowFor(const std::string& devId, std::vector<JarvoSmartFirmwareUpgradeModel> list,
        std::shared_ptr<JVOTABLETransport> t = nullptr)
    {
        auto flow = JVOTABLEFlow::make(devId, std::move(list), t ? t : transport, recorder);
        recorder->flow = flow;
        // Answers through the main queue, never inside the call. After start() the loop has to run
        // before an image can reach the transport.
        flow->setFetch([this](const std::string& url, const std::string&, auto done, auto failed) {
            fetched.push_back(url);
            if (fetchFails)
                DispatchQueue::main()->async([failed] { failed(NSError("test", 1, "no file")); });
            else
                DispatchQueue::main()->async([done] { done(Bytes(64, 7)); });
        });
        // Answers inside the call, unlike the fetch. A mesh test can therefore read the recorder
        // straight after done(), without running the loop.
        flow->setReportVersion([this](const std::string& version, std::int64_t, auto done, auto failed) {
            reported.push_back(version);
            if (reportFails)
                failed(NSError("test", 2, "refused"));
            else
                done();
        });
        return flow;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<DoubleTransport> transport = std::make_shared<DoubleTransport>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::vector<std::string> fetched, reported;
    // Both flags are read when the fetch or the report runs, not when the flow is made, so a test
    // may still change them after start().
    bool fetchFails { false }, reportFails { false };
};

// The list names type 1 before type 9, yet version 3.0.0, which is type 9, is sent first with OTA
// type 1. Type 1 follows with OTA type 0, so the OTA type handed to the transport is not the
// model's own type number.
TEST_F(OTABLEFlowTest, ASinglePointDeviceGetsItsMcuFirstThenItsModule)
{
    auto flow = flowFor("ble1", { waiting(1, "2.0.0"), waiting(9, "3.0.0") });
    EXPECT_FALSE(flow->needsCloudFlow());
    flow->start();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0].otaType, 1u) << "the MCU's image goes first";
    EXPECT_EQ(transport->sent[0].version, "3.0.0");

    flow->progressReported("sig1", 70);
    flow->progressReported("ble1", 40);
    EXPECT_EQ(recorder->progress.back(), std::optional<double>(40)) << "only the device being upgraded counts";
    flow->start();
    EXPECT_EQ(fetched.size(), 1u) << "a second start while upgrading does nothing";

    transport->sent[0].done();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(transport->sent.size(), 2u) << "a success with firmware still waiting goes on";
    EXPECT_EQ(transport->sent[1].otaType, 0u);
    EXPECT_EQ(recorder->ends(), 0);
    transport->sent[1].done();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_EQ(recorder->ends(), 1);
    EXPECT_TRUE(reported.empty()) << "the single-point road reports no version";
    // Both entries were waiting with status 1 when the flow was made. Each has to leave that state
    // once sent, otherwise a later start would find it waiting again.
    for (const auto& f : flow->firmware())
        EXPECT_EQ(f.upgradeStatus, 0);
}

// The kit's log hears of each single-point success and of each next start,
// after the listener was told and before the next file is fetched; the
// mesh roads write neither line.
TEST_F(OTABLEFlowTest, EachSinglePointSuccessIsToldAndLoggedBeforeTheNextStarts)
{
    // The types stand in the order of the list given to the flow, which differs from the order of
    // installation in the first row.
    struct Case {
        const char* devId;
        std::vector<std::int64_t> types; // waiting, each at version 2.0.<type>
        std::vector<std::string> told;
    };
    // Written as message, level and module with bars between. The space before the first bar
    // belongs to the logged message, and the comparison is exact.
    const std::string success = "ota success |1|JarvoSmartHomeKit", next = "ota start next |1|JarvoSmartHomeKit";
    // In the first row type 9 is told as sent, its success and the next start are logged, and type
    // 1 starts. That last transfer is told as finished instead of sent, and its success is still
    // logged. The SIG row ends after one firmware although two are waiting.
    const Case cases[] = {
        { "ble1", { 1, 9 }, { "started 2.0.9", "sent", success, next, "started 2.0.1", "finished", success } },
        // A firmware of another type waits after: its turn is the cloud flow's.
        { "ble1", { 0, 1 }, { "started 2.0.1", "sent", success, next, "cloud's turn" } },
        { "sig1", { 1, 9 }, { "started 2.0.9", "finished" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.back());
        recorder = std::make_shared<Recorder>();
        // The lines go in among what the listener is told, so the order
        // is kept: the list itself owns the observer, and a line from
        // another thread is added on the main thread like the rest.
        NSNotificationCenter::defaultCenter().addObserver(recorder->told, JarvoSmartLogNotification,
            [told = recorder->told.get()](const NSNotification& n) {
                std::string line = n.userInfo["message"].stringValue();
                // Other parts of the program may log during the run; without this filter their
                // lines would land in the compared list.
                if (line.starts_with("ota "))
                    told->push_back(line + "|" + std::to_string(n.userInfo["level"].intValue()) + "|"
                        + n.userInfo["module"].stringValue());
            },
            nullptr, DispatchQueue::main());
        transport = std::make_shared<DoubleTransport>();
        std::vector<JarvoSmartFirmwareUpgradeModel> list;
        for (auto type : c.types)
            list.push_back(waiting(type, "2.0." + std::to_string(type)));
        auto flow = flowFor(c.devId, list);
        flow->start();
        NSRunLoop::runUntilIdle();
        // This login is what lets the SIG row send its image. The single-point rows get the same
        // call, and their expected lists leave no room for any effect of it.
        flow->sigMeshLoggedIn();
        // The size is read again on each pass because answering one transfer can add the next. The
        // fetch in between answers through the main queue, so the vector grows while the loop runs
        // and not inside done(), where growth could move the callback being executed.
        for (std::size_t i = 0; i < transport->sent.size(); ++i) {
            transport->sent[i].done();
            NSRunLoop::runUntilIdle();
        }
        EXPECT_EQ(*recorder->told, c.told);
        // The observer's block holds a raw pointer to this round's list, and the next round
        // replaces the recorder that owns it, so removal has to come first.
        NSNotificationCenter::defaultCenter().removeObserver(recorder->told.get());
    }
}

TEST_F(OTABLEFlowTest, FailuresEndTheUpgradeOnce)
{
    struct Case {
        const char* what;
        std::string devId;
        // Runs after the round has made its new transport and cleared fetchFails. It reaches the
        // fixture's members through the fixture, so it changes the new transport and not the one
        // that existed when the table was built.
        std::function<void()> arrange;
        const char* key;
    };
    const Case cases[] = {
        { "Bluetooth off", "ble1", [&] { transport->poweredOn = false; }, "bluemesh_please_open_bluetooth" },
        { "mesh not logged in", "mesh1", [&] { transport->meshLogin = false; }, "bluemesh_device_disconnect_tip" },
        { "SIG mesh not logged in", "sig1", [&] { transport->sigLogin = false; }, "bluemesh_device_disconnect_tip" },
        { "no file", "ble1", [&] { fetchFails = true; }, "bluetooth_firmware_downloadfailure" },
    };
    for (const auto& c : cases) {
        transport = std::make_shared<DoubleTransport>();
        recorder = std::make_shared<Recorder>();
        fetchFails = false;
        c.arrange();
        auto flow = flowFor(c.devId, { waiting(1, "2.0.0") });
        flow->start();
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(recorder->failures.size(), 1u) << c.what;
        EXPECT_EQ(recorder->failures[0], c.key) << c.what;
        EXPECT_EQ(recorder->ends(), 1) << c.what;
        EXPECT_FALSE(flow->isUpgrading()) << c.what;
        EXPECT_EQ(recorder->progress.back(), std::nullopt) << c.what << ": back to the offer";
    }
}

// A transfer's answers that come after the upgrade has ended, or from an
// earlier attempt, change nothing: the flow ended once.
TEST_F(OTABLEFlowTest, AnswersOfAnEndedAttemptChangeNothing)
{
    auto flow = flowFor("ble1", { waiting(1, "2.0.0") });
    flow->start();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(transport->sent.size(), 1u);
    transport->sent[0].failed(NSError("test", 3, "link lost"));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder->failures, std::vector<std::string> { "bluetooth_firmware_upgradefailure" });

    // Both kinds of late answer are tried, since either could be taken for a second end.
    transport->sent[0].failed(NSError("test", 3, "link lost"));
    transport->sent[0].done();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->ends(), 1) << "the ended attempt's late answers";

    // Started again: the first attempt's answers still change nothing.
    flow->start();
    NSRunLoop::runUntilIdle();
    // The failure left the firmware waiting, so the second start fetches and sends it again as
    // entry 1, while entry 0 still holds the first attempt's callbacks.
    ASSERT_EQ(transport->sent.size(), 2u);
    transport->sent[0].done();
    transport->sent[0].failed(NSError("test", 3, "link lost"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->ends(), 1) << "the earlier attempt's answers";
    EXPECT_TRUE(flow->isUpgrading());
    transport->sent[1].done();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->finishes, 1);
    // One failure from the first start and one success from the second: two starts, two ends.
    EXPECT_EQ(recorder->ends(), 2);
}

TEST_F(OTABLEFlowTest, WithoutTheBluetoothKitsItFailsWithTheirError)
{
    auto flow = flowFor("ble1", { waiting(1, "2.0.0") }, unavailableTransport());
    flow->start();
    // Waits for the end itself, up to 5 s, so the test does not depend on which turn of the loop
    // brings the failure.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return recorder->ends() > 0; }, 5.0));
    ASSERT_EQ(recorder->failures.size(), 1u);
    ASSERT_TRUE(recorder->cause);
    EXPECT_NE(recorder->cause->message().find("is not available yet"), std::string::npos);
}

TEST_F(OTABLEFlowTest, AProprietaryMeshNodeLogsInFirstWithinThirtySeconds)
{
    EXPECT_EQ(JVOTABLEFlow::meshAddressOf("12"), 3072u);
    auto flow = flowFor("mesh1", { waiting(1, "2.0.0"), waiting(9, "3.0.0") });
    flow->start();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(transport->scans, std::vector<std::uint32_t> { 3072 });
    flow->progressReported("mesh1", 50);
    EXPECT_EQ(recorder->progress.back(), std::optional<double>(0)) << "no progress counts before the login";
    flow->meshLoggedIn(4096);
    EXPECT_TRUE(transport->sent.empty()) << "another node's login sends nothing";
    flow->meshLoggedIn(3072);
    // The loop is not run between the login and this check. The image was fetched while the scan
    // was under way, so the login itself hands it to the transport.
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0].address, 3072);
    transport->sent[0].done();
    // As on the single-point road, type 9 is chosen although it stands second in the list. The
    // version is reported after the transfer succeeds, and type 1 is left unsent.
    EXPECT_EQ(reported, std::vector<std::string> { "3.0.0" });
    EXPECT_EQ(recorder->finishes, 1) << "a mesh upgrade is one firmware";
    EXPECT_EQ(transport->sent.size(), 1u);

    // A node that never logs in: the wait ends the upgrade, and a late
    // login starts nothing.
    recorder = std::make_shared<Recorder>();
    transport = std::make_shared<DoubleTransport>();
    auto silent = flowFor("mesh1", { waiting(1, "2.0.0") });
    silent->start();
    NSRunLoop::runUntilIdle();
    // The two steps stop at 27 s and 33 s, three seconds on either side of the 30 s wait, so the
    // test does not hang on the exact instant the timer fires.
    clock->advance(27);
    EXPECT_EQ(recorder->ends(), 0);
    clock->advance(6);
    ASSERT_EQ(recorder->failures.size(), 1u);
    EXPECT_FALSE(silent->isUpgrading()) << "the time-out ends the upgrading state";
    silent->meshLoggedIn(3072);
    EXPECT_TRUE(transport->sent.empty());
    EXPECT_EQ(recorder->ends(), 1);
}

TEST_F(OTABLEFlowTest, ASigMeshNodeSendsReportsItsVersionAndStops)
{
    auto flow = flowFor("sig1", { waiting(1, "2.0.0"), waiting(9, "3.0.0") });
    flow->start();
    NSRunLoop::runUntilIdle();
    // The SIG road names its target by node id, where the proprietary mesh scans for a computed
    // address.
    ASSERT_EQ(transport->sigTargets, std::vector<std::string> { "12" });
    flow->sigMeshLoggedIn();
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0].road, "sig");
    // Word that Bluetooth is on must not disturb a running transfer; the same call with false ends
    // the upgrade further down.
    flow->bluetoothStateChanged(true);
    EXPECT_EQ(recorder->ends(), 0);
    // Set after the image was sent, so the transfer itself succeeds and the refusal comes from the
    // report that follows it.
    reportFails = true;
    transport->sent[0].done();
    ASSERT_EQ(recorder->failures.size(), 1u) << "a refused version report fails the upgrade";
    EXPECT_EQ(transport->sigTargets.back(), "") << "the OTA target is withdrawn";

    // The transport is kept this time, so the first flow's transfer is still in its list; that is
    // why the late answer below goes to the last entry.
    recorder = std::make_shared<Recorder>();
    auto again = flowFor("sig1", { waiting(1, "2.0.0") });
    again->start();
    NSRunLoop::runUntilIdle();
    again->sigMeshLoggedIn();
    again->bluetoothStateChanged(false);
    ASSERT_EQ(recorder->failures.size(), 1u) << "Bluetooth turned off during a mesh upgrade";
    transport->sent.back().done();
    EXPECT_EQ(recorder->ends(), 1) << "a late success after the end changes nothing";
}

// The flow is not started: the answer comes from the waiting list alone. Type 0 belongs to the
// cloud flow, whereas the list of types 1 and 9 in the first test does not need it.
TEST_F(OTABLEFlowTest, OtherFirmwareTypesAreTheCloudFlows)
{
    auto flow = flowFor("ble1", { waiting(0, "2.0.0") });
    EXPECT_TRUE(flow->needsCloudFlow());
}

} // namespace
