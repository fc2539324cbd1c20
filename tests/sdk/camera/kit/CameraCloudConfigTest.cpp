// The camera object's configuration road against the real local cloud:
// "jarvo.m.ipc.config.get" answered for the demo's Camera home, camsim
// listening where the cloud's records say, and the object connecting and
// previewing with nothing but what the cloud gave; a camera the account
// cannot see fails with the cloud's own error and is reported.

#include <gtest/gtest.h>

#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraTrace.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/camera/FreePortRun.h"
#include "tests/sdk/camera/kit/FirstFrameCounter.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"

namespace {

// The fixture builds both ends of a camera connection: a local cloud seeded with a home and its
// cameras, and a camera simulator started from the records that cloud wrote out. It then logs the
// account in and fills the home cache, so a camera object can be made from a device id alone. The
// order matters, since the ports go into the cloud's records before the simulator reads them, and
// the cache is reset before it is filled. The tests connect and turn the run loop until an answer
// comes, then look at the kept configuration, the frames or the reported error.
class CameraCloudConfigTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        // The waits below turn the main run loop from this thread, so the thread has to own it
        // before anything is posted there.
        NSRunLoop::adoptCurrentThreadAsMain();
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        camtest::FreePortRun run;
        std::uint16_t base = run.base();
        ASSERT_NE(base, 0) << "no run of free ports";
        // base + 1 is an int, and a braced list does not take it as a 16-bit port without the
        // cast.
        ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { base, std::uint16_t(base + 1) }));
        ASSERT_TRUE(CloudCameraDemo::writeCameraFile(*cloud, dir / "cameras.json"));
        // The simulator reads its key from a file; taking it from the cloud's own store makes the
        // two sides agree.
        testsupport::writeFile(dir / "key", CloudCameraDemo::rendezvousKey(cloud->store()) + "\n");
        records = Value::fromJSON(testsupport::readFile(dir / "cameras.json")).value_or(Value());
        // It is given the very records the cloud holds and the same base port, so what the cloud
        // tells the app leads to this process.
        camsim = std::make_unique<CamSimProcess>(testsupport::readFile(dir / "cameras.json"),
            std::vector<std::string> { "--rendezvous-port", std::to_string(base), "--rendezvous-key-file",
                (dir / "key").string() });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();

        auto account = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud->openSession(account->uid, kAppKey);
        ASSERT_TRUE(session);
        // The camera's configuration is asked for in the name of this user, so the session has to
        // be real and opened in the same cloud.
        JarvoUser::resetWithUserInfo(cloud->loginResult(*account, *session), 6);
        devicekit::resetKit();
        // The cache holds what the home list gives: ids, keys and P2P types.
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> models;
        for (const auto& record : records.arrayValue()) {
            Value json = devicekit::deviceJSON(record["devId"].stringValue(), 2.2, record["localKey"].stringValue());
            json.set("productId", record["productId"]);
            json.set("skills", Value::dict({ { "p2pType", record["p2pType"] } }));
            models.push_back(JarvoSmartDeviceModel::fromJSON(json));
        }
        // This one is known to the cache but not among the cloud's records, so the id is found
        // locally and the failure has to come from the cloud.
        Value stranger = devicekit::deviceJSON("camera-of-another", 2.2, "0123456789abcdef");
        stranger.set("skills", Value::dict({ { "p2pType", 2 } }));
        models.push_back(JarvoSmartDeviceModel::fromJSON(stranger));
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList(models, 1);
        // Updates of the cache are queued; without the drain a test could look for a device that
        // is not in yet.
        cache->drain();
    }
    void TearDown() override
    {
        // The service is shared, and the callback set by a test refers to that test's local
        // variables, which are gone by now.
        JarvoSmartCameraService::sharedService().setLogCallback(nullptr);
        camsim.reset();
        devicekit::resetKit();
        ApiCloudFixture::TearDown();
    }
    // The first record of a kind and P2P type.
    Value record(const std::string& kind, std::int64_t type) const
    {
        for (const auto& r : records.arrayValue())
            if (r["kind"].stringValue() == kind && r["p2pType"].intValue() == type)
                return r;
        // An empty value stands for no match; the caller checks for a dictionary before it uses
        // the record.
        return Value();
    }
    // camsim is another process: its answers come in real time, while the
    // platform clock stands still.
    static bool until(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 60); }

    testsupport::TempDir dir;
    Value records;
    std::unique_ptr<CamSimProcess> camsim;
};

} // namespace

TEST_F(CameraCloudConfigTest, TheCloudsConfigurationAloneConnectsAndPreviews)
{
    struct Case {
        const char* kind;
        std::int64_t type;
    } cases[] = {
        { "standard", 2 }, // through the rendezvous server the cloud names
        { "ptz", 3 },      // through the candidates the cloud lists
    };
    for (const auto& c : cases) {
        Value camera = record(c.kind, c.type);
        ASSERT_TRUE(camera.isDictionary()) << c.kind;
        std::string devId = camera["devId"].stringValue();
        SCOPED_TRACE(devId);
        auto object = JarvoSmartCamera::initWithDeviceId(devId);
        auto frames = std::make_shared<FirstFrameCounter>();
        object->addObserver(frames);
        // Empty means no answer yet, 0 success and another number the error's code, so a wait ends
        // on failure as well and shows the code.
        std::optional<long> connected, previewed;
        object->connect([&] { connected = 0; }, [&](const NSError& e) { connected = e.code(); });
        ASSERT_TRUE(until([&] { return connected.has_value(); }));
        ASSERT_EQ(*connected, 0);
        const Value& kept = object->configInfoData();
        EXPECT_EQ(kept["id"].stringValue(), devId);
        EXPECT_EQ(kept["p2pSpecifiedType"].intValue(), c.type);
        // What the object keeps can be read by its callers, so the password and the P2P
        // credentials must be gone from it even though the connection needed them.
        for (const char* secret : { "password", "p2pConfig", "p2pId" })
            EXPECT_FALSE(kept.contains(secret)) << secret;
        EXPECT_TRUE(object->isHD()) << "the cloud names no clarity";
        EXPECT_TRUE(object->isSupportTalk()) << "the cloud's audio attributes offer talk";
        EXPECT_EQ(object->videoNum(), 2) << "and two video channels";
        object->startPreview([&] { previewed = 0; }, [&](const NSError& e) { previewed = e.code(); });
        // The start's answer alone does not prove a picture, so a frame has to arrive too.
        ASSERT_TRUE(until([&] { return previewed.has_value() && frames->count > 0; }));
        EXPECT_EQ(*previewed, 0);
        // The next case makes a new object against the same simulator, so this connection is ended
        // first.
        object->disConnect();
    }
}

TEST_F(CameraCloudConfigTest, ACameraTheAccountCannotSeeFailsWithTheCloudsErrorAndIsReported)
{
    std::vector<std::pair<std::string, Value>> reported;
    JarvoSmartCameraService::sharedService().setLogCallback(
        [&](const std::string& event, const Value& info) { reported.emplace_back(event, info); });
    auto object = JarvoSmartCamera::initWithDeviceId("camera-of-another");
    std::optional<NSError> failed;
    // Both blocks add to the one count, so a success besides the failure, or a second failure,
    // would show as 2.
    int answers = 0;
    object->connect([&] { ++answers; }, [&](const NSError& e) { failed = e, ++answers; });
    ASSERT_TRUE(until([&] { return failed.has_value(); }));
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(object->isConnecting());
    // One failed connect gives one report, with the same code and message the caller's failure
    // block received.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, JV_EVENT_CAMERA_FUNCTION_ERROR);
    EXPECT_EQ(reported[0].second["function"].stringValue(), "getConfig");
    EXPECT_EQ(reported[0].second["errCode"].intValue(), failed->code());
    EXPECT_EQ(reported[0].second["errMsg"].stringValue(), failed->message());
    EXPECT_EQ(object->camera(), nullptr) << "no implementation without a configuration";
}
