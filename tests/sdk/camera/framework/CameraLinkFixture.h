#pragma once
// One camsim with a camera of each road the tests take, and helpers that
// connect a JVCamera to it and wait for what it delivers.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "sdk/camera/framework/JVCamera.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/camera/framework/CameraRecorder.h"

inline constexpr const char* kLocalKey = "0123456789abcdef";
inline constexpr const char* kRendezvousKey = "rendezvous-key";

// Types 2 (UDP and TCP), 3, a battery camera and a base station.
inline std::string cameraProfiles()
{
    return R"([
 {"devId": "cam_std", "name": "Porch", "kind": "standard", "p2pType": 2, "p2pId": "JVCS-000001",
  "password": "pw-std", "localKey": "0123456789abcdef", "productId": "camsim_std"},
 {"devId": "cam_tcp", "name": "Garage", "kind": "ptz", "p2pType": 2, "p2pId": "JVCS-000002",
  "password": "pw-tcp", "localKey": "0123456789abcdef", "productId": "camsim_ptz", "transports": ["tcp"]},
 {"devId": "cam_ices", "name": "Hall", "kind": "fisheye", "p2pType": 3, "p2pId": "JVCS-000003",
  "password": "pw-ices", "localKey": "0123456789abcdef", "productId": "camsim_fisheye"},
 {"devId": "cam_ices_tcp", "name": "Stairs", "kind": "classic", "p2pType": 3, "p2pId": "JVCS-000006",
  "password": "pw-ices-tcp", "localKey": "0123456789abcdef", "productId": "camsim_classic", "transports": ["tcp"]},
 {"devId": "cam_bat", "name": "Garden", "kind": "battery", "p2pType": 2, "p2pId": "JVCS-000004",
  "password": "pw-bat", "localKey": "0123456789abcdef", "productId": "camsim_battery"},
 {"devId": "cam_station", "name": "Yard", "kind": "station", "p2pType": 2, "p2pId": "JVCS-000005",
  "password": "pw-station", "localKey": "0123456789abcdef", "productId": "camsim_station", "channels": 2}
])";
}

class CameraLinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        s_keyDir = new testsupport::TempDir();
        auto keyFile = (s_keyDir->path() / "key").string();
        testsupport::writeFile(keyFile, std::string(kRendezvousKey) + "\n");
        s_camsim = new CamSimProcess(cameraProfiles(), { "--rendezvous-key-file", keyFile });
    }
    static void TearDownTestSuite()
    {
        delete s_camsim;
        s_camsim = nullptr;
        delete s_keyDir;
        s_keyDir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_camsim->ok()) << s_camsim->ready().toJSON();
        JVCameraSdk::initP2pModuleV1WithServerString(serverString());
    }
    void TearDown() override
    {
        for (const char* id : { "cam_std", "cam_tcp", "cam_ices", "cam_ices_tcp", "cam_bat", "cam_station" })
            s_camsim->control(id, Value::dict({ { "loss", 0.0 }, { "delay", 0.0 }, { "busy", false },
                { "sleep", false }, { "wrongPassword", false }, { "hold", Value::null() }, { "reconnect", true },
                { "pan", 0 }, { "tilt", 0 }, { "zoom", 1 } }));
        JVCameraSdk::deinitP2pModuleV1();
    }

    static std::string serverString()
    {
        return "127.0.0.1," + std::to_string(s_camsim->rendezvousPort()) + ":" + kRendezvousKey;
    }
    // As the cloud gives it: a STUN entry (not a candidate) and the
    // camera's own candidates.
    static std::string icesToken(const std::string& devId, bool udp)
    {
        Value ports = s_camsim->cameraPorts(devId);
        Value list = Value::array({ Value::dict({ { "urls", "stun:127.0.0.1:3478" } }) });
        if (udp)
            list.append(Value::dict({ { "urls", "udp:127.0.0.1:" + ports["udp"].stringValue() } }));
        list.append(Value::dict({ { "urls", Value::array({ "tcp:127.0.0.1:" + ports["tcp"].stringValue() }) } }));
        return list.toJSON(true);
    }

    // connect() blocks as the camera kit's queue does; it runs off the main
    // thread so the main thread can keep the run loop going.
    static int connectOffMain(const std::function<int()>& connect)
    {
        auto future = std::async(std::launch::async, connect);
        NSRunLoop::runUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            60);
        return future.get();
    }

    struct Open {
        std::shared_ptr<JVCamera> camera;
        std::shared_ptr<CameraRecorder> recorder;
        int code { 0 };
    };
    static Open open(const std::string& p2pId, const std::string& password, const std::string& token = {},
        bool serverForm = true)
    {
        Open o;
        o.camera = JVCamera::initWithDID(p2pId, "pid");
        o.recorder = std::make_shared<CameraRecorder>();
        o.camera->setDelegate(o.recorder);
        std::string credential = CamSimProcess::credential(password, kLocalKey);
        o.code = connectOffMain([&] {
            return serverForm && token.empty()
                ? o.camera->connectWithUserNameServerString("admin", credential, serverString(), "trace")
                : o.camera->connectWithUserName("admin", credential, token, "trace");
        });
        return o;
    }

    // Waits for a response block's code.
    static int await(const std::function<void(JVCamera::Response)>& call)
    {
        auto code = std::make_shared<std::atomic<int>>(1);
        call([code](int c) { code->store(c); });
        NSRunLoop::runUntil([&] { return code->load() != 1; }, 60);
        return code->load();
    }

    static bool waitFrames(const CameraRecorder& recorder, std::size_t count)
    {
        return NSRunLoop::runUntil([&] { return recorder.frameCount() >= count; }, 60);
    }

    static inline CamSimProcess* s_camsim = nullptr;
    static inline testsupport::TempDir* s_keyDir = nullptr;
};
