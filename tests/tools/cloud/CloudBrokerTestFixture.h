#pragma once
// A local cloud with a broker's files in a folder of its own, signed in as
// the demo account, and what its tests do against a real mosquitto on
// them: start the broker, log in as the app does, connect the app's MQTT
// channel and simulated devices with the logins the cloud hands out.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "tests/sdk/base/mqtt/MqttRecordingDelegate.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/devicesim/DeviceSimBroker.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

inline std::size_t brokerLogOccurrences(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// The MQTT login the SDK derives for a user record the cloud signed in
// through `app`.
inline std::pair<std::string, std::string> cloudMqttLogin(const CloudApp& app, const Value& user)
{
    auto args = std::tuple { app.appKey, app.appSecret, user["ecode"].stringValue(), user["partnerIdentity"].stringValue(),
        user["sid"].stringValue() };
    return { std::apply(JarvoSmartCore::mqttUserName, args), std::apply(JarvoSmartCore::mqttPassword, args) };
}

// What a full disk leaves a broker's files; "unknown" when it cannot be read.
inline std::string roomLeft(const std::filesystem::path& dir)
{
    std::error_code error;
    auto space = std::filesystem::space(dir, error);
    return error ? std::string("unknown") : std::to_string(space.available / 1024) + " KiB";
}

// Starts mosquitto on the files of the cloud's broker access, in `workDir`,
// and returns once it takes the cloud's reloads.
inline std::unique_ptr<DeviceSimBroker> startCloudBroker(CloudBrokerAccess& access, const std::filesystem::path& workDir,
    std::uint16_t port)
{
    DeviceSimBroker::Options options;
    options.workDir = workDir;
    options.configFile = access.configFile();
    options.port = port;
    auto broker = std::make_unique<DeviceSimBroker>(options);
    auto started = broker->start();
    EXPECT_TRUE(started) << started.error().description() << broker->log();
    // The pid file comes before mosquitto takes SIGHUP, which would end
    // it until then; it says "running" once it does.
    // On a full disk mosquitto serves on but writes neither its log nor its
    // pid file, which looks like a broker that never started.
    EXPECT_TRUE(eventually([&] {
        return std::filesystem::exists(access.pidFile()) && broker->log().find(" running") != std::string::npos;
    })) << broker->log() << "\n(room left for the broker's files: " << roomLeft(workDir) << ")";
    return broker;
}

// Created before the cloud, which writes into it.
struct BrokerFolder {
    testsupport::TempDir dir;
    CloudBrokerOptions brokerOptions;

    // Without the access plugin the broker reads the files itself, told by
    // SIGHUP.
    // Kept on disk, the cloud's data outlives it, for a cloud started again.
    explicit BrokerFolder(bool accessPlugin = true, bool keptOnDisk = false)
    {
        brokerOptions.dir = dir / "broker";
        brokerOptions.port = DeviceSimBroker::freePort();
        if (!accessPlugin)
            brokerOptions.accessPlugin.clear();
        if (keptOnDisk)
            databasePath = (dir / "cloud.sqlite").string();
    }

    LocalCloudOptions cloudOptions() const
    {
        LocalCloudOptions options;
        options.broker = brokerOptions;
        if (!databasePath.empty())
            options.databasePath = databasePath;
        return options;
    }

    std::string databasePath;
};

class CloudBrokerTestFixture : protected BrokerFolder, public CloudTestFixture {
protected:
    explicit CloudBrokerTestFixture(bool accessPlugin = true, bool keptOnDisk = false)
        : BrokerFolder(accessPlugin, keptOnDisk)
        , CloudTestFixture(cloudOptions())
    {
    }

    void SetUp() override
    {
        CloudTestFixture::SetUp();
        auto seeded = CloudDemo::seed(cloud);
        ASSERT_TRUE(seeded);
        demo = *seeded;
        JarvoSmartCore::setBundleId(app.bundleId);
        JarvoSmartCore::setAppKey_imageData(app.appKey, app.appSecret, *cloud.securityImage(app.appKey));
    }

    void TearDown() override
    {
        CloudTestFixture::TearDown();
        JarvoSmartCore::reset();
    }

    CloudBrokerAccess& access() { return *cloud.brokerAccess(); }

    // The app's password login; the reply's user record.
    Value login()
    {
        auto token = client->call("jarvo.m.user.username.token.get", "2.0",
            Value::dict({ { "username", CloudDemo::kEmail }, { "countryCode", CloudDemo::kCountryCode } }));
        auto encrypted = jvsdk_hexRSAEncryptWithPublicKey(jvsdk_md5String(CloudDemo::kPassword),
            token.envelope["result"]["pbKey"].stringValue());
        auto reply = client->call("jarvo.m.user.email.password.login", "3.0",
            Value::dict({ { "email", CloudDemo::kEmail }, { "countryCode", CloudDemo::kCountryCode },
                { "passwd", encrypted.value_or("") }, { "token", token.envelope["result"]["token"].stringValue() } }));
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        const Value& user = reply.envelope["result"];
        client->setSession(user["sid"].stringValue(), user["ecode"].stringValue());
        return user;
    }

    void logout()
    {
        auto reply = client->call("jarvo.m.user.loginout", "1.0", Value(Value::Dictionary {}));
        EXPECT_TRUE(reply.envelope["result"].boolValue()) << reply.envelope.toJSON();
    }

    // The MQTT login the SDK derives for a signed-in user record.
    std::pair<std::string, std::string> mqttLogin(const Value& user) const { return cloudMqttLogin(app, user); }

    std::unique_ptr<DeviceSimBroker> startBroker() { return startCloudBroker(access(), dir / "broker-run", brokerOptions.port); }

    struct AppConnection {
        std::shared_ptr<JarvoSmartMQTTChannel> channel;
        std::shared_ptr<MqttRecordingDelegate> delegate;
        ~AppConnection()
        {
            if (channel)
                channel->close();
        }
    };

    // Connects as the app does, to the broker the login reply names; returns
    // once the broker answered.
    std::unique_ptr<AppConnection> connectApp(const Value& user, const std::string& password)
    {
        auto connection = std::make_unique<AppConnection>();
        connection->channel = JarvoSmartMQTTChannel::create();
        connection->channel->setTrustedCertificatesPEM(cloud.caCertificatePem());
        std::string address = brokerOptions.address;
        connection->channel->setHostResolver(
            { [address](const std::string&) -> std::optional<std::string> { return address; }, nullptr });
        connection->delegate = std::make_shared<MqttRecordingDelegate>();
        connection->channel->addDelegate(connection->delegate);
        JarvoSmartMQTTConfigModel config;
        config.setClientId("iOS_broker_test_" + std::to_string(++m_clients));
        config.setUserName(mqttLogin(user).first);
        config.setPassword(password);
        config.setMbHost(user["domain"]["mobileMqttsUrl"].stringValue());
        config.setPort(brokerOptions.port);
        config.setUseSSL(true);
        connection->channel->startConnectToHostWithMqttConfig(config);
        EXPECT_TRUE(eventually([&] { return !connection->delegate->states.empty(); }));
        return connection;
    }

    // A simulated device connecting with the given login (leaving the broker
    // its last will when asked); `shape` changes its profile first.
    std::unique_ptr<DeviceSimMqttDevice> startDevice(const std::string& devId,
        const std::pair<std::string, std::string>& login, std::vector<DeviceSimProfile::SubDevice> subDevices = {},
        bool lastWill = false, const std::function<void(DeviceSimProfile&)>& shape = {})
    {
        DeviceSimProfile profile;
        profile.gwId = devId;
        profile.subDevices = std::move(subDevices);
        if (auto device = cloud.store().device(devId))
            profile.localKey = device->localKey;
        if (shape)
            shape(profile);
        DeviceSimMqttDevice::Options options;
        options.host = brokerOptions.address;
        options.port = brokerOptions.port;
        options.caFile = (dir / "ca.pem").string();
        testsupport::writeFile(options.caFile, cloud.caCertificatePem());
        std::tie(options.userName, options.password) = login;
        // Two logins may play one device; the broker keeps one client per id.
        options.clientId = "sim_" + devId + "_" + login.first;
        options.lastWill = lastWill;
        // Its upgrade orders' files come from this cloud's storage.
        if (auto overrides = cloud.hostAddressOverrides(); !overrides.empty())
            options.cloudAddress = overrides.begin()->second;
        auto device = std::make_unique<DeviceSimMqttDevice>(profile, options);
        EXPECT_TRUE(device->start());
        return device;
    }

    // A device in another account's home.
    CloudDevice strangersDevice()
    {
        CloudAccount stranger;
        stranger.username = "stranger@kalvor.test";
        auto account = cloud.createAccount(stranger, "pw-stranger");
        CloudHome home;
        home.ownerUid = account->uid;
        CloudDevice device;
        device.devId = "stranger-0001";
        device.homeId = *cloud.store().createHome(home);
        device.localKey = "0123456789abcdef";
        EXPECT_TRUE(cloud.store().putDevice(device));
        return device;
    }

    static Value deviceInfo(const CloudDevice& device)
    {
        return Value::dict({ { "gwId", device.devId }, { "localKey", device.localKey }, { "pv", 2.2 } });
    }

    void subscribe(JarvoSmartMQTTChannel& channel, const std::string& topic, const Value& info)
    {
        bool subscribed = false;
        channel.subscribeToTopic(topic, info, [&] { subscribed = true; },
            [&](const NSError& error) { ADD_FAILURE() << topic << ": " << error.description(); });
        ASSERT_TRUE(eventually([&] { return subscribed; })) << topic;
    }

    // A subscription the rights do not cover: the broker refuses it in its
    // SUBACK (0x80), and the channel ends it in its failure.
    void expectRefused(JarvoSmartMQTTChannel& channel, const std::string& topic, const Value& info = Value::dict())
    {
        std::optional<NSError> refused;
        channel.subscribeToTopic(topic, info, [&] { ADD_FAILURE() << topic << " was granted"; },
            [&](const NSError& error) { refused = error; });
        ASSERT_TRUE(eventually([&] { return refused.has_value(); })) << topic;
    }

    // The first message the app hears after `sim` reported and then
    // `witness` did: the witness's when the broker kept `sim`'s report from
    // the app.
    std::string firstHeardAfter(AppConnection& app, DeviceSimMqttDevice& sim, DeviceSimMqttDevice& witness)
    {
        std::size_t before = app.delegate->messages.size();
        std::size_t acked = sim.acknowledgedCount();
        EXPECT_TRUE(sim.publishReport(Value::dict({ { "1", true } })));
        EXPECT_TRUE(eventually([&] { return sim.acknowledgedCount() == acked + 1; }));
        acked = witness.acknowledgedCount();
        EXPECT_TRUE(witness.publishReport(Value::dict({ { "1", false } })));
        EXPECT_TRUE(eventually([&] { return app.delegate->messages.size() > before; }));
        std::string first = app.delegate->messages[before].model.devId();
        // Both, when both were let through; settle before the next round.
        EXPECT_TRUE(eventually([&] { return witness.acknowledgedCount() == acked + 1; }));
        if (first != witness.profile().gwId) {
            EXPECT_TRUE(eventually([&] { return app.delegate->messages.size() == before + 2; }));
        }
        return first;
    }

    // Makes a change of who may reach what and waits for the broker to
    // take it in.
    void changeAccess(DeviceSimBroker& broker, const std::function<Status()>& change)
    {
        std::size_t reloads = brokerLogOccurrences(broker.log(), "Reloading config");
        ASSERT_TRUE(change());
        awaitReload(broker, reloads);
    }

    // Waits for the broker to take in the files the cloud rewrote: at once
    // with the access plugin, which reads them at the next check itself.
    void awaitReload(DeviceSimBroker& broker, std::size_t before)
    {
        if (!brokerOptions.accessPlugin.empty())
            return;
        ASSERT_TRUE(eventually([&] { return brokerLogOccurrences(broker.log(), "Reloading config") > before; }))
            << broker.log();
    }

    CloudAccount demo;

private:
    int m_clients { 0 };
};

