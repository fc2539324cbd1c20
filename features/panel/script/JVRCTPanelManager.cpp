#include "features/panel/script/JVRCTPanelManager.h"

#include "features/panel/script/JVRCTBridge.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptRuntime.h"
#include "sdk/device/Model/JarvoSmartDeviceInfo.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTPanelManager)

namespace {

constexpr const char* kLinkageTimeUpdate = "KNotificationLinkageTimeUpdate";
constexpr const char* kUpdateBluetoothState = "kNotificationUpdateBluetoothState";

Value payloadOf(const NSNotification& n)
{
    Value value = JVNotificationPayload::valueOf(n);
    return value.isNil() ? n.userInfo : value;
}

} // namespace

const std::vector<std::string>& JVRCTPanelManager::exportedMethodNames()
{
    static const std::vector<std::string> names = { "getPanelInfo", "getDpDataFromDevice", "getDpsWithDevId",
        "putDpData", "putMqttDpData", "putLocalDpData", "calculateWhiteModeColor", "getDevInfo", "getDevProperty",
        "gotoDeviceWifiNetworkMonitor", "deleteDeviceInfo", "getDpDataFromMeshDevice", "getMeshDeviceInfoByNodeId",
        "gotoBlePermissions", "getBleManagerState", "setDevProperty", "apiRequest", "getSubDeviceList",
        "getRoomsInCurrentHome", "addDeviceToRoom", "removeSubDevice", "renameSubDeviceName", "apiRNRequest",
        "showDeviceMenu", "goToAlarmListActivity", "gotoDpAlarm", "evilTransform", "calculationDistance",
        "updateLocation", "gcj02ToWgs84Location", "getBleRssi", "getDeviceList", "aes128EncryptedStringWithPassword",
        "aes128DecryptedStringWithPassword", "postBleChannelCommand", "activeSubDeviceWithGwId",
        "stopActiveSubDeviceWithGwId", "pushToNextPageWithDeviceId", "getPlayStatus", "getDpDataFromClient",
        "disablePopGesture", "enablePopGesture", "removeDevice", "renameTitle", "checkUpdate", "removeGW",
        "startBLEListening", "getDpValueTexts", "gotoSubDeviceActivator", "gotoSearchSubDevice" };
    return names;
}

std::vector<std::string> JVRCTPanelManager::supportedEvents() const
{
    return { "deviceLocalStateChange", "deviceStateChange", "linkageTimeUpdate", "deviceChanged", "dpDataChange",
        "subDevDpDataChange", "wifiSubDevDpDataChange", "bluetoothChange", "speakerMqttEventData", "subDevAddOrRemove",
        "subDevInfoUpdate", "activatorDidReceiveDevice" };
}

JVRCTPanelManager::JVRCTPanelManager()
{
    for (const auto& name : exportedMethodNames())
        exportMethod(name, [this, name](const ScriptCall& call) {
            auto impl = m_impls.find(name);
            if (impl == m_impls.end()) {
                ScriptRuntime::log("warn", "method " + name + " of " + className() + " is not implemented");
                return;
            }
            impl->second(call);
        });
    registerImplementations();
    observeNotifications();
}

JVRCTPanelManager::~JVRCTPanelManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

void JVRCTPanelManager::implement(const std::string& name, Impl impl)
{
    m_impls[name] = std::move(impl);
}

void JVRCTPanelManager::registerImplementations()
{
    registerDataPointMethods();
    registerInfoMethods();
    registerDeviceMethods();
    registerNavigationMethods();
    registerUtilityMethods();
}

std::shared_ptr<JVRCTPanelContext> JVRCTPanelManager::context() const
{
    return JVRCTBridge::panelContextOf(bridge());
}

std::string JVRCTPanelManager::devId() const
{
    auto c = context();
    return c ? c->devId() : std::string();
}

std::string JVRCTPanelManager::gwId() const
{
    auto c = context();
    return c ? c->gwId() : std::string();
}

std::string JVRCTPanelManager::groupId() const
{
    auto c = context();
    return c ? c->groupId() : std::string();
}

bool JVRCTPanelManager::isGroup() const
{
    return !groupId().empty();
}

bool JVRCTPanelManager::isVDevice() const
{
    auto c = context();
    return c && c->isVDevice();
}

std::shared_ptr<JVRCTPanelDeviceKit> JVRCTPanelManager::kit() const
{
    return JVRCTPanelDeviceKit::shared();
}

bool JVRCTPanelManager::ownsDevice(const std::string& id) const
{
    std::string own = devId();
    if (own.empty() || id.empty())
        return false;
    if (id == own)
        return true;
    auto k = kit();
    auto record = k ? k->deviceWithId(id) : nullptr;
    return record && record->parentId() == own;
}

std::shared_ptr<JarvoSmartHomeModel> JVRCTPanelManager::currentHome() const
{
    auto k = kit();
    return k ? k->currentHome() : nullptr;
}

void JVRCTPanelManager::panelContextDidSetup()
{
    auto k = kit();
    if (!k)
        return;
    m_smartDevice = k->deviceWithId(devId());
    m_smartGroup = isGroup() ? k->groupWithId(Value(groupId()).intValue()) : nullptr;
    m_meshGroup = isGroup() ? k->meshGroupWithId(Value(groupId()).intValue()) : nullptr;
}

Value JVRCTPanelManager::getDevInfoFromDeviceModel(const std::shared_ptr<JarvoSmartDeviceModel>& device)
{
    return device ? JarvoSmartDeviceInfo::panelForm(*device) : Value();
}

void JVRCTPanelManager::emitBoth(const std::string& name, const Value& body)
{
    if (auto c = context())
        c->eventDispatcher(name, body);
    sendEventWithName(name, body);
}

void JVRCTPanelManager::event_dpDataChange(const Value& dps)
{
    if (dps.isNilOrNull() || m_panelChanged)
        return;
    emitBoth("dpDataChange", dps);
}

void JVRCTPanelManager::event_subDevAddOrRemove(const Value& body)
{
    emitBoth("subDevAddOrRemove", body);
}

void JVRCTPanelManager::event_subDevInfoUpdate(const Value& body)
{
    emitBoth("subDevInfoUpdate", body);
}

void JVRCTPanelManager::activator_didReceiveDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::optional<NSError>& error)
{
    Value body = Value::dict({ { "data", device ? getDevInfoFromDeviceModel(device) : Value::dict() } });
    if (error)
        body.set("error", Value::dict({ { "code", Value(error->code()) }, { "message", error->message() } }));
    emitBoth("activatorDidReceiveDevice", body);
}

void JVRCTPanelManager::observeNotifications()
{
    auto& center = NSNotificationCenter::defaultCenter();
    // Handlers capture the module raw: the owner token dies with the module,
    // and the centre never calls an observer whose owner is gone.
    JVRCTPanelManager* self = this;
    auto recordOf = [self](const std::string& id) {
        auto k = self->kit();
        return k && !id.empty() ? k->deviceWithId(id) : nullptr;
    };
    // A device under a sub-gateway of this panel's device has a node id of
    // "<sub-gateway node id>-v-<own part>".
    auto underSubGateway = [self, recordOf](const std::string& id) {
        auto mine = self->m_smartDevice ? self->m_smartDevice->nodeId() : std::string();
        auto record = recordOf(id);
        if (mine.empty() || !record)
            return false;
        auto node = record->nodeId();
        auto at = node.find("-v-");
        return at != std::string::npos && node.substr(0, at) == mine;
    };

    center.addObserver(m_observerOwner, kLinkageTimeUpdate,
        [self](const NSNotification&) { self->emitBoth("linkageTimeUpdate", Value()); });
    center.addObserver(m_observerOwner, kUpdateBluetoothState, [self](const NSNotification& n) {
        self->emitBoth("bluetoothChange", Value::dict({ { "state", payloadOf(n).boolValue() } }));
    });
    center.addObserver(m_observerOwner, kNotificationSpeakerMqttEvent, [self](const NSNotification& n) {
        Value message = payloadOf(n);
        if (message["devId"].stringValue() == self->devId() && !self->devId().empty())
            self->emitBoth("speakerMqttEventData", message);
    });
    center.addObserver(m_observerOwner, kNotificationZigbeeAddDevice, [self, recordOf, underSubGateway](const NSNotification& n) {
        std::string id = payloadOf(n)["devId"].stringValue();
        auto record = recordOf(id);
        bool child = record && !self->devId().empty() && record->parentId() == self->devId();
        if (child || underSubGateway(id))
            self->event_subDevAddOrRemove(Value::dict({ { "devId", id }, { "action", "add" },
                { "devInfo", getDevInfoFromDeviceModel(record) } }));
    });
    center.addObserver(m_observerOwner, kNotificationGatewayRemoved, [self](const NSNotification& n) {
        Value payload = payloadOf(n);
        std::string id = payload["gwId"].stringValue();
        // The cache has dropped the record by now, so no parent can be
        // checked: every panel hears of every removal.
        if (id.empty())
            return;
        self->event_subDevAddOrRemove(Value::dict({ { "devId", id }, { "action", "rm" } }));
    });
    center.addObserver(m_observerOwner, kNotificationGatewayInfoUpdate, [self, recordOf, underSubGateway](const NSNotification& n) {
        std::string id = payloadOf(n)["gwId"].stringValue();
        auto record = recordOf(id);
        bool child = record && !self->devId().empty() && record->parentId() == self->devId();
        if (child || underSubGateway(id))
            self->event_subDevInfoUpdate(Value::dict({ { "devId", id }, { "devInfo", getDevInfoFromDeviceModel(record) } }));
    });
    center.addObserver(m_observerOwner, kNotificationGroupDpsUpdate, [self](const NSNotification& n) {
        Value payload = payloadOf(n);
        bool mine = (!self->gwId().empty() && payload["gwId"].stringValue() == self->gwId())
            || (!self->groupId().empty() && payload["groupId"].stringValue() == self->groupId());
        if (!mine)
            return;
        Value dps = payload["dps"];
        if (dps.isNilOrNull() && self->m_smartDevice)
            dps = self->m_smartDevice->dps();
        self->event_dpDataChange(dps);
    });
    center.addObserver(m_observerOwner, kNotificationMeshDeviceDpsUpdate, [self](const NSNotification& n) {
        Value report = payloadOf(n)["dps"];
        Value dps = report["dps"];
        if (dps.isNilOrNull())
            return;
        if (self->m_smartDevice && self->m_smartDevice->deviceType() == 6) {
            long cid = std::strtol(report["cid"].stringValue().c_str(), nullptr, 16);
            if (cid != Value(self->m_smartDevice->nodeId()).intValue())
                return;
        }
        self->event_dpDataChange(dps);
    });
}
