// Whole pairing runs: the kit, the local cloud and simulated devices on
// loopback, on the manual clock.

#include <set>

#include "foundation/log/JVLogger.h"
#include "sdk/activator/JVQRConfigPayload.h"
#include "tests/sdk/activator/PairingKitFixture.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tests/support/LogLinesCapture.h"

class PairingKitRuns : public PairingKitFixture { };

TEST_F(PairingKitRuns, EzBringsTheDeviceIntoTheHomeAtEveryLoss)
{
    struct Case {
        double loss;
        const char* uuid;
    } cases[] = { { 0.0, "ezloss00" }, { 0.10, "ezloss10" }, { 0.30, "ezloss30" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        delegate->steps.clear();
        delegate->devices.clear();
        auto options = deviceOptions(c.uuid);
        options.ezLoss = c.loss;
        auto& device = startDevice(options);
        std::string rs = token();
        // The clock moves only while the device has heard every datagram
        // sent and is not joining or activating, so a loaded machine does
        // not bring the run's time-out closer.
        kit->startConfigWiFi(JVActivatorModeEZ, kHomeSsid, kHomePassword, rs, 100);
        ASSERT_TRUE(waitForAnswers(1));
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(delegate->devices.size(), 1u);
        ASSERT_FALSE(delegate->devices[0].error)
            << delegate->devices[0].error->message() << "; the device: " << device.failure();
        const auto& answer = delegate->devices[0];
        ASSERT_TRUE(answer.device);
        EXPECT_TRUE(answer.onMain);
        EXPECT_EQ(answer.device->devId(), CloudPairingCalls::deviceIdFor(c.uuid));
        EXPECT_EQ(delegate->stepNumbers(), (std::vector<int> { 1, 2, 3 }));
        EXPECT_EQ(device.joinedSsid(), kHomeSsid);
        auto stored = cloud->store().device(CloudPairingCalls::deviceIdFor(c.uuid));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->homeId, homeId);
        EXPECT_EQ(stored->productId, kProduct);
        EXPECT_FALSE(kit->isRunning());
        devices.clear();
    }
}

TEST_F(PairingKitRuns, MultiDeviceEzReportsEachDeviceOnce)
{
    startDevice(deviceOptions("multi001"));
    startDevice(deviceOptions("multi002"));
    std::string rs = token();
    kit->startEZMultiConfigWiFiWithSsid(kHomeSsid, kHomePassword, rs, 30);
    ASSERT_TRUE(waitForAnswers(2));
    // Until well past the time-out: no repeat, and no 1512 after devices came.
    testsupport::advanceInSteps(*clock, 40, 1.0);
    ASSERT_EQ(delegate->devices.size(), 2u);
    std::set<std::string> ids;
    for (const auto& answer : delegate->devices) {
        ASSERT_TRUE(answer.device);
        EXPECT_FALSE(answer.error);
        ids.insert(answer.device->devId());
    }
    EXPECT_EQ(ids, (std::set<std::string> { "jvmulti001", "jvmulti002" }));
    EXPECT_TRUE(delegate->steps.empty());
    EXPECT_EQ(cloud->store().devices(homeId).size(), 2u);
}

TEST_F(PairingKitRuns, ApCarriesTheConfigurationSealedOverTheHotspot)
{
    auto options = deviceOptions("apdev001");
    options.ez = false;
    options.ap = true;
    auto& device = startDevice(options);
    std::string rs = token();
    // The phone is on the device's open hotspot.
    WifiNetwork hotspot { "SmartLife-1A2B", "02:00:00:00:00:01" };
    hotspot.open = true;
    hotspot.interfaceAddress = "127.0.0.1";
    network->setState(NetworkState::viaWiFi(hotspot));
    kit->startConfigWiFi(JVActivatorModeAP, kHomeSsid, kHomePassword, rs, 100);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(delegate->devices[0].device);
    EXPECT_FALSE(delegate->devices[0].error);
    EXPECT_EQ(delegate->devices[0].device->devId(), "jvapdev001");
    EXPECT_EQ(device.joinedSsid(), kHomeSsid);
}

TEST_F(PairingKitRuns, ApRefusalsEndTheRunWithTheDevicesReason)
{
    struct Case {
        const char* uuid;
        const char* ssid;
        const char* password;
        const char* reason;
    } cases[] = {
        { "apwrong01", "Home", "not-the-password", "wrong password" },
        { "apfive001", "Upstairs 5G", "five", "5 GHz" },
        { "apnone001", "Elsewhere", "pw", "no such network" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        delegate->devices.clear();
        devices.clear();
        auto options = deviceOptions(c.uuid);
        options.ez = false;
        options.ap = true;
        auto& device = startDevice(options);
        kit->startConfigWiFi(JVActivatorModeAP, c.ssid, c.password, token(), 100);
        ASSERT_TRUE(waitForAnswers(1));
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(delegate->devices.size(), 1u);
        EXPECT_FALSE(delegate->devices[0].device);
        ASSERT_TRUE(delegate->devices[0].error);
        EXPECT_EQ(delegate->devices[0].error->code(), JVActivatorErrorAPExchange);
        EXPECT_NE(delegate->devices[0].error->message().find(c.reason), std::string::npos)
            << delegate->devices[0].error->message();
        EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::JoinFailed);
        EXPECT_EQ(device.failure(), c.reason);
        EXPECT_FALSE(kit->isRunning());
    }
}

TEST_F(PairingKitRuns, ANoHotspotApRunFailsOnce)
{
    JVActivatorLinkOptions links;
    links.apHost = "127.0.0.1";
    // Nothing listens there.
    links.apPort = 1;
    kit->setLinkOptions(links);
    kit->startConfigWiFi(JVActivatorModeAP, kHomeSsid, kHomePassword, token(), 100);
    ASSERT_TRUE(waitForAnswers(1, 20));
    // Past the run's time-out: the failure came once.
    testsupport::advanceInSteps(*clock, 110, 1.0);
    ASSERT_EQ(delegate->devices.size(), 1u);
    EXPECT_FALSE(delegate->devices[0].device);
    ASSERT_TRUE(delegate->devices[0].error);
    EXPECT_TRUE(delegate->devices[0].error->code() == JVActivatorErrorAPExchange
        || delegate->devices[0].error->code() == JVActivatorErrorNoRoute);
}

TEST_F(PairingKitRuns, AWrongPasswordEndsInOneTimeOutAfterTheRunsTime)
{
    auto& device = startDevice(deviceOptions("ezwrong01"));
    kit->startConfigWiFi(JVActivatorModeEZ, kHomeSsid, "not-the-password", token(), 20);
    ASSERT_TRUE(testsupport::waitMovingClock(*clock,
        [&] { return device.state() == DeviceSimPairingDevice::State::JoinFailed; }, 0.05, 30));
    EXPECT_EQ(device.failure(), "wrong password");
    EXPECT_TRUE(delegate->devices.empty());
    ASSERT_TRUE(waitForAnswers(1));
    clock->advance(200);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(delegate->devices.size(), 1u);
    EXPECT_FALSE(delegate->devices[0].device);
    ASSERT_TRUE(delegate->devices[0].error);
    EXPECT_EQ(delegate->devices[0].error->code(), 1512);
    EXPECT_EQ(delegate->stepNumbers(), (std::vector<int> { 4 }));
    EXPECT_TRUE(cloud->store().devices(homeId).empty());
}

TEST_F(PairingKitRuns, RunsThatCannotStartSayWhyAtOnce)
{
    struct Case {
        const char* name;
        std::optional<NetworkState> state;
        std::string interfaceAddress;
        std::string token;
        long code;
    } cases[] = {
        { "the phone is on 5 GHz", NetworkState::viaWiFi(homeWifi(WifiBand::GHz5)), "", "AYabcd1234wxyz",
            JVActivatorError5GHz },
        { "no Wi-Fi at all", NetworkState::viaWWAN(), "", "AYabcd1234wxyz", JVActivatorErrorNoRoute },
        { "an address that is not this machine's", std::nullopt, "192.0.2.77", "AYabcd1234wxyz",
            JVActivatorErrorNoRoute },
        { "a malformed token", std::nullopt, "", "AYabcd", JVActivatorErrorBadArgument },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->devices.clear();
        network->setState(c.state.value_or(NetworkState::viaWiFi(homeWifi())));
        JVActivatorLinkOptions links;
        links.interfaceAddress = c.interfaceAddress;
        links.broadcastHost = "127.255.255.255";
        links.ezMulticast = false;
        kit->setLinkOptions(links);
        kit->startConfigWiFi(JVActivatorModeEZ, kHomeSsid, kHomePassword, c.token, 100);
        // Not inside the start.
        EXPECT_TRUE(delegate->devices.empty());
        NSRunLoop::runUntilIdle();
        clock->advance(200);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(delegate->devices.size(), 1u);
        ASSERT_TRUE(delegate->devices[0].error);
        EXPECT_EQ(delegate->devices[0].error->code(), c.code);
        EXPECT_FALSE(kit->isRunning());
    }
}

TEST_F(PairingKitRuns, StopMeansSilence)
{
    startDevice(deviceOptions("ezstop001"));
    kit->startConfigWiFi(JVActivatorModeEZ, kHomeSsid, kHomePassword, token(), 20);
    kit->stopConfigWiFi();
    testsupport::advanceInSteps(*clock, 30, 1.0);
    EXPECT_TRUE(delegate->devices.empty());
    EXPECT_TRUE(delegate->steps.empty());
    EXPECT_EQ(devices[0]->state(), DeviceSimPairingDevice::State::Waiting);
}

TEST_F(PairingKitRuns, CurrentSsidReadsTheJoinedNetworkOnly)
{
    struct Case {
        const char* name;
        NetworkState state;
        std::optional<std::string> ssid;
    } cases[] = {
        { "joined", NetworkState::viaWiFi(homeWifi()), std::string(kHomeSsid) },
        { "not associated", NetworkState::viaWiFi(WifiNetwork { "Ghost", "00:00:00:00:00:00" }), std::nullopt },
        { "cellular", NetworkState::viaWWAN(), std::nullopt },
        { "nothing", NetworkState::notReachable(), std::nullopt },
    };
    for (const auto& c : cases) {
        network->setState(c.state);
        EXPECT_EQ(JarvoSmartActivator::currentWifiSSID(), c.ssid) << c.name;
        int successes = 0;
        int failures = 0;
        std::string got;
        bool onMain = true;
        JarvoSmartActivator::getSSID(
            [&](const std::string& ssid) {
                ++successes;
                got = ssid;
                onMain = onMain && DispatchQueue::isMainThread();
            },
            [&](const std::optional<NSError>& error) {
                ++failures;
                EXPECT_FALSE(error);
                onMain = onMain && DispatchQueue::isMainThread();
            });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 10.0)) << c.name;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(successes + failures, 1) << c.name;
        EXPECT_EQ(successes == 1, c.ssid.has_value()) << c.name;
        EXPECT_TRUE(onMain) << c.name;
        if (c.ssid) {
            EXPECT_EQ(got, *c.ssid);
        }
    }
}

TEST_F(PairingKitRuns, WiredGatewaysOfTheProductTakeTheTokenFromTheLan)
{
    auto gatewayOptions = [&](const char* uuid, const char* product) {
        auto options = deviceOptions(uuid);
        options.productId = product;
        (void)CloudPairingCalls::manufacture(*cloud, uuid, product);
        options.ez = false;
        options.wired = true;
        options.world.clear();
        return options;
    };
    auto first = std::make_unique<DeviceSimPairingDevice>(gatewayOptions("wired001", kProduct));
    ASSERT_TRUE(first->start());
    auto options = gatewayOptions("wired002", "demo.other");
    options.wiredPort = first->wiredPort();
    auto other = std::make_unique<DeviceSimPairingDevice>(options);
    ASSERT_TRUE(other->start());
    JVActivatorLinkOptions links;
    links.broadcastHost = "127.255.255.255";
    links.wiredPort = first->wiredPort();
    kit->setLinkOptions(links);

    kit->startConfigWiFiWithToken(token(), kProduct, 20);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(delegate->devices[0].device);
    EXPECT_EQ(delegate->devices[0].device->devId(), "jvwired001");
    EXPECT_TRUE(delegate->steps.empty());
    // Past the time-out: the other product's gateway never took it, and a
    // run that brought a device ends without 1512.
    testsupport::advanceInSteps(*clock, 30, 1.0);
    EXPECT_EQ(delegate->devices.size(), 1u);
    EXPECT_EQ(other->state(), DeviceSimPairingDevice::State::Waiting);
    EXPECT_FALSE(cloud->store().device("jvwired002"));
    // It hears the cloud's answer a moment after the cloud stored it.
    EXPECT_TRUE(eventually([&] { return first->state() == DeviceSimPairingDevice::State::Activated; }));
}

TEST_F(PairingKitRuns, NoLogLineCarriesTheRegisterStringOrThePassword)
{
    testsupport::LogLinesCapture lines;
    startDevice(deviceOptions("ezlog0001"));
    std::string rs = token();
    kit->startConfigWiFi(JVActivatorModeEZ, kHomeSsid, kHomePassword, rs, 100);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(delegate->devices[0].device);
    auto all = lines.entries();
    ASSERT_FALSE(all.empty()) << "the calls were logged";
    for (const auto& line : all) {
        std::string message = line["message"].stringValue();
        EXPECT_EQ(message.find(rs), std::string::npos) << message;
        // The token with its secret, and the secret as the cloud answered it.
        EXPECT_EQ(message.find(rs.substr(2)), std::string::npos) << message;
        EXPECT_EQ(message.find("\"" + rs.substr(10) + "\""), std::string::npos) << message;
        EXPECT_EQ(message.find(kHomePassword), std::string::npos) << message;
    }
}

TEST_F(PairingKitRuns, QrModeBringsTheCameraDeviceThatReadTheCode)
{
    auto options = deviceOptions("qrcam001");
    options.ez = false;
    DeviceSimPairingDevice camera(options);
    std::string rs = token();
    kit->startConfigWiFi(JVActivatorModeQRCode, kHomeSsid, kHomePassword, rs, 100);
    std::string shown = JVQRConfigPayload::text(kHomeSsid, kHomePassword, rs);
    // What the camera reads: only the configuration, and the same one back.
    auto parsed = JVQRConfigPayload::parse(shown);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->registerString, rs);
    EXPECT_FALSE(camera.seeQRCode("https://example.com/not-a-configuration"));
    ASSERT_TRUE(camera.seeQRCode(shown));
    ASSERT_EQ(camera.state(), DeviceSimPairingDevice::State::Activated) << camera.failure();
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(delegate->devices[0].device);
    EXPECT_EQ(delegate->devices[0].device->devId(), "jvqrcam001");
    EXPECT_EQ(delegate->stepNumbers(), (std::vector<int> { 1, 2, 3 }));
}

TEST(JVQRConfigPayload, OnlyWellFormedConfigurationsParse)
{
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        { "made by the kit", JVQRConfigPayload::text("Home", "pw", "AYabcd1234wxyz"), true },
        { "an open network", JVQRConfigPayload::text("Cafe", "", "AYabcd1234wxyz"), true },
        { "written by hand, members in another order", R"({"s":"Home","p":"pw","t":"AYabcd1234wxyz"})", true },
        { "text before the object", R"(KVQR1:{"s":"Home","p":"pw","t":"AYabcd1234wxyz"})", false },
        { "a short token", JVQRConfigPayload::text("Home", "pw", "AYabcd"), false },
        { "no network name", JVQRConfigPayload::text("", "pw", "AYabcd1234wxyz"), false },
        { "a long password", JVQRConfigPayload::text("Home", std::string(65, 'p'), "AYabcd1234wxyz"), false },
        { "numbers for texts", R"({"s":1,"p":"pw","t":"AYabcd1234wxyz"})", false },
        { "broken JSON", "{\"s\":", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVQRConfigPayload::parse(c.text).has_value(), c.parses) << c.name;
    auto made = Value::fromJSON(JVQRConfigPayload::text("Home", "pw", "AYabcd1234wxyz"));
    ASSERT_TRUE(made) << "the code's text is the JSON object alone";
    EXPECT_EQ((*made)["s"].stringValue(), "Home");
}
