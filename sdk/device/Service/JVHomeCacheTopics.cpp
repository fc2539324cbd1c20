#include "sdk/device/Service/JVHomeCacheTopics.h"

#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::string JVHomeCacheTopics::homeTopic(std::int64_t homeId)
{
    return "m/ug/" + std::to_string(homeId);
}

std::string JVHomeCacheTopics::deviceTopic(const std::string& devId)
{
    return "smart/mb/in/" + devId;
}

std::string JVHomeCacheTopics::groupTopic(const std::string& groupId)
{
    return "m/dg/" + groupId;
}

std::string JVHomeCacheTopics::userTopic()
{
    // Read once: a sign-out on another thread may take the record away.
    auto user = JarvoUser::sharedInstance();
    if (!user || user->uid().empty())
        return {};
    std::string prefix = JVHomeCacheService::isJarvoApp() ? "smart" : user->partnerIdentity();
    return prefix + "/mb/" + user->uid();
}

Value JVHomeCacheTopics::deviceInfo(const JarvoSmartDeviceModel& device)
{
    Value info = Value::dict({ { "gwId", device.devId() }, { "pv", device.pv() } });
    if (std::string key = device.localKey(); !key.empty())
        info.set("localKey", key);
    return info;
}

Value JVHomeCacheTopics::groupInfo(const JarvoSmartGroupModel& group)
{
    Value info = Value::dict({ { "gwId", group.groupId() }, { "pv", double(group.pv()) } });
    if (std::string key = group.localKey(); !key.empty())
        info.set("localKey", key);
    return info;
}

Value JVHomeCacheTopics::meshInfo(const JarvoSmartBleMeshModel& mesh)
{
    Value info = Value::dict({ { "gwId", mesh.meshId() }, { "pv", Value(mesh.pv()).doubleValue() } });
    if (std::string key = mesh.localKey(); !key.empty())
        info.set("localKey", key);
    return info;
}

void JVHomeCacheTopics::subscribeDevice(const JarvoSmartDeviceModel& device)
{
    subscribe(deviceTopic(device.devId()), deviceInfo(device));
}

void JVHomeCacheTopics::subscribeGroup(const JarvoSmartGroupModel& group)
{
    subscribe(groupTopic(group.groupId()), groupInfo(group));
}

void JVHomeCacheTopics::subscribe(const std::string& topic, const Value& devInfo)
{
    jvDeviceKitChannel()->subscribeToTopic(topic, devInfo, nullptr, nullptr);
}

void JVHomeCacheTopics::unsubscribe(const std::string& topic)
{
    jvDeviceKitChannel()->unsubscribeToTopic(topic, nullptr, nullptr);
}
