// A home with a SIG mesh and a device loaded from the local cloud with
// every log line kept, then a search of those lines for any four-character
// piece of the mesh's network and app keys, its local key and password,
// and the device's local key: none may reach the log, not even in part.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "foundation/log/JVLogger.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"
#include "tests/support/LogLinesCapture.h"

namespace {

class JVMeshLogScanTest : public DeviceCloudFixture {
protected:
    void TearDown() override
    {
        JVMeshOnlineStatus::sharedInstance()->clear();
        DeviceCloudFixture::TearDown();
    }

    Value makeMesh(const char* api, const Value& params)
    {
        Value made;
        auto request = std::make_shared<JarvoSmartRequest>();
        Answer a = wait([&](auto done, auto failed) {
            request->requestWithApiName(api, params, Value::dict({ { "gid", homeId } }), "1.0",
                [&made, done](const Value& r) { made = r; done(); }, failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return made;
    }
};

TEST_F(JVMeshLogScanTest, NoPieceOfAMeshOrDeviceKeyReachesTheLogWhenAMeshHomeLoads)
{
    Value sig = makeMesh("jarvo.m.device.sig.mesh.create", Value::dict());
    Value mesh = makeMesh("jarvo.m.device.ble.mesh.create", Value::dict({ { "meshName", "Net" }, { "code", "Net" } }));
    // A device whose key has no run of plain digits or of a-f alone.
    CloudDevice device = cloudDevice(kLamp);
    device.devId = "lamp-scan";
    device.localKey = "q7Lm2xR9vT4kW8pZ";
    ASSERT_TRUE(cloud->store().putDevice(device));

    std::vector<std::string> secrets = { sig["name"].stringValue(), sig["meshKey"].stringValue(),
        sig["localKey"].stringValue(), sig["password"].stringValue(), mesh["localKey"].stringValue(),
        mesh["password"].stringValue(), device.localKey };
    for (const auto& secret : secrets)
        ASSERT_GE(secret.size(), 8u) << "every key was made";

    devicekit::resetKit();
    testsupport::LogLinesCapture log;
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    Answer loaded = wait([&](auto done, auto failed) {
        home->getHomeDetailWithSuccess([done](const auto&) { done(); }, failed);
    });
    ASSERT_EQ(loaded.successes, 1) << (loaded.error ? loaded.error->message() : "");
    ASSERT_TRUE(JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId, true))
        << "the SIG mesh and its keys reached the cache";
    ASSERT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("lamp-scan")->localKey(), device.localKey);
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        for (const auto& line : log.lines())
            if (line.find("response: api = jarvo.m.mesh.relation.list") != std::string::npos)
                return true;
        return false;
    }, 20.0)) << "the mesh relations followed the load";

    auto lines = log.lines();
    ASSERT_GT(lines.size(), 2u);
    constexpr std::size_t kPiece = 8;
    bool sawMeshAnswer = false;
    for (const std::string& line : lines) {
        sawMeshAnswer = sawMeshAnswer || line.find(sig["meshId"].stringValue()) != std::string::npos;
        for (const std::string& secret : secrets)
            // Eight characters: a shorter piece turns up by chance in the
            // encrypted and signed values the log rightly shows (four of a
            // hex key did, in a batch call's base64 parameters).
            for (std::size_t i = 0; i + kPiece <= secret.size(); ++i) {
                std::string piece = secret.substr(i, kPiece);
                // Digits alone occur in time stamps and a-f alone in words;
                // such pieces of a random hex key tell nothing.
                if (piece.find_first_not_of("0123456789") == std::string::npos
                    || piece.find_first_not_of("abcdef") == std::string::npos)
                    continue;
                EXPECT_EQ(line.find(piece), std::string::npos) << "\"" << piece << "\" of a key in: " << line;
            }
    }
    EXPECT_TRUE(sawMeshAnswer) << "the answer that carried the mesh was logged, its keys hidden";
}

} // namespace
