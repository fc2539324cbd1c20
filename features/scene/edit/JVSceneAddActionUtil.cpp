#include "features/scene/edit/JVSceneAddActionUtil.h"

#include <algorithm>
#include <cctype>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/edit/JVSceneAddItemTypeListAlert.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Model/JVRecordText.h"

std::shared_ptr<JVSceneAddActionUtil> JVSceneAddActionUtil::sharedInstance()
{
    static auto& instance = *new auto([] {
        auto util = std::make_shared<JVSceneAddActionUtil>();
        // The rule's id lives as long as its editor.
        std::weak_ptr<JVSceneAddActionUtil> weak = util;
        NSNotificationCenter::defaultCenter().addObserver(util, kNotificationSceneEditVCDealloc, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->eraseRuleId();
        });
        return util;
    }());
    return instance;
}

std::optional<std::string> JVSceneAddActionUtil::gatewayIdText(const Value& parentId)
{
    if (parentId.isNil())
        return std::nullopt;
    std::string text = parentId.isInteger() ? std::to_string(parentId.intValue()) : jv_recordScalarText(parentId);
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (text.empty() || lower == "null")
        return std::nullopt;
    return text;
}

bool JVSceneAddActionUtil::addActionWithItem(const Item& item)
{
    if (item.type == "auto_action")
        autoActionWithItem(item);
    else if (item.type == "auto_condition")
        autoConditionWithItem(item);
    else if (item.type == "action_zigbee")
        zigbeeActionWithItem(item);
    else
        return false;
    return true;
}

void JVSceneAddActionUtil::autoConditionWithItem(const Item&)
{
    auto chosen = m_conditionChosen;
    JVSceneAddItemTypeListAlert::sharedInstance()->showAddItemConditionAlert([chosen](const JVSceneItemTypeModel& item) {
        if (chosen)
            chosen(item);
    });
}

void JVSceneAddActionUtil::autoActionWithItem(const Item&)
{
    JVSceneAddItemTypeListAlert::sharedInstance()->showAddItemActionAlert([](const JVSceneItemTypeModel& item) {
        // Device, scene, notice and delay are the pickers' kinds 1 to 4.
        JVSceneActionPickers::openKind(long(item.itemType - JVSceneItemTypeModel::DeviceAction + 1));
    });
}

void JVSceneAddActionUtil::zigbeeActionWithItem(const Item& item)
{
    Value extra = Value::dict();
    if (auto gateway = gatewayIdText(item.parentId))
        extra.set("parentId", *gateway);
    // Kind 1: only the gateway's sub-devices; kind 0: every action device.
    JVSmartSceneUtil::gotoSelectDeviceWithDeviceType(item.allowAllDevice ? 0 : 1, extra, "");
}
