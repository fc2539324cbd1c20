/*
 * Answers the editor's add buttons by opening the matching chooser or device picker.
 * addActionWithItem picks the handler by the item's type; the condition handler passes the choice
 * to the callback the editor has set, while the action and gateway handlers go straight on to the
 * pickers. The one shared instance also holds the id of the rule being edited, which is cleared by
 * the notification an editor posts as it goes.
 */
#include "features/scene/edit/JVSceneAddActionUtil.h"

#include <algorithm>
#include <cctype>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/edit/JVSceneAddItemTypeListAlert.h"
#include "features/scene/edit/JVSceneEditEvents.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Model/JVRecordText.h"

std::shared_ptr<JVSceneAddActionUtil> JVSceneAddActionUtil::sharedInstance()
{
    // The holder is created with new and never deleted, so the instance is not torn down among
    // other statics at exit. The initializer runs once, on the first call, and so registers a
    // single observer.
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
    // Integers are written in plain decimal, so 12345 becomes "12345"; other kinds go through the
    // record text helper.
    std::string text = parentId.isInteger() ? std::to_string(parentId.intValue()) : jv_recordScalarText(parentId);
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The comparison ignores case, so "NULL" is no gateway either, but a real id is returned in
    // its original case.
    if (text.empty() || lower == "null")
        return std::nullopt;
    return text;
}

// True means that the type was known and its handler ran, not that the user has chosen anything.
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
    // The callback is copied now, so setting another one while the chooser is open does not affect
    // the choice being made.
    auto chosen = m_conditionChosen;
    JVSceneAddItemTypeListAlert::sharedInstance()->showAddItemConditionAlert([chosen](const JVSceneItemTypeModel& item) {
        if (chosen)
            chosen(item);
    });
    // Counts the opening of the chooser, whatever is picked afterwards.
    jv_usageEvent(JVSceneEditEvents::kAddCondition);
}

// The kind is computed from the position in the enum: DeviceAction gives 1 and the value after it
// 2. The action kinds must therefore stay consecutive, in the pickers' order.
void JVSceneAddActionUtil::autoActionWithItem(const Item&)
{
    JVSceneAddItemTypeListAlert::sharedInstance()->showAddItemActionAlert([](const JVSceneItemTypeModel& item) {
        // Device, scene, notice and delay are the pickers' kinds 1 to 4.
        JVSceneActionPickers::openKind(long(item.itemType - JVSceneItemTypeModel::DeviceAction + 1));
    });
    jv_usageEvent(JVSceneEditEvents::kAddAction);
}

void JVSceneAddActionUtil::zigbeeActionWithItem(const Item& item)
{
    // Without a usable gateway id the dictionary stays empty rather than carrying an empty
    // "parentId".
    Value extra = Value::dict();
    if (auto gateway = gatewayIdText(item.parentId))
        extra.set("parentId", *gateway);
    // Kind 1: only the gateway's sub-devices; kind 0: every action device.
    JVSmartSceneUtil::gotoSelectDeviceWithDeviceType(item.allowAllDevice ? 0 : 1, extra, "");
    jv_usageEvent(JVSceneEditEvents::kAddGatewayDevice);
}

void JVSceneAddActionUtil::conditionSwitch()
{
    // Written even when it is already the value: the session tells the
    // editor, which redraws the header's text.
    auto choose = [](std::uint64_t matchType, const char* event) {
        // The inner closure runs after this method has returned, so it holds its own copies. Of
        // the event only the pointer is copied, so the name must be a constant that outlives the
        // sheet.
        return [matchType, event] {
            JVSceneEditManager::sharedInstance()->setMatchType(matchType);
            jv_usageEvent(event);
        };
    };
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    auto all = JVAlertAction::actionWithTitle_alertAciton(jv_localized("scene_condition_type_and"),
        choose(2, JVSceneEditEvents::kMatchAll));
    all->setAccessibilityIdentifier("condition_all");
    auto any = JVAlertAction::actionWithTitle_alertAciton(jv_localized("scene_condition_type_or"),
        choose(1, JVSceneEditEvents::kMatchAny));
    any->setAccessibilityIdentifier("condition_one");
    // Cancel has no handler, so it leaves the match type untouched and records no event.
    auto cancel = JVAlertAction::actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
        jv_localized("cancel"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, NSTextAlignment::Center, true);
    cancel->setTitleFont(UIFont::systemFontOfSize(16));
    cancel->setAccessibilityIdentifier("condition_cancel");
    sheet->addAlertActions({ all, any, cancel });
    sheet->show();
}
