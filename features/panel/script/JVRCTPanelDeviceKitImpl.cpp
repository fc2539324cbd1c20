#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/script/JVRNSoundUtil.h"

#include <atomic>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/JVDeviceDetailProtocol.h"
#include "features/panel/JVTimerProtocol.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleMixBridge.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "uikit/core/JXProgressUtils.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Firmware/JVFirmwareService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

namespace {

NSError missingDevice()
{
    return jvsdk_errorWithErrorCode(1501, "device id invalid");
}

// Keeps the object that runs an operation alive until it has answered,
// then lets it go (the blocks may be held by the object itself).
template<class Object>
std::pair<std::function<void(const Value&)>, std::function<void(const NSError&)>> heldBy(
    std::shared_ptr<Object> object, JVRCTPanelDeviceKit::Success success, JVRCTPanelDeviceKit::Failure failure)
{
    auto hold = std::make_shared<std::shared_ptr<Object>>(std::move(object));
    auto ok = [hold, success](const Value& result) {
        auto keep = std::move(*hold);
        if (success)
            success(result);
    };
    auto bad = [hold, failure](const NSError& error) {
        auto keep = std::move(*hold);
        if (failure)
            failure(error);
    };
    return { ok, bad };
}

void failLater(const JVRCTPanelDeviceKit::Failure& failure, NSError error)
{
    DispatchQueue::main()->async([failure, error] {
        if (failure)
            failure(error);
    });
}

} // namespace

std::shared_ptr<JarvoSmartDeviceModel> JVRCTPanelDeviceKitImpl::deviceWithId(const std::string& devId)
{
    return devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

std::shared_ptr<JarvoSmartGroupModel> JVRCTPanelDeviceKitImpl::groupWithId(std::int64_t groupId)
{
    return groupId == 0 ? nullptr : JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(groupId);
}

std::shared_ptr<JarvoSmartGroupModel> JVRCTPanelDeviceKitImpl::meshGroupWithId(std::int64_t groupId)
{
    return groupId == 0 ? nullptr : JarvoSmartBleMeshGroup::meshGroupWithGroupId(groupId)->meshGroupModel();
}

std::shared_ptr<JarvoSmartHomeModel> JVRCTPanelDeviceKitImpl::currentHome()
{
    return JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JVRCTPanelDeviceKitImpl::devicesOfHome(std::int64_t homeId)
{
    return JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId);
}

std::vector<std::shared_ptr<JarvoSmartRoomModel>> JVRCTPanelDeviceKitImpl::roomsOfHome(std::int64_t homeId)
{
    return JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(homeId);
}

std::string JVRCTPanelDeviceKitImpl::userId()
{
    return JarvoUser::isLogin() ? JarvoUser::sharedInstance()->uid() : std::string();
}

std::string JVRCTPanelDeviceKitImpl::appKey()
{
    auto config = JVCustomConfig::sharedInstance();
    return config && config->jvAppKey() ? *config->jvAppKey() : std::string();
}

std::int64_t JVRCTPanelDeviceKitImpl::appId()
{
    auto config = JVCustomConfig::sharedInstance();
    return config ? config->appId() : 0;
}

bool JVRCTPanelDeviceKitImpl::isAdminOfCurrentHome()
{
    auto home = currentHome();
    return home && home->admin();
}

Value JVRCTPanelDeviceKitImpl::groupProductInfo(const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    return group ? group->productInfo() : Value();
}

std::int64_t JVRCTPanelDeviceKitImpl::kvInt(const std::string& key)
{
    return JVSLKVOperator::intValueForKey(key).intValue();
}

void JVRCTPanelDeviceKitImpl::publishDps(const std::string& devId, const Value& dps, Mode mode, Success success,
    Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device)
        return failLater(failure, missingDevice());
    auto [ok, bad] = heldBy(device, std::move(success), std::move(failure));
    device->publishDps(dps, unsigned(mode), [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::publishGroupDps(std::int64_t groupId, const Value& dps, Success success, Failure failure)
{
    auto group = JarvoSmartGroup::groupWithGroupId(std::to_string(groupId));
    if (!group)
        return failLater(failure, jvsdk_errorWithErrorCode(1501, "group id invalid"));
    auto [ok, bad] = heldBy(group, std::move(success), std::move(failure));
    group->publishDps(dps, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::publishSigMeshDps(const std::string& nodeId,
    const std::vector<JarvoSmartSchemaModel>& schema, const std::string& pcc, const Value& dps, Success success,
    Failure failure)
{
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // Without a proxy logged in the node is out of reach, as any road the kit cannot take.
    if (!manager->isLogin())
        return failLater(failure, notAvailable());
    auto [ok, bad] = heldBy(manager, std::move(success), std::move(failure));
    manager->publishDps(nodeId, schema, dps, pcc, true, [ok, bad](Status sent) {
        // Always on a later turn: a refusal comes back at once.
        DispatchQueue::main()->async([ok, bad, sent] {
            if (sent)
                ok(Value());
            else
                bad(sent.error());
        });
    });
}

void JVRCTPanelDeviceKitImpl::publishMeshNodeDps(const std::string& address, const std::string& pcc, const Value& dps,
    Success success, Failure failure)
{
    // The current home's proprietary mesh chooses the road.
    auto mesh = JarvoSmartBleMesh::current();
    if (!mesh)
        return failLater(failure, notAvailable());
    auto [ok, bad] = heldBy(mesh, std::move(success), std::move(failure));
    mesh->publishNodeId(address, pcc, dps, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::publishMeshGroupDps(const std::string& localId, const std::string& pcc, const Value& dps,
    Success success, Failure failure)
{
    auto mesh = JarvoSmartBleMesh::current();
    if (!mesh)
        return failLater(failure, notAvailable());
    auto [ok, bad] = heldBy(mesh, std::move(success), std::move(failure));
    mesh->multiPublishWithLocalId(localId, pcc, dps, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::publishBleMeshGroupDps(std::int64_t groupId, const Value& dps, Success success,
    Failure failure)
{
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(groupId);
    auto [ok, bad] = heldBy(group, std::move(success), std::move(failure));
    group->publishDps(dps, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::queryDps(const std::string& devId, const Value& dpIds, Success success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device)
        return failLater(failure, missingDevice());
    auto [ok, bad] = heldBy(device, std::move(success), std::move(failure));
    device->getInitiativeQueryDpsInfoWithDpsArray(dpIds, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::publishCustomMessage(const std::string& devId, const Value& data, int protocol,
    Success success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device)
        return failLater(failure, missingDevice());
    auto [ok, bad] = heldBy(device, std::move(success), std::move(failure));
    device->publishCustomMessageWithData(data, protocol, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::renameDevice(const std::string& devId, const std::string& name, Success success,
    Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device)
        return failLater(failure, missingDevice());
    auto [ok, bad] = heldBy(device, std::move(success), std::move(failure));
    device->updateName(name, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::removeDevice(const std::string& devId, Success success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device)
        return failLater(failure, missingDevice());
    auto [ok, bad] = heldBy(device, std::move(success), std::move(failure));
    device->remove([ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::removeMeshNode(const std::string& devId, Success success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device)
        return failLater(failure, missingDevice());
    auto [ok, bad] = heldBy(device, std::move(success), std::move(failure));
    // A kick-out that could not be sent does not undo the cloud's removal.
    if (auto node = std::dynamic_pointer_cast<JarvoSmartBLEMeshDevice>(device->batchedDevice()))
        return node->removeTellingNode([ok](const std::optional<NSError>&) { ok(Value()); }, bad);
    // A SIG mesh node's own class takes its road (the cloud, its proxy).
    device->remove([ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::firmwareUpgradeInfo(const std::string& devId, Success success, Failure failure)
{
    auto model = deviceWithId(devId);
    if (!model)
        return failLater(failure, missingDevice());
    auto service = std::make_shared<JVFirmwareService>();
    auto [ok, bad] = heldBy(service, std::move(success), std::move(failure));
    service->checkFirmwareUpgradeInfo(*model,
        [ok](const JVFirmwareService::Info&, const JVFirmwareService::Info&) { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::subDevices(const std::string& devId, Success success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device)
        return failLater(failure, missingDevice());
    auto [ok, bad] = heldBy(device, std::move(success), std::move(failure));
    device->getSubDeviceListFromCloudWithSuccess(
        [ok](const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& records) {
            Value list = Value::array();
            for (const auto& record : records)
                if (record)
                    list.append(record->originJson().isDictionary() ? record->originJson()
                                                                    : Value::dict({ { "devId", record->devId() } }));
            ok(list);
        },
        bad);
}

void JVRCTPanelDeviceKitImpl::addDeviceToRoom(std::int64_t roomId, std::int64_t homeId, const std::string& devId,
    Success success, Failure failure)
{
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    if (!room)
        return failLater(failure, jvsdk_errorWithErrorCode(1501, "room id invalid"));
    auto [ok, bad] = heldBy(room, std::move(success), std::move(failure));
    room->addDeviceWithDeviceId(devId, [ok] { ok(Value()); }, bad);
}

void JVRCTPanelDeviceKitImpl::request(const std::string& apiName, const Value& postData, const Value& getData,
    const std::string& version, Success success, Failure failure)
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    m_request->requestWithApiName(apiName, postData, getData, version, std::move(success), std::move(failure));
}

bool JVRCTPanelDeviceKitImpl::openScreen(const std::string& screen, const Value& params)
{
    if (screen == "panel") {
        auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
        auto device = deviceWithId(params["devId"].stringValue());
        if (!panels || !device)
            return false;
        panels->gotoPanelViewControllerWithDevice(device, nullptr, Value(), Value());
        return true;
    }
    if (screen == "networkCheck") {
        auto detail = JVModule::serviceOfProtocol<JVDeviceDetailProtocol>();
        std::string devId = params["devId"].stringValue();
        return detail && deviceWithId(devId) && detail->gotoDeviceDetailNetworkViewControllerWithDeviceId(devId);
    }
    if (screen == "timerList" || screen == "dpTimer") {
        auto timers = JVModule::serviceOfProtocol<JVTimerProtocol>();
        if (!timers)
            return false;
        return screen == "timerList" ? timers->goToAlarmListActivity(params) : timers->gotoDpAlarm(params);
    }
    if (screen == "subDeviceActivator") {
        // The pairing module is reached by name: it builds on this one.
        auto pairing = JVModule::serviceOfProtocol("JVActivatorProtocol");
        std::string gwId = params["gwId"].stringValue();
        std::string subProductId = params["subProductId"].stringValue();
        const char* selector = subProductId.empty() ? "gotoSubDeviceCategoriesWithGatewayId:"
                                                    : "subDevicePrepareViewWithGatewayId:subProductId:";
        if (!pairing || !deviceWithId(gwId) || !JVModuleMixBridge::resolvedTargetForSelector(pairing, selector))
            return false;
        std::vector<std::any> args { std::any(gwId) };
        if (!subProductId.empty())
            args.push_back(std::any(subProductId));
        (void)JVModuleMixBridge::performSelector(pairing, selector, args);
        return true;
    }
    if (screen == "subDeviceSearch") {
        // Through the pairing module's route: it asks for the home's rights.
        std::string gwId = params["gwId"].stringValue();
        auto routes = JVModule::routeService();
        return routes && deviceWithId(gwId)
            && routes->openRoute("activator_sub_device_search", Value::dict({ { "gwId", gwId } }), JVRouteOrigin::App);
    }
    if (screen == "bluetoothSettings") {
        // The system's own settings: opened as the other settings links are,
        // the app's routes know only its own screens. Where nothing takes
        // the link the user is told where to go instead of seeing nothing.
        auto app = UIApplication::sharedApplication();
        if (!app)
            return false;
        app->openURL(jv_appPrefsBLE(), Value::dict(), [](bool opened) {
            if (!opened)
                JXProgressUtils::showError(jv_localized("jv_ble_settings_not_opened"));
        });
        return true;
    }
    return false;
}

void JVRCTPanelDeviceKitImpl::bleRssi(const std::string& uuid, std::function<void(int rssi)> done, Failure failure)
{
    JarvoSmartBLEManager::sharedInstance()->readPeripheralRSSI(uuid, std::move(done), std::move(failure));
}

void JVRCTPanelDeviceKitImpl::querySigMeshDps(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::vector<std::string>& dpIds)
{
    if (device)
        JarvoSmartSIGMeshManager::sharedInstance()->queryDps(*device, dpIds);
}

void JVRCTPanelDeviceKitImpl::querySigMeshStatus(const std::shared_ptr<JarvoSmartDeviceModel>& device)
{
    if (device)
        JarvoSmartSIGMeshManager::sharedInstance()->getDeviceStatus(*device);
}

bool JVRCTPanelDeviceKitImpl::meshLoggedIn()
{
    return JVBLEMeshManager::sharedInstance()->isLogin();
}

void JVRCTPanelDeviceKitImpl::queryMeshSensor(std::uint32_t address, const std::vector<int>& dpIds, const std::string& pcc)
{
    JVBLEMeshManager::sharedInstance()->getSensorState(address, dpIds, pcc);
}

void JVRCTPanelDeviceKitImpl::publishMeshRaw(const std::string& raw, const std::string& pcc)
{
    auto mesh = JarvoSmartBleMesh::current();
    if (!mesh)
        return;
    // The mesh object lives until the gateway has answered.
    mesh->publishRawDataWithRaw(raw, pcc, [mesh] {}, [mesh](const NSError&) {});
}

std::string JVRCTPanelDeviceKitImpl::meshId()
{
    return JVCurrentMesh::meshId();
}

std::string JVRCTPanelDeviceKitImpl::sigMeshId()
{
    auto home = currentHome();
    if (!home)
        return {};
    auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(home->homeId(), true);
    return mesh ? mesh->meshId() : std::string();
}

bool JVRCTPanelDeviceKitImpl::bluetoothPoweredOn()
{
    // One radio under every central: the single-device kit's reads it.
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
    return agent && agent->isPoweredOn();
}

void JVRCTPanelDeviceKitImpl::startBleListening()
{
    JarvoSmartBLEManager::sharedInstance()->startListening(true);
}

JVRCTPanelDeviceKit::BleChannelSend JVRCTPanelDeviceKitImpl::bleChannelCommand(const std::string& uuid,
    const std::string& command, std::function<void(const std::string& reply)> reply)
{
    auto ble = JarvoSmartBLEManager::sharedInstance();
    if (!ble->isBLEChannelDeviceConnect(uuid))
        return BleChannelSend::NotConnected;
    if (command != "start" && command != "stop")
        return BleChannelSend::UnknownCommand;
    // The reply is heard once, and the block is in place before the
    // request goes, so a quick reply is not lost.
    auto once = std::make_shared<std::atomic<bool>>(false);
    ble->setCompletionBlock([once, reply](const std::string& text) {
        if (!once->exchange(true) && reply)
            reply(text);
    }, uuid);
    bool sent = command == "start" ? ble->appApplyLaunch(uuid) : ble->appMandatoryTrans(uuid);
    return sent ? BleChannelSend::Sent : BleChannelSend::NotConnected;
}

bool JVRCTPanelDeviceKitImpl::soundEnabled() { return JVRNSoundUtil::soundEnabled(); }

// The option and the switch were checked by the caller.
void JVRCTPanelDeviceKitImpl::playCommandSound() { JVRNSoundUtil::playSound(2, true); }

class JVRCTPanelDeviceKitImpl::PairingListener : public JarvoSmartActivatorDelegate {
public:
    explicit PairingListener(PairingReport report) : m_report(std::move(report)) {}
    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::optional<NSError>& error) override
    {
        if (m_report)
            m_report(device, error);
    }

private:
    PairingReport m_report;
};

void JVRCTPanelDeviceKitImpl::startSubDevicePairing(const std::string& gwId, double timeout, PairingReport report)
{
    // A new listener: whatever the earlier run still says goes nowhere.
    m_pairing = std::make_shared<PairingListener>(std::move(report));
    auto activator = JarvoSmartActivator::sharedInstance();
    activator->setDelegate(m_pairing);
    activator->activeSubDeviceWithGwId(gwId, timeout);
}

void JVRCTPanelDeviceKitImpl::stopSubDevicePairing(const std::string& gwId)
{
    auto activator = JarvoSmartActivator::sharedInstance();
    if (m_pairing)
        activator->setDelegate(m_pairing);
    activator->stopActiveSubDeviceWithGwId(gwId);
}
