// The demo's Camera home as the run command starts it: the cloud's camera
// records written for camsim, camsim listening where the records say, and
// a JVCamera connecting with what the records give a member (type 2 by
// the rendezvous server string, type 3 by its ices candidates).

#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/camera/FreePortRun.h"
#include "tests/sdk/camera/framework/CameraLinkFixture.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

TEST(CameraHomeDemoTest, CamsimPlaysTheCloudsCamerasWhereItsRecordsSay)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    LocalCloud cloud;
    ASSERT_TRUE(cloud.start());
    ASSERT_TRUE(CloudDemo::seed(cloud));
    std::uint16_t base = camtest::freeBase();
    ASSERT_NE(base, 0) << "no run of free ports";
    ASSERT_TRUE(CloudCameraDemo::seed(cloud, { base, std::uint16_t(base + 1) }));
    testsupport::TempDir dir;
    ASSERT_TRUE(CloudCameraDemo::writeCameraFile(cloud, dir / "cameras.json"));
    testsupport::writeFile(dir / "key", CloudCameraDemo::rendezvousKey(cloud.store()) + "\n");
    CamSimProcess camsim(testsupport::readFile(dir / "cameras.json"),
        { "--rendezvous-port", std::to_string(base), "--rendezvous-key-file", (dir / "key").string() });
    ASSERT_TRUE(camsim.ok()) << camsim.ready().toJSON();
    EXPECT_EQ(camsim.rendezvousPort(), base);

    auto records = Value::fromJSON(testsupport::readFile(dir / "cameras.json")).value_or(Value());
    std::string server = "127.0.0.1," + std::to_string(base) + ":" + CloudCameraDemo::rendezvousKey(cloud.store());
    JVCameraSdk::initP2pModuleV1WithServerString(server);
    int connected = 0;
    for (const auto& record : records.arrayValue()) {
        std::int64_t type = record["p2pType"].intValue();
        if (type != 2 && type != 3)
            continue;
        SCOPED_TRACE(record["devId"].stringValue());
        EXPECT_EQ(camsim.cameraPorts(record["devId"].stringValue())["udp"].intValue(), record["udpPort"].intValue());
        std::string credential = CamSimProcess::credential(record["password"].stringValue(), record["localKey"].stringValue());
        auto camera = JVCamera::initWithDID(record["p2pId"].stringValue(), record["productId"].stringValue());
        std::string token = type == 3
            ? Value::array({ Value::dict({ { "urls", Value::array({ "udp:127.0.0.1:" + record["udpPort"].stringValue() }) } }) })
                  .toJSON(true)
            : std::string();
        auto future = std::async(std::launch::async, [&] {
            return type == 2 ? camera->connectWithUserNameServerString("admin", credential, server, "demo")
                             : camera->connectWithUserName("admin", credential, token, "demo");
        });
        NSRunLoop::runUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60);
        EXPECT_EQ(future.get(), 0);
        camera->disconnect();
        ++connected;
    }
    EXPECT_EQ(connected, 5) << "porch, garden, garage, the yard station and the battery bell (without a broker it never sleeps)";
    JVCameraSdk::deinitP2pModuleV1();
}
