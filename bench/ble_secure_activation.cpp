// A secure node from the app's connect to the device activated in a home of
// the local cloud, as a pairing page runs it: key fetch, connect and GATT,
// device information, register and activate, pairing, the record refresh
// and the 0.2 s wait before the record is handed over. The air and the
// nodes run as child processes; the cloud runs in this process on loopback.
// Two waits are the protocol's own and no faster air can shorten them: the
// connect's 0.5 s before it reports the node ready and the 0.2 s before the
// record is handed over. Goal: median under 400 ms beyond those 0.7 s
// (the counter "beyond_waits_ms").

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchChildProcess.h"
#include "bench/BenchCloudSdk.h"
#include "platform/bluetooth/CBRadioSettings.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/ble/CloudBleActivationCalls.h"
#include "tools/cloud/ble/CloudBleCalls.h"

namespace {

using benchchild::bleairProgram;
using benchchild::ChildProcess;

constexpr int kActivationNodes = 12;

void BM_BleSecureConnectToActivated(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    LocalCloud cloud;
    if (!cloud.start() || !cloud.registerApp("benchkey", "benchsecret", "com.kalvor.smart"))
        return state.SkipWithError("the local cloud did not start");
    benchcloud::pointSdkAtCloud(cloud, "benchkey", "benchsecret", "com.kalvor.smart");
    CloudAccount account;
    account.uid = "bench-uid";
    account.username = "bench@example.com";
    account.regionCode = "EU";
    auto created = cloud.createAccount(account, "password");
    auto session = cloud.openSession("bench-uid", "benchkey");
    if (!created || !session)
        return state.SkipWithError("no account");
    JarvoUser::resetWithUserInfo(cloud.loginResult(*created, *session), 6);
    CloudHome home;
    home.ownerUid = "bench-uid";
    home.name = "Bench";
    std::int64_t homeId = *cloud.store().createHome(home);
    CloudHomeStore(cloud.store()).putProduct(Value::dict({ { "id", "blesec.p" }, { "name", "Secure lamp" } }));
    JVHomeCacheService::sharedInstance()->updateHomesList(
        { JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Bench" } })) });

    ChildProcess air({ bleairProgram("bleair") });
    std::string line = air.line();
    std::string port = line.substr(line.rfind(' ') + 1);
    CBRadioSettings::setAirPort(std::uint16_t(std::stoi(port)));
    std::vector<std::string> args { bleairProgram("blenode"), "--air", port };
    std::vector<std::string> uuids;
    for (int i = 0; i < kActivationNodes; ++i) {
        std::string uuid = "klvbench" + std::to_string(1000 + i);
        Value r = Value::dict({ { "uuid", uuid }, { "productId", "blesec.p" }, { "family", "secure" },
            { "factoryKey", "a1b2c3d4e5f60718" }, { "mac", "dc:23:4d:00:02:0" + std::to_string(i % 10) }, { "devId", "" } });
        CloudBleCalls::putFactoryRecord(cloud, r);
        r.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        args.push_back("--record");
        args.push_back(r.toJSON());
        uuids.push_back(uuid);
    }
    ChildProcess nodes(args);
    nodes.line();
    JVBLEBaseService::sharedInstance()->startListening(true);
    auto status = JVBLEStatusService::sharedInstance();
    NSRunLoop::runUntil([&] {
        for (const auto& u : uuids)
            if (!status->getUnactivedDeviceWithKey(u))
                return false;
        return true;
    }, 20.0);
    std::size_t next = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        if (next >= uuids.size())
            return state.SkipWithError("more iterations than nodes");
        JVBLEAdvModel adv;
        for (const auto& a : status->getUnActivedListInfo())
            if (a.uuid == uuids[next])
                adv = a;
        ++next;
        auto service = std::make_shared<JVBLEActiveService>();
        bool done = false, ok = false;
        service->activeBLE(adv, homeId, [&](const auto&) { done = ok = true; }, [&](const NSError&) { done = true; });
        NSRunLoop::runUntil([&] { return done; }, 20.0);
        if (!ok)
            return state.SkipWithError("an activation failed");
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    const double protocolWaits = JVBLESecurityService::kReadySeconds + JVBLEActiveService::kQueryDelaySeconds;
    if (state.iterations() > 0) {
        state.counters["protocol_waits_ms"] = protocolWaits * 1000;
        state.counters["beyond_waits_ms"] = (wallSeconds / double(state.iterations()) - protocolWaits) * 1000;
    }
    JVBLEBaseService::resetShared();
    JVBLEAgentHub::reset();
    NSRunLoop::runUntilIdle();
    CBRadioSettings::reset();
    cloud.stop();
}
BENCHMARK(BM_BleSecureConnectToActivated)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
