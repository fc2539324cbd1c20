#pragma once
// The simulated SIG mesh of the air tests: the air and the mesh program as
// child processes, the app's mesh state and sequence counter set up as a
// home's mesh would have them, and a wait that moves the manual clock only
// once the other processes have answered.
//
//   sigmeshtest::MeshWorld world;
//   world.addMesh({ sigmeshtest::unprovisioned("siglamp01") });
//   ASSERT_TRUE(world.until([&] { return done; }));

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshState.h"
#include "sdk/mesh/sig/SequenceNumber.h"
#include "tests/sdk/ble/BLEAirWorld.h"
#include "tests/support/ClockWaits.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

namespace sigmeshtest {

const char* meshProgram();

inline const Bytes kNetKey = meshtest::hx("7dd7364cd842ad18c17c2b820c84c3d6");
inline const Bytes kAppKey = meshtest::hx("63964771734fbd76e3b40519d1d94a48");
inline const Bytes kIV = meshtest::hx("12345678");
inline const Bytes kPhone = meshtest::hx("7ff0");

inline Bytes devKeyOf(int i) { return Bytes(16, std::uint8_t(0x10 + i)); }
inline std::uint16_t addressOf(int i) { return std::uint16_t(0x0100 + 8 * i); }
inline Bytes addressBytes(int i) { return Bytes { std::uint8_t(addressOf(i) >> 8), std::uint8_t(addressOf(i)) }; }

inline Value unprovisioned(const std::string& name, int elements = 1, const std::string& fault = "")
{
    return Value::dict({ { "name", name }, { "mac", "dc234d0000a1" }, { "type", "0101" }, { "productId", "sigl0001" },
        { "elements", elements }, { "fault", fault } });
}

inline Value provisioned(int i, const std::string& identity = "network")
{
    return Value::dict({ { "name", "sigmesh" + std::to_string(i) }, { "provisioned", true },
        { "netKey", hexEncode(kNetKey) }, { "appKey", hexEncode(kAppKey) }, { "devKey", hexEncode(devKeyOf(i)) },
        { "address", int(addressOf(i)) }, { "ivIndex", 0x12345678 }, { "identity", identity } });
}

// The SIG mesh record of home 7 under the air's keys.
inline std::shared_ptr<JarvoSmartBleMeshModel> airMeshRecord()
{
    auto mesh = std::make_shared<JarvoSmartBleMeshModel>();
    mesh->setMeshId("sigmesh1");
    mesh->setHomeId(7);
    mesh->setNetKey(hexEncode(kNetKey));
    mesh->setAppKey(hexEncode(kAppKey));
    return mesh;
}

// Node i of the air as a SIG light of home 7 in the device cache, reached
// over the mesh (not online in the cloud).
inline void cacheAirLight(const std::string& devId, int i, const std::string& devKeyHex)
{
    Value json = devicekit::deviceJSON(devId);
    json.set("homeId", 7);
    json.set("capability", 1 << 15);
    json.set("nodeId", hexEncode(addressBytes(i)));
    json.set("meshCategory", "1100");
    json.set("productId", "sigl0001");
    json.set("devKey", devKeyHex);
    json.set("isOnline", false);
    json.set("isMeshBleOnline", true);
    auto cache = JVHomeCacheService::sharedInstance();
    cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(json), 7);
    cache->drain();
}

// The kit's shared SIG mesh manager made afresh, the phone at 0x7ff0 in the mesh.
inline std::shared_ptr<JarvoSmartSIGMeshManager> freshAirManager()
{
    JarvoSmartSIGMeshManager::resetShared();
    JVSIGMeshKit::start();
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    manager->setSourceAddressProvider([](const JarvoSmartBleMeshModel&, auto answer) { answer(std::uint16_t(0x7ff0)); });
    return manager;
}

class MeshWorld : public bleairtest::AirWorld {
public:
    MeshWorld()
    {
        clock = ManualClock::install();
        stateManager = MeshStateManager::manager();
        saved = stateManager->meshState();
        savedCounter = stateManager->sequenceNumber();
        MeshState state;
        state.netKey = kNetKey;
        state.ivIndex = kIV;
        state.sourceAddress = kPhone;
        state.appKeys = { { "JVAppKey", kAppKey } };
        stateManager->setMeshState(state);
        auto counter = std::make_shared<SequenceNumber>(std::make_shared<meshtest::MemorySecurityStore>());
        EXPECT_TRUE(counter->open().has_value());
        stateManager->setSequenceNumber(counter);
    }
    ~MeshWorld()
    {
        NSRunLoop::runUntilIdle();
        m_meshes.clear();
        stateManager->setMeshState(saved);
        stateManager->setSequenceNumber(savedCounter);
    }

    // Starts one mesh program playing `records` (in a chain, or all in
    // hearing of each other); waits until they are on the air.
    void addMesh(const std::vector<Value>& records, const std::string& topology = "chain")
    {
        std::vector<std::string> args { meshProgram(), "--air", std::to_string(port()), "--topology", topology };
        for (const auto& r : records) {
            args.push_back("--record");
            args.push_back(r.toJSON());
        }
        m_meshes.push_back(std::make_unique<bleairtest::ChildProgram>(args));
        m_meshes.back()->firstLine();
    }
    void stopMesh(std::size_t index) { m_meshes.at(index)->stop(); }

    // Waits for `done`, moving the manual clock so the app's timers (start
    // delays, time-outs) run: by `pace` at a time, and only once the air,
    // the cloud and the queues' threads have nothing on its way
    // (testsupport::workQuiet: the air holds until its nodes have answered).
    // The clock goes at most `seconds` * `pace` / 0.02 (`seconds` with the
    // default pace), so "nothing happens" moves past the bound and looks
    // once. Real time only bounds a wait that never settles, and fails it.
    // A `pace` of 0 leaves the clock standing and waits `seconds` of real
    // time at most for what a peer sends.
    template<class F> bool until(F done, double seconds = 20.0, double pace = 0.02)
    {
        if (pace <= 0)
            return NSRunLoop::runUntil(done, seconds);
        const double bound = seconds * pace / 0.02;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(60.0 + 2 * bound);
        auto realLeft = [&] { return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count(); };
        // `done` is asked once a look: it may act.
        bool met = false;
        auto look = [&] { return met = bool(done()); };
        auto settled = [] { return testsupport::workQuiet() && NSRunLoop::runUntilIdle() == 0 && testsupport::workQuiet(); };
        for (double moved = 0;;) {
            NSRunLoop::runUntil([&] { return look() || settled(); }, std::max(realLeft(), 0.0));
            if (met)
                return true;
            if (moved >= bound - 1e-9 || realLeft() <= 0)
                return look();
            // A report the air sent on its own (a node back in range) gets
            // a look at the socket before time moves.
            if (NSRunLoop::runUntil(look, 0.002))
                return true;
            if (clock->advanceIf(testsupport::workQuiet, pace))
                moved += pace;
        }
    }
    // The other processes answer what they were sent (the air and the
    // cloud read quiet, within `seconds` and a little more of real time);
    // the manual clock stands.
    void settle(double seconds = 0.3)
    {
        NSRunLoop::runUntilIdle();
        NSRunLoop::runUntil(testsupport::peersQuiet, seconds + 5.0);
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<MeshStateManager> stateManager;

private:
    MeshState saved;
    std::shared_ptr<SequenceNumber> savedCounter;
    std::vector<std::unique_ptr<bleairtest::ChildProgram>> m_meshes;
};

}
