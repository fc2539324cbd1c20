// A proprietary mesh's local group over Bluetooth, end to end on the
// simulated air: two nodes played by meshnode are paired and registered in
// the local cloud, the phone logs in to the mesh, and a run of the group
// road tells each node over the link; the nodes' own answers (d4 through
// the manager) end the steps and their membership answers (e1) name who
// holds the group.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/group/mesh/JVBleMeshGroupRoad.h"
#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "tests/sdk/mesh/blemesh/MeshAirCentral.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

namespace {

class BleMeshGroupAirTest : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        world = std::make_unique<meshairtest::MeshAirWorld>();
        pairing = std::make_shared<meshairtest::PairingEvents>();
        ASSERT_NO_FATAL_FAILURE(meshairtest::startCentral(manager, pairing));
        world->addNodes({ meshairtest::node("lamp-a", 0xAA000001), meshairtest::node("lamp-b", 0xAA000002) });
        manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == 2; }));
        manager->activeMeshDeviceIncludeGateway(false);
        ASSERT_TRUE(bleairtest::until([&] { return pairing->finished == 1; }));
        ASSERT_EQ(pairing->registered.size(), 2u);
        NSRunLoop::runUntilIdle();
        manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
        clock->advance(0.5);
        for (const auto& devId : pairing->registered)
            ASSERT_TRUE(bleairtest::until([&] { return record(devId)->isMeshBleOnline(); })) << devId;
    }

    void TearDown() override
    {
        if (road)
            road->close();
        run.reset();
        road.reset();
        manager->reset();
        manager->setDelegate({});
        NSRunLoop::runUntilIdle();
        world.reset();
        MeshCloudFixture::TearDown();
    }

    std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId)
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    }
    JVMeshGroupNode nodeOf(const std::string& devId)
    {
        return { devId, JVBleMeshGroupRoad::nodeAddress(record(devId)->nodeId()) };
    }
    // Runs the loop; a command waiting for its turn on the link gets the platform clock's 320 ms.
    bool airUntil(const std::function<bool()>& done)
    {
        return bleairtest::until([&] {
            if (manager->queuedCount() > 0)
                clock->advance(JVBLEMeshManager::kCommandSpacing);
            return done();
        });
    }

    void startRun(std::vector<JVMeshGroupNode> removals, std::vector<JVMeshGroupNode> additions)
    {
        ended = false;
        clock->advance(JVBLEMeshManager::kCommandSpacing);
        run->start(std::move(removals), std::move(additions), nullptr, [this](const JVMeshGroupRun::Outcome& o) {
            EXPECT_FALSE(ended);
            ended = true;
            outcome = o;
        });
    }
    // Asks who holds the group and collects the answers for a while of the air.
    std::vector<std::uint32_t> members(std::size_t expected)
    {
        heardMembers.clear();
        clock->advance(JVBLEMeshManager::kCommandSpacing);
        road->askMembers();
        EXPECT_TRUE(airUntil([&] { return heardMembers.size() >= expected; }));
        std::sort(heardMembers.begin(), heardMembers.end());
        return heardMembers;
    }

    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JVBLEMeshManager> manager;
    std::shared_ptr<meshairtest::PairingEvents> pairing;
    std::shared_ptr<JVBleMeshGroupRoad> road;
    std::shared_ptr<JVMeshGroupRun> run;
    std::vector<std::uint32_t> heardMembers;
    bool ended { false };
    JVMeshGroupRun::Outcome outcome;
};

TEST_F(BleMeshGroupAirTest, NodesJoinAndLeaveOverTheLinkAndSayWhoHoldsTheGroup)
{
    road = std::make_shared<JVBleMeshGroupRoad>(0x8001, record(pairing->registered[0])->pcc(),
        JVBleMeshGroupRoad::Options { .joinNeedsBleOnline = true });
    road->setOnMember([this](std::uint32_t group, std::uint32_t node) {
        if (group == 0x8001)
            heardMembers.push_back(node);
    });
    road->open();
    EXPECT_EQ(manager->currentDelegate().lock().get(), static_cast<JVBLEMeshManagerDelegate*>(road.get()));
    run = std::make_shared<JVMeshGroupRun>(road, JVBleMeshGroupRoad::kStepSeconds, false);
    road->setRun(run);
    JVMeshGroupNode a = nodeOf(pairing->registered[0]), b = nodeOf(pairing->registered[1]);
    ASSERT_NE(a.address, b.address);

    startRun({}, { a, b });
    ASSERT_TRUE(airUntil([&] { return ended; }));
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.size() << " failed";
    EXPECT_EQ(members(2), (std::vector<std::uint32_t> { JVBLEMeshNodeId::address(std::min(a.address, b.address)),
                              JVBLEMeshNodeId::address(std::max(a.address, b.address)) }));

    startRun({ a }, {});
    ASSERT_TRUE(airUntil([&] { return ended; }));
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(members(1), (std::vector<std::uint32_t> { JVBLEMeshNodeId::address(b.address) }));

    road->close();
    EXPECT_EQ(manager->currentDelegate().lock().get(), static_cast<JVBLEMeshManagerDelegate*>(pairing.get()))
        << "the pairing's listener has its role back";
}

TEST_F(BleMeshGroupAirTest, ANodeOutOfTheMeshTimesOutAndTheOtherStillJoins)
{
    road = std::make_shared<JVBleMeshGroupRoad>(0x8002, "ffff");
    road->open();
    run = std::make_shared<JVMeshGroupRun>(road, JVBleMeshGroupRoad::kStepSeconds, false);
    road->setRun(run);
    // Node 99 is no node of this mesh: nothing answers for it.
    JVMeshGroupNode ghost { pairing->registered[0], 99 };
    JVMeshGroupNode b = nodeOf(pairing->registered[1]);
    startRun({}, { ghost, b });
    ASSERT_TRUE(airUntil([&] { return manager->queuedCount() == 0; }));
    ASSERT_TRUE(bleairtest::until([&] { return run->nodeInWork() && run->nodeInWork()->address == 99; }));
    clock->advance(JVBleMeshGroupRoad::kStepSeconds);
    ASSERT_TRUE(airUntil([&] { return ended; }));
    EXPECT_EQ(outcome.failures,
        (std::vector<JVMeshGroupRun::Failure> { { pairing->registered[0], JVMeshGroupAnswers::kTimedOut } }));
}

} // namespace
