// The air holds a test's clock (PeerActivity) while a node still works on
// what a central sent it, and only then: an answer is handed on before the
// air reads quiet, a frame nobody answers lets go as soon as the node has it,
// and a link that ends stays held until what the air still delays on it has
// come.
#include <gtest/gtest.h>

#include <optional>

#include "platform/bluetooth/CBCentralManager.h"
#include "platform/foundation/PeerActivity.h"
#include "tests/sdk/ble/BLEAirWorld.h"

namespace {

using bleairtest::AirWorld;

// Turns the central's and the peripheral's callbacks into plain fields that a test can poll. The
// counters only grow, so a test compares them with a value it took earlier. No callback clears
// found or discovered: a test that goes on to a second node must reset them, or its waits pass at
// once on the first node's result.
class Watch : public CBCentralManagerDelegate, public CBPeripheralDelegate {
public:
    void centralManager_didDiscoverPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>& p, const Value&, int) override
    {
        found = p;
    }
    void centralManager_didConnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&) override { connected = true; }
    void centralManager_didDisconnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&, const std::optional<NSError>&) override
    {
        connected = false;
        ++disconnects;
    }
    void peripheral_didDiscoverServices(CBPeripheral&, const std::optional<NSError>&) override { discovered = true; }
    // A read that ends in an error counts too, so reads tells how many reads ended and readFailed
    // tells how the latest one did.
    void peripheral_didUpdateValueForCharacteristic(CBPeripheral&, const std::shared_ptr<CBCharacteristic>&, const std::optional<NSError>& e) override
    {
        ++reads;
        readFailed = e.has_value();
    }

    std::shared_ptr<CBPeripheral> found;
    bool connected { false };
    bool discovered { false };
    int disconnects { 0 };
    int reads { 0 };
    bool readFailed { false };
};

bool airQuiet()
{
    return PeerActivity::runningCount(PeerLink::Air) == 0;
}

// Well inside a hold's own real-time limit: a hold that lets go within it
// was released by the node's answer, not by the limit.
constexpr double kQuietWithin = PeerActivity::kDefaultLimit / 2;

class BLEAirHoldTest : public ::testing::Test {
protected:
    // Brings the link up one step at a time, since each call needs what the step before reported.
    // The last wait lets go of what the set-up itself held, so a count above zero in a test comes
    // from the test's own frames.
    void SetUp() override
    {
        world = std::make_unique<AirWorld>();
        world->addNodes({ bleairtest::record("klvhold0001", false) });
        central = CBCentralManager::create(watch, DispatchQueue::main());
        ASSERT_TRUE(bleairtest::until([&] { return central->state() == CBManagerState::PoweredOn; }));
        central->scanForPeripheralsWithServices({});
        ASSERT_TRUE(bleairtest::until([&] { return watch->found != nullptr; }));
        central->stopScan();
        peripheral = watch->found;
        peripheral->setDelegate(watch);
        central->connectPeripheral(peripheral);
        ASSERT_TRUE(bleairtest::until([&] { return watch->connected; }));
        peripheral->discoverServices({});
        ASSERT_TRUE(bleairtest::until([&] { return watch->discovered; }));
        ASSERT_TRUE(NSRunLoop::runUntil(airQuiet, kQuietWithin));
    }
    // The central and the peripheral go first and the run loop is drained while the world still
    // stands, so nothing left in the queue runs after its nodes are gone.
    void TearDown() override
    {
        central.reset();
        peripheral.reset();
        NSRunLoop::runUntilIdle();
        world.reset();
    }

    // Searches the current peripheral only and compares the text exactly, so the uuid must be
    // spelled as UUIDString gives it. Returns null when nothing matches, which is why callers
    // assert the result before using it.
    std::shared_ptr<CBCharacteristic> characteristic(const std::string& uuid)
    {
        for (const auto& s : peripheral->services())
            for (const auto& c : s->characteristics())
                if (c->UUIDString() == uuid)
                    return c;
        return nullptr;
    }
    // Called from the tests and not from SetUp, so connecting and discovering still run at full
    // speed.
    void slowLink() { ASSERT_TRUE(world->control("link " + central->address() + " klvhold0001 delay=300")); }

    std::shared_ptr<Watch> watch = std::make_shared<Watch>();
    std::unique_ptr<AirWorld> world;
    std::shared_ptr<CBCentralManager> central;
    std::shared_ptr<CBPeripheral> peripheral;
};

} // namespace

TEST_F(BLEAirHoldTest, ASlowNodesAnswerIsHandedOnBeforeTheAirReadsQuiet)
{
    slowLink();
    auto c = characteristic("2B10");
    ASSERT_TRUE(c);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int before = watch->reads;
        peripheral->readValueForCharacteristic(c);
        // Runs what is queued without waiting for the delayed frames, so the count below is read
        // while the request is still under way.
        NSRunLoop::runUntilIdle();
        EXPECT_GT(PeerActivity::runningCount(PeerLink::Air), 0u) << "held from the request on";
        ASSERT_TRUE(NSRunLoop::runUntil(airQuiet, kQuietWithin));
        // Checked straight after the wait, with no further turn of the run loop. Draining the
        // queue in between would let an answer that came after the quiet pass as one that came
        // before it.
        EXPECT_EQ(watch->reads, before + 1) << "the answer came before the air let go";
    }
}

TEST_F(BLEAirHoldTest, AFrameNobodyAnswersIsHeldOnlyUntilTheNodeHasIt)
{
    slowLink();
    auto c = characteristic("2B11");
    ASSERT_TRUE(c);
    // Half a subpackage: the node waits for the rest, which only the app can send.
    peripheral->writeValue(Bytes { 0x00, 0x10 }, c, CBCharacteristicWriteType::WithoutResponse);
    NSRunLoop::runUntilIdle();
    EXPECT_GT(PeerActivity::runningCount(PeerLink::Air), 0u);
    EXPECT_TRUE(NSRunLoop::runUntil(airQuiet, kQuietWithin)) << "the node has it: nothing is on its way";
    // An answer would have shown up as an updated value and raised reads, so zero means the node
    // sent nothing back.
    EXPECT_EQ(watch->reads, 0);
}

TEST_F(BLEAirHoldTest, AnEndedLinkStaysHeldUntilWhatTheAirDelayedOnItHasCome)
{
    struct Case {
        const char* name;
        bool nodeGoes;
    };
    // The order matters: the cut case uses the link from SetUp and leaves it down, and the second
    // case then replaces peripheral with a node of its own.
    for (auto k : { Case { "cut", false }, Case { "node gone", true } }) {
        SCOPED_TRACE(k.name);
        if (k.nodeGoes) {
            world->addNodes({ bleairtest::record("klvhold0002", false) });
            // Cleared so that the wait below cannot end on the old peripheral. The identifier is
            // compared as well, because klvhold0001 is still on the air and the same scan may
            // report it first.
            watch->found.reset();
            central->scanForPeripheralsWithServices({});
            ASSERT_TRUE(bleairtest::until([&] { return watch->found && watch->found->identifier() == "klvhold0002"; }));
            central->stopScan();
            peripheral = watch->found;
            peripheral->setDelegate(watch);
            central->connectPeripheral(peripheral);
            ASSERT_TRUE(bleairtest::until([&] { return watch->connected; }));
            // Still true from SetUp. The connected flag needs no such reset, because the
            // disconnect of the first case has already cleared it.
            watch->discovered = false;
            peripheral->discoverServices({});
            ASSERT_TRUE(bleairtest::until([&] { return watch->discovered; }));
            ASSERT_TRUE(world->control("link " + central->address() + " klvhold0002 delay=300"));
        } else {
            slowLink();
        }
        auto c = characteristic("2B10");
        ASSERT_TRUE(c);
        // Taken anew in each case: the first case leaves both counters raised, so fixed numbers
        // would not hold for the second.
        int reads = watch->reads;
        int disconnects = watch->disconnects;
        peripheral->readValueForCharacteristic(c);
        NSRunLoop::runUntilIdle();
        // stopNodes takes the number that addNodes gave a batch. SetUp added the first batch, so 1
        // is the one added in this case and klvhold0001 keeps running.
        if (k.nodeGoes)
            world->stopNodes(1);
        else
            ASSERT_TRUE(world->control("cut " + central->address() + " klvhold0001"));
        ASSERT_TRUE(bleairtest::until([&] { return watch->disconnects > disconnects; }));
        // The one extra read is the failure that the ended link reports, not an answer from the
        // node.
        EXPECT_EQ(watch->reads, reads + 1);
        EXPECT_TRUE(watch->readFailed) << "the read ends with the link";
        EXPECT_GT(PeerActivity::runningCount(PeerLink::Air), 0u) << "the air may still deliver the late answer";
        ASSERT_TRUE(NSRunLoop::runUntil(airQuiet, kQuietWithin));
        // Gives a late answer its chance to be handed on. Without this turn the unchanged count
        // would prove little.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(watch->reads, reads + 1) << "a late answer is nobody's";
    }
}

namespace {

// The same node behind a link whose frames wait on the central's clock,
// which the test moves.
class BLEAirClockHoldTest : public BLEAirHoldTest {
protected:
    void SetUp() override
    {
        // Installed before the base SetUp, so the manual clock is in place when the world and the
        // central are made. TearDown goes the other way round, and the clock outlives both.
        clock = ManualClock::install();
        BLEAirHoldTest::SetUp();
    }
    void TearDown() override
    {
        BLEAirHoldTest::TearDown();
        clock.reset();
    }
    // Moves the clock and lets the air answer what that set going.
    void advance(double seconds)
    {
        // First the clock, then what came due by it, then the wait for the node's real-time work.
        // A caller can so check the result of one step before it moves the clock again.
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(NSRunLoop::runUntil(airQuiet, kQuietWithin));
    }

    std::shared_ptr<ManualClock> clock;
};

} // namespace

TEST_F(BLEAirClockHoldTest, FramesWaitingOnTheClockLetTheAirGoAndComeWhenTheClockHasPassedTheirDelay)
{
    // The delay counts in each direction, in thousandths of the clock's seconds. The request, sent
    // at 0, is still waiting at 1.9 and arrives at 2.1. The answer leaves then and is due at 4.1,
    // so it is missing at 3.8 and there after the last step.
    ASSERT_TRUE(world->control("link " + central->address() + " klvhold0001 clockdelay=2000"));
    auto c = characteristic("2B10");
    ASSERT_TRUE(c);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int before = watch->reads;
        peripheral->readValueForCharacteristic(c);
        // The air answers held at once, maybe before this reads it.
        ASSERT_TRUE(NSRunLoop::runUntil(airQuiet, kQuietWithin)) << "nothing works on it in real time";
        EXPECT_EQ(watch->reads, before);
        advance(1.9);
        EXPECT_EQ(watch->reads, before) << "the request still waits on its way";
        advance(0.2);
        EXPECT_EQ(watch->reads, before) << "the node's answer waits on its way back";
        advance(1.7);
        EXPECT_EQ(watch->reads, before);
        advance(0.3);
        EXPECT_EQ(watch->reads, before + 1) << "the answer came before the air let go";
    }
}

TEST_F(BLEAirClockHoldTest, ACutLinkHandsNothingLateOnWhenTheClockReachesWhatWaitedOnIt)
{
    ASSERT_TRUE(world->control("link " + central->address() + " klvhold0001 clockdelay=1000"));
    auto c = characteristic("2B10");
    ASSERT_TRUE(c);
    peripheral->readValueForCharacteristic(c);
    // The request was due at 1.0, but the clock jumps to 1.5, so the answer leaves at 1.5 and is
    // due at 2.5. The later step of 1.0 reaches just that moment.
    advance(1.5);
    // The node has answered; its answer waits on the clock.
    ASSERT_TRUE(world->control("cut " + central->address() + " klvhold0001"));
    ASSERT_TRUE(bleairtest::until([&] { return watch->disconnects == 1; }));
    EXPECT_EQ(watch->reads, 1);
    EXPECT_TRUE(watch->readFailed) << "the read ends with the link";
    ASSERT_TRUE(NSRunLoop::runUntil(airQuiet, kQuietWithin));
    advance(1.0);
    EXPECT_EQ(watch->reads, 1) << "a late answer is nobody's";
}
