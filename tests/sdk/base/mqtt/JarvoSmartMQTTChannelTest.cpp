// The channel's own logic over a hand-driven session: the event table, the
// back-off on the platform clock, the app's foreground and background, the
// device-info rules and the delegate contract. The broker tests run the
// same channel against mosquitto.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "tests/sdk/base/mqtt/MqttFakeSession.h"
#include "tests/sdk/base/mqtt/MqttRecordingDelegate.h"
#include "tests/support/ClockWaits.h"
#include "tests/tools/devicesim/Eventually.h"

namespace {

// The rig's resolver hands out this address by default, so a session whose host equals it was
// dialled by address, and one whose host is mqtt.test.local was dialled by name.
constexpr const char* kAddress = "10.0.0.1";

// Seals a report as the device would send it, with s fixed at 3 and r at 2, the values the
// decoding test reads back. The result of seal is dereferenced directly, so the devId and key
// given must be ones it can seal with.
Bytes reportEnvelope(const std::string& devId, const std::string& key, std::int64_t protocol = 4)
{
    JVCoreMQModel::Envelope envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", devId }, { "protocol", protocol }, { "pv", "2.2" }, { "t", 1 },
        { "s", 3 }, { "r", 2 }, { "type", "report" } });
    envelope.body = Value::dict({ { "dps", Value::dict({ { "1", true } }) } });
    return *JVCoreMQModel::seal(envelope, devId, key);
}

// A report numbered by its counter, the switch point set to `on`.
Bytes numberedReport(const std::string& devId, const std::string& key, std::int64_t s, bool on)
{
    JVCoreMQModel::Envelope envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", devId }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1 }, { "s", s },
        { "type", "report" } });
    envelope.body = Value::dict({ { "dps", Value::dict({ { "1", on } }) } });
    return *JVCoreMQModel::seal(envelope, devId, key);
}

// A channel over fake sessions, resolving the broker name to kAddress
// (or to nothing) and recording what it degrades.
struct ChannelRig {
    // The session factory and the resolver go in here, before a test can call start(), so the
    // first attempt already runs on a fake session and no real lookup or socket is involved.
    explicit ChannelRig(std::optional<std::string> resolved = kAddress)
        : address(std::move(resolved))
    {
        channel = JarvoSmartMQTTChannel::create();
        channel->setSessionFactory(sessions.factory());
        // The resolver reads the address field at the moment it is asked, not at construction. A
        // test can therefore reset the field between two attempts and the next one finds nothing
        // to dial but the name. The lambdas hold a bare pointer to the rig, which must outlive the
        // channel's queued work.
        channel->setHostResolver({ [this](const std::string&) -> std::optional<std::string> { return address; },
            [this](const std::string& host) {
                // The same lock covers both lists, since the callbacks write them while the test
                // reads them; degradedHosts() and restoredHosts() take it too and hand out copies.
                std::lock_guard lock(degradedLock);
                degraded.push_back(host);
            },
            [this](const std::string& host) {
                std::lock_guard lock(degradedLock);
                restored.push_back(host);
            } });
        delegate = std::make_shared<MqttRecordingDelegate>();
        // The draw is a lambda over jitterDraw, so a test may set the field after the rig is built
        // and before the first wait is scheduled.
        channel->addDelegate(delegate);
        // The waits exactly, unless a test draws its own jitter.
        channel->reconnectTimer()->setJitter(JarvoSmartMQTTChannel::kRetryJitter, [this] { return jitterDraw; });
    }
    // What the channel's queue still had under way (a reconnect's event)
    // lands before the next test listens.
    ~ChannelRig()
    {
        // Closing first cancels what is pending, and settling then runs what was already queued.
        // In the other order a reconnect could still be queued after the settling and touch a rig
        // that is gone.
        channel->close();
        testsupport::settleQueues();
    }

    // The login the tests share. Its broker name is what the resolver is asked for, what the
    // degraded and restored lists carry, and what a session keeps as its server name when it dials
    // an address.
    static JarvoSmartMQTTConfigModel config()
    {
        JarvoSmartMQTTConfigModel config;
        config.setClientId("iOS_C");
        config.setUserName("jv1_app");
        config.setPassword("secret");
        config.setMbHost("mqtt.test.local");
        config.setPort(8883);
        config.setUseSSL(true);
        return config;
    }

    // Leaves the channel connecting: one session exists and has reported nothing. It waits for a
    // count of exactly one, so it suits a rig that has not been started before.
    void start()
    {
        channel->startConnectToHostWithMqttConfig(config());
        ASSERT_TRUE(eventually([&] { return sessions.count() == 1; }));
    }

    // Brings a fresh rig to the connected state. Event 0 from the session becomes state 2 at the
    // delegate, and that stays as the first entry in its list, so tests that go on from here wait
    // for two states, not one.
    void connect()
    {
        start();
        sessions.last()->emit(0, std::nullopt);
        ASSERT_TRUE(waitForStates(1));
        ASSERT_EQ(delegate->states.back(), 2);
    }

    // The count is the total since the rig was built, not the number still to come. After
    // connect(), waitForStates(2) waits for one more state.
    bool waitForStates(std::size_t count)
    {
        return eventually([&] { return delegate->states.size() >= count; });
    }

    std::vector<std::string> degradedHosts()
    {
        std::lock_guard lock(degradedLock);
        return degraded;
    }

    std::vector<std::string> restoredHosts()
    {
        std::lock_guard lock(degradedLock);
        return restored;
    }

    // Declared before the channel and so destroyed after it: the factory the channel was given
    // comes from this object.
    MqttFakeSessions sessions;
    // The share of the largest possible lengthening, from 0 to 1. At 0 the waits are exactly 3, 6,
    // 12 seconds and so on.
    double jitterDraw { 0 };
    // Empty means the resolver finds no address, and the session is then opened to the broker's
    // name.
    std::optional<std::string> address;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    // The rig keeps its delegate alive for the whole test; a listener that its owner lets go of is
    // no longer called, as the released-listener test shows.
    std::shared_ptr<MqttRecordingDelegate> delegate;
    std::mutex degradedLock;
    std::vector<std::string> degraded;
    std::vector<std::string> restored;
};

// The manual clock goes in before the channel and out after it.
struct ManualClockRig {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
};

// The phone stays on Wi-Fi: a change of this machine's routes would make
// the channel try again at once, outside the waits a test counts.
struct FixedNetworkRig {
    FixedNetworkRig() { Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi())); }
    ~FixedNetworkRig() { Reachability::setSource(previous); }
    // Member initialisers run before the constructor's body, so this holds the source from before
    // the swap and the destructor can put it back.
    std::shared_ptr<ReachabilitySource> previous = Reachability::source();
};

// The order of the bases matters. They are built from left to right and destroyed from right to
// left, so the channel is created under the manual clock and the fixed network and is closed and
// settled before either is taken away.
class MqttChannelTest : public ::testing::Test, protected ManualClockRig, protected FixedNetworkRig, protected ChannelRig {
};

} // namespace

TEST(MqttChannelEventTest, ClientEventsMapToStatesReconnectsAndDegradation)
{
    struct Case {
        int event;
        std::optional<NSError> error;
        std::optional<std::string> address;
        std::int64_t state;
        bool reconnects;
        bool degrades;
        // Defaults to false so that rows can leave it out; the lookup error without an address is
        // the one row that sets it.
        bool restores = false;
    };
    NSError refused("JVMQTTConnectRefusedErrorDomain", 5, "not authorised");
    NSError unreachable("NSPOSIXErrorDomain", ECONNREFUSED, "refused");
    NSError timedOut("NSPOSIXErrorDomain", ETIMEDOUT, "timed out");
    NSError notConnected("NSPOSIXErrorDomain", ENOTCONN, "not connected");
    NSError networkDown("NSPOSIXErrorDomain", ENETDOWN, "network down");
    NSError lost("JVMQTTClientErrorDomain", 7, "lost");
    NSError lookup("JVMQTTClientErrorDomain", 15, "Lookup error.");
    // A row without an address never expects degradation, as there is no address to give up. Event
    // 9 stands for a number outside the table: it gives state 0 and schedules nothing.
    const Case cases[] = {
        { 0, std::nullopt, kAddress, 2, false, false },
        { 1, refused, kAddress, 5, true, true },
        { 2, std::nullopt, kAddress, 4, false, false },
        // The host at the address answered: nothing listens there now (a
        // broker restarting), the address is right.
        { 3, unreachable, kAddress, 5, true, false },
        { 3, timedOut, kAddress, 5, true, true },
        { 3, notConnected, kAddress, 5, true, false },
        { 3, networkDown, kAddress, 5, true, false },
        { 3, unreachable, std::nullopt, 5, true, false },
        // The name does not resolve: the address is the way left.
        { 3, lookup, std::nullopt, 5, true, false, true },
        { 3, lookup, kAddress, 5, true, true },
        { 4, NSError("JVMQTTClientErrorDomain", 2, "protocol"), kAddress, 5, true, true },
        // The broker closed a link that was up: no fault of the address.
        { 5, lost, kAddress, 4, true, false },
        { 9, std::nullopt, kAddress, 0, false, false },
    };
    // One clock serves all the rows and is never advanced, so a scheduled retry stays scheduled
    // and can be checked without racing its attempt.
    auto clock = ManualClock::install();
    for (const Case& c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.event) + (c.error ? " " + c.error->description() : "")
            + (c.address ? " to an address" : " to the name"));
        // The rig lives for one pass of the loop. Its destructor closes the channel and drains the
        // queues, so no late event of one row reaches the next.
        ChannelRig rig(c.address);
        rig.start();
        EXPECT_EQ(rig.sessions.last()->options().host, c.address ? kAddress : "mqtt.test.local");
        // The server name stays the configured one even when the host is an address, because TLS
        // has to check the certificate against the name.
        EXPECT_EQ(rig.sessions.last()->options().serverName, "mqtt.test.local");
        // The flag holds until the session's first event has been handled. It drops after a
        // failure or an unknown event just as after a success, which the check at the end of the
        // row confirms.
        EXPECT_TRUE(rig.channel->isFirstStart());
        rig.sessions.last()->emit(c.event, c.error);
        ASSERT_TRUE(rig.waitForStates(1));
        EXPECT_EQ(rig.delegate->states, std::vector<std::int64_t> { c.state });
        EXPECT_EQ(rig.delegate->errors.back().has_value(), c.error.has_value());
        EXPECT_EQ(rig.channel->reconnectTimer()->isScheduled(), c.reconnects);
        // The list carries the name that was resolved, not the address that failed, since the name
        // is what the resolver was asked about.
        EXPECT_EQ(rig.degradedHosts(), c.degrades ? std::vector<std::string> { "mqtt.test.local" }
                                                 : std::vector<std::string> {});
        EXPECT_EQ(rig.restoredHosts(), c.restores ? std::vector<std::string> { "mqtt.test.local" }
                                                 : std::vector<std::string> {});
        EXPECT_FALSE(rig.channel->isFirstStart());
    }
}

TEST_F(MqttChannelTest, FailedAttemptsComeBackAfter3_6_12_24_48_48Seconds)
{
    // Every session opened from here on answers its connect with this failure, so one step of the
    // clock is enough to drive a whole round: attempt, error, next wait.
    sessions.setEventOnConnect(3, NSError("NSPOSIXErrorDomain", ECONNREFUSED, "refused"));
    start();
    for (double gap : { 3.0, 6.0, 12.0, 24.0, 48.0, 48.0 }) {
        std::size_t attempts = sessions.count();
        // The wait must be running before the clock moves. If the clock were advanced while the
        // failure was still on its way, the timer would start from the later time and the attempt
        // would come after the expected gap.
        ASSERT_TRUE(eventually([&] { return channel->reconnectTimer()->isScheduled(); }));
        clock->advance(gap - 0.5);
        // Gives an attempt that came too early the chance to show up; without this the count could
        // look right merely because the work was still queued.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(sessions.count(), attempts) << "too early before the " << gap << " s gap ended";
        clock->advance(0.5);
        ASSERT_TRUE(eventually([&] { return sessions.count() == attempts + 1; }))
            << "no attempt after " << gap << " s";
    }
    // A success brings the delay back to the start.
    sessions.setEventOnConnect(std::nullopt);
    // By now seven sessions have failed, the first one and one for each gap. The eighth is opened
    // after another 48 seconds and stays silent, as the automatic failure is off, until the test
    // lets it connect.
    std::size_t attempts = sessions.count();
    ASSERT_TRUE(eventually([&] { return channel->reconnectTimer()->isScheduled(); }));
    clock->advance(48);
    ASSERT_TRUE(eventually([&] { return sessions.count() == attempts + 1; }));
    std::size_t before = delegate->states.size();
    sessions.last()->emit(0, std::nullopt);
    ASSERT_TRUE(waitForStates(before + 1));
    // The delegate may hear of the connection before the channel's queue
    // has reset the timer.
    EXPECT_TRUE(eventually([&] { return channel->reconnectTimer()->currentRetryInterval() == 3.0; }))
        << channel->reconnectTimer()->currentRetryInterval();
}

// Each wait is lengthened by the drawn share of a quarter of it, so phones
// that lost one broker spread their returns; the doubling underneath holds.
TEST_F(MqttChannelTest, JitterLengthensEachWaitByTheDrawnShare)
{
    // A wait is the plain interval plus a quarter of it times the draw. With a draw of 0.5 the 6
    // second wait becomes 6 + 6 * 0.25 * 0.5 = 6.75, and with a draw of 1 the last waits reach 48
    // + 12 = 60, so the limit of 48 applies before the jitter does.
    struct Case {
        double draw;
        std::vector<double> waits;
    };
    const Case cases[] = {
        { 0.0, { 3, 6, 12, 24, 48, 48 } },
        { 0.5, { 3.375, 6.75, 13.5, 27, 54, 54 } },
        { 1.0, { 3.75, 7.5, 15, 30, 60, 60 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        // A separate rig per row starts the doubling again from 3 seconds. It shares the fixture's
        // clock, while the fixture's own channel is never started and so adds no attempts.
        ChannelRig rig;
        rig.jitterDraw = c.draw;
        rig.sessions.setEventOnConnect(3, NSError("NSPOSIXErrorDomain", ECONNREFUSED, "refused"));
        rig.start();
        for (double wait : c.waits) {
            std::size_t attempts = rig.sessions.count();
            ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));
            EXPECT_DOUBLE_EQ(rig.channel->reconnectTimer()->scheduledDelay(), wait);
            // Stops a hundredth of a second short, which is finer than the smallest lengthening
            // tested, 0.375 seconds, so an attempt at the plain interval would be noticed.
            clock->advance(wait - 0.01);
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(rig.sessions.count(), attempts) << "before " << wait << " s";
            clock->advance(0.01);
            ASSERT_TRUE(eventually([&] { return rig.sessions.count() == attempts + 1; })) << "none at " << wait << " s";
        }
        rig.channel->close();
    }
}

// Deep in the back-off a new network is a reason to try now, and the waits
// start again from the first; losing the network is not.
TEST_F(MqttChannelTest, ANewNetworkTriesAtOnceAndRestartsTheBackoff)
{
    // This test has to change the network itself, so it puts its own source in place of the
    // fixture's before its channel is created.
    auto network = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi());
    Reachability::setSource(network);
    struct SourceReset {
        // Declared before the rig, so it runs once the rig is closed and settled. The fixture's
        // teardown then restores the source from before the test.
        ~SourceReset() { Reachability::setSource(nullptr); }
    } reset;
    ChannelRig rig;
    rig.sessions.setEventOnConnect(3, NSError("NSPOSIXErrorDomain", ENETUNREACH, "unreachable"));
    rig.start();
    for (double gap : { 3.0, 6.0, 12.0 }) {
        std::size_t attempts = rig.sessions.count();
        ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));
        clock->advance(gap);
        ASSERT_TRUE(eventually([&] { return rig.sessions.count() == attempts + 1; }));
    }
    ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));
    // Four sessions have failed, after waits of 3, 6 and 12 seconds, so the wait now pending is
    // the 24 second one. A network change has to cut this short.
    EXPECT_DOUBLE_EQ(rig.channel->reconnectTimer()->currentRetryInterval(), 24.0);

    std::size_t attempts = rig.sessions.count();
    network->setState(NetworkState::notReachable());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(rig.sessions.count(), attempts) << "no way out is no reason to try";

    // The clock is not moved here, so a fifth session can come only from the change of network and
    // not from the pending wait.
    network->setState(NetworkState::viaWWAN());
    ASSERT_TRUE(eventually([&] { return rig.sessions.count() == attempts + 1; })) << "no attempt on the new network";
    // The fifth state is the failure of the attempt on the new network. Waiting for it makes sure
    // that the delay read below belongs to the timer set after that failure, not to the old 24
    // second wait.
    ASSERT_TRUE(eventually([&] { return rig.delegate->states.size() >= 5; }));
    ASSERT_TRUE(eventually([&] { return rig.channel->reconnectTimer()->isScheduled(); }));
    EXPECT_DOUBLE_EQ(rig.channel->reconnectTimer()->scheduledDelay(), 3.0);
    rig.channel->close();
}

// A link that was up and then failed (its error whatever it is) is no fault
// of the address HTTP-DNS gave: the next attempt goes to it again.
TEST_F(MqttChannelTest, ALinkThatWasUpAndFailedKeepsTheAddress)
{
    // The event table expects this same event and error to degrade the address when the session
    // never connected. Here event 0 came first, so the address is kept and the second session
    // dials it again.
    connect();
    sessions.last()->emit(3, NSError("NSPOSIXErrorDomain", ETIMEDOUT, "timed out"));
    ASSERT_TRUE(waitForStates(2));
    EXPECT_TRUE(degradedHosts().empty());
    ASSERT_TRUE(eventually([&] { return channel->reconnectTimer()->isScheduled(); }));
    clock->advance(3);
    ASSERT_TRUE(eventually([&] { return sessions.count() == 2; }));
    EXPECT_EQ(sessions.last()->options().host, kAddress);
    // The new session has not connected: its own failure may be the address's.
    sessions.last()->emit(3, NSError("NSPOSIXErrorDomain", ETIMEDOUT, "timed out"));
    ASSERT_TRUE(waitForStates(3));
    EXPECT_EQ(degradedHosts(), std::vector<std::string> { "mqtt.test.local" });
}

TEST_F(MqttChannelTest, ABrokerAddressNamedForTheBrokersNameGoesBeforeTheResolver)
{
    struct Case {
        const char* named;
        std::string dialled;
    };
    // Only the configuration's own broker name is taken; TLS checks it either way.
    const Case cases[] = { { "mqtt.test.local", "127.0.0.9" }, { "mqtt.elsewhere.test", kAddress }, { "", kAddress } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        channel->setBrokerAddress(c.named, "127.0.0.9");
        // The channel is started again without a close between rows, so the sessions add up and
        // each row waits for one more than it found.
        std::size_t before = sessions.count();
        channel->startConnectToHostWithMqttConfig(config());
        ASSERT_TRUE(eventually([&] { return sessions.count() == before + 1; }));
        EXPECT_EQ(sessions.last()->options().host, c.dialled);
        EXPECT_EQ(sessions.last()->options().serverName, "mqtt.test.local");
    }
}

// A broker that froze takes the publish and never acknowledges it: the
// caller is told after the time-out, once; an acknowledgement that comes
// later is dropped. One that comes in time answers alone.
TEST_F(MqttChannelTest, APublishTheBrokerNeverAcknowledgesFailsOnceAfterTheTimeOut)
{
    connect();
    // The fake session takes the publish but keeps its acknowledgement until releaseHeldAcks(),
    // which lets the test choose the side of the time-out on which it arrives.
    sessions.last()->holdPublishAcks = true;
    int successes = 0;
    std::vector<NSError> failures;
    // A publish that was handed to the session returns an id other than 0; 0 is the answer when
    // there is no connection.
    EXPECT_NE(channel->publishMessage(Bytes { 1 }, "smart/mb/out/robot", [&] { ++successes; },
                  [&](const NSError& error) { failures.push_back(error); }),
        0);
    clock->advance(JarvoSmartMQTTChannel::kPublishAckTimeout - 0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(failures.empty());
    clock->advance(0.1);
    ASSERT_TRUE(eventually([&] { return failures.size() == 1; }));
    EXPECT_NE(failures[0].localizedDescription().find("not delivered"), std::string::npos);
    // The acknowledgement now arrives for a publish that has already failed. Success must not be
    // called after failure, or the caller would get two answers.
    sessions.last()->releaseHeldAcks();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures.size(), 1u);

    channel->publishMessage(Bytes { 2 }, "smart/mb/out/robot", [&] { ++successes; },
        [&](const NSError& error) { failures.push_back(error); });
    clock->advance(1);
    sessions.last()->releaseHeldAcks();
    ASSERT_TRUE(eventually([&] { return successes == 1; }));
    // Runs past the moment at which the second publish would have timed out. The one failure still
    // counted is that of the first publish, so the acknowledgement has disarmed the time-out.
    clock->advance(JarvoSmartMQTTChannel::kPublishAckTimeout);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(failures.size(), 1u) << "an answered publish does not fail later";
}

TEST_F(MqttChannelTest, ClosedEventSchedulesNothing)
{
    connect();
    sessions.last()->emit(2, std::nullopt);
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(delegate->states.back(), 4);
    // Longer than the longest wait, 48 seconds or 60 with full jitter, so a retry scheduled by
    // mistake would have fired by now.
    clock->advance(200);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sessions.count(), 1u);
}

TEST_F(MqttChannelTest, NoReconnectInTheBackgroundAndAnImmediateOneOnReturn)
{
    connect();
    auto& center = NSNotificationCenter::defaultCenter();
    // Posted before the link is lost. The loss still schedules the usual 3 second wait, and it is
    // the firing of that timer in the background that must not open a session.
    center.post(JarvoSmartMQTTChannel::kDidEnterBackgroundNotification);
    sessions.last()->emit(5, NSError("JVMQTTClientErrorDomain", 7, "lost"));
    ASSERT_TRUE(waitForStates(2));
    clock->advance(3);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sessions.count(), 1u) << "the timer fired in the background and was used up";
    EXPECT_FALSE(channel->reconnectTimer()->isScheduled());
    // The firing counted as a round although no attempt was made, so the interval has doubled from
    // 3 to 6.
    EXPECT_DOUBLE_EQ(channel->reconnectTimer()->currentRetryInterval(), 6.0);

    // The clock stands still from here on, so the second session comes from the return to the
    // foreground itself, which also brings the interval back to 3.
    center.post(JarvoSmartMQTTChannel::kDidBecomeActiveNotification);
    ASSERT_TRUE(eventually([&] { return sessions.count() == 2; }));
    EXPECT_DOUBLE_EQ(channel->reconnectTimer()->currentRetryInterval(), 3.0);
}

TEST_F(MqttChannelTest, BackgroundTimeRunningOutClosesTheSession)
{
    // Set before the background notification is posted, so that the task it starts runs for these
    // 30 seconds.
    channel->setBackgroundTimeAllowance(30);
    connect();
    NSNotificationCenter::defaultCenter().post(JarvoSmartMQTTChannel::kDidEnterBackgroundNotification);
    EXPECT_TRUE(channel->isBackgroundTaskRunning());
    clock->advance(29);
    EXPECT_EQ(sessions.last()->closes, 0);
    clock->advance(1);
    // Read straight after the step of the clock with no waiting, so the session has to be closed
    // within that step. Only the delegate's state 4 may arrive later.
    EXPECT_EQ(sessions.last()->closes, 1);
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(delegate->states.back(), 4);
    EXPECT_FALSE(channel->isBackgroundTaskRunning());
}

TEST_F(MqttChannelTest, LogoutStopsThePendingReconnectAndForgetsTheLogin)
{
    connect();
    sessions.last()->emit(5, NSError("JVMQTTClientErrorDomain", 7, "lost"));
    ASSERT_TRUE(waitForStates(2));
    ASSERT_TRUE(channel->reconnectTimer()->isScheduled());
    // Closing drops the timer, the login, the session and the delegates at once, which the checks
    // below read without waiting.
    channel->close();
    EXPECT_FALSE(channel->reconnectTimer()->isScheduled());
    EXPECT_FALSE(channel->mqttConfig().has_value());
    EXPECT_EQ(channel->connectState(), 0) << "the session holding the login's credentials is let go";
    EXPECT_EQ(channel->delegateCount(), 0u);
    // Three ways back in are tried one after the other: time passing, the app becoming active and
    // a direct reconnect(). With the login forgotten, none of them may open a second session.
    clock->advance(500);
    NSNotificationCenter::defaultCenter().post(JarvoSmartMQTTChannel::kDidBecomeActiveNotification);
    channel->reconnect();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sessions.count(), 1u);
    // The two states are the connection and the loss. The close itself is not reported, since the
    // delegates are already gone.
    EXPECT_EQ(delegate->states.size(), 2u);
}

TEST_F(MqttChannelTest, NotConnectedFailsAtOnceWith1501)
{
    start(); // connecting, no event yet
    std::vector<long> codes;
    auto failure = [&](const NSError& error) { codes.push_back(error.code()); };
    channel->subscribeToTopic("smart/mb/in/gw", Value::dict({ { "gwId", "gw" } }), nullptr, failure);
    channel->unsubscribeToTopic("smart/mb/in/gw", nullptr, failure);
    // A publish refused for want of a connection returns 0 and still reports the failure through
    // its callback, so a caller can rely on either.
    EXPECT_EQ(channel->publishMessage(Bytes { 1, 2 }, "m/w/gw", nullptr, failure), 0);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(codes, (std::vector<long> { JVSDKErrorCommon, JVSDKErrorCommon, JVSDKErrorCommon }));
    // Being offline leaves no trace: the topic is not listed as refused, the device info passed
    // along is not stored, and nothing reaches the session.
    EXPECT_TRUE(channel->subscribeFailedTopics().empty());
    EXPECT_TRUE(channel->devInfoForKey("gw").isNil());
    EXPECT_TRUE(sessions.last()->subscribed().empty());
}

TEST_F(MqttChannelTest, DeviceInfoIsKeptByGwIdOnly)
{
    connect();
    int done = 0;
    // Counts successes across the four subscriptions and the later unsubscription, so reaching 5
    // means that the last one has been answered too.
    auto ok = [&] { ++done; };
    channel->subscribeToTopic("smart/mb/in/a", Value::dict({ { "gwId", "a" }, { "localKey", "k1" } }), ok, nullptr);
    // The same gwId again: the later info replaces the earlier one, so the key read back is k2.
    // The next two calls have a missing and an empty gwId, which store nothing.
    channel->subscribeToTopic("smart/mb/in/a", Value::dict({ { "gwId", "a" }, { "localKey", "k2" } }), ok, nullptr);
    channel->subscribeToTopic("smart/mb/in/b", Value::dict({ { "localKey", "kb" } }), ok, nullptr);
    channel->subscribeToTopic("smart/mb/in/c", Value::dict({ { "gwId", "" }, { "localKey", "kc" } }), ok, nullptr);
    ASSERT_TRUE(eventually([&] { return done == 4; }));
    EXPECT_EQ(channel->devInfoForKey("a")["localKey"].stringValue(), "k2");
    EXPECT_TRUE(channel->devInfoForKey("b").isNil());
    EXPECT_TRUE(channel->devInfoForKey("").isNil());
    EXPECT_EQ(sessions.last()->subscribed().size(), 4u) << "every subscription still goes out";

    channel->unsubscribeToTopic("smart/mb/in/a", ok, nullptr);
    ASSERT_TRUE(eventually([&] { return done == 5; }));
    // Unsubscribing leaves the stored info in place, so the entry for a gwId can outlive its
    // topic.
    EXPECT_EQ(channel->devInfoForKey("a")["localKey"].stringValue(), "k2");
}

TEST_F(MqttChannelTest, RefusedSubscriptionsStayListedUntilOneSucceeds)
{
    connect();
    NSError denied("JVMQTTClientErrorDomain", 12, "denied");
    // Set on this one session. The session opened after the reset has no such error, and that is
    // why the second try for the same topic goes through.
    sessions.last()->setSubscribeError(denied);
    std::optional<NSError> failed;
    channel->subscribeToTopic("m/ug/7", Value::dict(), nullptr, [&](const NSError& error) { failed = error; });
    ASSERT_TRUE(eventually([&] { return failed.has_value(); }));
    EXPECT_EQ(*failed, denied);
    EXPECT_EQ(channel->subscribeFailedTopics(), std::vector<std::string> { "m/ug/7" });

    sessions.last()->emit(3, NSError("NSPOSIXErrorDomain", ECONNRESET, "reset"));
    ASSERT_TRUE(waitForStates(2));
    clock->advance(3);
    ASSERT_TRUE(eventually([&] { return sessions.count() == 2; }));
    auto session = sessions.last();
    session->emit(0, std::nullopt);
    ASSERT_TRUE(waitForStates(3));
    bool resubscribed = false;
    channel->subscribeToTopic("m/ug/7", Value::dict(), [&] { resubscribed = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return resubscribed; }));
    // A successful subscription takes the topic off the list, on whichever session it happens; the
    // refusal came from an earlier one.
    EXPECT_TRUE(channel->subscribeFailedTopics().empty());
}

TEST_F(MqttChannelTest, MessagesAreDecodedWithTheTopicsDeviceInfo)
{
    connect();
    bool subscribed = false;
    channel->subscribeToTopic("smart/mb/in/dev1",
        Value::dict({ { "gwId", "dev1" }, { "localKey", "0123456789abcdef" }, { "pv", 2.2 } }),
        [&] { subscribed = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return subscribed; }));
    // Sealed for another key: dropped. Then the right one.
    sessions.last()->deliver("smart/mb/in/dev1", reportEnvelope("dev1", "fedcba9876543210"));
    // Delivered after the bad one on the same topic, so its arrival shows that the undecodable
    // message was passed over without blocking what follows.
    sessions.last()->deliver("smart/mb/in/dev1", reportEnvelope("dev1", "0123456789abcdef"));
    ASSERT_TRUE(eventually([&] { return delegate->messages.size() == 1; }));
    // Drains what is left before counting again, so a late delivery of the dropped message would
    // be caught.
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(delegate->messages.size(), 1u);
    const auto& message = delegate->messages[0].model;
    EXPECT_EQ(message.devId(), "dev1");
    EXPECT_EQ(message.protocol(), 4);
    // The envelope's s and r fields come out as responseS and responseR, here 3 and 2 as
    // reportEnvelope() sealed them.
    EXPECT_EQ(message.responseS(), 3);
    EXPECT_EQ(message.responseR(), 2);
    EXPECT_EQ(message.type(), "report");
    EXPECT_EQ(message.message()["dps"]["1"], Value(true));
    EXPECT_EQ(delegate->messages[0].topic, "smart/mb/in/dev1");
}

TEST_F(MqttChannelTest, ABatchReachesTheDelegatesInOneTurnInItsOrderWithoutWhatDoesNotDecode)
{
    connect();
    const std::string key = "0123456789abcdef";
    bool subscribed = false;
    channel->subscribeToTopic("smart/mb/in/dev1", Value::dict({ { "gwId", "dev1" }, { "localKey", key }, { "pv", 2.2 } }),
        [&] { subscribed = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return subscribed; }));
    Bytes first = numberedReport("dev1", key, 1, true);
    Bytes tampered = numberedReport("dev1", key, 2, false);
    // One flipped bit in the middle is enough for the envelope to be rejected, though its device
    // and key are right.
    tampered[tampered.size() / 2] ^= 0x01;
    // Of the seven entries four get through. Counter 3 is sealed with another key, counter 2 is
    // the tampered one, and the second copy of counter 1 is dropped as a repeat, which leaves 1,
    // 4, 5 and 6 in the order they were handed in.
    sessions.last()->deliverBatch({ { "smart/mb/in/dev1", first },
        { "smart/mb/in/dev1", numberedReport("dev1", "fedcba9876543210", 3, false) },
        { "smart/mb/in/dev1", numberedReport("dev1", key, 4, false) }, { "smart/mb/in/dev1", tampered },
        { "smart/mb/in/dev1", first }, { "smart/mb/in/dev1", numberedReport("dev1", key, 5, true) },
        { "smart/mb/in/dev1", numberedReport("dev1", key, 6, false) } });
    // The first one seen brings the rest of its batch in the same turn.
    ASSERT_TRUE(eventually([&] { return !delegate->messages.empty(); }));
    // No run loop turn is granted between seeing the first message and this count, so messages
    // posted one by one would fail here.
    ASSERT_EQ(delegate->messages.size(), 4u);
    const std::int64_t counters[] = { 1, 4, 5, 6 };
    const bool states[] = { true, false, true, false };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delegate->messages[i].model.responseS(), counters[i]);
        EXPECT_EQ(delegate->messages[i].model.message()["dps"]["1"], Value(states[i]));
    }
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(delegate->messages.size(), 4u);
}

TEST_F(MqttChannelTest, EachDelegateGetsItsOwnMessageAndOnlyWhatItAnswers)
{
    auto statesOnly = std::make_shared<MqttRecordingDelegate>();
    statesOnly->answersMessages = false;
    auto messagesOnly = std::make_shared<MqttRecordingDelegate>();
    messagesOnly->answersState = false;
    // The rig's delegate is registered first and changes the model it receives. The delegates
    // after it must still read dev1, so each needs a model of its own.
    delegate->overwriteDevId = "tampered";
    channel->addDelegate(statesOnly);
    channel->addDelegate(messagesOnly);
    // Registered twice on purpose; the message must still reach it once.
    channel->addDelegate(messagesOnly);
    connect();
    channel->subscribeToTopic("smart/mb/in/dev1", Value::dict({ { "gwId", "dev1" }, { "localKey", "k" } }), nullptr,
        nullptr);
    sessions.last()->deliver("smart/mb/in/dev1", reportEnvelope("dev1", "k"));
    ASSERT_TRUE(eventually([&] { return messagesOnly->messages.size() == 1; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(delegate->messages.size(), 1u);
    EXPECT_EQ(messagesOnly->messages[0].model.devId(), "dev1") << "a delegate's change leaks to the next one";
    EXPECT_TRUE(messagesOnly->states.empty());
    EXPECT_EQ(statesOnly->states, std::vector<std::int64_t> { 2 });
    EXPECT_TRUE(statesOnly->messages.empty());
}

// Counts into the test's counter, so the test still reads what it heard
// after letting it go; its turn may run something (drop another listener).
class CountingListener : public JarvoSmartMQTTChannelDelegate {
public:
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t, const std::optional<NSError>&) override
    {
        ++heard->states;
        // Calling an empty std::function throws, so a listener without a turn action has to skip
        // the call.
        if (onTurn)
            onTurn();
    }
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel&,
        const std::string&) override
    {
        ++heard->messages;
        if (onTurn)
            onTurn();
    }

    struct Heard {
        int states { 0 };
        int messages { 0 };
    };
    // Shared rather than held by value: the test copies this pointer before letting the listener
    // go and can still read the counts afterwards.
    std::shared_ptr<Heard> heard { std::make_shared<Heard>() };
    std::function<void()> onTurn;
};

TEST_F(MqttChannelTest, AListenerReleasedWhileACallbackWaitsGetsNothing)
{
    // The first listener's turn lets go of the second one after both were
    // handed the callback: the second must hear nothing of it.
    auto first = std::make_shared<CountingListener>();
    auto second = std::make_shared<CountingListener>();
    auto secondHeard = second->heard;
    channel->addDelegate(first);
    channel->addDelegate(second);
    // Captures the test's own pointer by reference and empties it, which drops the test's
    // reference in the middle of the round. The first listener is registered earlier, so its turn
    // comes before the second one's.
    first->onTurn = [&second] { second.reset(); };
    connect();
    EXPECT_EQ(first->heard->states, 1);
    EXPECT_EQ(secondHeard->states, 0) << "a released listener heard the state";
    // Two remain, the rig's delegate and the first listener; the released one no longer counts.
    EXPECT_EQ(channel->delegateCount(), 2u);

    auto third = std::make_shared<CountingListener>();
    auto thirdHeard = third->heard;
    channel->addDelegate(third);
    // The action is replaced because the second listener is already gone. The same check is now
    // made on the message path, with a third one released during the first one's turn.
    first->onTurn = [&third] { third.reset(); };
    channel->subscribeToTopic("smart/mb/in/dev1", Value::dict({ { "gwId", "dev1" }, { "localKey", "k" } }), nullptr,
        nullptr);
    sessions.last()->deliver("smart/mb/in/dev1", reportEnvelope("dev1", "k"));
    ASSERT_TRUE(eventually([&] { return first->heard->messages == 1; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(thirdHeard->messages, 0) << "a released listener heard the message";
    EXPECT_EQ(delegate->messages.size(), 1u);
}

TEST_F(MqttChannelTest, ProtocolThreeHundredTwoReportsItsIdentity)
{
    std::vector<Value> events;
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, JarvoSmartAPMEventNotification,
        [&](const NSNotification& note) { events.push_back(note.userInfo); });
    connect();
    // Protocol 5 goes first for comparison: it takes a message id but must not add either of the
    // two events that carry an identity.
    for (std::int64_t protocol : { 5, 302 }) {
        JarvoSmartPublishMessageModel model;
        model.setDevId("dev1");
        model.setLocalKey("0123456789abcdef");
        model.setProtocol(protocol);
        model.setPv(2.2);
        model.setBody(Value::dict({ { "dps", Value::dict({ { "1", true } }) } }));
        bool sent = false;
        channel->publishMessageWithMessageModel(model, "smart/mb/out/dev1", [&] { sent = true; }, nullptr);
        ASSERT_TRUE(eventually([&] { return sent; }));
    }
    NSRunLoop::runUntilIdle();
    std::vector<std::string> identities;
    for (const auto& event : events) {
        // Other analytics events arrive through the same notification, so only the two ids of
        // interest are kept, cut to four characters to keep a failure message readable.
        std::string id = event["event"].stringValue();
        if (id == "4b58e2524e457b98e472729ff4c65f86" || id == "00fb6ff4d33414d3e614ca5a813d3fbe")
            identities.push_back(id.substr(0, 4) + " " + event["attributes"]["identity"].stringValue());
    }
    // The first publish got message id 7, the protocol-302 one id 8.
    EXPECT_EQ(identities, (std::vector<std::string> { "4b58 iOS_C_8", "00fb iOS_C_8" }));

    auto published = sessions.last()->published();
    ASSERT_EQ(published.size(), 2u);
    // The second publish is the one with protocol 302. Opening it with the device's id and key
    // shows that what went out was sealed for that device.
    auto opened = JVCoreMQModel::open(published[1].second, "dev1", "0123456789abcdef");
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->meta["protocol"].intValue(), 302);
    EXPECT_EQ(opened->direction, JVCoreMQModel::Direction::ToDevice);
}

TEST_F(MqttChannelTest, ConnectionEventsReachAnalyticsWithTheirFields)
{
    std::vector<Value> events;
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, JarvoSmartAPMEventNotification,
        [&](const NSNotification& note) { events.push_back(note.userInfo); });
    // Drains the run loop before searching, so events still queued are counted, and returns just
    // the attributes of those with the given id. Each call searches everything recorded so far, so
    // the counts build up over the test.
    auto sent = [&](const char* id) {
        NSRunLoop::runUntilIdle();
        std::vector<Value> found;
        for (const auto& event : events)
            if (event["event"].stringValue() == id)
                found.push_back(event["attributes"]);
        return found;
    };

    start();
    // The quarter second between start and failure is what the timer attribute reports below, as
    // the string 250 in milliseconds.
    clock->advance(0.25);
    sessions.last()->emit(3, NSError("NSPOSIXErrorDomain", ETIMEDOUT, "timed out"));
    ASSERT_TRUE(waitForStates(1));
    auto started = sent("015103896e0fee9bf42518e87ecf43f5");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].count(), 0u);
    auto failed = sent("7ff33bbc8ec019708cdb437ea12f9292");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["host"].stringValue(), kAddress);
    EXPECT_EQ(failed[0]["port"].intValue(), 8883);
    EXPECT_EQ(failed[0]["ssl"], Value(true));
    EXPECT_EQ(failed[0]["error"].stringValue(), "timed out");
    EXPECT_EQ(failed[0]["errorCode"].intValue(), ETIMEDOUT);
    EXPECT_EQ(failed[0]["timer"].stringValue(), "250");
    EXPECT_EQ(failed[0]["clinetId"].stringValue(), "iOS_C");
    EXPECT_EQ(failed[0]["useIP"], Value(true));
    EXPECT_EQ(failed[0]["eventCode"].stringValue(), "connection error");
    auto degraded = sent("f0a87ea59c942aec028ed0a5c815eb96");
    ASSERT_EQ(degraded.size(), 1u);
    EXPECT_EQ(degraded[0]["host"].stringValue(), kAddress);
    // The degradation event carries both sides: the address that failed as host and the name it
    // was resolved from as domain.
    EXPECT_EQ(degraded[0]["domain"].stringValue(), "mqtt.test.local");
    EXPECT_EQ(degraded[0]["errorCode"].intValue(), ETIMEDOUT);
    EXPECT_EQ(degraded[0]["clinetId"].stringValue(), "iOS_C");
    EXPECT_TRUE(sent("f1b6fe85ba9f18c6e58ac3ec4a80623f").empty());

    // The next attempt goes by name and gets through.
    address.reset();
    ASSERT_TRUE(eventually([&] { return channel->reconnectTimer()->isScheduled(); }));
    clock->advance(3);
    ASSERT_TRUE(eventually([&] { return sessions.count() == 2; }));
    // The timer runs from the start of this attempt, so the event says 40; neither the 3 second
    // wait nor the first attempt is included.
    clock->advance(0.04);
    sessions.last()->emit(0, std::nullopt);
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(sent("015103896e0fee9bf42518e87ecf43f5").size(), 2u);
    auto connected = sent("f1b6fe85ba9f18c6e58ac3ec4a80623f");
    ASSERT_EQ(connected.size(), 1u);
    // Compares the whole dictionary, so an attribute added to this event fails the test as well as
    // a wrong value.
    EXPECT_EQ(connected[0], Value::dict({ { "host", "mqtt.test.local" }, { "port", 8883 }, { "ssl", true },
                                { "timer", "40" }, { "useIP", false } }));
    // Both counts still stand at one from the first attempt: a success adds neither a failure nor
    // a degradation.
    EXPECT_EQ(sent("7ff33bbc8ec019708cdb437ea12f9292").size(), 1u);
    EXPECT_EQ(sent("f0a87ea59c942aec028ed0a5c815eb96").size(), 1u);
}

TEST_F(MqttChannelTest, AnEnvelopeWithoutALocalKeyIsNotSent)
{
    connect();
    JarvoSmartPublishMessageModel model;
    model.setDevId("dev1");
    model.setBody(Value::dict({ { "dps", Value::dict() } }));
    std::optional<NSError> failed;
    // The model has a device and a body but no local key, so there is nothing to seal it with. The
    // failure has to be reported and the session must not receive an envelope.
    channel->publishMessageWithMessageModel(model, "smart/mb/out/dev1", nullptr,
        [&](const NSError& error) { failed = error; });
    ASSERT_TRUE(failed.has_value()) << "on the main thread the failure comes at once";
    EXPECT_EQ(failed->code(), JVSDKErrorCommon);
    EXPECT_TRUE(sessions.last()->published().empty());
}

TEST(MqttChannelStaticTest, TopicFamiliesAndAddresses)
{
    struct Topic {
        const char* topic;
        bool device;
        bool group;
        bool data;
    };
    // A topic belongs to one family at most, and several belong to none. For example, smart/mb/u1
    // begins like a device topic but lacks the in or out part, so all three checks refuse it.
    for (const Topic& t : { Topic { "smart/mb/in/abc", true, false, false },
             Topic { "smart/mb/out/abc", true, false, false }, Topic { "m/dg/g1", false, true, false },
             Topic { "m/m/i/abc", false, false, true }, Topic { "m/ug/42", false, false, false },
             Topic { "smart/mb/u1", false, false, false }, Topic { "m/w/abc", false, false, false } }) {
        EXPECT_EQ(JarvoSmartMQTTChannel::isDeviceTopic(t.topic), t.device) << t.topic;
        EXPECT_EQ(JarvoSmartMQTTChannel::isGroupTopic(t.topic), t.group) << t.topic;
        EXPECT_EQ(JarvoSmartMQTTChannel::isDataChannelTopic(t.topic), t.data) << t.topic;
    }
    for (const char* good : { "192.168.1.1", "1.0.0.0", "255.255.255.255", "10.0.0.1" })
        EXPECT_TRUE(JarvoSmartMQTTChannel::isValidIP(good)) << good;
    // The refused forms cover a first part of 0, leading zeros in the first and last part, a value
    // over 255, too few or too many parts, an empty last part, letters and a leading space. A host
    // name must fail too, since it has to be resolved before it is an address.
    for (const char* bad : { "0.1.2.3", "01.2.3.4", "256.1.1.1", "1.2.3", "a.b.c.d", "1.2.3.4.5", "1.2.3.", "",
             " 1.2.3.4", "1.2.3.04", "mqtt.test.local" })
        EXPECT_FALSE(JarvoSmartMQTTChannel::isValidIP(bad)) << bad;
}
