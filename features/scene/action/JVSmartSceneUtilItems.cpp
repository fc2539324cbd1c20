// The item builders of JVSmartSceneUtil: the editor's rows, one builder per
// kind of row.
#include "features/scene/action/JVSmartSceneUtil.h"

#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"
#include "features/scene/edit/JVSceneActionPointText.h"
#include "features/scene/edit/JVSceneActionTableViewCells.h"
#include "features/scene/edit/JVSceneConditionTableViewCells.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

using ItemKind = JVSceneEditRow::Kind;


// What every action row shares: deleted in its swipe, moved, an arrow.
JVSceneEditRow actionItem(ItemKind kind, const char* key, const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    JVSceneEditRow r = JVSceneEditRow::make(kind, key, 72, "scene_action_" + std::to_string(index));
    r.action = action;
    r.index = index;
    r.deletable = true;
    r.movable = true;
    r.arrow = true;
    return r;
}

// The width a row's texts wrap at on this screen.
double itemTextWidth(const JVSceneEditRow& r) { return JVSceneEditRows::textWidth(r, JVSceneEditRows::rowWidth()); }

// A call and a text message share their cell.
JVSceneEditRow callOrSmsItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    using Cell = JVSceneCallActionTableViewCell;
    JVSceneEditRow r = actionItem(ItemKind::NoticeAction, "action_call", action, index);
    r.title = Cell::getTitleStringFromActionModel(*action);
    r.iconUrl = Cell::iconOfActionModel(*action);
    r.detail = Cell::getSubtitleStringFromActionModel(*action);
    r.detailWarns = Cell::isActionDisplayNew(*action);
    r.height = Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(r));
    return r;
}

} // namespace

JVSceneEditRow JVSmartSceneUtil::conditionHeaderItem(const JarvoSmartSceneModel& model)
{
    JVSceneEditRow head = JVSceneEditRow::make(ItemKind::ConditionHead, "condition_head", 70, "scene_condition_add");
    head.title = jv_localized("scene_condition");
    head.bottomLine = !model.conditions.empty();
    bool soleTapToRun = model.conditions.size() == 1 && model.conditions.front()
        && model.conditions.front()->entityType == JarvoSmartSceneConditionModel::kTapToRun;
    // A scene run by a tap has no match type and takes no other condition.
    if (!soleTapToRun)
        head.detail = jv_localized(model.matchType == 2 ? "scene_condition_type_and" : "scene_condition_type_or");
    head.addRefused = soleTapToRun;
    return head;
}

JVSceneEditRow JVSmartSceneUtil::actionHeaderItem(const std::string& sectionType, const JarvoSmartSceneModel& model)
{
    JVSceneEditRow head = JVSceneEditRow::make(ItemKind::ActionHead, "action_head", 70, "scene_action_add");
    // A panel-bound local scene only runs at a tap: its header says so.
    if (sectionType == kSectionZigbee)
        head.title = jv_localized("scene_one_click_execute_actions");
    else if (sectionType == kSectionAction)
        head.title = jv_localized("scene_task");
    else if (sectionType == kSectionCondition)
        head.title = jv_localized("scene_condition_type_or");
    head.bottomLine = !model.actions.empty();
    return head;
}

JVSceneEditRow JVSmartSceneUtil::actionEmptyItem(const std::string& sectionType)
{
    if (sectionType == kSectionCondition) {
        JVSceneEditRow empty = JVSceneEditRow::make(ItemKind::ConditionEmpty, "action_empty", 64, "scene_condition_empty");
        empty.title = jv_localized("satisfy_following_conditions");
        return empty;
    }
    JVSceneEditRow empty = JVSceneEditRow::make(ItemKind::ActionEmpty, "action_empty", 64, "scene_action_empty");
    if (sectionType == kSectionAction || sectionType == kSectionZigbee)
        empty.title = jv_localized("add_execute_action");
    return empty;
}

JVSceneEditRow JVSmartSceneUtil::actionEndItem(const std::string& sectionType)
{
    return JVSceneEditRow::make(sectionType == kSectionCondition ? ItemKind::ConditionEnd : ItemKind::ActionEnd, "action_foot", 12, "");
}

JVSceneEditRow JVSmartSceneUtil::getWeatherConditionItem(const std::shared_ptr<JarvoSmartSceneConditionModel>& c,
    std::int64_t index)
{
    bool manual = c->entityType == JarvoSmartSceneConditionModel::kTapToRun;
    JVSceneEditRow r = JVSceneEditRow::make(ItemKind::Condition, manual ? "condition_manual" : c->entityType == 6 ? "condition_timer"
            : c->entityType == 10                                                                   ? "condition_geofence"
                                                                                                    : "condition_item",
        72, "scene_condition_" + std::to_string(index));
    r.condition = c;
    r.index = index;
    r.deletable = true;
    r.arrow = !manual;
    if (c->entityType == 6)
        r.elementIdentifier = "auto_conditiontimer";
    else if (c->entityType == 3)
        r.elementIdentifier = "auto_conditionlist";
    else if (!manual && c->entityType != JVGeofenceCondition::kEntityType)
        r.elementIdentifier = "auto_conditiondevice";
    // The row's class gives its picture, dimming, texts and height.
    r.iconUrl = JVSceneConditionRowCell::iconOfConditionModel(*c);
    r.alpha = JVSceneConditionRowCell::isDimmedConditionModel(*c) ? 0.4 : 1.0;
    if (manual) {
        r.title = jv_localized("scene_click_execute");
    } else if (c->entityType == 6) {
        using Cell = JVSceneTimerConditionTableViewCell;
        r.title = Cell::titleStringFromConditionModel(*c);
        r.detail = Cell::subTitleStringFromConditionModel(*c);
        r.height = Cell::calculateHeightWithConditionModel(c.get(), itemTextWidth(r));
    } else if (c->entityType == JVGeofenceCondition::kEntityType) {
        using Cell = JVSceneConditionGeofenceCell;
        r.title = Cell::titleStringFromConditionModel(*c);
        r.height = Cell::calculateHeightWithConditionModel(c.get(), itemTextWidth(r));
    } else {
        using Cell = JVSceneDefaultConditionTableViewCell;
        r.title = Cell::titleStringFromConditionModel(*c);
        r.detail = Cell::subTitleStringFromConditionModel(*c);
        r.height = Cell::calculateHeightWithConditionModel(c.get(), itemTextWidth(r));
    }
    return r;
}

std::vector<JVSceneEditRow> JVSmartSceneUtil::getDeviceActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& a,
    std::int64_t index)
{
    using Cell = JVSceneActionDeviceTableViewCell;
    std::vector<std::string> keys;
    const Value shows = Cell::shownEntries(*a);
    if (shows.isDictionary() && shows.count() > 0)
        for (const auto& [key, entry] : shows.dictionaryValue())
            keys.push_back(key);
    else if (a->actionDisplay.empty())
        for (const auto& [key, text] : JVSceneActionPointText::ofAction(*a))
            keys.push_back(key);
    if (keys.empty())
        keys.push_back("");
    std::vector<JVSceneEditRow> rows;
    for (std::size_t part = 0; part < keys.size(); ++part) {
        JVSceneEditRow r = actionItem(ItemKind::DeviceAction, "action_device", a, index);
        r.title = Cell::getTitleStringFromActionModel(*a);
        r.actionShowKey = keys[part];
        r.detail = Cell::getActionShowStringFromActionModel(*a, keys[part]);
        r.swatch = Cell::getColorFromActionModel(*a, keys[part]);
        // Dimmed when its device or group is gone; the offline note.
        r.alpha = Cell::isGoneActionModel(*a) ? 0.4 : 1.0;
        r.iconUrl = Cell::iconOfActionModel(*a);
        r.badge = Cell::offlineTextWithActionModel(*a);
        if (part > 0)
            r.identifier += "_" + std::to_string(part);
        r.height = Cell::calculateHeightWithActionModel(a.get(), itemTextWidth(r), keys[part]);
        rows.push_back(r);
    }
    return rows;
}

std::vector<JVSceneEditRow> JVSmartSceneUtil::getGroupActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    return getDeviceActionItem(action, index);
}

JVSceneEditRow JVSmartSceneUtil::getSceneOrAutoActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    using Cell = JVSceneSceneActionTableViewCell;
    JVSceneEditRow r = actionItem(ItemKind::SceneAction, "action_scene", action, index);
    r.title = Cell::getTitleStringFromActionModel(*action);
    r.detail = Cell::getSubtitleStringFromActionModel(*action);
    r.iconUrl = Cell::iconOfActionModel(*action);
    r.height = Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(r));
    return r;
}

JVSceneEditRow JVSmartSceneUtil::getNotifyActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    using Cell = JVSceneNotifyActionTableViewCell;
    JVSceneEditRow r = actionItem(ItemKind::NoticeAction, "action_notify", action, index);
    r.title = Cell::getTitleStringFromActionModel(*action);
    r.iconUrl = Cell::kIcon;
    r.detail = Cell::getSubtitleString();
    r.height = Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(r));
    return r;
}

JVSceneEditRow JVSmartSceneUtil::getCallActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    return callOrSmsItem(action, index);
}

JVSceneEditRow JVSmartSceneUtil::getSmsActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    return callOrSmsItem(action, index);
}

JVSceneEditRow JVSmartSceneUtil::getDelayActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    using Cell = JVSceneDelayActionTableViewCell;
    JVSceneEditRow r = actionItem(ItemKind::DelayAction, "action_delay", action, index);
    r.title = Cell::getTitleString();
    r.detail = Cell::getSubtitleStringFromActionModel(*action);
    r.iconUrl = Cell::iconOfActionModel(*action);
    r.height = Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(r));
    return r;
}

JVSceneEditRow JVSmartSceneUtil::getEmptyActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    // Shown blank; deleted or moved like any other action, so the actions
    // around it keep their order as the user wants it.
    return actionItem(ItemKind::NotSupported, "action_not_support", action, index);
}

JVSceneEditRow JVSmartSceneUtil::getUnknownActionItem()
{
    JVSceneEditRow banner = JVSceneEditRow::make(ItemKind::UnknownExecutor, "action_unknown", 72, "scene_action_unknown");
    banner.title = jv_localized("scene_find_new_actionexecutor");
    return banner;
}
