// The MQTT channel against a real mosquitto on loopback, with TLS, and a
// simulated device on the other side of the broker.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/sdk/base/mqtt/MqttRecordingDelegate.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

constexpr const char* kDevId = "bf0123456789abcdef";
// The simulated device and the info given at subscription both use this key, so each side can open
// what the other seals.
constexpr const char* kLocalKey = "0123456789abcdef";

// One broker, one channel pointed at it by name (resolved to 127.0.0.1, as
// HTTP-DNS would, and to nothing while degraded, the name resolving for
// nobody else), counting the sessions it makes. The phone stays on Wi-Fi:
// a change of this machine's routes would make the channel retry at once.
class MqttBrokerRig {
public:
    explicit MqttBrokerRig(std::vector<std::string> certificateNames = { MqttTestBroker::kHostName, "127.0.0.1" })
        : broker(std::move(certificateNames))
    {
        // The reachability source is shared by the whole process, so the old one is kept here and
        // put back by the destructor.
        m_previousNetwork = Reachability::source();
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi()));
        channel = JarvoSmartMQTTChannel::create();
        channel->setTrustedCertificatesPEM(broker.ca.certificatePem());
        // Three callbacks stand in for HTTP-DNS: look up an address, mark the host degraded, and
        // clear that mark. After a degrade the lookup yields nothing until the mark is cleared, so
        // a test can tell from the counter whether the channel blamed the address.
        channel->setHostResolver({ [this](const std::string&) -> std::optional<std::string> {
                                      if (degradedNow)
                                          return std::nullopt;
                                      return "127.0.0.1";
                                  },
            [this](const std::string&) {
                ++degraded;
                degradedNow = true;
            },
            [this](const std::string&) { degradedNow = false; } });
        // Every connection attempt makes a session through this factory, which makes the counter a
        // count of attempts, whether they succeed or not.
        channel->setSessionFactory([this](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            ++attempts;
            return JVMosquittoClientSession::create(std::move(options), std::move(queue));
        });
        delegate = std::make_shared<MqttRecordingDelegate>();
        channel->addDelegate(delegate);
    }
    ~MqttBrokerRig()
    {
        // Closing comes first because the callbacks above capture this rig, and because a live
        // channel could take the change of reachability source for a network change and retry.
        channel->close();
        Reachability::setSource(m_previousNetwork);
    }

    JarvoSmartMQTTConfigModel config(std::string password = MqttTestBroker::kAppPassword) const
    {
        auto config = mqttAppConfig(broker, "iOS_test_client", std::move(password));
        return config;
    }

    // Occurrences are counted over everything the delegate has recorded, not from the moment of
    // the call. Waiting for a second connection therefore means asking for state 2 twice, as an
    // earlier one would satisfy a count of one immediately.
    bool waitForState(std::int64_t state, std::size_t occurrences = 1)
    {
        return eventually([&] { return delegate->count(state) >= occurrences; });
    }

    // Returns only once the device is ready, so that commands published afterwards find it
    // listening. Its data point 1 starts as false, which makes a command that turns it on visible.
    std::unique_ptr<DeviceSimMqttDevice> startDevice()
    {
        DeviceSimProfile profile;
        profile.gwId = kDevId;
        profile.localKey = kLocalKey;
        profile.dps = Value::dict({ { "1", false } });
        auto options = deviceSimOptions(broker);
        auto device = std::make_unique<DeviceSimMqttDevice>(profile, options);
        EXPECT_TRUE(device->start());
        EXPECT_TRUE(eventually([&] { return device->isReady(); }));
        return device;
    }

    // The result stays empty until one of the two callbacks runs, which separates no answer yet
    // from a refusal. Both a refusal and a timeout come back as false.
    bool subscribe(const std::string& topic, const Value& devInfo)
    {
        std::optional<bool> result;
        channel->subscribeToTopic(topic, devInfo, [&] { result = true; }, [&](const NSError&) { result = false; });
        return eventually([&] { return result.has_value(); }) && *result;
    }

    // Declared before the channel, so it is ready when the constructor reads its certificate
    // authority and is destroyed after the channel and the delegate.
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<MqttRecordingDelegate> delegate;
    std::atomic<int> attempts { 0 };
    std::atomic<int> degraded { 0 };
    std::atomic<bool> degradedNow { false };

private:
    std::shared_ptr<ReachabilitySource> m_previousNetwork;
};

Value deviceInfo()
{
    return Value::dict({ { "gwId", kDevId }, { "localKey", kLocalKey }, { "pv", 2.2 } });
}

} // namespace

TEST(MqttBrokerTest, ConnectsByAddressCheckingTheCertificateAgainstTheBrokerName)
{
    // The certificate names the broker only, not 127.0.0.1.
    MqttBrokerRig rig({ MqttTestBroker::kHostName });
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2)) << "states: " << rig.delegate->states.size();
    EXPECT_TRUE(rig.channel->isConnected());
    EXPECT_EQ(rig.channel->connectState(), 2);
    // The full list is compared: a smooth connection reports state 2 once and no other state
    // before it.
    EXPECT_EQ(rig.delegate->states, std::vector<std::int64_t> { 2 });
    EXPECT_DOUBLE_EQ(rig.channel->reconnectTimer()->currentRetryInterval(), 3.0);
}

// Each case breaks one thing about the login or the certificate check, and all of them must end
// alike: a single state 5 with an error, no connection, and a retry already scheduled.
TEST(MqttBrokerTest, RefusalsEndInStateFiveWithAReconnectScheduled)
{
    enum class Trust { BrokersAuthority, OtherAuthority, Unreadable };
    struct Case {
        const char* name;
        std::vector<std::string> certificateNames;
        std::string password;
        Trust trust;
        // The domain tells the two sorts of failure apart: the wrong password gives the refused
        // domain, while the three certificate cases give the general one.
        const char* errorDomain;
        const char* described = "";
    };
    const Case cases[] = {
        { "bad password", { MqttTestBroker::kHostName }, "wrong", Trust::BrokersAuthority,
            JVMosquittoClientSession::kRefusedErrorDomain },
        { "unknown authority", { MqttTestBroker::kHostName }, MqttTestBroker::kAppPassword, Trust::OtherAuthority,
            JVMosquittoClientSession::kErrorDomain },
        { "certificate for another name", { "other.test.local", "127.0.0.1" }, MqttTestBroker::kAppPassword,
            Trust::BrokersAuthority, JVMosquittoClientSession::kErrorDomain },
        { "trusted certificates that cannot be read", { MqttTestBroker::kHostName }, MqttTestBroker::kAppPassword,
            Trust::Unreadable, JVMosquittoClientSession::kErrorDomain, "the trusted certificates cannot be read" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MqttBrokerRig rig(c.certificateNames);
        ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
        testsupport::TestCertificateAuthority other("Somebody Else's CA");
        // Both overrides replace the authority set by the rig, and they have to come before the
        // connect call so that the first attempt already uses them.
        if (c.trust == Trust::OtherAuthority)
            rig.channel->setTrustedCertificatesPEM(other.certificatePem());
        if (c.trust == Trust::Unreadable)
            rig.channel->setTrustedCertificatesPEM("-----BEGIN CERTIFICATE-----\nnot a certificate\n-----END CERTIFICATE-----\n");
        rig.channel->startConnectToHostWithMqttConfig(rig.config(c.password));
        ASSERT_TRUE(rig.waitForState(5));
        EXPECT_EQ(rig.delegate->states, std::vector<std::int64_t> { 5 });
        ASSERT_TRUE(rig.delegate->errors.back().has_value());
        EXPECT_EQ(rig.delegate->errors.back()->domain(), c.errorDomain)
            << rig.delegate->errors.back()->description();
        EXPECT_NE(rig.delegate->errors.back()->description().find(c.described), std::string::npos)
            << rig.delegate->errors.back()->description();
        EXPECT_FALSE(rig.channel->isConnected());
        // The rig runs on the real clock here, and the first retry waits at least 3 s after the
        // failure. The checks thus see the state after exactly one attempt.
        EXPECT_TRUE(rig.channel->reconnectTimer()->isScheduled());
        // The failed connection went to an address HTTP-DNS gave.
        EXPECT_EQ(rig.degraded, 1);
    }
}

TEST(MqttBrokerTest, BrokerRestartIsFollowedWithTheBackoff)
{
    // Installed before the rig so that the channel's timers run on this clock. A retry then
    // happens only when the test moves time forward.
    auto clock = ManualClock::install();
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));

    rig.broker.broker->stop();
    ASSERT_TRUE(rig.waitForState(4)) << "the broker's close is reported";
    // The state may be seen before the retry has been set up, so the timer is awaited separately.
    // The steps below read its delay and need it to be pending.
    ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));
    // Down: the attempts, each after its doubled wait and a random quarter
    // of it at most, fail. The clock stops at each attempt, so the next
    // wait counts from there however soon the refusal comes back.
    const double jitter = 1 + JarvoSmartMQTTChannel::kRetryJitter;
    // Checks that the pending wait lies in its range, then walks the clock to the deadline in two
    // steps. For a wait of 3.3 s it goes 3.2 s, where no attempt may have started, and then 0.1 s
    // and a microsecond, the extra covering rounding. It returns the count from before, so the
    // caller can check that one attempt was added.
    auto waitsItsTurn = [&](double gap) {
        const double wait = rig.channel->reconnectTimer()->scheduledDelay();
        EXPECT_GE(wait, gap);
        EXPECT_LE(wait, gap * jitter);
        int before = rig.attempts;
        clock->advance(wait - 0.1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(rig.attempts, before) << "an attempt before " << wait << " s";
        clock->advance(0.1 + 1e-6);
        return before;
    };
    std::size_t failures = 0;
    // Each round waits for its own failure and then for the next retry to be scheduled. Without
    // the second wait the following round could read the timer before its new delay is set.
    for (double gap : { 3.0, 6.0, 12.0, 24.0 }) {
        SCOPED_TRACE(gap);
        int before = waitsItsTurn(gap);
        ASSERT_TRUE(eventually([&] { return rig.attempts == before + 1; })) << "none at its wait";
        ASSERT_TRUE(rig.waitForState(5, ++failures));
        ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));
    }
    // Back on the same port: the wait has reached its longest, 48 seconds.
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    // After 3, 6, 12 and 24 the fifth wait is 48. The broker is already up by then, yet the
    // channel learns of it only when this wait runs out.
    int before = waitsItsTurn(48);
    ASSERT_TRUE(rig.waitForState(2, 2));
    EXPECT_EQ(rig.attempts, before + 1);
    // A successful connection puts the delay back to 3 s, so the next outage starts with short
    // waits again.
    EXPECT_DOUBLE_EQ(rig.channel->reconnectTimer()->currentRetryInterval(), 3.0);
    EXPECT_TRUE(rig.subscribe("smart/mb/in/" + std::string(kDevId), deviceInfo()));
    // Neither the broker's close nor its refusals while down were taken
    // for a fault of the address.
    EXPECT_EQ(rig.degraded, 0);
}

// Mosquitto restarted under a running channel and device: after a long
// outage the channel is back within the longest back-off gap of the
// broker's return, by the same address, and a report arrives again.
TEST(MqttBrokerTest, AReportArrivesAgainAfterTheBrokerRestarts)
{
    // As in the test above, the clock comes before the rig so that retries follow it.
    auto clock = ManualClock::install();
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    auto device = rig.startDevice();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    const std::string topic = "smart/mb/in/" + std::string(kDevId);
    ASSERT_TRUE(rig.subscribe(topic, deviceInfo()));
    ASSERT_TRUE(device->publishReport(Value::dict({ { "1", true } })));
    // One report before the outage proves the path works and sets the baseline: the report after
    // the restart has to be the second message.
    ASSERT_TRUE(eventually([&] { return rig.delegate->messages.size() == 1; }));

    rig.broker.broker->stop();
    ASSERT_TRUE(rig.waitForState(4));
    // Minutes down: the gaps grow to their longest and stay there.
    const double longestWait = JarvoSmartMQTTChannel::kMaxRetryInterval * (1 + JarvoSmartMQTTChannel::kRetryJitter);
    // Each attempt is seen through to its refusal (the next one scheduled)
    // before the clock moves on: the broker's close may report a failure
    // of its own, so a count of failures can run one attempt ahead, and an
    // attempt still on its way when the broker is back would connect
    // without a wait. The clock moves just to the retry's deadline: a
    // refusal that comes back while a longer move is still firing what
    // falls due would schedule the next retry inside the same move.
    auto seen = [&] {
        std::string states;
        for (auto state : rig.delegate->states)
            states += std::to_string(state) + " ";
        auto timer = rig.channel->reconnectTimer();
        return "states " + states + "after " + std::to_string(rig.attempts) + " attempts; retry "
            + (timer->isScheduled() ? "in " + std::to_string(timer->scheduledDelay()) + " s" : "not scheduled");
    };
    ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));
    // Ten failures take the delay through 3, 6, 12 and 24 and then six times 48, which is 333 s
    // even without jitter.
    for (int i = 0; i < 10; ++i) {
        const int before = rig.attempts;
        const double wait = rig.channel->reconnectTimer()->scheduledDelay();
        ASSERT_LE(wait, longestWait) << seen();
        // The microsecond takes the clock just past the deadline, so rounding cannot leave the
        // retry pending.
        clock->advance(wait + 1e-6);
        ASSERT_TRUE(eventually([&] { return rig.attempts == before + 1; })) << "none at wait " << i + 1 << "; " << seen();
        ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); })) << "attempt " << i + 1;
        ASSERT_TRUE(rig.waitForState(5, std::size_t(i + 1)));
    }
    EXPECT_GE(rig.channel->reconnectTimer()->scheduledDelay(), JarvoSmartMQTTChannel::kMaxRetryInterval)
        << "the gaps have grown to their longest";
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); })) << seen();
    // One longest wait, jitter included, covers whatever delay is pending, so the retry must fall
    // inside this move.
    clock->advance(longestWait);
    ASSERT_TRUE(rig.waitForState(2, 2)) << "not back within " << longestWait << " s; " << seen();
    EXPECT_EQ(rig.degraded, 0);
    // What the home cache does at every connection: subscribe again.
    ASSERT_TRUE(rig.subscribe(topic, deviceInfo()));
    // The device's own client comes back by itself.
    bool sent = false;
    // Publishing fails until the device has its own connection back, so it is tried again on each
    // poll. Once a report has gone out the flag stops further ones, and the loop only waits for it
    // to arrive.
    ASSERT_TRUE(eventually([&] {
        if (!sent)
            sent = device->publishReport(Value::dict({ { "1", false } })).has_value();
        return sent && rig.delegate->messages.size() >= 2;
    }));
    // The first report said true and this one says false, so the last message cannot be the old
    // one delivered again.
    EXPECT_EQ(rig.delegate->messages.back().model.message()["dps"], Value::dict({ { "1", false } }));
}

TEST(MqttBrokerTest, LogoutMeansNoReconnectWithThatLogin)
{
    auto clock = ManualClock::install();
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    rig.broker.broker->stop();
    ASSERT_TRUE(rig.waitForState(4));
    ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));

    // The channel is closed while a retry is pending, the case in which a timer left behind could
    // bring the old login back.
    rig.channel->close();
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    int attempts = rig.attempts;
    // 300 s is well beyond the longest wait with its jitter, and the broker is up, so a surviving
    // retry would both run and succeed.
    clock->advance(300);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(rig.attempts, attempts);
    EXPECT_FALSE(rig.channel->isConnected());
    // Closing also forgets the configuration, so no login is left for a later reconnect to use.
    EXPECT_FALSE(rig.channel->mqttConfig().has_value());
}

// Follows a command from the channel through the broker to the device, then the report the device
// sends in return.
TEST(MqttBrokerTest, CommandsAndReportsMakeTheRoundTrip)
{
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    auto device = rig.startDevice();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    ASSERT_TRUE(rig.subscribe("smart/mb/in/" + std::string(kDevId), deviceInfo()));

    JarvoSmartPublishMessageModel command;
    command.setDevId(kDevId);
    command.setLocalKey(kLocalKey);
    command.setProtocol(5);
    command.setPv(2.2);
    // The cloud's time, as the app sends it: a command stamped long ago
    // would be past its expiry.
    command.setTime(double(std::int64_t(Clock::current().wallNow())));
    command.setPublishS(11);
    command.setBody(Value::dict({ { "devId", kDevId }, { "dps", Value::dict({ { "1", true } }) } }));
    bool acknowledged = false;
    rig.channel->publishMessageWithMessageModel(command, "smart/mb/out/" + std::string(kDevId),
        [&] { acknowledged = true; }, [](const NSError& error) { ADD_FAILURE() << error.description(); });
    // The acknowledgement and the device's report travel separately and may arrive in either
    // order, so both are awaited before anything is checked.
    ASSERT_TRUE(eventually([&] { return acknowledged && !rig.delegate->messages.empty(); }));

    auto commands = device->commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].protocol, 5);
    // The sequence number 11 and the protocol version reach the device in the envelope's meta, the
    // version as the text 2.2 although it was set as a number.
    EXPECT_EQ(commands[0].meta["s"].intValue(), 11);
    EXPECT_EQ(commands[0].meta["pv"].stringValue(), "2.2");
    EXPECT_EQ(device->dps()["1"], Value(true));

    const auto& report = rig.delegate->messages[0];
    EXPECT_EQ(report.topic, "smart/mb/in/" + std::string(kDevId));
    EXPECT_EQ(report.model.devId(), kDevId);
    EXPECT_EQ(report.model.protocol(), 4);
    // The report carries the device's own count, which starts at 1, and not the 11 of the command
    // it follows. Its protocol is likewise 4 where the command had 5.
    EXPECT_EQ(report.model.responseS(), 1);
    EXPECT_EQ(report.model.message()["dps"], Value::dict({ { "1", true } }));
}

// The broker hangs with the link open: the command goes into its socket
// and no acknowledgement comes, so the channel reports it not delivered.
// When the broker runs again it hands the command on, and the device must
// leave it undone; a command sent once the broker answers again is carried
// out.
TEST(MqttBrokerTest, ACommandReportedNotDeliveredWhileTheBrokerHungIsNotCarriedOutLater)
{
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    auto device = rig.startDevice();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    // Installed only after the connection is up, so that the acknowledgement timeout can be jumped
    // over instead of waited for.
    auto clock = ManualClock::install();
    // The time is read at each call, so every command is stamped when it is built. The second
    // command below is therefore newer than the first by at least the acknowledgement timeout.
    auto command = [](bool on) {
        JarvoSmartPublishMessageModel model;
        model.setDevId(kDevId);
        model.setLocalKey(kLocalKey);
        model.setProtocol(5);
        model.setPv(2.2);
        model.setTime(double(std::int64_t(Clock::current().wallNow())));
        model.setBody(Value::dict({ { "devId", kDevId }, { "dps", Value::dict({ { "1", on } }) } }));
        return model;
    };

    // Freezing differs from stopping: the connection stays open, so the channel sees no close and
    // only the missing acknowledgement can tell it that something is wrong.
    rig.broker.broker->freeze();
    std::optional<NSError> failed;
    rig.channel->publishMessageWithMessageModel(command(true), "smart/mb/out/" + std::string(kDevId),
        [] { ADD_FAILURE() << "a hung broker acknowledged"; }, [&](const NSError& error) { failed = error; });
    clock->advance(JarvoSmartMQTTChannel::kPublishAckTimeout);
    ASSERT_TRUE(eventually([&] { return failed.has_value(); }));
    EXPECT_NE(failed->localizedDescription().find("not delivered"), std::string::npos) << failed->description();

    rig.broker.broker->resume();
    // Either outcome ends this wait, expired or carried out. A command wrongly acted on then fails
    // the next check directly instead of running into a timeout.
    ASSERT_TRUE(eventually([&] { return device->expiredCount() + device->commands().size() > 0; }))
        << "the held command reached the device";
    EXPECT_TRUE(device->commands().empty()) << "it was not acted on";
    EXPECT_EQ(device->dps()["1"], Value(false));

    // The same command with a fresh time stamp is accepted, so it was the age of the first one
    // that mattered and not its content.
    bool acknowledged = false;
    rig.channel->publishMessageWithMessageModel(command(true), "smart/mb/out/" + std::string(kDevId),
        [&] { acknowledged = true; }, [](const NSError& error) { ADD_FAILURE() << error.description(); });
    ASSERT_TRUE(eventually([&] { return acknowledged && device->commands().size() == 1; }));
    EXPECT_EQ(device->dps()["1"], Value(true));
    // Still one: the second command did not count as expired.
    EXPECT_EQ(device->expiredCount(), 1u);
}

TEST(MqttBrokerTest, EachTopicFamilyIsDecodedItsOwnWay)
{
    // The app key material is global state, needed here for the m/ug topic. The reset at the end
    // keeps it from leaking into other tests.
    JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    auto device = rig.startDevice();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));

    struct Case {
        std::string topic;
        Value devInfo;
        JVCoreMQModel::Kind kind;
        // What the sender seals with; empty: the app key material.
        std::string senderKey;
        bool delivered;
    };
    const std::string groupKey = "groupkey12345678";
    // Order matters in this table. The m/m/i topic is subscribed without a key, and its message
    // opens with the one the first case gave for the same device. The group topic brings its own
    // key, so a mix-up between the two would show as a lost message.
    const Case cases[] = {
        { "smart/mb/in/" + std::string(kDevId), deviceInfo(), JVCoreMQModel::Kind::Envelope, kLocalKey, true },
        { "m/dg/g77", Value::dict({ { "gwId", "g77" }, { "localKey", groupKey }, { "pv", 1.0 } }),
            JVCoreMQModel::Kind::Envelope, groupKey, true },
        { "m/m/i/" + std::string(kDevId), Value::dict(), JVCoreMQModel::Kind::DataChannel, kLocalKey, true },
        { "m/ug/4242", Value::dict(), JVCoreMQModel::Kind::Envelope, "", true },
        // Nobody gave a key for this device: it is read with none, and fails.
        { "smart/mb/in/stranger", Value::dict(), JVCoreMQModel::Kind::Envelope, kLocalKey, false },
        // The data channel is not an envelope topic.
        { "m/m/i/" + std::string(kDevId), Value::dict(), JVCoreMQModel::Kind::Envelope, kLocalKey, false },
    };
    // All subscriptions are in place before anything is published, so a missing message means it
    // could not be read and not that nobody was listening.
    for (const Case& c : cases)
        ASSERT_TRUE(rig.subscribe(c.topic, c.devInfo)) << c.topic;

    std::vector<std::string> expected;
    int sequence = 0;
    for (const Case& c : cases) {
        JVCoreMQModel::Envelope envelope;
        envelope.kind = c.kind;
        envelope.direction = JVCoreMQModel::Direction::ToApp;
        // Senders are numbered in table order, which gives sender1 to sender6. The first four are
        // expected to arrive, and a failure names the case that went wrong.
        std::string id = "sender" + std::to_string(++sequence);
        envelope.meta = Value::dict({ { "devId", id }, { "protocol", 40 }, { "t", 1 } });
        envelope.body = Value::dict({ { "n", sequence } });
        ASSERT_TRUE(device->publishEnvelope(c.topic, envelope, c.senderKey)) << c.topic;
        if (c.delivered)
            expected.push_back(c.topic + " " + id);
    }
    // A last message on a topic that works shows that everything before it
    // was handled.
    ASSERT_TRUE(device->publishReport(Value::dict({ { "9", 1 } })));
    expected.push_back("smart/mb/in/" + std::string(kDevId) + " " + kDevId);
    ASSERT_TRUE(eventually([&] { return rig.delegate->messages.size() >= expected.size(); }));
    // The wait ends as soon as five messages are there. Letting the main queue run dry afterwards
    // gives a surplus message the chance to appear, and comparing whole lists then checks both
    // content and order.
    NSRunLoop::runUntilIdle();
    std::vector<std::string> delivered;
    for (const auto& message : rig.delegate->messages)
        delivered.push_back(message.topic + " " + message.model.devId());
    EXPECT_EQ(delivered, expected);
    JarvoSmartCore::reset();
}

TEST(MqttBrokerTest, MalformedAndReplayedEnvelopesAreDropped)
{
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    auto device = rig.startDevice();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    std::string topic = "smart/mb/in/" + std::string(kDevId);
    ASSERT_TRUE(rig.subscribe(topic, deviceInfo()));

    // Neither text that is no envelope nor an empty payload may reach the delegate or upset what
    // follows on the same topic.
    ASSERT_TRUE(device->publishRaw(topic, bytesFromString("not an envelope")));
    ASSERT_TRUE(device->publishRaw(topic, Bytes()));
    // The call returns the bytes that were published, which the test then alters and plays back.
    auto first = device->publishReport(Value::dict({ { "1", true } }));
    ASSERT_TRUE(first);
    Bytes tampered = *first;
    // A single flipped bit in the middle of the payload is enough for the envelope to be dropped.
    tampered[tampered.size() / 2] ^= 0x01;
    ASSERT_TRUE(device->publishRaw(topic, tampered));
    ASSERT_TRUE(device->publishRaw(topic, *first)); // played back
    // A second genuine report closes the sequence. Its arrival shows that the channel kept working
    // and that the four bad payloads before it have been handled.
    ASSERT_TRUE(device->publishReport(Value::dict({ { "1", false } })));

    ASSERT_TRUE(eventually([&] { return rig.delegate->messages.size() >= 2; }));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(rig.delegate->messages.size(), 2u);
    EXPECT_EQ(rig.delegate->messages[0].model.message()["dps"]["1"], Value(true));
    EXPECT_EQ(rig.delegate->messages[1].model.message()["dps"]["1"], Value(false));
    // The device numbers the reports it makes itself. The raw payloads did not use up a number, so
    // the second genuine report is 2.
    EXPECT_EQ(rig.delegate->messages[1].model.responseS(), 2);
}

TEST(MqttBrokerTest, AStreamOfReportsArrivesWholeAndInOrder)
{
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    auto device = rig.startDevice();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    ASSERT_TRUE(rig.subscribe("smart/mb/in/" + std::string(kDevId), deviceInfo()));

    // Back to back, so they pile up on each hop and travel in batches.
    constexpr int kReports = 400;
    for (int i = 1; i <= kReports; ++i)
        ASSERT_TRUE(device->publishReport(Value::dict({ { "2", i } })));
    // Reaching 400 ends the wait, and the exact count after the queue has run dry rules out
    // duplicates.
    ASSERT_TRUE(eventually([&] { return rig.delegate->messages.size() >= std::size_t(kReports); }))
        << rig.delegate->messages.size() << " of " << kReports;
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(rig.delegate->messages.size(), std::size_t(kReports));
    for (int i = 0; i < kReports; ++i) {
        const auto& message = rig.delegate->messages[std::size_t(i)].model;
        // Value and sequence number both start at 1, so the message at position 0 carries 1 and
        // the last one 400. Checking each pair catches a swap that a plain count would miss.
        ASSERT_EQ(message.message()["dps"]["2"], Value(i + 1)) << "report " << i;
        ASSERT_EQ(message.responseS(), i + 1) << "report " << i;
    }
}

TEST(MqttBrokerTest, UnsubscribedTopicsFallSilent)
{
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    auto device = rig.startDevice();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    std::string topic = "smart/mb/in/" + std::string(kDevId);
    ASSERT_TRUE(rig.subscribe(topic, deviceInfo()));
    // This second topic stays subscribed and later carries the marker, which gives the test
    // something to wait for.
    ASSERT_TRUE(rig.subscribe("m/ug/1", Value::dict()));
    bool unsubscribed = false;
    rig.channel->unsubscribeToTopic(topic, [&] { unsubscribed = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return unsubscribed; }));

    // The marker is sealed with the app key material, so this has to be set before it is sent.
    JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
    // Published before the marker. Once the marker has arrived, a report still being delivered
    // would have come ahead of it, so silence can be checked without a fixed pause.
    ASSERT_TRUE(device->publishReport(Value::dict({ { "1", true } })));
    JVCoreMQModel::Envelope marker;
    marker.direction = JVCoreMQModel::Direction::ToApp;
    marker.meta = Value::dict({ { "devId", "home" }, { "protocol", 40 } });
    marker.body = Value::dict();
    ASSERT_TRUE(device->publishEnvelope("m/ug/1", marker, ""));
    ASSERT_TRUE(eventually([&] { return !rig.delegate->messages.empty(); }));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(rig.delegate->messages.size(), 1u);
    EXPECT_EQ(rig.delegate->messages[0].topic, "m/ug/1");
    // Unsubscribing ends delivery but leaves the device's info in place, so its key can still be
    // looked up by device id.
    EXPECT_EQ(rig.channel->devInfoForKey(kDevId)["localKey"].stringValue(), kLocalKey);
    JarvoSmartCore::reset();
}

TEST(MqttBrokerTest, AnInvalidTopicFilterIsListedAsFailed)
{
    MqttBrokerRig rig;
    ASSERT_TRUE(rig.broker.broker->start()) << rig.broker.broker->log();
    rig.channel->startConnectToHostWithMqttConfig(rig.config());
    ASSERT_TRUE(rig.waitForState(2));
    // MQTT allows # only as the last level of a filter, so this one has to be refused.
    EXPECT_FALSE(rig.subscribe("smart/#/broken", Value::dict()));
    EXPECT_EQ(rig.channel->subscribeFailedTopics(), std::vector<std::string> { "smart/#/broken" });
    // A refused filter harms neither the connection nor later subscriptions.
    EXPECT_TRUE(rig.subscribe("smart/mb/in/x", Value::dict()));
}
