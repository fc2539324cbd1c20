// Pairing a BLE+Wi-Fi device that is not of the secure family, end to end:
// the kit hands the Wi-Fi over the plain road's frames to a node on the
// simulated radio, the node's device joins (or fails to join) its network
// and activates with the token at the local cloud, and the poll finds it.
// Each run ends at the delegate once; a poll that finds nothing times out on
// the manual clock; the run's analytics never carry the token's secret.
// Also the plain road's frames against worked vectors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "foundation/log/JVLogger.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/codec/JVBLEWifiConfigFrame.h"
#include "sdk/ble/kit/JVBLEWifiActivatorService.h"
#include "sdk/ble/kit/JarvoSmartBLEDevice.h"
#include "sdk/ble/kit/JarvoSmartBLEWifiActivator.h"
#include "tests/sdk/ble/BLEAirWorld.h"
#include "tests/sdk/ble/BLEWifiJoining.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"

using namespace bleairtest;

namespace {

constexpr const char* kWifiProduct = "blewifi.p";

class WifiDelegateLog : public JarvoSmartBLEWifiActivatorDelegate {
public:
    void bleWifiActivator_didReceiveBLEWifiConfigDevice_error(JarvoSmartBLEWifiActivator&,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override
    {
        calls++;
        lastError = error;
        lastDevice = device;
    }
    int calls { 0 };
    std::optional<NSError> lastError;
    std::shared_ptr<JarvoSmartDeviceModel> lastDevice;
};

class BLEWifiRoadTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        world = std::make_unique<AirWorld>();
        JVBLEKit::start();
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", kWifiProduct }, { "name", "Wi-Fi lamp" },
            { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) } })));
        JVBLEBaseService::sharedInstance()->startListening(true);
        dir = std::make_unique<testsupport::TempDir>();
        caFile = (*dir / "ca.pem").string();
        testsupport::writeFile(caFile, cloud->caCertificatePem());
        analyticsObserver = std::make_shared<int>(0);
        for (const char* name : { JarvoSmartAPMEventNotification, JarvoSmartAPMBeginEventNotification,
                 JarvoSmartAPMTrackEventNotification, JarvoSmartAPMEndEventNotification })
            NSNotificationCenter::defaultCenter().addObserver(analyticsObserver, name,
                [this](const NSNotification& n) { analytics.push_back(n.userInfo); });
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(analyticsObserver.get());
        JarvoSmartBLEWifiActivator::sharedInstance()->stopDiscover();
        JVBLEWifiActivatorService::resetShared();
        world.reset();
        dir.reset();
        DeviceCloudFixture::TearDown();
    }

    bool waitMovingClock(const std::function<bool()>& done, double seconds = 60)
    {
        return testsupport::waitMovingClock(*clock, done, 0.01, seconds);
    }

    // Nothing more comes: the clock goes 1.5 s on, each step once no
    // exchange with a peer is under way, then the test looks once.
    void settle() { testsupport::advanceInSteps(*clock, 1.5, 0.05); }

    std::unique_ptr<AirWorld> world;
    std::unique_ptr<testsupport::TempDir> dir;
    std::string caFile;
    std::shared_ptr<int> analyticsObserver;
    std::vector<Value> analytics;
};

} // namespace

TEST_F(BLEWifiRoadTest, TheWifiReachesTheNodeAndThePollFindsTheDeviceOrTimesOut)
{
    enum class Then { Found, PollTimesOut, Refused };
    struct Case {
        const char* uuid;
        const char* ssid;
        const char* password;
        // What the device's world has: the network's real password.
        const char* networkPassword;
        Then then;
        long code;
    };
    const Case cases[] = {
        { "klvpw000001", "Home", "kalvor-wifi", "kalvor-wifi", Then::Found, 0 },
        // An open network is a network too.
        { "klvpw000002", "Open", "", "", Then::Found, 0 },
        // Quotes and slashes reach the device as JSON it reads.
        { "klvpw000003", "Ho\"me \\ 5G/", "kalvor-wifi", "kalvor-wifi", Then::Found, 0 },
        // The device took the credentials but cannot join: the poll's time-out reaches the delegate.
        { "klvpw000004", "Home", "not-the-password", "kalvor-wifi", Then::PollTimesOut, 1512 },
        { "klvpw000005", "", "kalvor-wifi", "kalvor-wifi", Then::Refused, 119 },
    };
    auto activator = JarvoSmartBLEWifiActivator::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        analytics.clear();
        Value node = record(c.uuid, false, "plus-wifi");
        node.set("productId", kWifiProduct);
        std::size_t nodes = world->addNodes({ node });
        auto status = JVBLEStatusService::sharedInstance();
        ASSERT_TRUE(waitMovingClock([&] { return status->getUnactivedDeviceWithKey(c.uuid) != nullptr; }));
        BLEWifiJoining joining(*cloud, c.uuid, kWifiProduct, c.ssid, c.networkPassword, caFile, "passwd");

        auto log = std::make_shared<WifiDelegateLog>();
        activator->setBleWifiDelegate(log);
        auto lines = std::make_shared<std::vector<std::string>>();
        auto levels = std::make_shared<std::vector<std::int64_t>>();
        auto lineLock = std::make_shared<std::mutex>();
        auto logOwner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(logOwner, JarvoSmartLogNotification,
            [lines, levels, lineLock](const NSNotification& n) {
                std::lock_guard hold(*lineLock);
                lines->push_back(n.userInfo["message"].stringValue());
                levels->push_back(n.userInfo["level"].intValue());
            });
        auto started = std::make_shared<int>(0);
        auto refused = std::make_shared<std::optional<NSError>>();
        activator->startConfigBLEWifiDeviceWithUUID(c.uuid, homeId, kWifiProduct, c.ssid, c.password, 8,
            [started] { ++*started; }, [refused](const NSError& e) { *refused = e; });
        // The node's device joins its network with what it heard. One that
        // cannot join leaves only the poll's time-out (8 s of the clock) to
        // wait for: its steps may be coarser, still far under the poll's 2 s.
        bool onlyThePollLeft = false;
        ASSERT_TRUE(waitMovingClock([&] {
            joining.step(*world, nodes);
            onlyThePollLeft = c.then == Then::PollTimesOut
                && joining.device().state() == DeviceSimPairingDevice::State::JoinFailed;
            return log->calls > 0 || onlyThePollLeft;
        })) << "heard: " << joining.line() << ", started " << *started << ", refused "
            << (refused->has_value() ? (*refused)->code() : 0) << ", device " << joining.device().failure();
        if (onlyThePollLeft) {
            ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return log->calls > 0; }, 0.1, 60));
        }
        if (!joining.heard().isNil()) {
            EXPECT_EQ(joining.heard()["ssid"].stringValue(), c.ssid);
            EXPECT_EQ(joining.password(), c.password);
        }
        settle();
        EXPECT_EQ(log->calls, 1) << "the delegate hears once";
        if (c.then == Then::Found) {
            EXPECT_FALSE(log->lastError) << log->lastError->message();
            ASSERT_TRUE(log->lastDevice);
            EXPECT_EQ(log->lastDevice->devId(), std::string("jv") + c.uuid);
            EXPECT_EQ(cloudDevice(std::string("jv") + c.uuid).homeId, homeId);
            EXPECT_EQ(*started, 1);
        } else {
            ASSERT_TRUE(log->lastError);
            EXPECT_EQ(log->lastError->code(), c.code);
        }
        if (c.then == Then::Refused) {
            ASSERT_TRUE(refused->has_value());
            EXPECT_EQ((*refused)->code(), c.code);
            EXPECT_EQ(*started, 0);
            EXPECT_TRUE(joining.line().empty()) << "nothing went to the device";
        } else {
            EXPECT_FALSE(refused->has_value());
        }
        // Analytics name the run's road and token, never the token's secret.
        ASSERT_FALSE(analytics.empty());
        bool sawToken = false;
        for (const auto& event : analytics) {
            const Value& attributes = event["attributes"];
            if (attributes["type"].isString()) {
                EXPECT_EQ(attributes["type"].stringValue(), "wifi_config_ble_wifi");
            }
            if (attributes["token"].isString() && !attributes["token"].stringValue().empty()) {
                sawToken = true;
                EXPECT_EQ(attributes["token"].stringValue().size(), 8u) << event.toJSON();
            }
        }
        EXPECT_TRUE(sawToken) << "the token comes before the handover";
        activator->stopDiscover();
        world->stopNodes(nodes);
        NSNotificationCenter::defaultCenter().removeObserver(logOwner.get());
        // The hand-over's steps are in the log; the password never is.
        std::lock_guard hold(*lineLock);
        auto logged = [&](const std::string& line) { return std::find(lines->begin(), lines->end(), line) != lines->end(); };
        if (c.then != Then::Refused) {
            EXPECT_TRUE(logged("connectPeripheral success"));
            EXPECT_TRUE(logged("discoverServicesWithCompletion success"));
            EXPECT_TRUE(logged("decryptedData 00"));
            EXPECT_TRUE(logged("wifi command result 00"));
            // The sealed credentials: whole cipher blocks, at the debug level the log file does not take.
            const std::string sealedStart = "encryptedData ";
            auto sealed = std::find_if(lines->begin(), lines->end(), [&](const auto& l) { return l.starts_with(sealedStart); });
            ASSERT_NE(sealed, lines->end());
            std::string cipher = sealed->substr(sealedStart.size());
            auto cipherBytes = hexDecode(cipher);
            ASSERT_TRUE(cipherBytes) << *sealed;
            EXPECT_FALSE(cipherBytes->empty());
            EXPECT_EQ(cipherBytes->size() % 16, 0u) << *sealed;
            EXPECT_EQ((*levels)[std::size_t(sealed - lines->begin())], 0);
        }
        const std::string passwordHex = hexEncode(Bytes(c.password, c.password + std::strlen(c.password)));
        if (*c.password)
            for (const auto& line : *lines) {
                EXPECT_EQ(line.find(c.password), std::string::npos) << line;
                EXPECT_EQ(line.find(passwordHex), std::string::npos) << line;
            }
    }
}

TEST(BLEWifiConfigFrameTest, FramesMatchTheWorkedVectors)
{
    Bytes key = *hexDecode("6b616c766f722d626c652d7769666921");
    const std::string appText = "AB12CD";
    Bytes randomApp(appText.begin(), appText.end());
    Bytes randomDevice = *hexDecode("010203040506");
    Bytes query = JVBLEWifiConfigFrame::queryFrame(randomApp, key);
    EXPECT_EQ(hexEncode(query), "55aa00e00010" "1b704559055bf503d6e9febb3ec35c0e" "53");
    Bytes mix = JVBLEWifiConfigFrame::mixRandom(randomApp, randomDevice);
    EXPECT_EQ(hexEncode(mix), "404032364642");
    Bytes session = JVBLEWifiConfigFrame::sessionKey(mix, key);
    EXPECT_EQ(hexEncode(session), "c7c79e82d5c9162003450a59c329033c");
    auto creds = JVBLEWifiConfigFrame::credentialsFrame("Home", "pw", "AYabcd1234wxyz", session);
    ASSERT_TRUE(creds);
    auto record = JVBLEWifiConfigFrame::decode(*creds);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->command, JVBLEWifiConfigCommand::Credentials);
    auto plain = JVBLEWifiConfigFrame::open(record->payload, session);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), R"({"passwd":"pw","ssid":"Home","token":"AYabcd1234wxyz"})");
}

TEST(BLEWifiConfigFrameTest, DecoderAndVerdictRefuseWhatDoesNotCheck)
{
    Bytes session = *hexDecode("c7c79e82d5c9162003450a59c329033c");
    auto verdict = [&](const Bytes& plain) {
        return JVBLEWifiConfigFrame::encode({ JVBLEWifiConfigCommand::Credentials, *JVBLEWifiConfigFrame::seal(plain, session) });
    };
    Bytes taken = verdict({ 0x00 });
    Bytes badSum = taken;
    badSum.back() ^= 1;
    Bytes badMarker = taken;
    badMarker[0] = 0x54;
    struct Case {
        const char* name;
        Bytes frame;
        bool decodes;
        bool accepted;
    };
    const Case cases[] = {
        { "00", taken, true, true },
        { "01", verdict({ 0x01 }), true, false },
        { "00 00", verdict({ 0x00, 0x00 }), true, false },
        { "a wrong checksum", badSum, false, false },
        { "a wrong marker", badMarker, false, false },
        { "cut short", Bytes(taken.begin(), taken.end() - 2), false, false },
        { "under another key", JVBLEWifiConfigFrame::encode({ JVBLEWifiConfigCommand::Credentials,
                                    *JVBLEWifiConfigFrame::seal({ 0x00 }, Bytes(16, 7)) }), true, false },
        { "a query frame", JVBLEWifiConfigFrame::encode({ JVBLEWifiConfigCommand::Query,
                               *JVBLEWifiConfigFrame::seal({ 0x00 }, session) }), true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = JVBLEWifiConfigFrame::decode(c.frame);
        EXPECT_EQ(record.has_value(), c.decodes);
        EXPECT_EQ(record && JVBLEWifiConfigFrame::verdictAccepted(*record, session), c.accepted);
    }
    // A payload over what the devices' buffer holds is refused, not cut.
    EXPECT_TRUE(JVBLEWifiConfigFrame::encode({ 0xE1, Bytes(994, 0) }).empty());
    EXPECT_FALSE(JVBLEWifiConfigFrame::credentialsFrame(std::string(1000, 'x'), "pw", "t", session));
}

TEST(BLEWifiConfigFrameTest, AdvertisementRecordsReadTheFlagTheAddressAndTheProductKey)
{
    struct Case {
        const char* name;
        const char* data;
        std::optional<JVBLEWifiAdvModel> record;
    };
    const Case cases[] = {
        { "ready to pair", "8459a1b2c3d4e5f60162777731", JVBLEWifiAdvModel { true, "a1b2c3d4e5f6", "01", "bww1", "bww1_a1b2c3d4e5f6" } },
        { "not ready", "0459a1b2c3d4e5f60162777731", JVBLEWifiAdvModel { false, "a1b2c3d4e5f6", "01", "bww1", "bww1_a1b2c3d4e5f6" } },
        { "no product key", "8459a1b2c3d4e5f602", JVBLEWifiAdvModel { true, "a1b2c3d4e5f6", "02", "", "_a1b2c3d4e5f6" } },
        { "cut short", "8459a1b2c3d4e5f6", std::nullopt },
        { "nothing", "", std::nullopt },
        { "a product key that is not text", "8459a1b2c3d4e5f60162770031", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JVBLEWifiAdvModel::fromManufacturerData(*hexDecode(c.data)), c.record);
    }
    Value adv = Value::dict({ { "kCBAdvDataManufacturerData", Value(*hexDecode("8459a1b2c3d4e5f60162777731")) } });
    ASSERT_TRUE(JVBLEWifiAdvModel::fromAdvertisement(adv));
    EXPECT_EQ(JVBLEWifiAdvModel::fromAdvertisement(adv)->uniqueId, "bww1_a1b2c3d4e5f6");
    EXPECT_FALSE(JVBLEWifiAdvModel::fromAdvertisement(Value::dict({ { "kCBAdvDataLocalName", "bww1" } })));
}
