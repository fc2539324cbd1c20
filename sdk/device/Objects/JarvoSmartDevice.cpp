#include "sdk/device/Objects/JarvoSmartDevice.h"

#include <cstdio>
#include <mutex>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/upload/JVUploadService.h"
#include "sdk/device/Objects/JVDevicePublishRoad.h"
#include "sdk/device/Objects/JVDeviceClassPreference.h"
#include "sdk/device/Objects/JVPendingBluetoothDevice.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVDeviceService.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVDpStandardizeService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVLanDeviceLink.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"

JV_REGISTER_CLASS(JarvoSmartDevice);

namespace {

struct DeviceClass {
    std::string name;
    JVCanHandleMessage canHandle;
};

std::mutex g_registryLock;
std::vector<DeviceClass>& registry()
{
    static std::vector<DeviceClass> classes;
    return classes;
}

NSError systemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

NSError deviceRecordGone()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorNotExists, "the device is no longer in the home cache");
}

// Whether an MQTT message speaks for the device `devId`: one with its own id,
// or one of its gateway's whose body names it (by node id in "cid", else by
// "devId"), as a gateway answers for its sub-devices. Any other device's
// message would change this device's state.
bool speaksFor(const JarvoSmartResponseMessageModel& message, const std::string& devId,
    const JarvoSmartDeviceModel* record)
{
    if (message.devId() == devId)
        return true;
    if (!record || record->parentId().empty() || message.devId() != record->parentId())
        return false;
    const Value& body = message.message();
    if (!body.isDictionary())
        return false;
    std::string cid = jvsdk_toString(body["cid"]).value_or("");
    if (!cid.empty())
        return cid == record->nodeId();
    return jvsdk_toString(body["devId"]).value_or("") == devId;
}

// Fails on the main queue: at once when already there.
void failOnMain(const JarvoSmartDevice::FailureBlock& failure, const NSError& error)
{
    JVOnceOnMain::fail(failure, error);
}

} // namespace

void JVRegisterDevice(std::string className, JVCanHandleMessage canHandleMessage)
{
    std::lock_guard l(g_registryLock);
    registry().push_back({ std::move(className), std::move(canHandleMessage) });
}

void JVRegisterPreferredDevice(std::string className, JVCanHandleMessage canHandleMessage)
{
    std::lock_guard l(g_registryLock);
    registry().insert(registry().begin(), { std::move(className), std::move(canHandleMessage) });
}

std::string JVDeviceClassForKind(std::uint64_t deviceType)
{
    JVRegisterBluetoothDeviceKinds();
    std::lock_guard l(g_registryLock);
    for (const auto& entry : registry())
        if (ClassRegistry::shared().isSubclass(entry.name, JarvoSmartDevice::kClassName) && entry.canHandle
            && entry.canHandle(deviceType))
            return entry.name;
    return {};
}

std::shared_ptr<JarvoSmartDevice> JarvoSmartDevice::deviceWithDeviceId(const std::string& devId,
    std::string_view className)
{
    auto device = ClassRegistry::shared().createAs<JarvoSmartDevice>(className);
    if (!device || !device->initWithDeviceId(devId))
        return nullptr;
    return device;
}

bool JarvoSmartDevice::initWithDeviceId(const std::string& devId)
{
    if (devId.empty() || !JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId))
        return false;
    m_devId = devId;
    observe(kNotificationMQTTMessage, &JarvoSmartDevice::mqttMessage);
    return true;
}

JarvoSmartDevice::~JarvoSmartDevice()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::shared_ptr<JarvoSmartDeviceModel> JarvoSmartDevice::deviceModel() const
{
    return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(m_devId);
}

std::shared_ptr<JVDeviceService> JarvoSmartDevice::deviceService()
{
    if (!m_deviceService)
        m_deviceService = std::make_shared<JVDeviceService>();
    return m_deviceService;
}

NSError JarvoSmartDevice::notAvailableYet(const std::string& what)
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, what + " is not available yet");
}

// ---- notifications -------------------------------------------------------

void JarvoSmartDevice::observe(const char* name, void (JarvoSmartDevice::*handler)(const NSNotification&))
{
    auto weak = weakFromThis<JarvoSmartDevice>();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, name, [weak, handler](const NSNotification& n) {
        if (auto self = weak.lock())
            ((*self).*handler)(n);
    });
}

void JarvoSmartDevice::setDelegate(const std::shared_ptr<JarvoSmartDeviceDelegate>& delegate)
{
    m_delegate = delegate;
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
    // Custom messages stay delivered whatever the delegate does.
    observe(kNotificationMQTTMessage, &JarvoSmartDevice::mqttMessage);
    observe(kNotificationMeshDeviceDpsChange, &JarvoSmartDevice::deviceDpsUpdate);
    observe(kNotificationDeviceDpsUpdate, &JarvoSmartDevice::deviceDpsUpdate);
    observe(kNotificationGatewayRemoved, &JarvoSmartDevice::deviceRemovedNote);
    observe(kNotificationGatewayInfoUpdate, &JarvoSmartDevice::deviceInfoUpdateNote);
    observe(kNotificationDeviceInfoUpdate, &JarvoSmartDevice::deviceInfoUpdateNote);
    observe(kNotificationFirmwareUpgrade, &JarvoSmartDevice::firmwareUpgradeChange);
    observe(kNotificationFirmwareUpgradeProgress, &JarvoSmartDevice::firmwareUpgradeProgress);
    observe(kNotificationCustomMessage, &JarvoSmartDevice::signalStrength);
    observe(kNotificationProductWarning, &JarvoSmartDevice::warningInfoUpdate);
}

void JarvoSmartDevice::deviceDpsUpdate(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto d = delegate();
    if (!d || jvsdk_toString(o["devId"]).value_or("") != m_devId)
        return;
    d->device_dpsUpdate(*this, o["dps"]);
    Value codes;
    if (auto record = deviceModel()) {
        std::optional<NSError> error;
        codes = JVDpStandardizeService::standardizeReportWithDps(o["dps"], *record, &error);
        if (error)
            codes = Value();
    }
    d->device_dpCommandsUpdate(*this, codes);
}

void JarvoSmartDevice::deviceRemovedNote(const NSNotification& n)
{
    auto d = delegate();
    if (d && jvsdk_toString(JVNotificationPayload::valueOf(n)["gwId"]).value_or("") == m_devId)
        d->deviceRemoved(*this);
}

void JarvoSmartDevice::deviceInfoUpdateNote(const NSNotification& n)
{
    auto d = delegate();
    if (d && jvsdk_toString(JVNotificationPayload::valueOf(n)["gwId"]).value_or("") == m_devId)
        d->deviceInfoUpdate(*this);
}

void JarvoSmartDevice::firmwareUpgradeChange(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    std::string id = jvsdk_toString(o["devId"]).value_or("");
    if (id.empty())
        id = jvsdk_toString(o["gwId"]).value_or("");
    auto d = delegate();
    if (!d || id != m_devId)
        return;
    std::int64_t type = o.contains("firmwareType") ? jvsdk_toInt(o["firmwareType"]) : 0;
    if (o.contains("type")) {
        type = jvsdk_toInt(o["type"]);
        type = type == 1 ? 0 : type == 2 ? 9 : type;
    }
    std::int64_t status = jvsdk_toInt(o["status"]);
    d->device_type_upgradeStatus(*this, type, status);
    auto record = deviceModel();
    if (status == 2) {
        if (record)
            record->setUpgrading(true);
        d->deviceFirmwareUpgrading_type(*this, type);
    } else if (status == 3 || status == 4) {
        if (record)
            record->setUpgrading(false);
        if (status == 3)
            d->deviceFirmwareUpgradeSuccess_type(*this, type);
        else
            d->deviceFirmwareUpgradeFailure_type(*this, type);
    }
}

void JarvoSmartDevice::firmwareUpgradeProgress(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    std::string devId = jvsdk_toString(o["devId"]).value_or("");
    std::string gwId = jvsdk_toString(o["gwId"]).value_or("");
    auto record = deviceModel();
    bool sub = record && !record->parentId().empty() && !devId.empty();
    auto d = delegate();
    if (!d || (sub ? devId : gwId) != m_devId)
        return;
    std::int64_t type = o.contains("firmwareType") ? jvsdk_toInt(o["firmwareType"])
                                                   : (!devId.empty() && !gwId.empty() ? 9 : 0);
    d->device_firmwareUpgradeProgress_progress(*this, type, jvsdk_toDouble(o["progress"]));
}

void JarvoSmartDevice::signalStrength(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto d = delegate();
    if (!d || jvsdk_toString(n.userInfo["devId"]).value_or("") != m_devId || o["reqType"].stringValue() != "sigQry")
        return;
    d->device_signal(*this, std::to_string(static_cast<long>(jvsdk_toInt(o["data"]["signal"]))));
}

void JarvoSmartDevice::warningInfoUpdate(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto d = delegate();
    if (d && jvsdk_toString(o["devId"]).value_or("") == m_devId)
        d->device_warningInfoUpdate(*this, o);
}

void JarvoSmartDevice::addDelegate(const std::shared_ptr<JarvoSmartDeviceDelegate>& delegate, std::int64_t protocol)
{
    auto& set = m_delegateDict[protocol];
    for (const auto& weak : set)
        if (weak.lock() == delegate)
            return;
    set.push_back(delegate);
}

void JarvoSmartDevice::removeDelegate(const std::shared_ptr<JarvoSmartDeviceDelegate>& delegate, std::int64_t protocol)
{
    auto it = m_delegateDict.find(protocol);
    if (it == m_delegateDict.end())
        return;
    std::erase_if(it->second, [&](const auto& weak) { return weak.expired() || weak.lock() == delegate; });
}

void JarvoSmartDevice::mqttMessage(const NSNotification& n)
{
    if (m_delegateDict.empty())
        return;
    auto object = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object);
    if (!object)
        return;
    const auto& message = object->message();
    auto it = m_delegateDict.find(message.protocol());
    if (it == m_delegateDict.end())
        return;
    auto record = deviceModel();
    if (!speaksFor(message, m_devId, record.get())) {
        // Ids and the protocol only: a body may carry a camera's session.
        JV_DEVICE_LOG_DEBUG("ignored protocol " + std::to_string(message.protocol()) + " message of " + message.devId()
            + " at device " + m_devId);
        return;
    }
    JarvoSmartMQTTMessageModel model { message.protocol(), message.type(), message.message(), message.devId() };
    auto delegates = it->second;
    for (const auto& weak : delegates)
        if (auto d = weak.lock())
            d->device_didReceiveCustomMessage(*this, model);
}

void JarvoSmartDevice::publishCustomMessageWithData(const Value& data, std::int64_t protocol, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    std::string target = record->parentId().empty() ? m_devId : record->parentId();
    JVMessageHandleService::sharedInstance()->publishMessage(data, target, protocol, done, failed);
}

// ---- publishing ------------------------------------------------------------

std::shared_ptr<JarvoSmartDevice> JarvoSmartDevice::batchedDevice()
{
    if (m_batchedDevice)
        return m_batchedDevice;
    auto record = deviceModel();
    if (!record)
        return nullptr;
    std::string name = JVDeviceClassForKind(record->deviceType());
    if (!name.empty())
        m_batchedDevice = deviceWithDeviceId(m_devId, name);
    return m_batchedDevice;
}

unsigned JarvoSmartDevice::onlineMode() const
{
    auto record = deviceModel();
    if (!record)
        return 2;
    std::string id = record->parentId().empty() ? m_devId : record->parentId();
    if (JVLanDeviceLink::current()->isLinked(id))
        return 0;
    return record->isOnline() ? 1 : 2;
}

void JarvoSmartDevice::publishDps(const Value& dps, SuccessBlock success, FailureBlock failure)
{
    publishDps(dps, JVDevicePublishRoad::Automatic, std::move(success), std::move(failure));
}

void JarvoSmartDevice::publishDps(const Value& dps, unsigned mode, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    std::optional<NSError> error;
    Value filtered = JVDpFilterService::filter(dps, m_devId, record->schemaArray(), true, &error);
    if (error) {
        JV_DEVICE_LOG_ERROR("publish dps filter error, devId: " + m_devId + " dps: " + filtered.toJSON());
        return failed(*error);
    }
    JV_DEVICE_LOG_INFO("devId:" + m_devId + " publish dps:" + filtered.toJSON());
    auto inputs = JVDevicePublishRoad::inputsFor(*record, mode);
    switch (JVDevicePublishRoad::choose(inputs)) {
    case JVDeviceRoad::Bluetooth:
        if (auto batched = batchedDevice())
            return batched->publishDps(filtered, mode, done, failed);
        return failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no Bluetooth kit handles this device kind"));
    case JVDeviceRoad::NBIoT:
        return deviceService()->requestWithApiName("jarvo.m.nb.device.dp.publish",
            Value::dict({ { "dps", filtered }, { "devId", m_devId } }), "1.0", [done](const Value&) { done(); },
            failed);
    case JVDeviceRoad::Lan:
        return updateDeviceDpsToLanWithGwId(JVDevicePublishRoad::lanGatewayId(*record, mode), m_devId, filtered, done,
            failed);
    case JVDeviceRoad::Mqtt:
    case JVDeviceRoad::Http:
        return updateDeviceDpsToCloud(m_devId, filtered, done, failed);
    }
}

void JarvoSmartDevice::updateDeviceDpsToCloud(const std::string& devId, const Value& dps, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    deviceService()->updateDeviceDpsToCloudWithDevId(devId, dps, done, [devId, failed](const NSError& error) {
        if (error.code() == JVSDKErrorGatewayOffline)
            JVDeviceCacheService::sharedInstance()->updateGatewayOnline(devId, false);
        failed(error);
    });
}

void JarvoSmartDevice::updateDeviceDpsToLanWithGwId(const std::string& gwId, const std::string& devId,
    const Value& dps, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto weak = weakFromThis<JarvoSmartDevice>();
    JVLanDeviceLink::current()->publish(gwId, devId, dps, done, [weak, devId, dps, done, failed](const NSError& error) {
        auto self = weak.lock();
        auto record = self ? self->deviceModel() : nullptr;
        // Devices before 2.2 may not answer on the LAN: try the cloud.
        if (self && record && record->pv() < 2.2)
            return self->updateDeviceDpsToCloud(devId, dps, done, failed);
        failed(error);
    });
}

void JarvoSmartDevice::publishDpWithCommands(const Value& dpCodes, SuccessBlock success, FailureBlock failure)
{
    auto record = deviceModel();
    if (!record)
        return failOnMain(failure, deviceRecordGone());
    std::optional<NSError> error;
    Value dps = JVDpStandardizeService::standardizePublishWithDpCodes(dpCodes, *record, &error);
    if (error) {
        JV_DEVICE_LOG_INFO("publish dps filter error, devId: " + m_devId + " dp commands: " + dpCodes.toJSON());
        return failOnMain(failure, *error);
    }
    publishDps(dps, std::move(success), std::move(failure));
}

// ---- operations ------------------------------------------------------------

void JarvoSmartDevice::updateName(const std::string& name, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    if (!record->parentId().empty())
        deviceService()->updateSubDeviceNameWithGatewayId(record->parentId(), m_devId, name, done, failed);
    else
        deviceService()->updateGatewayNameToCloud(m_devId, name, done, failed);
}

void JarvoSmartDevice::uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type,
    const Bytes& data, PathSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::string&>(success, failure);
    auto uploads = std::make_shared<JVUploadService>();
    uploads->uploadToServe(fileName, biz, type, data, [uploads, done](const std::string& path) { done(path); },
        [uploads, failed](const NSError& e) { failed(e); });
}

void JarvoSmartDevice::updateIcon(const Bytes& png, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "%f.png", Clock::current().wallNow());
    auto service = deviceService();
    std::string devId = m_devId, name = record->name();
    uploadToServe(fileName, "DEVICE_ICON", "image", png,
        [service, devId, name, done, failed](const std::string& path) {
            service->updateDeviceIcon(path, devId, name,
                [devId, done](const Value& result) {
                    std::string url = result.isString() ? result.stringValue() : result["iconUrl"].stringValue();
                    // The tiles and panels showing the device redraw with the new icon.
                    if (auto cached = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId)) {
                        cached->setIconUrl(url);
                        JVDeviceUtils::gatewayInfoUpdate(devId);
                    }
                    done();
                },
                failed);
        },
        failed);
}

void JarvoSmartDevice::remove(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    auto service = deviceService();
    std::string devId = m_devId, parent = record->parentId();
    auto cloudRemoval = [service, devId, parent, done, failed] {
        if (!parent.empty())
            service->removeSubDeviceWithGatewayId(parent, devId, done, failed);
        else
            service->resetGateway(devId, "", done, failed);
    };
    std::uint64_t kind = record->deviceType();
    if (kind == 1 || kind == 6 || kind == 12) {
        // A Bluetooth device is unbound first, then removed from the cloud;
        // mesh nodes leave their mesh in the cloud themselves, and a second
        // removal of a device already gone would only be refused.
        auto batched = batchedDevice();
        if (!batched)
            return failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no Bluetooth kit handles this device kind"));
        return batched->remove(kind == 1 ? SuccessBlock(cloudRemoval) : done, failed);
    }
    cloudRemoval();
}

void JarvoSmartDevice::resetFactory(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    auto service = deviceService();
    std::string devId = m_devId;
    auto cloudReset = [service, devId, done, failed] { service->resetFactory(devId, done, failed); };
    if (record->ability() == 5) {
        auto batched = batchedDevice();
        if (!batched)
            return failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no Bluetooth kit handles this device kind"));
        return batched->resetFactory(cloudReset, failed);
    }
    cloudReset();
}

void JarvoSmartDevice::syncWithCloud(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    std::int64_t homeId = record->homeId();
    deviceService()->updateGatewayDataFromCloud(m_devId,
        [homeId, done](const std::shared_ptr<JarvoSmartDeviceModel>& model) {
            JVHomeCacheService::sharedInstance()->addDeviceModel(model, homeId);
            done();
        },
        failed);
}

void JarvoSmartDevice::syncDeviceInfoWithDevId(const std::string& devId, std::int64_t homeId, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto service = std::make_shared<JVDeviceService>();
    service->updateGatewayDataFromCloud(devId,
        [service, homeId, done](const std::shared_ptr<JarvoSmartDeviceModel>& model) {
            JVHomeCacheService::sharedInstance()->addDeviceModel(model, homeId);
            done();
        },
        failed);
}

void JarvoSmartDevice::syncSubDeviceInfoWithGatewayId(const std::string& gwId, const std::string& devId,
    SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto service = std::make_shared<JVDeviceService>();
    service->getGatewaySubDeviceInfoWithGwId(gwId, devId,
        [service, done](const std::shared_ptr<JarvoSmartDeviceModel>&) { done(); }, failed);
}

void JarvoSmartDevice::getSubDeviceListFromCloudWithSuccess(
    std::function<void(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&)> success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&>(
        success, failure);
    deviceService()->getGatewaySubDeviceListWithGwId(m_devId, done, failed);
}

void JarvoSmartDevice::getInitiativeQueryDpsInfoWithDpsArray(const Value& dpIds, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    bool sub = !record->parentId().empty();
    auto deciding = sub ? JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(record->parentId()) : record;
    if (!deciding || !deciding->devAttributeIsSupport(1))
        return failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("device_not_support")));
    Value body = Value::dict({ { "dpId", dpIds.isArray() ? dpIds : Value::array() } });
    if (sub)
        body.set("cid", Value::array({ record->nodeId() }));
    std::string target = sub ? record->parentId() : m_devId;
    if (record->isLocalOnline() || deciding->isLocalOnline()) {
        JVLanDeviceLink::current()->request(target, 18, body, [done](const Value&) { done(); },
            [failed](const NSError&) { failed(systemError()); });
        return;
    }
    JVMessageHandleService::sharedInstance()->publishMessage(body, target, 31, done, failed);
}

void JarvoSmartDevice::getWifiSignalStrengthWithSuccess(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    JVMessageHandleService::sharedInstance()->publishMessage(Value::dict({ { "reqType", "sigQry" } }), m_devId, 22, done,
        failed);
}

Bytes JarvoSmartDevice::awakeMessage(const std::string& localKey)
{
    std::uint32_t crc = JVCoreCrypto::crc32(reinterpret_cast<const std::uint8_t*>(localKey.data()), localKey.size());
    return Bytes { std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc) };
}

void JarvoSmartDevice::awakeDeviceWithSuccess(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    jvDeviceKitChannel()->publishMessage(awakeMessage(record->localKey()), "m/w/" + m_devId, done, failed);
}

void JarvoSmartDevice::publishMessageInLanWithBody(const Value& body, int type, ValueSuccess success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const Value&>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(deviceRecordGone());
    std::string target = record->parentId().empty() ? m_devId : record->parentId();
    JVLanDeviceLink::current()->request(target, type, body, done, [failed](const NSError&) { failed(systemError()); });
}

void JarvoSmartDevice::syncLocationToDeviceWithSucecess(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    deviceService()->reportLocationWithDeviceId(m_devId, done, failed);
}
