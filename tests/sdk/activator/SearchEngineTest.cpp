// The nearby search engine with technology services that only record what
// they are asked: names and masks, the list token, the merge of what
// several technologies see of one device, routing, and results.

#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/Dispatch.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/activator/search/JVSearchActivatorService.h"

namespace {

class SearchFakeService : public JVASActivatorAutoService {
public:
    explicit SearchFakeService(std::int64_t bit) { m_activatorType = bit; }
    void startSearchDevice() override { ++starts; }
    void startConfig(const JVActivatorDeviceModels& entries) override { configured.push_back(entries); }
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool clearCache) override
    {
        stops.push_back({ mask, clearCache });
    }
    void activeDevice(const JVActivatorDeviceModelPtr& entry) override { activated.push_back(entry); }
    void resetUnbindDevices(const JVActivatorDeviceModels& entries) override { resets.push_back(entries); }
    // What a kit's callback does: found on any thread.
    void find(const JVActivatorDeviceModelPtr& entry) { reportFound(entry); }
    void finish(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
    {
        reportResults(entries, error);
    }

    int starts { 0 };
    std::vector<JVActivatorDeviceModels> configured;
    std::vector<std::pair<std::int64_t, bool>> stops;
    JVActivatorDeviceModels activated;
    std::vector<JVActivatorDeviceModels> resets;
};

class SearchRecordingCaller : public JVSearchActivatorDelegate {
public:
    bool respondsTo(JVSearchActivatorOp) const override { return true; }
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override
    {
        found.push_back(entry);
        foundOnMain.push_back(DispatchQueue::isMainThread());
    }
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol*, const JVActivatorDeviceModels& entries,
        const std::optional<NSError>& error) override
    {
        results.push_back({ entries, error });
    }
    void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels&) override
    {
        actions.push_back(action);
    }
    JVActivatorDeviceModels found;
    std::vector<bool> foundOnMain;
    std::vector<std::pair<JVActivatorDeviceModels, std::optional<NSError>>> results;
    std::vector<std::uint64_t> actions;
};

JVActivatorDeviceModelPtr searchEntry(std::uint64_t kind, const std::string& uuid, std::int64_t bit,
    const std::string& devId = {})
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = kind;
    entry->activatorType = bit;
    entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
    entry->deviceModel->setUuid(uuid);
    entry->deviceModel->setDevId(devId);
    if (kind == JVActivatorKindBleWifi4 || kind == JVActivatorKindBleWifi6 || kind == JVActivatorKindBle) {
        JVBLEAdvModel adv;
        adv.uuid = uuid;
        entry->bleAdvModel = adv;
    }
    return entry;
}

class SearchEngine : public ::testing::Test {
protected:
    void SetUp() override { make({}); }
    void TearDown() override { NSRunLoop::runUntilIdle(); }

    // Every technology a recording service, but those named missing.
    void make(std::set<std::string> missing)
    {
        services.clear();
        engine = JVSearchActivatorService::create([this, missing](const std::string& name)
                -> std::shared_ptr<JVASActivatorAutoService> {
            if (missing.contains(name))
                return nullptr;
            std::int64_t bit = JVASActivatorFromNSString(name.substr(0, name.size() - std::string("Service").size()));
            auto service = std::make_shared<SearchFakeService>(bit);
            services[bit] = service;
            return service;
        });
        caller = std::make_shared<SearchRecordingCaller>();
        engine->setDelegate(caller);
    }

    std::shared_ptr<JVSearchActivatorService> engine;
    std::shared_ptr<SearchRecordingCaller> caller;
    std::map<std::int64_t, std::shared_ptr<SearchFakeService>> services;
};

} // namespace

TEST(SearchNames, EveryBitHasOneNameAndBack)
{
    struct {
        std::int64_t value;
        const char* name;
    } rows[] = {
        { 0, "JVASActivatorDefault" }, { 1, "JVASActivatorWired" }, { 2, "JVASActivatorBle" },
        { 4, "JVASActivatorBleMesh" }, { 8, "JVASActivatorSigMesh" }, { 16, "JVASActivatorSubDevice" },
        { 32, "JVASActivatorEZ" }, { 64, "JVASActivatorAuto" }, { 128, "JVASActivatorHomeKit" },
        { 256, "JVASActivatorRouter" }, { 512, "JVASActivatorEnd" }, { 3, "" }, { 0x140, "" }, { 1024, "" },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NSStringFromJVASActivator(row.value), row.name) << row.value;
        if (*row.name) {
            EXPECT_EQ(JVASActivatorFromNSString(row.name), row.value);
        }
    }
    EXPECT_EQ(JVASActivatorFromNSString("JVASActivatorLaser"), 0);
    EXPECT_EQ(JVASActivatorFromNSString(""), 0);
}

TEST(SearchNames, TheListTokenIsTheEightCharactersAfterTheRegion)
{
    struct {
        const char* text;
        const char* token;
    } rows[] = {
        { "AYabcd1234wxyz", "abcd1234" },
        { "EUabcd1234", "abcd1234" },
        { "EUabcd1234w", "abcd1234" },
        { "EUabcd123", nullptr },
        { "", nullptr },
    };
    for (const auto& row : rows) {
        auto token = JVSearchListToken(row.text);
        if (row.token) {
            ASSERT_TRUE(token) << row.text;
            EXPECT_EQ(*token, row.token);
        } else {
            EXPECT_FALSE(token) << row.text;
        }
    }
}

TEST_F(SearchEngine, MasksAddUpAndStartOnlyTheirServices)
{
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorAuto | JVASActivatorRouter, {}));
    EXPECT_EQ(services[JVASActivatorAuto]->starts, 1);
    EXPECT_EQ(services[JVASActivatorRouter]->starts, 1);
    EXPECT_EQ(services[JVASActivatorEZ]->starts, 0);
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorEZ, {}));
    EXPECT_EQ(engine->activatorType(), 0x160);
    EXPECT_EQ(services[JVASActivatorEZ]->starts, 1);
    EXPECT_EQ(services[JVASActivatorAuto]->starts, 1) << "the others keep running, not started again";
    for (const auto& [bit, service] : services)
        EXPECT_EQ(service->delegate(), bit & 0x160 ? engine : nullptr) << bit;
}

TEST_F(SearchEngine, ARefusedStartStartsNothing)
{
    struct {
        const char* name;
        std::int64_t mask;
        const char* token;
    } rows[] = {
        { "a token too short to cut", JVASActivatorAuto, "AYabc" },
        { "no technology", 0, "" },
        { "past the end marker", JVASActivatorEnd, "" },
        { "a bit without its service", JVASActivatorHomeKit | JVASActivatorEZ, "" },
    };
    make({ "JVASActivatorHomeKitService" });
    for (const auto& row : rows) {
        JVSearchActivatorConfig config;
        config.token = row.token;
        auto started = engine->startActivatorService(row.mask, config);
        EXPECT_FALSE(started) << row.name;
    }
    for (const auto& [bit, service] : services)
        EXPECT_EQ(service->starts, 0) << bit;
    EXPECT_EQ(engine->activatorType(), 0);
}

TEST_F(SearchEngine, KindsZeroFiveAndSixOfOneDeviceMergeOnce)
{
    struct Report {
        std::uint64_t kind;
        std::int64_t bit;
    };
    struct {
        const char* name;
        bool keepBoth;
        std::vector<Report> reports;
        std::size_t toCaller;
        std::uint64_t firstKindAfter;
        std::size_t tableSize;
    } rows[] = {
        { "EZ then automatic", false, { { 0, 32 }, { 0, 64 } }, 1, 0, 1 },
        { "BLE+Wi-Fi then Wi-Fi turns the entry", false, { { 6, 2 }, { 0, 64 } }, 1, 0, 1 },
        { "BLE+Wi-Fi type 4 then Wi-Fi", false, { { 5, 2 }, { 0, 32 } }, 1, 0, 1 },
        { "BLE+Wi-Fi then Wi-Fi kept beside", true, { { 6, 2 }, { 0, 64 } }, 1, 6, 2 },
        { "Wi-Fi then BLE+Wi-Fi dropped", false, { { 0, 64 }, { 6, 2 } }, 1, 0, 1 },
        { "two BLE reports", false, { { 6, 2 }, { 6, 2 } }, 1, 6, 1 },
        { "single-point BLE is not merged", false, { { 4, 2 }, { 4, 2 } }, 2, 4, 0 },
        { "sub-devices are not merged", false, { { 9, 16 }, { 9, 16 } }, 2, 9, 0 },
    };
    for (const auto& row : rows) {
        make({});
        engine->setNoNeedChangeDeviceStatus(row.keepBoth);
        JVActivatorDeviceModels sent;
        for (const auto& report : row.reports) {
            sent.push_back(searchEntry(report.kind, "uuid1", report.bit, "dev1"));
            engine->deviceUpdate(sent.back());
        }
        EXPECT_EQ(caller->found.size(), row.toCaller) << row.name;
        EXPECT_EQ(sent.front()->deviceModelType, row.firstKindAfter) << row.name;
        auto it = engine->deviceDic().find("uuid1");
        EXPECT_EQ(it == engine->deviceDic().end() ? 0 : it->second.size(), row.tableSize) << row.name;
    }
}

TEST_F(SearchEngine, AnEntryWithoutUuidGoesOnAtOnce)
{
    engine->deviceUpdate(searchEntry(0, "", 64, "a"));
    engine->deviceUpdate(searchEntry(0, "", 64, "b"));
    EXPECT_EQ(caller->found.size(), 2u);
    EXPECT_TRUE(engine->deviceDic().empty());
}

TEST_F(SearchEngine, ActivationRoutesByTechnologyAndBindsAWifiTwin)
{
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorBle | JVASActivatorAuto, {}));
    auto single = searchEntry(4, "u4", 2);
    engine->activeDevice(single);
    ASSERT_EQ(services[JVASActivatorBle]->activated.size(), 1u);
    EXPECT_EQ(engine->blewifiDeviceModel(), nullptr);

    engine->setNoNeedChangeDeviceStatus(true);
    auto bulb = searchEntry(6, "u6", 2);
    auto twin = searchEntry(0, "u6", 64, "devU6");
    engine->deviceUpdate(bulb);
    engine->deviceUpdate(twin);
    engine->activeDevice(bulb);
    EXPECT_EQ(services[JVASActivatorBle]->activated.size(), 1u) << "no Bluetooth for a device already on Wi-Fi";
    ASSERT_EQ(services[JVASActivatorAuto]->configured.size(), 1u);
    EXPECT_EQ(services[JVASActivatorAuto]->configured[0], JVActivatorDeviceModels { twin });

    // The bound result comes back as the caller's own entry.
    auto bound = searchEntry(0, "u6", 64, "devU6");
    bound->deviceStatus = JVActivatorStatusAdded;
    services[JVASActivatorAuto]->finish({ bound }, std::nullopt);
    ASSERT_EQ(caller->results.size(), 1u);
    ASSERT_EQ(caller->results[0].first.size(), 1u);
    EXPECT_EQ(caller->results[0].first[0], bulb);
    EXPECT_EQ(bulb->devId(), "devU6");
    EXPECT_EQ(bulb->deviceStatus, JVActivatorStatusAdded);
}

TEST_F(SearchEngine, AWifiReportOfTheDeviceBeingConfiguredBindsItAndStopsBluetooth)
{
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorBle, {}));
    auto bulb = searchEntry(6, "u6", 2);
    engine->deviceUpdate(bulb);
    engine->activeDevice(bulb);
    ASSERT_EQ(services[JVASActivatorBle]->activated.size(), 1u);
    engine->deviceUpdate(searchEntry(0, "u6", 64, "devU6"));
    ASSERT_EQ(services[JVASActivatorAuto]->configured.size(), 1u);
    ASSERT_EQ(services[JVASActivatorBle]->stops.size(), 1u);
    EXPECT_EQ(services[JVASActivatorBle]->stops[0], std::make_pair(std::int64_t { JVASActivatorBle }, false));
    EXPECT_EQ(bulb->deviceModelType, JVActivatorKindBleWifi6) << "the entry on screen keeps its kind until bound";
}

TEST_F(SearchEngine, StopAndResetGoToTheirServices)
{
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorEZ | JVASActivatorWired, {}));
    engine->stopConfig(JVASActivatorEZ, {}, true);
    EXPECT_EQ(services[JVASActivatorEZ]->stops.size(), 1u);
    EXPECT_TRUE(services[JVASActivatorWired]->stops.empty());
    EXPECT_EQ(engine->activatorType(), JVASActivatorEZ | JVASActivatorWired) << "bits are only added";

    engine->resetUnbindDevices({});
    JVSearchActivatorDeviceListModel wifi;
    wifi.deviceModels = { searchEntry(0, "a", 32, "a"), searchEntry(0, "b", 64, "b") };
    JVSearchActivatorDeviceListModel subs;
    subs.deviceModels = { searchEntry(9, "c", 16, "c") };
    engine->activatorInitial({ wifi, JVSearchActivatorDeviceListModel {}, subs });
    ASSERT_EQ(services[JVASActivatorAuto]->resets.size(), 1u) << "the last entry's technology takes the list";
    EXPECT_EQ(services[JVASActivatorAuto]->resets[0].size(), 2u);
    EXPECT_TRUE(services[JVASActivatorEZ]->resets.empty());
    EXPECT_EQ(services[JVASActivatorSubDevice]->resets.size(), 1u);
}

TEST_F(SearchEngine, ReportsFromAKitThreadReachTheCallerOnTheMainQueue)
{
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorAuto, {}));
    auto service = services[JVASActivatorAuto];
    std::thread kitThread([&] { service->find(searchEntry(0, "k1", 64, "k1")); });
    kitThread.join();
    EXPECT_TRUE(caller->found.empty()) << "nothing runs on the kit's thread";
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->found.size(), 1u);
    EXPECT_TRUE(caller->foundOnMain[0]);
}

TEST_F(SearchEngine, OneEngineStopLeavesAnotherRunning)
{
    auto first = engine;
    auto firstServices = services;
    make({});
    ASSERT_TRUE(first->startActivatorService(JVASActivatorEZ, {}));
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorEZ, {}));
    first->stopConfig(JVASActivatorEZ, {}, false);
    EXPECT_EQ(firstServices[JVASActivatorEZ]->stops.size(), 1u);
    EXPECT_TRUE(services[JVASActivatorEZ]->stops.empty());
}

TEST(SearchResults, RefusalsFailWithTheirOwnError)
{
    auto refusal = jvsdk_errorWithCodeString("DEVICE_ALREADY_BIND", "bound elsewhere");
    auto unsupported = jvsdk_errorWithCodeString("APP_PRODUCT_UNSUPPORT", "not for this app");
    auto other = jvsdk_errorWithCodeString("DEVICE_OFFLINE", "away");
    struct {
        const char* name;
        std::optional<NSError> entryError;
        std::optional<NSError> callError;
        std::uint64_t status;
    } rows[] = {
        { "bound", std::nullopt, std::nullopt, JVActivatorStatusAdded },
        { "refused, call fine", refusal, std::nullopt, JVActivatorStatusFailed },
        { "unsupported, call fine", unsupported, std::nullopt, JVActivatorStatusFailed },
        { "another error, call fine", other, std::nullopt, JVActivatorStatusFailed },
        { "call failed", std::nullopt, other, JVActivatorStatusFailed },
    };
    for (const auto& row : rows) {
        auto entry = searchEntry(0, "u", 64, "d");
        entry->error = row.entryError;
        JVSearchMarkResults({ entry }, row.callError);
        EXPECT_EQ(entry->deviceStatus, row.status) << row.name;
    }

    auto a = searchEntry(0, "a", 64, "a");
    auto b = searchEntry(0, "b", 64, "b");
    b->error = refusal;
    auto c = searchEntry(0, "c", 64, "c");
    c->error = other;
    auto strict = JVSearchBindSplit::of({ a, b, c }, true);
    EXPECT_EQ(strict.bindIds, std::vector<std::string> { "a" });
    EXPECT_EQ(strict.refused.size(), 1u);
    auto lenient = JVSearchBindSplit::of({ a, b, c }, false);
    EXPECT_EQ(lenient.bindIds, (std::vector<std::string> { "a", "c" }));
}

TEST(SearchResults, AResetSendsEachTokenOnceAndEveryDevice)
{
    JVActivatorDeviceModels entries;
    for (const char* id : { "d1", "d2", "d3" }) {
        auto entry = searchEntry(0, id, 64, id);
        entry->deviceModel->setOriginJson(Value::dict({ { "token", "tok12345" } }));
        entries.push_back(entry);
    }
    entries.push_back(searchEntry(0, "x", 64, "d4"));
    Value post = JVASActivatorAutoService::resetPostData(entries);
    EXPECT_EQ(post["tokens"].toJSON(), R"(["tok12345"])");
    EXPECT_EQ(post["devIds"].toJSON(), R"(["d1","d2","d3","d4"])");
}

TEST(SearchMesh, GroupsFoldUnderTheirHead)
{
    JVSearchMeshDeviceManager manager;
    auto orphan = std::make_shared<JVActivatorDeviceModel>();
    EXPECT_EQ(manager.handleMeshSubDevice(orphan, false), nullptr) << "no group yet";
    auto head = std::make_shared<JVActivatorDeviceModel>();
    auto member = std::make_shared<JVActivatorDeviceModel>();
    EXPECT_EQ(manager.handleMeshSubDevice(head, true), head);
    EXPECT_EQ(manager.handleMeshSubDevice(member, false), head);
    EXPECT_EQ(head->members(), (JVActivatorDeviceModels { head, member }));
    manager.cleanGruop();
    EXPECT_TRUE(manager.meshGroupArray.empty());

    JVSearchMeshDeviceManager single;
    EXPECT_EQ(single.handleMeshSubDevice(member), member);
    EXPECT_EQ(single.handleMeshSubDevice(orphan), member);
    EXPECT_EQ(member->members(), (JVActivatorDeviceModels { member, orphan }));
}
