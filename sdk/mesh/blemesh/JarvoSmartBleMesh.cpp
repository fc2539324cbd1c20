#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"
#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"

JV_REGISTER_CLASS(JarvoSmartBleMesh);

inline constexpr const char* kNotificationMeshDeviceBatchDpsData = "kNotificationMeshDeviceBatchDpsData";

namespace {

std::mutex g_currentLock;
std::shared_ptr<JarvoSmartBleMesh>& g_current()
{
    static auto& held = *new std::shared_ptr<JarvoSmartBleMesh>();
    return held;
}

NSError illegalDps()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorIllegalDpData, jvsdk_localizedStringForKey("dp_data_illegal"));
}

std::string hex2(long value)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lx", value);
    return buf;
}

bool hasAny(const Value& dps, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (dps.contains(key))
            return true;
    return false;
}

// A cloud service kept for the program's life per kind of network.
std::shared_ptr<JVBlueMeshService> creator(bool sig)
{
    static auto& sigService = *new auto(std::make_shared<JVBlueMeshService>());
    static auto& bleService = *new auto(std::make_shared<JVBlueMeshService>());
    return sig ? sigService : bleService;
}

void storeCreated(const Value& result, std::int64_t homeId, const JarvoSmartBleMesh::MeshSuccess& success,
    const JarvoSmartBleMesh::Failure& failure)
{
    auto mesh = JarvoSmartBleMeshModel::fromJSON(result);
    if (!mesh) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error")));
        return;
    }
    mesh->setHomeId(homeId);
    JVHomeCacheService::sharedInstance()->updateMeshModel(mesh);
    if (success)
        success(mesh);
}

} // namespace

std::shared_ptr<JarvoSmartBleMesh> JarvoSmartBleMesh::bleMeshWithMeshId(const std::string& meshId, std::int64_t homeId)
{
    auto mesh = std::make_shared<JarvoSmartBleMesh>();
    mesh->m_meshId = meshId;
    mesh->m_homeId = homeId;
    mesh->observeReports();
    return mesh;
}

JarvoSmartBleMesh::~JarvoSmartBleMesh()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<JarvoSmartBleMesh> JarvoSmartBleMesh::current()
{
    std::lock_guard l(g_currentLock);
    return g_current();
}

void JarvoSmartBleMesh::setCurrent(std::shared_ptr<JarvoSmartBleMesh> mesh)
{
    {
        std::lock_guard l(g_currentLock);
        g_current() = mesh;
    }
    JVCurrentMesh::setRawRoad(mesh);
}

std::shared_ptr<JarvoSmartBleMeshModel> JarvoSmartBleMesh::bleMeshModel() const
{
    return JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId(m_meshId);
}

void JarvoSmartBleMesh::setDelegate(std::weak_ptr<JarvoSmartBleMeshDelegate> delegate)
{
    std::lock_guard l(m_lock);
    m_delegate = std::move(delegate);
}

std::weak_ptr<JarvoSmartBleMeshDelegate> JarvoSmartBleMesh::delegate() const
{
    std::lock_guard l(m_lock);
    return m_delegate;
}

std::shared_ptr<JVBlueMeshService> JarvoSmartBleMesh::meshService()
{
    std::lock_guard l(m_lock);
    if (!m_meshService)
        m_meshService = std::make_shared<JVBlueMeshService>();
    return m_meshService;
}

void JarvoSmartBleMesh::observeReports()
{
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(this);
    auto self = std::static_pointer_cast<JarvoSmartBleMesh>(shared_from_this());
    std::weak_ptr<JarvoSmartBleMesh> weak = self;
    auto delegateOf = [weak]() -> std::shared_ptr<JarvoSmartBleMeshDelegate> {
        auto mesh = weak.lock();
        if (!mesh)
            return nullptr;
        std::lock_guard l(mesh->m_lock);
        return mesh->m_delegate.lock();
    };
    center.addObserver(self, kNotificationMeshDeviceDpsUpdate, [weak, delegateOf](const NSNotification& n) {
        Value payload = JVNotificationPayload::valueOf(n);
        auto mesh = weak.lock();
        if (!mesh || payload["meshId"].stringValue() != mesh->m_meshId)
            return;
        if (auto delegate = delegateOf())
            delegate->subDeviceUpdateWithAddress(jvsdk_toString(payload["dps"]["cid"]).value_or(""), payload["dps"]["dps"]);
    });
    center.addObserver(self, kNotificationMeshDeviceRawData, [weak, delegateOf](const NSNotification& n) {
        Value payload = JVNotificationPayload::valueOf(n);
        auto mesh = weak.lock();
        std::string raw = payload["data"]["raw"].stringValue();
        if (!mesh || payload["meshId"].stringValue() != mesh->m_meshId || raw.empty())
            return;
        auto bytes = base64Decode(raw);
        if (!bytes)
            return;
        if (auto delegate = delegateOf())
            delegate->bleMeshReceiveRawData(jvsdk_hexString(*bytes));
    });
    center.addObserver(self, kNotificationMeshDeviceBatchDpsData, [delegateOf](const NSNotification&) {
        if (auto delegate = delegateOf())
            delegate->bleMeshReceiveBatchDeviceDpsInfo();
    });
}

// Cloud ---------------------------------------------------------------------

void JarvoSmartBleMesh::createSIGMeshWithHomeId(std::int64_t homeId, MeshSuccess success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::shared_ptr<JarvoSmartBleMeshModel>&>(success, failure);
    creator(true)->createSIGMeshWithHomeId(homeId,
        [homeId, done, failed](const Value& result) { storeCreated(result, homeId, done, failed); }, failed);
}

void JarvoSmartBleMesh::createBleMeshWithMeshName(const std::string& name, std::int64_t homeId, MeshSuccess success,
    Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::shared_ptr<JarvoSmartBleMeshModel>&>(success, failure);
    creator(false)->createBlueMeshWithMeshName(name, homeId,
        [homeId, done, failed](const Value& result) { storeCreated(result, homeId, done, failed); }, failed);
}

namespace {

// The join's answer, once the node is read back into the cache.
JVBlueMeshService::ValueSuccess readBack(const std::string& meshId, JarvoSmartBleMesh::NodeSuccess done,
    JarvoSmartBleMesh::Failure failed)
{
    return [meshId, done, failed](const Value& result) {
        std::string devId = jvsdk_toString(result["devId"]).value_or("");
        std::string name = jvsdk_toString(result["name"]).value_or("");
        JarvoSmartDevice::syncSubDeviceInfoWithGatewayId(meshId, devId,
            [done, devId, name] { done(devId, name); }, failed);
    };
}

} // namespace

void JarvoSmartBleMesh::addSIGMeshSubDevice(const std::string& uuid, const std::string& devKey,
    const std::string& nodeId, const std::string& productId, const std::string& ver, const std::string& mac,
    bool isFK, const std::string& companyId, const std::string& venderId, NodeSuccess success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::string&, const std::string&>(success, failure);
    meshService()->addSIGMeshSubDevice(m_meshId, m_homeId, uuid, devKey, nodeId, productId, ver, mac, companyId,
        venderId, isFK, readBack(m_meshId, done, failed), failed);
}

void JarvoSmartBleMesh::addSubDevice(const std::string& uuid, std::int64_t homeId, const std::string& authKey,
    unsigned node, const std::string& productKey, const std::string& ver, NodeSuccess success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::string&, const std::string&>(success, failure);
    meshService()->addSubDevice(m_meshId, homeId, uuid, authKey, JVBLEMeshNodeId::cloudText(node), productKey, ver,
        readBack(m_meshId, done, failed), failed);
}

void JarvoSmartBleMesh::getMultiNodeAddressFromServerWithNumber(std::int64_t number, ValueSuccess success,
    Failure failure)
{
    meshService()->getSIGMeshAddressIdNumber(number, m_meshId, std::move(success), std::move(failure));
}

void JarvoSmartBleMesh::getSIGMeshNodeAddressFromServer(IntSuccess success, Failure failure)
{
    meshService()->getSIGMeshAddressFromServerByMeshId(m_meshId, std::move(success), std::move(failure));
}

void JarvoSmartBleMesh::getSIGMeshSourceAddressFromServer(IntSuccess success, Failure failure)
{
    meshService()->getSIGMeshSourceAddressFromServerByMeshId(m_meshId, std::move(success), std::move(failure));
}

void JarvoSmartBleMesh::getSubDeviceListFromCloud(DevicesSuccess success, Failure failure)
{
    meshService()->getMeshSubDeviceListFromCloudWithMeshId(m_meshId, std::move(success), std::move(failure));
}

void JarvoSmartBleMesh::getSubDeviceFromCloudWithDeviceId(const std::string& devId, DeviceSuccess success,
    Failure failure)
{
    JarvoSmartDevice::syncSubDeviceInfoWithGatewayId(m_meshId, devId,
        [devId, success] {
            auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
            if (success)
                success(device ? device->deviceModel() : nullptr);
        },
        std::move(failure));
}

void JarvoSmartBleMesh::updateMeshName(const std::string& name, Success success, Failure failure)
{
    meshService()->updateMeshNameWithMeshId(m_meshId, name, std::move(success), std::move(failure));
}

void JarvoSmartBleMesh::removeMesh(Success success, Failure failure)
{
    meshService()->removeMeshWithMeshId(m_meshId, std::move(success), std::move(failure));
}

void JarvoSmartBleMesh::renameMeshSubDevice(const std::string& devId, const std::string& name, Success success,
    Failure failure)
{
    meshService()->renameMeshSubDeviceWithMeshId(m_meshId, devId, name,
        [devId, name, success] {
            if (auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId))
                device->setName(name);
            JVSDKNotification::jvsdk_postNotificationName_object(kNotificationGatewayInfoUpdate,
                JVNotificationPayload::make(Value::dict({ { "gwId", devId } })));
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartBleMesh::removeMeshSubDevice(const std::string& devId, Success success, Failure failure)
{
    meshService()->removeMeshSubDeviceWithMeshId(m_meshId, devId,
        [devId, success] {
            JVHomeCacheService::sharedInstance()->removeDeviceWithDevId(devId);
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartBleMesh::removeMeshSubDeviceWithGatewayId(const std::string& gatewayId, const std::string& subDeviceId,
    Success success, Failure failure)
{
    meshService()->removeMeshSubDeviceWithGatewayId(gatewayId, subDeviceId,
        [subDeviceId, success] {
            JVHomeCacheService::sharedInstance()->removeDeviceWithDevId(subDeviceId);
            if (success)
                success();
        },
        std::move(failure));
}

// Roads ---------------------------------------------------------------------

Value JarvoSmartBleMesh::exclusionDps(const Value& dps)
{
    if (dps.contains("109") && hasAny(dps, { "101", "102", "103" })) {
        Value out = dps;
        out.remove("109");
        return out;
    }
    return dps;
}

bool JarvoSmartBleMesh::supportPublishRaw(const Value& dps)
{
    return hasAny(dps, { "111", "112", "113", "114", "115", "116", "117", "118" });
}

Value JarvoSmartBleMesh::createNewDpsWithDps(const Value& dps)
{
    Value out = dps.isDictionary() ? dps : Value::dict();
    if (dps.contains("109")) {
        if (jvsdk_toString(dps["109"]).value_or("") == "white") {
            out.set("108", 24);
            out.set("104", 0);
            out.set("105", 100);
        } else {
            out.set("108", 224);
        }
    } else if (dps.contains("3")) {
        out.set("108", 4);
    } else if (hasAny(dps, { "101", "102", "103" })) {
        out.set("108", 224);
    } else if (hasAny(dps, { "104", "105" })) {
        out.set("108", 24);
    }
    out.remove("110");
    return out;
}

std::string JarvoSmartBleMesh::getMeshPublishGatewayPv() const
{
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(m_homeId)) {
        if (device->deviceType() != 6 || device->capability() == 0)
            continue;
        const auto& wifi = device->moduleMap().wifi;
        if (!wifi || !wifi->isOnline || jvsdk_toBool(device->originJson()["virtual"]))
            continue;
        return wifi->pv;
    }
    return "";
}

bool JarvoSmartBleMesh::linkReachesGroup(const std::string& localId) const
{
    std::uint32_t address = JVBLEMeshNodeId::addressOfText(localId);
    auto cache = JVHomeCacheService::sharedInstance();
    for (const auto& group : cache->getGroupListWithHomeId(m_homeId)) {
        if (!group || group->meshId() != m_meshId || JVBLEMeshNodeId::addressOfText(group->localId()) != address)
            continue;
        for (const auto& member : cache->getDeviceListWithGroupId(group->groupIdValue()))
            if (member && !member->isMeshBleOnline())
                return false;
        return true;
    }
    return true;
}

void JarvoSmartBleMesh::publishNodeId(const std::string& nodeId, const std::string& pcc, const Value& dps,
    Success success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    std::string usePcc = pcc;
    std::shared_ptr<JarvoSmartDeviceModel> target;
    unsigned node = (JVBLEMeshNodeId::addressOfText(nodeId) >> 8) & 0xFF;
    if (auto type = JVBLEMeshDPSHub::sharedInstance()->checkPcc(dps)) {
        for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(m_homeId)) {
            if (device->deviceType() != 6 || node == 0 || JVBLEMeshNodeId::fromRecord(device->nodeId()) != node)
                continue;
            target = device;
            std::stringstream parts(device->vendorInfo());
            for (std::string part; std::getline(parts, part, ',');) {
                if (part.size() == 4 && part.substr(2, 2) == *type) {
                    usePcc = part;
                    break;
                }
            }
            break;
        }
    }
    Value sendable = exclusionDps(dps);
    if (JVBLEMeshLink::loggedIn() && target && target->isMeshBleOnline()) {
        if (!JVBLEMeshDPSHub::sharedInstance()->sendCommandWithNodeId(nodeId, usePcc, sendable, false))
            return failed(illegalDps());
        return done();
    }
    if (supportPublishRaw(sendable)) {
        auto raw = JVBLEMeshDPSHub::sharedInstance()->rawFor(nodeId, usePcc, sendable, false);
        if (!raw)
            return failed(illegalDps());
        return publishRawDataWithRaw(*raw, usePcc, done, failed);
    }
    JVMeshMQTTRoad::publish(createNewDpsWithDps(sendable), hex2(long(node)), m_meshId, usePcc,
        getMeshPublishGatewayPv(), false, 5, done, failed);
}

void JarvoSmartBleMesh::multiPublishWithLocalId(const std::string& localId, const std::string& pcc, const Value& dps,
    Success success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    Value sendable = exclusionDps(dps);
    // As for one node: a member out of the link's reach makes it the gateway's.
    if (JVBLEMeshLink::loggedIn() && linkReachesGroup(localId)) {
        if (!JVBLEMeshDPSHub::sharedInstance()->sendCommandWithNodeId(localId, pcc, sendable, true))
            return failed(illegalDps());
        return done();
    }
    if (supportPublishRaw(sendable)) {
        auto raw = JVBLEMeshDPSHub::sharedInstance()->rawFor(localId, pcc, sendable, true);
        if (!raw)
            return failed(illegalDps());
        return publishRawDataWithRaw(*raw, pcc, done, failed);
    }
    JVMeshMQTTRoad::publish(createNewDpsWithDps(sendable), hex2(long(JVBLEMeshNodeId::addressOfText(localId))),
        m_meshId, pcc, getMeshPublishGatewayPv(), true, 5, done, failed);
}

void JarvoSmartBleMesh::broadcastDps(const Value& dps, const std::string& pcc, Success success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    if (JVBLEMeshLink::loggedIn()) {
        if (!JVBLEMeshDPSHub::sharedInstance()->sendCommandWithNodeId("65535", pcc, dps, false))
            return failed(illegalDps());
        return done();
    }
    JVMeshMQTTRoad::publish(dps, "", m_meshId, pcc, getMeshPublishGatewayPv(), false, 5, done, failed);
}

void JarvoSmartBleMesh::getSubDeviceDps(const std::string& nodeId, const std::string& pcc, const Value& dpIdList,
    Success success, Failure failure)
{
    JVMeshMQTTRoad::publish(Value::dict({ { "devId", nodeId }, { "dpId", dpIdList }, { "pcc", pcc } }), nodeId, m_meshId,
        pcc, getMeshPublishGatewayPv(), false, 24, std::move(success), std::move(failure));
}

void JarvoSmartBleMesh::publishRawDataWithRaw(const std::string& raw, const std::string& pcc,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    Bytes bytes = jvsdk_dataFromHexString(raw);
    JVMeshMQTTRoad::publish(Value::dict({ { "raw", base64Encode(bytes) } }), "", m_meshId, pcc,
        getMeshPublishGatewayPv(), false, 28, std::move(success), std::move(failure));
}
