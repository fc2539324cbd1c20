/*
 * Turns calls on one SIG mesh device into requests to the shared mesh manager, and ties the mesh
 * to the kit's start, to sign-out and to the home being shown. Publishing, removal and factory
 * reset wrap the caller's blocks first and look up the cached record next, failing when it is
 * gone, so the manager is handed a record that exists. The flag set by start() gates joinHome(),
 * which fetches the home's mesh list and has the manager seek a proxy for the first entry.
 */
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"

#include <atomic>
#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JVDeviceClassPreference.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/mesh/blemesh/JVBleMeshHomeLists.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/SIGMeshAppSequenceCounter.h"

JV_REGISTER_CLASS(JarvoSmartSIGMeshDevice);

namespace sigkit {

// Programs that never start the kit (most tests) ask the cloud for no mesh.
std::atomic<bool> started { false };

}

// Modes are compared as text. With point 21 as work_mode and "white" cached, {"20": true, "21":
// "white"} leaves {"20": true}. The nil test keeps a mode the cache never recorded from counting
// as unchanged.
Value JarvoSmartSIGMeshDevice::pointsToSend(const Value& dps, const JarvoSmartDeviceModel& record)
{
    Value kept = Value::dict();
    for (const auto& [dpId, value] : dps.dictionaryValue()) {
        bool unchangedMode = false;
        for (const auto& schema : record.schemaArray())
            if (schema.dpId == dpId && schema.code == "work_mode")
                unchangedMode = record.dps()[dpId].stringValue() == value.stringValue() && !record.dps()[dpId].isNil();
        if (!unchangedMode)
            kept.set(dpId, value);
    }
    return kept;
}

void JarvoSmartSIGMeshDevice::publishDps(const Value& dps, unsigned, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto record = deviceModel();
    if (!record)
        return failed(JarvoSmartDevice::notAvailableYet("a device the home cache no longer holds"));
    Value kept = pointsToSend(dps, *record);
    // When the unchanged mode was the sole point, `kept` is empty here and still goes to the
    // manager, so the caller's answer comes from there in that case too.
    JarvoSmartSIGMeshManager::sharedInstance()->publishDps(record->nodeId(), record->schemaArray(), kept,
        record->pcc(), false, [done, failed](Status sent) {
            if (sent)
                done();
            else
                failed(sent.error());
        });
}

void JarvoSmartSIGMeshDevice::remove(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto record = deviceModel();
    if (!record)
        return failed(JarvoSmartDevice::notAvailableYet("a device the home cache no longer holds"));
    JarvoSmartSIGMeshManager::sharedInstance()->sendNodeReset(record, done, failed);
}

void JarvoSmartSIGMeshDevice::resetFactory(SuccessBlock success, FailureBlock failure)
{
    // A node reset leaves the node out of every network: it leaves the home too.
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto record = deviceModel();
    if (!record)
        return failed(JarvoSmartDevice::notAvailableYet("a device the home cache no longer holds"));
    JarvoSmartSIGMeshManager::sharedInstance()->sendNodeReset(record, done, failed);
}

void JVSIGMeshKit::start()
{
    sigkit::started = true;
    static std::once_flag once;
    // The flag above is set on each call, but the registration and the observers are made once; a
    // second start() would otherwise handle each sign-out twice.
    std::call_once(once, [] {
        JVRegisterPreferredDevice(JarvoSmartSIGMeshDevice::kClassName, [](std::uint64_t kind) { return kind == 12; });
        // The account's mesh keys are the account's: they go at sign-out.
        static auto& owner = *new auto(std::make_shared<int>(0));
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationLogout, [](const NSNotification&) {
            JarvoSmartSIGMeshManager::sharedInstance()->logoutAction();
        });
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationZigbeeAddDevice, [](const NSNotification& n) {
            std::string gwId = JVNotificationPayload::valueOf(n)["gwId"].stringValue();
            if (!gwId.empty())
                JarvoSmartSIGMeshManager::sharedInstance()->subDeviceActive(gwId);
        });
    });
}

void JVSIGMeshKit::joinHome(std::int64_t homeId)
{
    // A failure to open the sequence counter below can be ignored: cloudSourceAddress opens it
    // again before any address is used and answers with the error.
    if (homeId == 0 || !sigkit::started)
        return;
    (void)sigkit::openAppSequenceCounter(*MeshStateManager::manager());
    JVBleMeshHomeLists::getSIGMeshList(homeId,
        [homeId](const JVBleMeshHomeLists::MeshList& list) {
            if (list.empty())
                return;
            auto mesh = list.front();
            // The manager finds the home's nodes through the mesh's homeId, and sameNetwork
            // compares it, so it has to be set before the scan starts.
            mesh->setHomeId(homeId);
            auto manager = JarvoSmartSIGMeshManager::sharedInstance();
            // A search for new devices (the nearby page's) keeps the radio:
            // a proxy scan now would stop it hearing them. The next home
            // shown, or the end of an activation run, seeks the proxy.
            if (manager->scanType() == 0 && manager->sigSearch() && manager->sigSearch()->isSearching())
                return;
            // Already logged in to this mesh: the manager keeps its proxy.
            manager->startScanWithScanType(1, mesh);
        },
        [](const NSError&) {});
}
