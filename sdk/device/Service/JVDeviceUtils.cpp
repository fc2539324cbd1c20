#include "sdk/device/Service/JVDeviceUtils.h"

#include <mutex>

#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {

void post(const char* name, Value payload)
{
    JVSDKNotification::jvsdk_postNotificationName_object(name, JVNotificationPayload::make(std::move(payload)));
}

std::mutex& keyLock()
{
    static std::mutex lock;
    return lock;
}

std::string& keyText()
{
    static std::string text(JVDeviceUtils::kDefaultDeviceCacheLocalKey);
    return text;
}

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
    std::lock_guard l(keyLock());
    return Bytes(keyText().begin(), keyText().end());
}

void JVDeviceUtils::setDeviceCacheLocalKey(std::string_view text)
{
    std::lock_guard l(keyLock());
    keyText() = text.empty() ? std::string(kDefaultDeviceCacheLocalKey) : std::string(text);
}
