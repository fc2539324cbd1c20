/*
 * Carries out publishing and removal for a mesh node through the current mesh object. Publishing
 * turns the record's node id into a mesh address and leaves the choice of road to the mesh.
 * Removal starts a kick-out and a cloud removal side by side and answers once both have ended.
 * resetFactory() goes through remove(), which in turn goes through removeTellingNode(), so a
 * change to the join there affects all three.
 */
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"

#include <mutex>

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Objects/JVDeviceClassPreference.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"

JV_REGISTER_CLASS(JarvoSmartBLEMeshDevice);

namespace {

NSError systemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

} // namespace

void JarvoSmartBLEMeshDevice::publishDps(const Value& dps, unsigned, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto record = deviceModel();
    auto mesh = JarvoSmartBleMesh::current();
    // The mesh is whichever one is current at the time of the call; without it, a record or at
    // least one point, the publish fails before anything is sent.
    if (!dps.isDictionary() || dps.count() == 0 || !record || !mesh) {
        failed(systemError());
        return;
    }
    JV_BLEMESH_LOG_INFO("use ble mesh publish dps : " + dps.toJSON());
    unsigned node = JVBLEMeshNodeId::fromRecord(record->nodeId());
    std::uint32_t address = JVBLEMeshNodeId::address(node);
    bool isVirtual = record->gwType() == "v";
    std::int64_t homeId = record->homeId();
    std::uint64_t kind = record->deviceType();
    // The success block copies the address, home and kind it needs and does not hold the device
    // object, which may be gone when the answer arrives.
    mesh->publishNodeId(JVBLEMeshNodeId::addressText(node), record->pcc(), dps,
        [done, isVirtual, address, dps, homeId, kind] {
            // For a virtual device the published values are fed in as if reported, before done(),
            // so the cache is updated ahead of the caller's success block.
            if (isVirtual)
                JVMeshDeviceCacheService::sharedInstance()->updateMeshDeviceDpsByDeviceAddress(address, dps, homeId, kind);
            done();
        },
        failed);
}

// A failed kick-out ends up in the log and the caller still sees success; only the cloud's failure
// reaches the failure block.
void JarvoSmartBLEMeshDevice::remove(SuccessBlock success, FailureBlock failure)
{
    removeTellingNode(
        [success](const std::optional<NSError>& kickError) {
            if (kickError)
                JV_BLEMESH_LOG_ERROR("kickout not sent: " + kickError->localizedDescription());
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartBLEMeshDevice::removeTellingNode(std::function<void(const std::optional<NSError>&)> success,
    FailureBlock failure)
{
    std::function<void(std::optional<NSError>)> answer = [success](std::optional<NSError> kickError) {
        if (success)
            success(kickError);
    };
    auto [done, failed] = JVOnceOnMain::wrap<std::optional<NSError>>(std::move(answer), std::move(failure));
    auto record = deviceModel();
    auto mesh = JarvoSmartBleMesh::current();
    if (!record || !mesh) {
        failed(systemError());
        return;
    }
    // Both roads answer before the removal does: the cloud's decides, the
    // kick-out's failure goes with it.
    struct Join {
        // The flags are separate from the errors because an empty error alone cannot tell a road
        // that succeeded from one still running.
        bool cloudAnswered { false }, kickAnswered { false };
        std::optional<NSError> cloudError, kickError;
    };
    auto join = std::make_shared<Join>();
    auto finish = [join, done, failed] {
        // Each road calls this when it ends; the first call returns here and the second one
        // answers. If the kick-out failed and the cloud succeeded, done() gets the kick-out's
        // error; if the cloud failed, its error is reported and the kick-out's is dropped.
        if (!join->cloudAnswered || !join->kickAnswered)
            return;
        if (join->cloudError)
            failed(*join->cloudError);
        else
            done(join->kickError);
    };
    auto kicked = [join, finish](std::optional<NSError> error) {
        join->kickAnswered = true;
        join->kickError = std::move(error);
        finish();
    };
    if (record->gwType() == "v") {
        // Without a node to kick, this half is marked answered at once; otherwise the join would
        // wait forever.
        kicked(std::nullopt);
    } else {
        JVBLEMeshCommand kick;
        kick.commandType = 173;
        kick.address = JVBLEMeshNodeId::address(JVBLEMeshNodeId::fromRecord(record->nodeId()));
        kick.pcc = record->pcc();
        kick.dataParams = { "00" };
        kick.logDescription = "kickout";
        if (auto link = JVBLEMeshLink::current(); link && link->isLogin()) {
            // Sending over the link gives no result, so the kick-out counts as done as soon as it
            // is handed over.
            link->sendCommand(kick);
            kicked(std::nullopt);
        } else {
            mesh->publishRawDataWithRaw(kick.raw(), record->pcc(), [kicked] { kicked(std::nullopt); },
                [kicked](const NSError& e) { kicked(e); });
        }
    }
    // The cloud is asked without waiting for the kick-out, and its failure does not take back a
    // kick-out already sent.
    mesh->removeMeshSubDevice(record->devId(),
        [join, finish] {
            join->cloudAnswered = true;
            finish();
        },
        [join, finish](const NSError& e) {
            join->cloudAnswered = true;
            join->cloudError = e;
            finish();
        });
}

void JarvoSmartBLEMeshDevice::resetFactory(SuccessBlock success, FailureBlock failure)
{
    // A kicked-out node is back in its factory state.
    remove(std::move(success), std::move(failure));
}

void JVBLEMeshKit::start()
{
    static std::once_flag once;
    // Later calls do nothing, so the class is registered for kind 6 once per process.
    std::call_once(once, [] {
        JVRegisterPreferredDevice(JarvoSmartBLEMeshDevice::kClassName, [](std::uint64_t kind) { return kind == 6; });
    });
}
