/*
 * Chooses a remote url and a bundled picture for a condition or action, by its entity type or
 * executor name. The two are filled independently, so the bundled picture is there even when a url
 * is returned. The kind decides first; then an item that still lacks a chosen device has its url
 * replaced by the product picture, if it has one. The same test, run over a whole scene, tells
 * whether such an item is left.
 */
#include "features/scene/list/JVSceneItemIcons.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

std::string bundledIcon(const char* name) { return std::string(JVSceneItemIcons::kImages) + name; }

// For these executors entityId is looked up as a device id. ofAction and isRecomAction share the
// list, so they agree on which actions name a device.
bool isDeviceIconExecutor(const std::string& executor)
{
    return executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii";
}

} // namespace

namespace JVSceneItemIcons {

std::string deviceIconUrl(const std::string& deviceId)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(deviceId);
    auto model = device ? device->deviceModel() : nullptr;
    return model ? model->iconUrl() : std::string();
}

std::string groupIconUrl(const std::string& groupId)
{
    auto group = JarvoSmartGroup::groupWithGroupId(groupId);
    auto model = group ? group->groupModel() : nullptr;
    if (!model)
        return {};
    if (!model->iconUrl().empty())
        return model->iconUrl();
    // Reached only when the group has no icon of its own. An empty member list or a null first
    // member gives "", and later members are not tried.
    auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue());
    return !members.empty() && members.front() ? members.front()->iconUrl() : std::string();
}

bool isRecomCondition(const JarvoSmartSceneConditionModel& c)
{
    bool deviceKind = c.entityType == 1 || c.entityType == 7 || c.entityType == 9 || c.entityType == 11;
    // A chosen device settles it, whatever the product: type 1 with productId "p1" is true while
    // entityId is empty, and false once it is "d1".
    if (deviceKind && !c.entityId.empty())
        return false;
    return !c.productId.empty();
}

bool isRecomAction(const JarvoSmartSceneActionModel& a)
{
    if (isDeviceIconExecutor(a.actionExecutor) && !a.entityId.empty())
        return false;
    return !a.productId.empty();
}

bool hasNotPurchasedItem(const JarvoSmartSceneModel& scene)
{
    for (const auto& c : scene.conditions)
        if (c && isRecomCondition(*c))
            return true;
    for (const auto& a : scene.actions)
        if (a && isRecomAction(*a))
            return true;
    return false;
}

Icon ofCondition(const JarvoSmartSceneConditionModel& c)
{
    Icon icon;
    switch (c.entityType) {
    case 1:
    case 7:
    case 9:
    case 11:
    case 13:
        icon = { deviceIconUrl(c.entityId), bundledIcon("jv_condition_device_icon") };
        break;
    case 6:
        icon = { {}, bundledIcon("jv_condition_timer_icon") };
        break;
    case 10:
        icon = { {}, bundledIcon("jv_geofence_location") };
        break;
    case 99:
        icon = { {}, bundledIcon("jv_scene_tap_icon") };
        break;
    default: // weather and the rest carry their own
        icon = { c.iconUrl, bundledIcon("jv_condition_device_icon") };
        break;
    }
    // Comes after the switch so that the product picture replaces the url set there; bundleImage
    // keeps the kind's picture.
    if (isRecomCondition(c) && !c.productPic.empty())
        icon.url = c.productPic;
    return icon;
}

Icon ofAction(const JarvoSmartSceneActionModel& a)
{
    struct Kind {
        const char* executor;
        const char* image;
    };
    static constexpr Kind kKinds[] = {
        { "ruleTrigger", "jv_scene_default_scene_icon" },
        { "ruleEnable", "jv_scene_default_auto_icon" },
        { "ruleDisable", "jv_scene_default_auto_icon" },
        { "delay", "jv_action_delay" },
        { "appPushTrigger", "jv_scene_notify_msg" },
        { "mobileVoiceSend", "jv_scene_notify_call" },
        { "smsSend", "jv_scene_notify_sms" },
    };
    // Set first as the answer for executors missing from the table; device and group actions keep
    // it beside their url.
    Icon icon { {}, bundledIcon("jv_condition_device_icon") };
    if (isDeviceIconExecutor(a.actionExecutor))
        icon.url = deviceIconUrl(a.entityId);
    else if (a.actionExecutor == "deviceGroupDpIssue")
        icon.url = groupIconUrl(a.entityId);
    else
        for (const auto& kind : kKinds)
            if (a.actionExecutor == kind.executor)
                icon.bundleImage = bundledIcon(kind.image);
    if (isRecomAction(a) && !a.productPic.empty())
        icon.url = a.productPic;
    return icon;
}

} // namespace JVSceneItemIcons
