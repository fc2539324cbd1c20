// The simulated SIG mesh against the app's own mesh stack, in one process
// without the air: provisioning over PB-GATT, the configuration server,
// relaying by TTL with a message cache, the proxy filter and Generic OnOff.
// Two implementations written apart meeting here is what makes the
// simulator worth trusting on the air.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/sig/MeshProvisioner.h"
#include "sdk/mesh/sig/MeshProxyConnection.h"
#include "tests/sdk/mesh/MeshTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/sigmeshsim/SimNode.h"

using meshtest::hx;

namespace {

const Bytes kNetKey = hx("7dd7364cd842ad18c17c2b820c84c3d6");
const Bytes kAppKey = hx("63964771734fbd76e3b40519d1d94a48");
const Bytes kIV = hx("12345678");
const Bytes kPhone = hx("7ff0");

Bytes devKeyOf(int i) { return Bytes(16, std::uint8_t(0x10 + i)); }

// The phone's GATT link to one node of the world: writes go in, the node's
// notifications come back on the main queue, as the radio would bring them.
class WorldBearer : public MeshBearer {
public:
    WorldBearer(sim::SimWorld& world, std::size_t node, std::string characteristic)
        : m_world(world), m_node(node), m_characteristic(std::move(characteristic))
    {
    }
    void writeData(const Bytes& value) override
    {
        ++writes;
        if (!silent)
            m_world.node(m_node).gattWrite("phone", m_characteristic, value);
    }
    std::size_t maximumWriteLength() const override { return 20; }
    int writes { 0 };
    bool silent { false };

private:
    sim::SimWorld& m_world;
    std::size_t m_node;
    std::string m_characteristic;
};

sim::SimNodeRecord provisionedRecord(int i, bool nodeIdentity = false)
{
    sim::SimNodeRecord r;
    r.name = "sigmesh" + std::to_string(i);
    r.provisioned = true;
    r.netKey = kNetKey;
    r.appKey = kAppKey;
    r.devKey = devKeyOf(i);
    r.address = std::uint16_t(0x0100 + 8 * i);
    r.ivIndex = 0x12345678;
    r.nodeIdentity = nodeIdentity;
    return r;
}

class SigMeshSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        world.setNotifier([this](std::size_t node, const std::string& central, const std::string&,
                              const std::string& characteristic, const Bytes& value) {
            ++notifications;
            if (central != "phone")
                return;
            DispatchQueue::main()->async([this, node, characteristic, value] {
                if (characteristic == "2ADC" && provisioner)
                    provisioner->handleRecivedData(value);
                if (characteristic == "2ADE" && link && node == linkNode)
                    link->handleRecivedData(value);
            });
        });
        stateManager = std::make_shared<MeshStateManager>();
        MeshState state;
        state.netKey = kNetKey;
        state.ivIndex = kIV;
        state.sourceAddress = kPhone;
        state.appKeys = { { "JVAppKey", kAppKey } };
        stateManager->setMeshState(state);
        counter = std::make_shared<SequenceNumber>(std::make_shared<meshtest::MemorySecurityStore>());
        ASSERT_TRUE(counter->open().has_value());
    }
    void TearDown() override { NSRunLoop::runUntilIdle(); }

    void connect(std::size_t node)
    {
        world.node(node).centralConnected("phone");
        world.node(node).notifyEnabled("phone", "2ADE", true);
        linkNode = node;
        bearer = std::make_shared<WorldBearer>(world, node, "2ADD");
        link = MeshProxyConnection::create(stateManager, counter, bearer);
        link->setStatusHandler([this](std::shared_ptr<StatusMessageProtocol> s) { statuses.push_back(s); });
    }

    Result<std::shared_ptr<StatusMessageProtocol>> config(const Bytes& devKey, const Bytes& dst,
        const JVSIGMeshCommondModel& message)
    {
        std::optional<Result<std::shared_ptr<StatusMessageProtocol>>> result;
        link->sendConfigMessage(devKey, dst, message, 0, [&](auto r) { result = r; });
        for (int i = 0; i < 40 && !result; ++i)
            clock->advance(0.25);
        if (!result)
            return std::unexpected(NSError("test", 0, "no answer"));
        return *result;
    }

    // The first Generic OnOff Status after a Set to `dst`, if any.
    std::optional<Bytes> switchOn(const Bytes& dst)
    {
        statuses.clear();
        auto set = JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false);
        link->sendModelMessage(dst, *set, [](Status) {});
        for (int i = 0; i < 20 && statuses.empty(); ++i)
            clock->advance(0.1);
        for (const auto& s : statuses)
            if (auto c = std::dynamic_pointer_cast<JVControlStatusMessage>(s); c && c->opCode == hx("8204"))
                return c->sourceAddress();
        return std::nullopt;
    }

    std::shared_ptr<ManualClock> clock;
    sim::SimWorld world;
    std::shared_ptr<MeshStateManager> stateManager;
    std::shared_ptr<SequenceNumber> counter;
    std::shared_ptr<MeshProvisioner> provisioner;
    std::shared_ptr<WorldBearer> bearer;
    std::shared_ptr<MeshProxyConnection> link;
    std::size_t linkNode { 0 };
    std::vector<std::shared_ptr<StatusMessageProtocol>> statuses;
    int notifications { 0 };
};

} // namespace

TEST_F(SigMeshSimTest, ProvisionedAndConfiguredByTheAppsStack)
{
    sim::SimNodeRecord r;
    r.name = "siglamp";
    r.elements = 2;
    sim::SimNode& node = world.add(r);
    EXPECT_EQ(node.advertisingData().size(), 3u + 4u + 2u + 2u + 18u) << "flags, 0x1827, service data: UUID and OOB";
    node.centralConnected("phone");
    node.notifyEnabled("phone", "2ADC", true);
    auto provisioningBearer = std::make_shared<WorldBearer>(world, 0, "2ADB");
    provisioner = MeshProvisioner::create(provisioningBearer, [](const InviteCapabilities& caps, auto answer) {
        EXPECT_EQ(caps.elementCount, 2);
        answer(ProvisioningData { kNetKey, hx("0000"), hx("00"), kIV, hx("0200"), "JV Mesh Node" });
    });
    std::optional<Result<Bytes>> deviceKey;
    provisioner->start([&](Result<Bytes> key) { deviceKey = key; });
    for (int i = 0; i < 40 && !deviceKey; ++i)
        clock->advance(0.25);
    ASSERT_TRUE(deviceKey && deviceKey->has_value()) << (deviceKey ? deviceKey->error().message() : "no end");
    EXPECT_TRUE(node.provisioned());
    EXPECT_EQ(node.address(), 0x0200);
    provisioner.reset();
    MeshState state = stateManager->meshState();
    state.provisionedNodes = { { hx("0200"), **deviceKey } };
    stateManager->setMeshState(state);

    connect(0);
    auto composition = config(**deviceKey, hx("0200"), JVSIGMeshCommondModel::compositionDataGet());
    ASSERT_TRUE(composition.has_value()) << composition.error().message();
    auto page = std::dynamic_pointer_cast<CompositionStatusMessage>(*composition);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->elements.size(), 2u);
    EXPECT_EQ(page->companyIdentifier, hx("07d0"));

    auto add = config(**deviceKey, hx("0200"), *JVSIGMeshCommondModel::appKeyAdd(kAppKey, hx("0000"), hx("0000")));
    ASSERT_TRUE(add.has_value());
    EXPECT_EQ(std::dynamic_pointer_cast<AppKeyStatusMessage>(*add)->statusCode, 0u) << "a segmented message, reassembled";

    struct Bind {
        const char* element;
        const char* model;
        std::uint64_t status;
    } binds[] = { { "0200", "1000", 0 }, { "0201", "1000", 0 }, { "0200", "07d00004", 0 }, { "0201", "1300", 2 },
        { "0207", "1000", 1 } };
    for (const Bind& b : binds) {
        auto bind = config(**deviceKey, hx("0200"), *JVSIGMeshCommondModel::modelAppBind(hx(b.element), hx("0000"), hx(b.model)));
        ASSERT_TRUE(bind.has_value()) << b.element << " " << b.model;
        auto status = std::dynamic_pointer_cast<ModelAppStatusMessage>(*bind);
        EXPECT_EQ(status->statusCode, b.status) << b.element << " " << b.model;
        EXPECT_EQ(status->modelIdentifier, hx(b.model));
    }
    auto publication = config(**deviceKey, hx("0200"), *JVSIGMeshCommondModel::modelPublicationSet(hx("0200"),
        hx("d000"), hx("0000"), false, hx("03"), hx("d8"), hx("05"), hx("04"), hx("1000")));
    ASSERT_TRUE(publication.has_value());
    EXPECT_EQ(std::dynamic_pointer_cast<ModelPublicationStatusMessage>(*publication)->publishAddress, hx("d000"));

    EXPECT_EQ(switchOn(hx("0201")), hx("0201")) << "the second element answers for itself";
    EXPECT_TRUE(node.onOff(1));
    EXPECT_FALSE(node.onOff(0));

    auto wrongKey = config(devKeyOf(9), hx("0200"), JVSIGMeshCommondModel::compositionDataGet());
    EXPECT_FALSE(wrongKey.has_value()) << "a message under another device key is not answered";

    auto reset = config(**deviceKey, hx("0200"), JVSIGMeshCommondModel::nodeReset());
    ASSERT_TRUE(reset.has_value());
    EXPECT_FALSE(node.provisioned()) << "a reset node is unprovisioned again";
}

TEST_F(SigMeshSimTest, RelaysReachThreeHopsWithTheAppsTTLAndNoFurther)
{
    for (int i = 0; i < 5; ++i)
        world.add(provisionedRecord(i));
    connect(0);
    for (int hop = 0; hop < 5; ++hop) {
        Bytes address = hx(hexEncode(Bytes { 0x01, std::uint8_t(8 * hop) }));
        auto answered = switchOn(address);
        if (hop <= 3) {
            EXPECT_EQ(answered, address) << "hop " << hop;
            EXPECT_TRUE(world.node(std::size_t(hop)).onOff(0)) << "hop " << hop;
        } else {
            EXPECT_FALSE(answered) << "TTL 4 ends at the third relay";
            EXPECT_FALSE(world.node(4).onOff(0));
        }
    }

    // Each node puts a message on the bearer at most once, whatever it
    // hears: the set and four answers, five nodes.
    std::size_t before = world.advertisingPDUs();
    auto off = JVSIGMeshCommondModel::genericOnOffSet(hx("00"), false);
    link->sendModelMessage(hx("ffff"), *off, [](Status) {});
    clock->advance(1);
    std::size_t sends = world.advertisingPDUs() - before;
    EXPECT_GT(sends, 5u);
    EXPECT_LE(sends, 5u * 5u) << "relayed once per node, never echoed back and forth";
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(world.node(std::size_t(i)).onOff(0)) << "0xFFFF reaches node " << i;
    EXPECT_FALSE(world.node(4).onOff(0)) << "node 4 was never switched on";

    world.setNeighbours(0, 1, false);
    EXPECT_FALSE(switchOn(hx("0108"))) << "a cut link carries nothing";
    world.setNeighbours(0, 2, true);
    EXPECT_EQ(switchOn(hx("0108")), hx("0108")) << "another path finds the node";
}

TEST_F(SigMeshSimTest, ProxyFilterPassesOnlyListedAddresses)
{
    world.add(provisionedRecord(0));
    world.add(provisionedRecord(1));
    connect(0);
    bool filtered = false;
    std::optional<SetFilterTypeMessage::Status> status;
    link->setFilterStatusHandler([&](SetFilterTypeMessage::Status s) { status = s; });
    link->configureFilter(hx("7ff0c000"), [&](Status s) { filtered = s.has_value(); });
    clock->advance(1);
    ASSERT_TRUE(filtered);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->listSize, 2u);

    EXPECT_EQ(switchOn(hx("0108")), hx("0108"));
    // A black list naming the phone stops the answers reaching it.
    MeshState state = stateManager->meshState();
    for (auto message : { SetFilterTypeMessage::setFilterType(state, *counter, SetFilterTypeMessage::BlackList),
             SetFilterTypeMessage::addAddresses(state, *counter, kPhone) }) {
        ASSERT_TRUE(message.has_value());
        for (const Bytes& value : MeshProxyPDU::segment(MeshProxyPDU::ProxyConfiguration, message->networkPDUs[0], 20))
            bearer->writeData(value);
    }
    clock->advance(1);
    EXPECT_EQ(status->type, SetFilterTypeMessage::BlackList);
    EXPECT_EQ(status->listSize, 1u);
    EXPECT_FALSE(switchOn(hx("0108")));
    EXPECT_TRUE(world.node(1).onOff(0)) << "the command itself still went through";
}

// A node that restarts goes on from the sequence number it kept, so the
// phone, which remembers the highest number it heard from it, still hears
// it; without the kept number its answers read as replays and are dropped.
TEST_F(SigMeshSimTest, ARestartedNodeGoesOnFromItsKeptSequenceAndIsStillHeard)
{
    for (bool kept : { true, false }) {
        SCOPED_TRACE(kept ? "sequence kept" : "sequence from 0");
        testsupport::TempDir dir;
        counter = std::make_shared<SequenceNumber>(std::make_shared<meshtest::MemorySecurityStore>());
        ASSERT_TRUE(counter->open().has_value());
        sim::SimNodeRecord record = provisionedRecord(0);
        if (kept)
            record.sequenceFile = (dir / "dc234d000001.seq").string();
        std::vector<std::optional<Bytes>> heard;
        std::vector<std::uint32_t> firstSequence;
        for (int run = 0; run < 2; ++run) {
            auto air = std::make_unique<sim::SimWorld>();
            air->setNotifier([this](std::size_t, const std::string& central, const std::string&,
                                 const std::string& characteristic, const Bytes& value) {
                if (central == "phone" && characteristic == "2ADE")
                    DispatchQueue::main()->async([this, value] {
                        if (link)
                            link->handleRecivedData(value);
                    });
            });
            air->add(record);
            firstSequence.push_back(air->node(0).nextSequence());
            air->node(0).centralConnected("phone");
            air->node(0).notifyEnabled("phone", "2ADE", true);
            bearer = std::make_shared<WorldBearer>(*air, 0, "2ADD");
            link = MeshProxyConnection::create(stateManager, counter, bearer);
            link->setStatusHandler([this](std::shared_ptr<StatusMessageProtocol> s) { statuses.push_back(s); });
            heard.push_back(switchOn(hx("0100")));
            NSRunLoop::runUntilIdle();
            link.reset();
            bearer.reset();
        }
        EXPECT_EQ(heard[0], hx("0100")) << "the first run is heard";
        if (kept) {
            EXPECT_GE(firstSequence[1], sim::SimNode::kSequenceBlock) << "the restart begins past the kept block";
            EXPECT_EQ(heard[1], hx("0100")) << "the restarted node is heard";
        } else {
            EXPECT_EQ(firstSequence[1], 0u);
            EXPECT_FALSE(heard[1]) << "numbers from 0 again read as replays";
        }
    }
}

// A node keeps each source's highest SEQ for as long as it stays in its
// network: a second sender under the phone's address (a copy of its counter
// brought back, another app on the same counter) that counts from a lower
// SEQ is refused, however few or many messages came in between, and never
// has its command carried out.
TEST_F(SigMeshSimTest, ASequenceNotAboveTheSourcesHighestIsRefused)
{
    world.add(provisionedRecord(0));
    auto counterAt = [this](std::uint32_t next) {
        auto store = std::make_shared<meshtest::MemorySecurityStore>();
        store->record = SequenceNumber::encodeRecord(next, {});
        counter = std::make_shared<SequenceNumber>(store);
        EXPECT_TRUE(counter->open().has_value());
        connect(0);
    };
    counterAt(1000);
    ASSERT_EQ(switchOn(hx("0100")), hx("0100"));
    std::uint32_t highest = counter->nextValue() - 1;
    struct Row {
        const char* what;
        std::uint32_t from;
        bool heard;
    } rows[] = {
        { "a copy from before, never sent", 500, false },
        { "the very SEQ sent", 1000, false },
        { "the highest SEQ sent", highest, false },
        { "above it", highest + 1, true },
    };
    for (const Row& row : rows) {
        counterAt(row.from);
        auto set = JVSIGMeshCommondModel::genericOnOffSet(hx("00"), false);
        link->sendModelMessage(hx("0100"), *set, [](Status) {});
        clock->advance(1);
        EXPECT_EQ(world.node(0).onOff(0), !row.heard) << row.what;
    }
}

struct StepFault {
    const char* fault;
    long code;
};

class SigMeshSimFaultTest : public SigMeshSimTest, public ::testing::WithParamInterface<StepFault> {};

TEST_P(SigMeshSimFaultTest, EachProvisioningStepFailsWithItsCode)
{
    sim::SimNodeRecord r;
    r.name = "siglamp";
    r.fault = GetParam().fault;
    world.add(r).centralConnected("phone");
    world.node(0).notifyEnabled("phone", "2ADC", true);
    provisioner = MeshProvisioner::create(std::make_shared<WorldBearer>(world, 0, "2ADB"),
        [](const InviteCapabilities&, auto answer) {
            answer(ProvisioningData { kNetKey, hx("0000"), hx("00"), kIV, hx("0200"), "JV Mesh Node" });
        });
    int ends = 0;
    std::optional<NSError> error;
    provisioner->start([&](Result<Bytes> key) {
        ++ends;
        if (!key)
            error = key.error();
    });
    clock->advance(30);
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(error) << GetParam().fault;
    EXPECT_EQ(error->code(), GetParam().code) << GetParam().fault;
    EXPECT_FALSE(world.node(0).provisioned());
}

INSTANTIATE_TEST_SUITE_P(Steps, SigMeshSimFaultTest,
    ::testing::Values(StepFault { "drop:invite", 603 }, StepFault { "corrupt:invite", 602 },
        StepFault { "drop:publicKey", 606 }, StepFault { "corrupt:publicKey", 605 },
        StepFault { "drop:confirmation", 608 }, StepFault { "corrupt:confirmation", 607 },
        StepFault { "drop:random", 610 }, StepFault { "corrupt:random", 609 }, StepFault { "drop:data", 612 },
        StepFault { "corrupt:data", 611 }));
