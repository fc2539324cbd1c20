// The demo's Camera home as the run command starts it: the cloud's camera
// records written for camsim, camsim listening where the records say, and
// a JVCamera connecting with what the records give a member (type 2 by
// the rendezvous server string, type 3 by its ices candidates).

#include <cstdlib>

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
    camtest::FreePortRun run;
    std::uint16_t base = run.base();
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
    EXPECT_EQ(connected, 7) << "porch, garden, garage, the yard station, the shed and gate classic cameras and the battery bell "
                               "(without a broker it never sleeps)";
    JVCameraSdk::deinitP2pModuleV1();
}

namespace {

// What another program gets when it binds `port` on loopback.
bool othersBind(int type, std::uint16_t port)
{
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

// Between the choice and camsim's start a program beside would take a port
// of the run and camsim could not bind it: the run is held from them until
// it goes, and two runs never share a port.
TEST(CameraHomeDemoTest, ARunOfPortsIsKeptFromOtherBindsUntilItGoes)
{
    std::uint16_t base = 0;
    {
        camtest::FreePortRun run;
        camtest::FreePortRun other;
        base = run.base();
        ASSERT_NE(base, 0);
        ASSERT_NE(other.base(), 0);
        EXPECT_GE(std::abs(int(other.base()) - int(base)), camtest::FreePortRun::kLength) << "runs overlap";
        for (std::uint16_t port = base; port < base + camtest::FreePortRun::kLength; ++port)
            for (int type : { SOCK_DGRAM, SOCK_STREAM })
                EXPECT_FALSE(othersBind(type, port)) << port << " type " << type;
    }
    EXPECT_TRUE(othersBind(SOCK_DGRAM, base));
    EXPECT_TRUE(othersBind(SOCK_STREAM, base));
}
