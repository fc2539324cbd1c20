// The script panels' PTZ moves against the home cache, with no camera on
// the line: a move goes out only for a camera whose record has the turn
// point "119" when it is made, so a camera that reaches the cache after a
// first try turns on the next; and nothing is kept once a move is answered.

#include <gtest/gtest.h>

#include "features/camera/script/panel/JVRCTCameraPtz.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/support/ClockWaits.h"

namespace {

constexpr const char* kCamera = "ptz-late-camera-01";

class CameraScriptPtzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install();
    }
    void TearDown() override
    {
        cache->removeDeviceWithDevId(kCamera);
        cache->drain();
        // Whatever is still waiting is answered by its time-out.
        clock->advance(JarvoSmartCameraDPManager::timeOutFor(JarvoSmartCameraPTZControlDPName) + 1);
        NSRunLoop::runUntilIdle();
        clock.reset();
    }
    // The camera's record as the cloud lists it, with these points.
    void putRecord(Value dps)
    {
        Value schema = Value::array({
            Value::dict({ { "id", 119 }, { "code", "ptz_control" }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "enum" }, { "range", Value::array({ "0", "2", "4", "6" }) } }) } }),
            Value::dict({ { "id", 116 }, { "code", "ptz_stop" }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "bool" } }) } }),
        });
        auto record = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", kCamera }, { "name", "Late camera" },
            { "productId", "ptz.late" }, { "isOnline", true }, { "schema", schema.toJSON() }, { "dps", dps } }));
        cache->addDeviceModel(record, 1);
        cache->drain();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
};

} // namespace

TEST_F(CameraScriptPtzTest, AMoveGoesOutOnlyForACameraWhoseRecordHasTheTurnPointWhenItIsMade)
{
    struct Step {
        const char* what;
        std::function<void()> arrange;
        bool sent;
    } steps[] = {
        { "not in the home cache yet", [] { }, false },
        { "listed without the turn point", [&] { putRecord(Value::dict({ { "101", true } })); }, false },
        { "listed with it", [&] { putRecord(Value::dict({ { "119", "0" }, { "116", false } })); }, true },
        { "gone from the cache again", [&] {
             cache->removeDeviceWithDevId(kCamera);
             cache->drain();
         }, false },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.arrange();
        EXPECT_EQ(JVRCTCameraPtz::start(kCamera, JarvoSmartCameraPTZDirectionLeft), s.sent);
        EXPECT_EQ(JVRCTCameraPtz::stop(kCamera), s.sent);
    }
    EXPECT_FALSE(JVRCTCameraPtz::start("", JarvoSmartCameraPTZDirectionLeft));
    EXPECT_FALSE(JVRCTCameraPtz::stop(""));
}

TEST_F(CameraScriptPtzTest, AMoveIsKeptUntilItIsAnsweredAndNoLonger)
{
    putRecord(Value::dict({ { "119", "0" }, { "116", false } }));
    ASSERT_EQ(JVRCTCameraPtz::waitingCount(kCamera), 0u);
    ASSERT_TRUE(JVRCTCameraPtz::start(kCamera, JarvoSmartCameraPTZDirectionUp));
    ASSERT_TRUE(JVRCTCameraPtz::stop(kCamera));
    EXPECT_EQ(JVRCTCameraPtz::waitingCount(kCamera), 2u) << "both wait for the camera's answer";
    // No camera answers here: each move ends by its time-out at the latest.
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [] { return JVRCTCameraPtz::waitingCount(kCamera) == 0; }, 1,
        int(JarvoSmartCameraDPManager::timeOutFor(JarvoSmartCameraPTZControlDPName)) + 2));
}
