#include "sdk/device/Service/JVDeviceUtils.h"

#include <mutex>

#include "foundation/crypto/JVInstallKey.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {

void post(const char* name, Value payload)
{
    JVSDKNotification::jvsdk_postNotificationName_object(name, JVNotificationPayload::make(std::move(payload)));
}

// What earlier versions built into the program; it must never change, or
// their archives would not open for the one move to the installation's key.
constexpr std::string_view kLegacyDeviceCacheLocalKey = "kalvor.device.cache.v1/5e2b9c71d04a48f3";

// Trivially destructible, so a worker thread still running at exit never
// meets a destroyed lock.
std::mutex g_legacyKeyLock;
std::string* g_legacyKeyText = nullptr;

} // namespace

void JVDeviceUtils::gatewayAdded(const std::string& devId)
{
    if (!devId.empty())
        post(kNotificationGatewayListAdded, Value::dict({ { "gwId", devId } }));
}

void JVDeviceUtils::gatewayRemoved(const std::string& devId, const std::string& homeId)
{
    if (!devId.empty())
        post(kNotificationGatewayRemoved, Value::dict({ { "gwId", devId }, { "homeId", homeId } }));
}

void JVDeviceUtils::gatewayInfoUpdate(const std::string& devId)
{
    if (!devId.empty())
        post(kNotificationGatewayInfoUpdate, Value::dict({ { "gwId", devId } }));
}

void JVDeviceUtils::deviceDpsUpdate(const std::string& gwId, const std::string& devId, const Value& dps)
{
    if (gwId.empty() || devId.empty())
        return;
    post(kNotificationDeviceDpsUpdate,
        Value::dict({ { "gwId", gwId }, { "devId", devId }, { "dps", dps.isNil() ? Value::dict() : dps } }));
}

void JVDeviceUtils::groupAdded(const std::string& groupId)
{
    if (!groupId.empty())
        post(KNotificationCreateGroup, Value::dict({ { "groupId", groupId } }));
}

void JVDeviceUtils::groupRemoved(const std::string& groupId, const std::string& homeId)
{
    if (!groupId.empty())
        post(kNotificationGroupRemoved, Value::dict({ { "groupId", groupId }, { "homeId", homeId } }));
}

void JVDeviceUtils::groupUpdate(const std::string& groupId)
{
    if (!groupId.empty())
        post(kNotificationGroupUpdate, Value::dict({ { "groupId", groupId } }));
}

void JVDeviceUtils::groupUpdate_panelChanged(const std::string& groupId, bool panelChanged)
{
    if (!groupId.empty())
        post(kNotificationGroupUpdate, Value::dict({ { "groupId", groupId }, { "panelChanged", panelChanged } }));
}

void JVDeviceUtils::groupDpsUpdate(const std::string& groupId, const Value& dps)
{
    if (!groupId.empty() && !dps.isNil())
        post(kNotificationGroupDpsUpdate, Value::dict({ { "groupId", groupId }, { "dps", dps } }));
}

Bytes JVDeviceUtils::getDeviceCacheLocalKey()
{
    auto key = JVInstallKey::keyNamed("device-cache");
    if (!key) {
        JV_DEVICE_LOG_ERROR("no archive key: " + key.error().message());
        return {};
    }
    return *key;
}

Bytes JVDeviceUtils::legacyDeviceCacheLocalKey()
{
    std::lock_guard l(g_legacyKeyLock);
    std::string_view text = g_legacyKeyText ? std::string_view(*g_legacyKeyText) : kLegacyDeviceCacheLocalKey;
    return Bytes(text.begin(), text.end());
}

void JVDeviceUtils::setLegacyDeviceCacheLocalKey(std::string_view text)
{
    std::lock_guard l(g_legacyKeyLock);
    delete g_legacyKeyText;
    g_legacyKeyText = text.empty() ? nullptr : new std::string(text);
}
