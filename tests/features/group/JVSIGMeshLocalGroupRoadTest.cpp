// A SIG mesh's local group road against the manager's contract, on the
// manual clock: the manager's answers are played into the road as the
// manager calls its delegate. An answer counts for the node it names and
// the road's address whatever the case of its text; a node the phone cannot
// reach gets nothing and times out; membership answers name their device;
// closing gives the manager's role back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "features/group/mesh/JVSIGMeshLocalGroupRoad.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace {

using namespace JVMeshGroupAnswers;

struct EarlierListener : JarvoSmartSIGMeshManagerDelegate { };

class SIGMeshLocalGroupRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(1'700'000'000.0);
        manager = JarvoSmartSIGMeshManager::sharedInstance();
        earlier = std::make_shared<EarlierListener>();
        manager->setDelegate(earlier);
        road = std::make_shared<JVSIGMeshLocalGroupRoad>(0xC001);
        road->open();
        run = std::make_shared<JVMeshGroupRun>(road, 5.0, false);
        road->setRun(run);
    }
    void TearDown() override
    {
        road->close();
        run.reset();
        manager->setDelegate({});
        NSRunLoop::runUntilIdle();
        clock.reset();
    }
    void start(std::vector<JVMeshGroupNode> additions)
    {
        run->start({}, std::move(additions), nullptr, [this](const JVMeshGroupRun::Outcome& o) {
            ++ends;
            outcome = o;
        });
    }
    void handled(const char* group, const char* node, std::optional<NSError> error = std::nullopt)
    {
        road->sigMeshManager_didHandleGroup(*manager, group, node, error);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JarvoSmartSIGMeshManager> manager;
    std::shared_ptr<EarlierListener> earlier;
    std::shared_ptr<JVSIGMeshLocalGroupRoad> road;
    std::shared_ptr<JVMeshGroupRun> run;
    int ends { 0 };
    JVMeshGroupRun::Outcome outcome;
};

TEST_F(SIGMeshLocalGroupRoadTest, AnswersCountForTheirNodeAndAddressInAnyCase)
{
    start({ { "s1", 0x0100 }, { "s2", 0x0110 }, { "s3", 0x0120 } });
    handled("c001", "0110");           // another node's answer
    handled("c002", "0100");           // another group's
    ASSERT_TRUE(run->nodeInWork());
    EXPECT_EQ(run->nodeInWork()->devId, "s1");
    handled("C001", "0100");           // its own, the address in upper case
    EXPECT_EQ(run->nodeInWork()->devId, "s2");
    handled("c001", "0110", NSError("JarvoSmartSIGMesh", 3, "full"));
    EXPECT_EQ(run->nodeInWork()->devId, "s3");
    // Not logged in: s3 was sent nothing and ends by its own time-out.
    clock->advance(4.9);
    EXPECT_EQ(ends, 0);
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { "s2", kGroupTableFull }, { "s3", kTimedOut } }));
}

TEST_F(SIGMeshLocalGroupRoadTest, MembersAreNamedAndTheRoleGoesBackOnClose)
{
    std::vector<std::string> members;
    road->setOnMember([&members](const std::string& devId) { members.push_back(devId); });
    auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "s1" }, { "deviceType", 12 } }));
    road->sigMeshManager_queryDeviceModel(*manager, device, 0xC001);
    road->sigMeshManager_queryDeviceModel(*manager, device, 0xC002);
    road->sigMeshManager_queryDeviceModel(*manager, nullptr, 0xC001);
    EXPECT_EQ(members, (std::vector<std::string> { "s1" }));

    EXPECT_EQ(manager->delegate().get(), static_cast<JarvoSmartSIGMeshManagerDelegate*>(road.get()));
    road->close();
    EXPECT_EQ(manager->delegate(), earlier) << "the earlier listener has its role back";
    road->sigMeshManager_queryDeviceModel(*manager, device, 0xC001);
    EXPECT_EQ(members.size(), 1u) << "a closed road hears nothing";
}

} // namespace
