// The search engine's technologies against the local cloud and simulated
// factory-fresh devices: EZ discovery finds and binds, the device list
// poll by token, the reset of found devices nobody added, and Bluetooth
// advertisements turned into named entries.

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/activator/search/JVSearchBlePairingKit.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/activator/JVRegisterString.h"
#include "sdk/activator/JarvoSmartDiscovery.h"
#include "sdk/activator/search/JVASActivatorBleService.h"
#include "sdk/activator/search/JVSearchActivatorService.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVSocketService.h"
#include "tests/sdk/activator/PairingKitFixture.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ScopedLanguage.h"
#include "tools/cloud/CloudPairingResetCalls.h"

namespace {

// Plays the page that uses the engine. It claims to handle every operation and stores what
// arrives. Entries are shared objects, so a status the engine sets later shows in an entry a test
// already holds.
class SearchCloudCaller : public JVSearchActivatorDelegate {
public:
    bool respondsTo(JVSearchActivatorOp) const override { return true; }
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override { found.push_back(entry); }
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol*, const JVActivatorDeviceModels& entries,
        const std::optional<NSError>& error) override
    {
        results.push_back({ entries, error });
    }
    void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels&) override
    {
        // Only the action code is kept; the entries it concerns are dropped.
        actions.push_back(action);
    }
    // Returns the first entry with this id, or null when none was reported, so callers check the
    // result before use.
    JVActivatorDeviceModelPtr foundDevice(const std::string& devId) const
    {
        for (const auto& entry : found)
            if (entry->devId() == devId)
                return entry;
        return nullptr;
    }
    JVActivatorDeviceModels found;
    std::vector<std::pair<JVActivatorDeviceModels, std::optional<NSError>>> results;
    std::vector<std::uint64_t> actions;
};

// Bluetooth pairing played by the test: answers what it is told to.
class SearchScriptedBlePairing : public JVSearchBlePairing {
public:
    void activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId,
        std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure) override
    {
        // Written as uuid@home, so an activation without Wi-Fi can be told from the
        // colon-separated record of a Wi-Fi one.
        asked.push_back(adv.uuid + "@" + std::to_string(homeId));
        // The answer comes inside the call itself, and a set error wins over a set device.
        if (error)
            failure(*error);
        else
            success(device);
    }
    void startConfigBLEWifiDevice(const std::string& uuid, std::int64_t, const std::string&, const std::string& ssid,
        const std::string& password, double timeout, std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure) override
    {
        asked.push_back(uuid + ":" + ssid + ":" + password + ":" + std::to_string(static_cast<int>(timeout)));
        if (error) {
            // The failure is delivered twice so that a test can check that the engine still makes
            // one report of it.
            failure(*error);
            failure(*error);
        } else {
            success(device);
        }
    }
    void stopDiscover() override { ++stops; }

    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::optional<NSError> error;
    std::vector<std::string> asked;
    int stops { 0 };
};

} // namespace

class SearchCloud : public PairingKitFixture {
protected:
    void SetUp() override
    {
        // The base runs first because homeId, copied into the environment just below, is only
        // known after it.
        PairingKitFixture::SetUp();
        JVSearchActivatorEnvironment environment;
        environment.currentHomeId = [home = homeId] { return home; };
        // Errors the engine wants shown are collected here; a test can print the first one when a
        // search finds nothing.
        environment.showError = [this](const NSError& e) { shown.push_back(e); };
        environment.isOnWifi = [] { return true; };
        environment.isBluetoothOn = [] { return true; };
        ble = std::make_shared<SearchScriptedBlePairing>();
        environment.blePairing = ble;
        // Installed before the engine is created, so the engine finds the scripted pairing and
        // these closures whenever it reads the environment.
        JVSearchActivatorEnvironment::install(environment);
        engine = JVSearchActivatorService::create();
        caller = std::make_shared<SearchCloudCaller>();
        engine->setDelegate(caller);
    }

    void TearDown() override
    {
        // Stops whatever the test left running, using the engine's own type and config, while the
        // environment and the cloud are still there.
        engine->stopConfig(engine->activatorType(), engine->config(), true);
        engine.reset();
        JarvoSmartAutoActivator::sharedInstance()->reset();
        // The showError closure holds this fixture's pointer, so the environment must be cleared
        // before the fixture is destroyed.
        JVSearchActivatorEnvironment::reset();
        PairingKitFixture::TearDown();
    }

    // Moves the test clock by step until done holds or the given seconds are used up. Tests that
    // count poll rounds pass a smaller step than the poll's interval.
    bool waitFor(std::function<bool()> done, double seconds = 60, double step = 0.05)
    {
        return testsupport::waitMovingClock(*clock, done, step, seconds);
    }

    std::shared_ptr<JVSearchActivatorService> engine;
    std::shared_ptr<SearchCloudCaller> caller;
    std::shared_ptr<SearchScriptedBlePairing> ble;
    std::vector<NSError> shown;
};

TEST_F(SearchCloud, AnEZDiscoveredDeviceIsBoundAndTheOtherReset)
{
    startDevice(deviceOptions("near0001"));
    // Shares the first device's EZ port, so a single broadcast provisions both. Their cloud ids
    // are the uuid with a jv prefix: near0001 becomes jvnear0001.
    startDevice(deviceOptions("near0002"));
    JVSearchActivatorConfig config;
    config.ssid = kHomeSsid;
    config.password = kHomePassword;
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorEZ, config));
    ASSERT_TRUE(waitFor([&] { return caller->found.size() == 2; })) << (shown.empty() ? "" : shown[0].message());
    auto chosen = caller->foundDevice("jvnear0001");
    auto left = caller->foundDevice("jvnear0002");
    ASSERT_TRUE(chosen && left);
    EXPECT_EQ(chosen->activatorType, JVASActivatorEZ);
    EXPECT_EQ(chosen->deviceModelType, JVActivatorKindWifi);
    // Discovery has already activated the device in the cloud, but under home 0. Only startConfig
    // below moves it into the owner's home.
    EXPECT_EQ(cloud->store().device("jvnear0001")->homeId, 0) << "found, not yet in a home";

    engine->startConfig({ chosen }, chosen->activatorType);
    ASSERT_TRUE(waitFor([&] { return caller->results.size() == 1; }));
    EXPECT_FALSE(caller->results[0].second);
    // Read through the entry that was passed in, which shows that the engine updates that object
    // and does not just report a copy.
    EXPECT_EQ(chosen->deviceStatus, JVActivatorStatusAdded);
    EXPECT_EQ(cloud->store().device("jvnear0001")->homeId, homeId);

    // The one not added goes back; the added one stays.
    std::optional<Value> answer;
    auto request = std::make_shared<JarvoSmartRequest>();
    // The cloud resets a device only under the token that activated it, so the entry must carry
    // that token for the request to work.
    EXPECT_FALSE(left->deviceModel->originJson()["token"].stringValue().empty());
    // Both entries are sent on purpose and the cloud sorts them: jvnear0002 comes back under
    // reset, jvnear0001 is only counted as kept. A failure also sets the answer, so the wait ends
    // at once instead of running to its limit.
    request->requestWithApiName(CloudPairingResetCalls::kResetApi,
        JVASActivatorAutoService::resetPostData({ chosen, left }), "2.0", [&](const Value& v) { answer = v; },
        [&](const NSError& e) { ADD_FAILURE() << e.message(); answer = Value(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answer.has_value(); }, 20.0));
    EXPECT_EQ((*answer)["reset"].toJSON(), R"(["jvnear0002"])");
    EXPECT_EQ((*answer)["kept"].intValue(), 1);
    EXPECT_FALSE(cloud->store().device("jvnear0002")) << "the device is factory-fresh again";
    ASSERT_TRUE(cloud->store().device("jvnear0001"));
    EXPECT_EQ(cloud->store().device("jvnear0001")->homeId, homeId);
}

TEST_F(SearchCloud, AResetTouchesOnlyTheCallersOwnUnaddedDevices)
{
    // Discovery is used directly here, without the engine, to get a device that is activated but
    // belongs to no home.
    startDevice(deviceOptions("held0001"));
    auto discovery = std::make_shared<JarvoSmartDiscovery>();
    std::optional<std::string> rs;
    discovery->getTokenWithHomeId(homeId, [&](const std::string& t) { rs = t; }, [](const NSError& e) {
        ADD_FAILURE() << e.message();
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return rs.has_value(); }, 20.0));
    discovery->startDiscoveryWithSsid(kHomeSsid, kHomePassword, *rs, 60, [] {}, [](const NSError&) {});
    // Waits on the cloud's record rather than on a discovery callback, because the record is what
    // the reset acts on.
    ASSERT_TRUE(waitFor([&] { return cloud->store().device("jvheld0001").has_value(); }));
    discovery->stopDiscovery();
    // The registration string holds more than the token; the reset call takes the token part
    // alone.
    std::string token = JVRegisterString::tokenOf(*rs);

    // Sends one reset and folds both outcomes into one value: the cloud's answer, or a dictionary
    // with the error code. Each case below can then be checked in a single expression.
    auto reset = [&](Value tokens, Value devIds) {
        std::optional<Value> answer;
        std::optional<NSError> error;
        std::make_shared<JarvoSmartRequest>()->requestWithApiName(CloudPairingResetCalls::kResetApi,
            Value::dict({ { "tokens", tokens }, { "devIds", devIds } }), "2.0", [&](const Value& v) { answer = v; },
            [&](const NSError& e) { error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answer || error; }, 20.0));
        return answer.value_or(Value::dict({ { "error", error ? error->stringCode() : "" } }));
    };

    // Another account names the device and even the token: nothing happens.
    signIn("stranger-uid");
    // The refusal is quiet: the call succeeds and counts the device as kept, so the store is
    // checked as well.
    EXPECT_EQ(reset(Value::array({ token }), Value::array({ "jvheld0001" }))["kept"].intValue(), 1);
    EXPECT_TRUE(cloud->store().device("jvheld0001"));
    signInAgainAsOwner();
    // The right device under a token that did not activate it.
    EXPECT_EQ(reset(Value::array({ "zzzzzzzz" }), Value::array({ "jvheld0001" }))["kept"].intValue(), 1);
    // An empty token list with null device ids is refused as a bad call, unlike the cases above,
    // which are answered normally.
    EXPECT_EQ(reset(Value::array(), Value())["error"].stringValue(), "PARAM_ERROR");
    // The same id is given twice, yet the answer lists it once.
    Value done = reset(Value::array({ token }), Value::array({ "jvheld0001", "jvheld0001" }));
    EXPECT_EQ(done["reset"].toJSON(), R"(["jvheld0001"])");
    EXPECT_FALSE(cloud->store().device("jvheld0001"));
}

TEST_F(SearchCloud, ThePollReportsEachActivatedDeviceOncePerWindow)
{
    startDevice(deviceOptions("poll0001"));
    std::string rs = token();
    JVSearchActivatorConfig config;
    config.token = rs;
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorAuto, config));
    // The engine polls with the token part, although the config was given the whole registration
    // string.
    EXPECT_EQ(engine->listToken(), JVRegisterString::tokenOf(rs));
    // The kit does the pairing here; the engine only has to notice the device in the token's list.
    kit->startConfigWiFi(JVActivatorModeEZ, kHomeSsid, kHomePassword, rs, 60);
    // The device is activated before the search begins, so the first rounds can already list it.
    ASSERT_TRUE(waitForAnswers(1));
    engine->searchDevice();
    ASSERT_TRUE(waitFor([&] { return !caller->found.empty(); }));
    auto entry = caller->found[0];
    EXPECT_EQ(entry->devId(), "jvpoll0001");
    EXPECT_EQ(entry->activatorType, JVASActivatorAuto);
    EXPECT_EQ(entry->deviceModel->originJson()["token"].stringValue(), engine->listToken());
    // Three rounds have asked for the same list by now, so a single found entry means that the
    // repeats were dropped.
    ASSERT_TRUE(waitFor([&] { return engine->pollRounds() >= 3; }));
    EXPECT_EQ(caller->found.size(), 1u) << "listed again, reported once";

    // The window closes 100 s after its start. Steps well under the poll's
    // interval: each round's call is answered before the next falls due
    // (the clock moves only once the last one was).
    ASSERT_TRUE(waitFor([&] { return !engine->isPolling(); }, 130, JVSearchActivatorService::kPollInterval / 4));
    int rounds = engine->pollRounds();
    // An upper bound and not an exact count, as the number of rounds depends on how the clock
    // steps fall.
    EXPECT_LE(rounds, 52);
    // Ten more seconds must not add a round, which shows that the polling has really ended and not
    // just changed its flag.
    clock->advance(10);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(engine->pollRounds(), rounds);

    // A stop ends a new window at its next step.
    engine->searchDevice();
    engine->stopConfig(JVASActivatorAuto, config, false);
    // Read again after the stop, because opening the new window may itself have counted a round.
    rounds = engine->pollRounds();
    clock->advance(10);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(engine->pollRounds(), rounds);
}

TEST_F(SearchCloud, AdvertisementsBecomeNamedEntriesOnce)
{
    // An unknown product's entry is named in the user's words.
    auto saved = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    // Puts the saved bundle back however the test ends; a failed ASSERT returns early, and the
    // destructor still runs.
    struct Restore {
        std::shared_ptr<NSBundle> bundle;
        ~Restore() { NSBundle::setMainBundle(bundle); }
    } restore { saved };
    testsupport::ScopedLanguage english("en-US");
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorBle, {}));
    // The test needs the Bluetooth technology itself, to hand it advertisements directly instead
    // of through a radio.
    auto service = std::dynamic_pointer_cast<JVASActivatorBleService>(engine->serviceFor(JVASActivatorBle));
    ASSERT_TRUE(service);
    // Each row gives an advertised type and the kind expected from it: 4 and 6 become the two
    // BLE+Wi-Fi kinds, 2 and 5 plain Bluetooth. The last row's product is not in the cloud, so its
    // name comes from the app's English texts.
    struct {
        const char* uuid;
        const char* product;
        int bleType;
        std::uint64_t kind;
        const char* name;
    } rows[] = {
        { "ble0001", kProduct, 2, JVActivatorKindBle, "Bulb" },
        { "ble0002", kProduct, 4, JVActivatorKindBleWifi4, "Bulb" },
        { "ble0003", kProduct, 6, JVActivatorKindBleWifi6, "Bulb" },
        { "ble0004", "unknown.product", 5, JVActivatorKindBle, "New device" },
    };
    Value list = Value::array();
    for (const auto& row : rows) {
        JVBLEAdvModel adv;
        adv.uuid = row.uuid;
        adv.productId = row.product;
        adv.bleType = row.bleType;
        list.append(jvBLEAdvRecord(adv));
    }
    JVBLEAdvModel bound;
    bound.uuid = "ble0009";
    // This advertisement says the device is already active, so it must be left out: five records
    // go in and four entries come out.
    bound.isActive = true;
    list.append(jvBLEAdvRecord(bound));
    service->updateDevice(list);
    ASSERT_TRUE(waitFor([&] { return caller->found.size() == 4; }));
    // Comparing by index also checks that entries are reported in the order of the advertisements.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto entry = caller->found[i];
        EXPECT_EQ(entry->uuid(), rows[i].uuid);
        EXPECT_EQ(entry->deviceModelType, rows[i].kind) << rows[i].uuid;
        EXPECT_EQ(entry->name, rows[i].name) << rows[i].uuid;
        EXPECT_EQ(entry->deviceModel->capability(), 1024u);
        // Only the BLE+Wi-Fi kinds carry the uuid in prokey_mac; for plain Bluetooth it must stay
        // empty.
        bool bleWifi = rows[i].kind != JVActivatorKindBle;
        EXPECT_EQ(entry->prokey_mac, bleWifi ? rows[i].uuid : "") << rows[i].uuid;
    }
    service->updateDevice(list);
    // Time moves and the loop is drained before counting, so that a late duplicate would be seen.
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(caller->found.size(), 4u) << "each advertised device is reported once";

    // Choosing asks the caller: progress for single-point, Wi-Fi first for BLE+Wi-Fi.
    engine->startConfig({ caller->found[0] }, JVASActivatorBle);
    engine->startConfig({ caller->found[2] }, JVASActivatorBle);
    auto sub = std::make_shared<JVActivatorDeviceModel>();
    sub->deviceModelType = JVActivatorKindSubDevice;
    engine->startConfig({ sub }, JVASActivatorBle);
    // The first entry is plain Bluetooth and asks for action 0, the third is BLE+Wi-Fi and asks
    // for action 1. The sub-device asks for nothing, so there are two actions for three calls.
    EXPECT_EQ(caller->actions, (std::vector<std::uint64_t> { 0, 1 }));
}

TEST_F(SearchCloud, BluetoothActivationEndsInOneReportWithItsError)
{
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorBle, {}));
    auto paired = std::make_shared<JarvoSmartDeviceModel>();
    paired->setDevId("jvble0001");
    paired->setName("Bulb");
    auto refusedRecord = std::make_shared<JarvoSmartDeviceModel>();
    refusedRecord->setDevId("jvble0002");
    // This record arrives through the success callback with the refusal inside its JSON. The
    // engine has to look there, or a device bound elsewhere would be reported as added.
    refusedRecord->setOriginJson(
        Value::dict({ { "errorCode", "DEVICE_ALREADY_BIND" }, { "errorMsg", "bound to another account" } }));
    NSError kitError("CoreBLEErrorDomain", 408, "timed out");
    NSError deviceError(JVSDKErrorDomain, 7, "router refused");
    // Each row scripts one answer and names the expected end. An empty refusal means the error has
    // no string code, and a code of 0 means the number is not compared. The failure of the plain
    // Bluetooth kit ends as Retry, while both failing BLE+Wi-Fi rows end as Failed.
    struct {
        const char* name;
        std::uint64_t kind;
        std::shared_ptr<JarvoSmartDeviceModel> device;
        std::optional<NSError> error;
        std::uint64_t status;
        const char* refusal;
        long code;
    } rows[] = {
        { "single-point paired", JVActivatorKindBle, paired, std::nullopt, JVActivatorStatusAdded, "", 0 },
        { "single-point bound elsewhere", JVActivatorKindBle, refusedRecord, std::nullopt, JVActivatorStatusFailed,
            "DEVICE_ALREADY_BIND", 0 },
        { "single-point kit failure kept", JVActivatorKindBle, nullptr, kitError, JVActivatorStatusRetry, "", 408 },
        { "BLE+Wi-Fi paired", JVActivatorKindBleWifi6, paired, std::nullopt, JVActivatorStatusAdded, "", 0 },
        { "BLE+Wi-Fi device code above 6", JVActivatorKindBleWifi6, nullptr, deviceError, JVActivatorStatusFailed, "",
            7 },
        { "BLE+Wi-Fi time-out", JVActivatorKindBleWifi4, nullptr, JVActivatorErrors::timeout(),
            JVActivatorStatusFailed, "", 1512 },
    };
    for (const auto& row : rows) {
        // Cleared for each row, so a size of 1 below means one report for this row alone.
        caller->results.clear();
        ble->device = row.device;
        ble->error = row.error;
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = row.kind;
        entry->activatorType = JVASActivatorBle;
        JVBLEAdvModel adv;
        adv.uuid = "bleu1";
        // The entry is built by hand with the fields an advertised one would have: the
        // advertisement, a model with the uuid, and prokey_mac for BLE+Wi-Fi only.
        entry->bleAdvModel = adv;
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setUuid("bleu1");
        entry->prokey_mac = row.kind == JVActivatorKindBle ? "" : "bleu1";
        entry->ssid = kHomeSsid;
        entry->password = kHomePassword;
        // Goes straight to the pairing, without the question to the caller that startConfig begins
        // with.
        engine->activeDevice(entry);
        NSRunLoop::runUntilIdle();
        // The scripted BLE+Wi-Fi pairing fails twice, so a count of 1 shows that the second
        // failure was swallowed.
        ASSERT_EQ(caller->results.size(), 1u) << row.name;
        // These names refer into the caller's results and hold only until the next row clears
        // them.
        const auto& [entries, error] = caller->results[0];
        ASSERT_EQ(entries.size(), 1u) << row.name;
        EXPECT_EQ(entries[0]->deviceStatus, row.status) << row.name;
        if (row.status == JVActivatorStatusAdded) {
            EXPECT_FALSE(error) << row.name;
            // The entry started with a model that had only a uuid; the id now comes from the
            // paired device.
            EXPECT_EQ(entries[0]->devId(), "jvble0001") << row.name;
        } else {
            ASSERT_TRUE(error) << row.name;
            EXPECT_EQ(error->stringCode(), row.refusal) << row.name;
            if (row.code) {
                EXPECT_EQ(error->code(), row.code) << row.name;
            }
        }
        if (row.kind != JVActivatorKindBle) {
            // The value must outlast the pairing, on success as on failure, although the outcome
            // may bring another device model.
            EXPECT_EQ(entries[0]->prokey_mac, "bleu1") << row.name;
        }
    }
    // One request was recorded per row. Indexes 0 to 2 are plain Bluetooth, so index 3 is the
    // first BLE+Wi-Fi row, with its network, its password and a time-out of 100 seconds.
    EXPECT_EQ(ble->asked[3], "bleu1:Home:correct-horse:100");
}

TEST_F(SearchCloud, WiredGatewayAnnouncementsAreHintsNamedOncePerGateway)
{
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorWired, {}));
    // With the empty id posted after the loop there are five announcements. The repeated gwa1 and
    // the empty id add nothing, which leaves three entries.
    for (const char* gw : { "gwa1", "gwa1", "gwa2", "gwa3" })
        NSNotificationCenter::defaultCenter().post(kNotificationFindGatewayDevice,
            JVNotificationPayload::make(Value::dict({ { "productId", kProduct }, { "gwId", gw } })));
    NSNotificationCenter::defaultCenter().post(kNotificationFindGatewayDevice,
        JVNotificationPayload::make(Value::dict({ { "productId", kProduct }, { "gwId", "" } })));
    ASSERT_TRUE(waitFor([&] { return caller->found.size() == 3; }, 20));
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->found.size(), 3u) << "one entry per gateway id";
    std::vector<std::string> names;
    for (const auto& entry : caller->found) {
        EXPECT_EQ(entry->deviceModelType, JVActivatorKindWiredGateway);
        EXPECT_EQ(entry->activatorType, JVASActivatorWired);
        names.push_back(entry->name);
    }
    // The gateways share a product and so a name; later ones get a number, counted from 2.
    EXPECT_EQ(names, (std::vector<std::string> { "Bulb", "Bulb2", "Bulb3" }));

    // Configuring it: progress first; no gateway answers the token here, so
    // the run ends at its time-out with one failure, never as added. Steps
    // well under the kit's poll of the cloud, as above.
    auto chosen = caller->found[0];
    engine->startConfig({ chosen }, JVASActivatorWired);
    EXPECT_EQ(caller->actions, std::vector<std::uint64_t> { 0 });
    ASSERT_TRUE(waitFor([&] { return !caller->results.empty(); }, 130, JVPollDeviceService::kInterval / 4));
    // Runs on past the first report, so that a second one from the same run would show up in the
    // count.
    clock->advance(5);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->results.size(), 1u);
    ASSERT_TRUE(caller->results[0].second);
    EXPECT_EQ(caller->results[0].second->code(), JVActivatorErrorTimeout);
    ASSERT_EQ(caller->results[0].first.size(), 1u);
    EXPECT_EQ(caller->results[0].first[0]->deviceStatus, JVActivatorStatusFailed);
}

TEST_F(SearchCloud, HomeKitWithoutAProviderEndsEachChosenEntryNotAvailable)
{
    // Technologies are combined as bits. Both start without a provider, but neither finds anything
    // by itself.
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorHomeKit | JVASActivatorRouter, {}));
    EXPECT_TRUE(caller->found.empty());
    // Made by hand, since the search has no accessory to offer. Choosing it must still end in a
    // report, or the page would wait for ever.
    auto accessory = std::make_shared<JVActivatorDeviceModel>();
    accessory->deviceModelType = JVActivatorKindHomeKit;
    accessory->activatorType = JVASActivatorHomeKit;
    engine->startConfig({ accessory }, JVASActivatorHomeKit);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->results.size(), 1u);
    ASSERT_TRUE(caller->results[0].second);
    EXPECT_EQ(caller->results[0].second->stringCode(), "NOT_AVAILABLE");
    EXPECT_EQ(accessory->deviceStatus, JVActivatorStatusFailed);
}

TEST_F(SearchCloud, ASearchStopLeavesAnotherPagesPairingRun)
{
    // A flow page's EZ run holds the shared facade.
    kit->startConfigWiFi(JVActivatorModeEZ, kHomeSsid, kHomePassword, token(), 60);
    // No device is started and the clock is not moved, so nothing but a stop should end this run.
    ASSERT_TRUE(kit->isRunning());
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorWired | JVASActivatorAuto, {}));
    // The mask also names the sub-device technology, which was never started; stopping it must do
    // no harm to the kit's run.
    engine->stopConfig(JVASActivatorWired | JVASActivatorSubDevice | JVASActivatorAuto, {}, true);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(kit->isRunning()) << "the search stops only what it started";
    // Had the search put its own delegate on the kit, the page would no longer receive the answers
    // to its run.
    EXPECT_EQ(kit->delegate(), delegate);
    // The run belongs to this test, so the test ends it.
    kit->stopConfigWiFi();
}

TEST_F(SearchCloud, AnAnnouncedWiredGatewayIsAddedByItsSignedActivation)
{
    auto options = deviceOptions("wired101");
    // Switches the device to the wired path alone: no EZ listener, and no Wi-Fi networks to see.
    options.ez = false;
    options.wired = true;
    options.world.clear();
    // Created here rather than with startDevice, which sets up the EZ and AP links but not the
    // wired port.
    auto gateway = std::make_unique<DeviceSimPairingDevice>(options);
    ASSERT_TRUE(gateway->start());
    JVActivatorLinkOptions links;
    links.broadcastHost = "127.255.255.255";
    // The gateway has its own port, and the kit must be told of it to reach the gateway on
    // loopback.
    links.wiredPort = gateway->wiredPort();
    kit->setLinkOptions(links);

    ASSERT_TRUE(engine->startActivatorService(JVASActivatorWired, {}));
    // What the LAN channel posts for the gateway's announcement: a hint.
    NSNotificationCenter::defaultCenter().post(kNotificationFindGatewayDevice,
        JVNotificationPayload::make(Value::dict({ { "productId", kProduct }, { "gwId", "jvwired101" } })));
    ASSERT_TRUE(waitFor([&] { return caller->found.size() == 1; }, 20));
    // The announcement only produced an entry. The activation starts here, and it is what puts the
    // gateway into the cloud.
    engine->startConfig({ caller->found[0] }, JVASActivatorWired);
    ASSERT_TRUE(waitFor([&] { return !caller->results.empty(); }, 60));
    const auto& [entries, error] = caller->results[0];
    // The message is evaluated only when the expectation fails, and then there is an error to
    // read.
    EXPECT_FALSE(error) << error->message();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->deviceStatus, JVActivatorStatusAdded);
    ASSERT_TRUE(entries[0]->deviceModel);
    EXPECT_EQ(entries[0]->deviceModel->devId(), "jvwired101");
    ASSERT_TRUE(cloud->store().device("jvwired101"));
    // The report alone is not enough; the cloud must hold the gateway in the owner's home.
    EXPECT_EQ(cloud->store().device("jvwired101")->homeId, homeId);
    EXPECT_FALSE(kit->isRunning()) << "the run ends with its one result";
}

TEST_F(SearchCloud, AWiredGatewayTheCloudRefusesEndsFailedWithTheRefusal)
{
    // A second home under another owner, which will already hold the gateway when it tries to
    // activate.
    CloudHome other;
    other.ownerUid = "stranger-uid";
    other.name = "Elsewhere";
    auto otherHome = cloud->store().createHome(other);
    ASSERT_TRUE(otherHome);
    CloudDevice theirs;
    // This has to equal the id the gateway below gets from its uuid, wired102, or there would be
    // no clash and the activation would go through.
    theirs.devId = "jvwired102";
    theirs.homeId = *otherHome;
    theirs.name = "Their gateway";
    theirs.productId = kProduct;
    ASSERT_TRUE(cloud->store().putDevice(theirs));
    auto options = deviceOptions("wired102");
    options.ez = false;
    options.wired = true;
    options.world.clear();
    auto gateway = std::make_unique<DeviceSimPairingDevice>(options);
    ASSERT_TRUE(gateway->start());
    JVActivatorLinkOptions links;
    links.broadcastHost = "127.255.255.255";
    links.wiredPort = gateway->wiredPort();
    kit->setLinkOptions(links);

    ASSERT_TRUE(engine->startActivatorService(JVASActivatorWired, {}));
    NSNotificationCenter::defaultCenter().post(kNotificationFindGatewayDevice,
        JVNotificationPayload::make(Value::dict({ { "productId", kProduct }, { "gwId", "jvwired102" } })));
    ASSERT_TRUE(waitFor([&] { return caller->found.size() == 1; }, 20));
    engine->startConfig({ caller->found[0] }, JVASActivatorWired);
    ASSERT_TRUE(waitFor([&] { return !caller->results.empty(); }, 60));
    // A long step after the report gives a late second one, such as a time-out, the chance to
    // appear.
    clock->advance(110);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->results.size(), 1u) << "one report per run";
    const auto& [entries, error] = caller->results[0];
    ASSERT_TRUE(error) << "a result with an error is a failure";
    EXPECT_EQ(error->stringCode(), "DEVICE_ALREADY_BIND");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->deviceStatus, JVActivatorStatusFailed);
    // The refusal must be on the entry as well as in the callback, so a page that shows entries
    // one by one can still tell why.
    ASSERT_TRUE(entries[0]->error);
    EXPECT_EQ(entries[0]->error->stringCode(), "DEVICE_ALREADY_BIND");
    // The gateway itself has to learn of the refusal, not only the app.
    EXPECT_EQ(gateway->state(), DeviceSimPairingDevice::State::Refused);
    // The failed attempt must not move the device out of the other owner's home.
    EXPECT_EQ(cloud->store().device("jvwired102")->homeId, *otherHome);
}

TEST(SearchEnvironment, BluetoothPairingDefaultsToTheKitsOwnForEveryCaller)
{
    // Runs without the fixture, so it first drops any installed environment to see the defaults.
    JVSearchActivatorEnvironment::reset();
    auto first = JVSearchActivatorEnvironment::current().blePairing;
    auto second = JVSearchActivatorEnvironment::current().blePairing;
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSearchBlePairingKit>(first)) << "the Bluetooth kit pairs, not a refusal";
    // Compares the pointers: two separate reads of the environment must give the same object, not
    // two equal ones.
    EXPECT_EQ(first, second) << "one pairing object, so a replaced run ends once";
}
