#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"

namespace {

using Manager = JVCameraSDKManager;

// One row per module: its count operations and its readers.
struct ModuleRow {
    const char* name;
    void (Manager::*increase)(const Manager::Block&);
    void (Manager::*decrease)(const Manager::Block&);
    bool (Manager::*initialized)() const;
    int (Manager::*count)() const;
};

const ModuleRow kModules[] = {
    { "PPCS", &Manager::increasePpcsCountWithInitializeBlock, &Manager::decreasePpcsCountWithDeinitializeBlock,
        &Manager::ppcsInitialized, &Manager::ppcsInstanceCount },
    { "Jarvo", &Manager::increaseJarvoCountWithInitializeBlock, &Manager::decreaseJarvoCountWithDeinitializeBlock,
        &Manager::jarvoInitialized, &Manager::jarvoInstanceCount },
    { "cloud", &Manager::increaseCloudCountWithInitializeBlock, &Manager::decreaseCloudCountWithDeinitializeBlock,
        &Manager::cloudInitialized, &Manager::cloudInstanceCount },
    { "media", &Manager::increaseMediaCountWithInitializeBlock, &Manager::decreaseMediaCountWithDeinitializeBlock,
        &Manager::mediaInitialized, &Manager::mediaInstanceCount },
};

class JVCameraSDKManagerTest : public ::testing::Test {
protected:
    // The manager is one per process: every test starts and ends with all
    // modules down.
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll()
    {
        auto& m = Manager::sharedInstance();
        m.setPpcsInitialized(false);
        m.setJarvoInitialized(false);
        m.setCloudInitialized(false);
        m.setMediaInitialized(false);
        m.setPpcsInstanceCount(0);
        m.setJarvoInstanceCount(0);
        m.setCloudInstanceCount(0);
        m.setMediaInstanceCount(0);
        m.setPpcsServerString(std::nullopt);
    }
};

// Events on one module, each followed by the set-up and release runs so far
// and the count and flag the module then shows.
TEST_F(JVCameraSDKManagerTest, ModulesComeUpAtTheFirstUserAndGoAfterTheLast)
{
    auto& manager = Manager::sharedInstance();
    enum Op { Inc, Dec };
    struct Step {
        Op op;
        int inits, deinits, count;
        bool up;
    };
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    const Script scripts[] = {
        { "two users", { { Inc, 1, 0, 1, true }, { Inc, 1, 0, 2, true }, { Dec, 1, 0, 1, true }, { Dec, 1, 1, 0, false } } },
        { "release without a user", { { Dec, 0, 0, 0, false }, { Dec, 0, 0, 0, false } } },
        { "up again after the last release", { { Inc, 1, 0, 1, true }, { Dec, 1, 1, 0, false }, { Inc, 2, 1, 1, true }, { Dec, 2, 2, 0, false } } },
        { "an extra release is not owed later", { { Inc, 1, 0, 1, true }, { Dec, 1, 1, 0, false }, { Dec, 1, 1, 0, false }, { Inc, 2, 1, 1, true } } },
    };
    for (const auto& module : kModules) {
        for (const auto& script : scripts) {
            SCOPED_TRACE(std::string(module.name) + ": " + script.name);
            resetAll();
            int inits = 0, deinits = 0;
            for (size_t i = 0; i < script.steps.size(); ++i) {
                const Step& step = script.steps[i];
                if (step.op == Inc)
                    (manager.*module.increase)([&] { ++inits; });
                else
                    (manager.*module.decrease)([&] { ++deinits; });
                EXPECT_EQ(inits, step.inits) << "step " << i;
                EXPECT_EQ(deinits, step.deinits) << "step " << i;
                EXPECT_EQ((manager.*module.count)(), step.count) << "step " << i;
                EXPECT_EQ((manager.*module.initialized)(), step.up) << "step " << i;
            }
            // The other modules were never touched.
            for (const auto& other : kModules) {
                if (&other != &module) {
                    EXPECT_FALSE((manager.*other.initialized)()) << other.name;
                }
            }
        }
    }
}

TEST_F(JVCameraSDKManagerTest, PpcsServerStringDecidesWhetherASecondCameraConnectsWithIt)
{
    auto& manager = Manager::sharedInstance();
    EXPECT_FALSE(manager.isPpcsServerChanged("EBGAEIBIKHJJGFJ:key-a"));
    EXPECT_FALSE(manager.isPpcsServerChanged(std::nullopt));

    // The set-up block records its server string, which takes the lock again
    // on the same thread.
    int inits = 0;
    auto initialize = [&](const std::string& server) {
        return [&, server] {
            ++inits;
            manager.setServerString(server);
        };
    };
    manager.increasePpcsCountWithInitializeBlock(initialize("server-a:key"));
    EXPECT_EQ(manager.ppcsServerString(), "server-a:key");
    EXPECT_FALSE(manager.isPpcsServerChanged("server-a:key"));
    EXPECT_TRUE(manager.isPpcsServerChanged("server-b:key"));
    EXPECT_FALSE(manager.isPpcsServerChanged(std::nullopt));

    // The second camera holds the module too; it is not set up again.
    manager.increasePpcsCountWithInitializeBlock(initialize("server-b:key"));
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(manager.ppcsServerString(), "server-a:key");

    manager.decreasePpcsCountWithDeinitializeBlock([] {});
    manager.decreasePpcsCountWithDeinitializeBlock([] {});
    // The recorded string outlives the module.
    EXPECT_FALSE(manager.ppcsInitialized());
    EXPECT_TRUE(manager.isPpcsServerChanged("server-b:key"));
}

TEST_F(JVCameraSDKManagerTest, CamerasOnManyThreadsSetEachModuleUpOncePerRun)
{
    auto& manager = Manager::sharedInstance();
    std::atomic<int> inits { 0 }, deinits { 0 }, up { 0 }, worst { 0 };
    auto initialize = [&] {
        ++inits;
        int now = ++up;
        worst = std::max(worst.load(), now);
    };
    auto release = [&] {
        ++deinits;
        --up;
    };
    std::vector<std::thread> cameras;
    for (int t = 0; t < 8; ++t) {
        cameras.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                manager.increaseMediaCountWithInitializeBlock(initialize);
                manager.decreaseMediaCountWithDeinitializeBlock(release);
            }
        });
    }
    for (auto& c : cameras)
        c.join();
    EXPECT_EQ(inits.load(), deinits.load());
    EXPECT_GE(inits.load(), 1);
    EXPECT_EQ(worst.load(), 1) << "the module was set up twice without a release between";
    EXPECT_EQ(manager.mediaInstanceCount(), 0);
    EXPECT_FALSE(manager.mediaInitialized());
}

TEST_F(JVCameraSDKManagerTest, LogEventsReachTheNotificationOnlyWhenWhole)
{
    auto& manager = Manager::sharedInstance();
    auto owner = std::make_shared<int>(0);
    std::vector<NSNotification> heard;
    NSNotificationCenter::defaultCenter().addObserver(owner, "kJVCameraAPMLogNotification",
        [&](const NSNotification& n) { heard.push_back(n); });
    manager.putLogWithEvent("p2p_connect", Value::dict({ { "cost", 120 } }));
    manager.putLogWithEvent(std::nullopt, Value::dict({ { "cost", 1 } }));
    manager.putLogWithEvent("p2p_connect", Value());
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].object);
    EXPECT_EQ(heard[0].userInfo["event"].stringValue(), "p2p_connect");
    EXPECT_EQ(heard[0].userInfo["info"]["cost"].intValue(), 120);
}

}
