// The item builders of JVSmartSceneUtil: the editor's rows as the table
// kit's row descriptions, one builder per kind of row.
#include "features/scene/action/JVSmartSceneUtil.h"

#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"
#include "features/scene/edit/JVSceneActionPointText.h"
#include "features/scene/edit/JVSceneActionTableViewCells.h"
#include "features/scene/edit/JVSceneConditionTableViewCells.h"
#include "features/scene/edit/JVSceneSectionFrameCells.h"
#include "features/scene/edit/JVSceneSectionHeadCells.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

using Item = std::shared_ptr<JVTableViewCellItem>;

// A row of `cellClass`, `height` high, on a clear or white background,
// its texts in customData.
Item makeItem(const char* cellClass, double height, bool white, Value data, Item item = nullptr)
{
    // A caller may pass an item of a derived class, as the device rows do with
    // JVSceneActionDeviceTableViewCellItem; otherwise a plain one is made. Either way the setters
    // below overwrite class, height, background and texts.
    if (!item)
        item = std::make_shared<JVTableViewCellItem>();
    item->setCellClass(cellClass);
    item->setHeight(height);
    item->setBackgroundColor(white ? UIColor::whiteColor() : UIColor::clearColor());
    // Replaces the whole map, so builders call makeItem first and add further keys with setText
    // afterwards.
    item->setCustomData(std::move(data));
    return item;
}

// What every action row shares: deleted or reordered from its swipe, moved,
// an arrow, and the action as its model.
Item actionItem(const char* cellClass, const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index,
    bool white, Item item = nullptr)
{
    // 72 is only a starting height: builders whose texts can wrap measure again once these are
    // set. The identifier comes from the action's position, so index 2 gives "scene_action_2".
    item = makeItem(cellClass, 72, white,
        Value::dict({ { "identifier", "scene_action_" + std::to_string(index) }, { "arrow", true } }), std::move(item));
    item->setIsEditable(true);
    item->setIsMoveable(true);
    item->setEditStyle(1);
    item->setMultiSwipeAction(true);
    item->setMoreForTableOrder(true);
    // The empty string is the display key and the null the target rule. Device rows fill in the
    // first and scene rows the second by setting a new entry.
    item->setRawModel(JVSceneEditActionEntry { action, "", index, nullptr });
    return item;
}

void setText(const Item& item, const char* key, const Value& value)
{
    // Reads the map, changes one key and writes the map back, so the other keys survive and an
    // existing key gets the new value.
    Value data = item->customData();
    data.set(key, value);
    item->setCustomData(std::move(data));
}

// The width a row's texts wrap at on this screen.
double itemTextWidth(const Item& item)
{
    // The item is measured as it stands, so this is called after the row's cell class, texts and
    // flags are set. Asked too early, it could give a width, and from that a height, that does not
    // fit the finished row.
    return JVSceneEditRows::textWidth(JVSceneEditRow::ofItem(item), JVSceneEditRows::rowWidth());
}

// An action row's two lines and picture.
void setTexts(const Item& item, const std::string& title, const std::string& detail, const std::string& icon)
{
    setText(item, "title", title);
    setText(item, "detail", detail);
    setText(item, "icon", icon);
}

// A call and a text message share their cell.
Item callOrSmsItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    using Cell = JVSceneCallActionTableViewCell;
    // The cell's own functions tell the two kinds apart from the action, so nothing here branches
    // on the kind.
    Item item = actionItem(Cell::kClassName, action, index, true);
    setTexts(item, Cell::getTitleStringFromActionModel(*action), Cell::getSubtitleStringFromActionModel(*action),
        Cell::iconOfActionModel(*action));
    setText(item, "detailWarns", Cell::isActionDisplayNew(*action));
    item->setHeight(Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(item)));
    return item;
}

} // namespace

Item JVSmartSceneUtil::conditionHeaderItem(const JarvoSmartSceneModel& model)
{
    // All three tests count. An empty list, a null first condition, or a tap condition standing
    // beside a second one gives false, and the head then shows a match text and accepts additions.
    // The null test comes before the entity type is read.
    bool soleTapToRun = model.conditions.size() == 1 && model.conditions.front()
        && model.conditions.front()->entityType == JarvoSmartSceneConditionModel::kTapToRun;
    // A scene run by a tap has no match type and takes no other condition.
    std::string match = soleTapToRun ? "" : jv_localized(model.matchType == 2 ? "scene_condition_type_and" : "scene_condition_type_or");
    // Any matchType but 2 reads as "or", while the raw number is passed along unchanged. For one
    // timer condition with matchType 2, the head gets the "and" text, a bottom line and addRefused
    // false.
    return makeItem(JVSceneAddConditionTableViewCell::kClassName, 70, false,
        Value::dict({ { "add_title", match }, { "matchType", std::int64_t(model.matchType) }, { "type", kSectionCondition },
            { "title", jv_localized("scene_condition") }, { "bottomLine", !model.conditions.empty() },
            { "addRefused", soleTapToRun }, { "identifier", "scene_condition_add" } }));
}

Item JVSmartSceneUtil::actionHeaderItem(const std::string& sectionType, const JarvoSmartSceneModel& model)
{
    std::string addTitle, title;
    // These compare text, because sectionType is a std::string. Were it changed to const char*, ==
    // would compare addresses instead.
    if (sectionType == kSectionZigbee || sectionType == kSectionAction) {
        addTitle = jv_localized("jv_execute_action");
        // A panel-bound local scene only runs at a tap: its header says so.
        title = jv_localized(sectionType == kSectionZigbee ? "scene_one_click_execute_actions" : "scene_task");
    } else if (sectionType == kSectionCondition) {
        // In a condition section the add text and the title are the same words. A section type
        // that matches no branch leaves both empty, but the row is still made.
        addTitle = title = jv_localized("scene_condition_type_or");
    }
    return makeItem(JVSceneAddActionTableViewCell::kClassName, 70, false,
        Value::dict({ { "add_title", addTitle }, { "type", sectionType }, { "title", title },
            { "bottomLine", !model.actions.empty() }, { "identifier", "scene_action_add" } }));
}

Item JVSmartSceneUtil::actionEmptyItem(const std::string& sectionType)
{
    std::string text;
    if (sectionType == kSectionAction || sectionType == kSectionZigbee)
        text = jv_localized("add_execute_action");
    else if (sectionType == kSectionCondition)
        text = jv_localized("satisfy_following_conditions");
    // Decides only the identifier, and any type other than the condition section gets the action
    // one. The text was chosen separately above and stays empty for an unknown type.
    bool condition = sectionType == kSectionCondition;
    return makeItem(JVSceneEmptyActionTableViewCell::kClassName, 64, false,
        Value::dict({ { "empty_text", text }, { "type", sectionType }, { "title", text },
            { "identifier", condition ? "scene_condition_empty" : "scene_action_empty" } }));
}

Item JVSmartSceneUtil::actionEndItem(const std::string& sectionType)
{
    // Carries no text and no identifier, just the section type and a fixed height of 12.
    return makeItem(JVSceneEndActionTableViewCell::kClassName, 12, false, Value::dict({ { "type", sectionType } }));
}

// Builds the row for every kind of condition, not weather alone: tap-to-run, timer and geofence
// have their own cells, and whatever is left uses the default one. The condition is read at once,
// so it must not be null. A new kind with its own cell needs a branch both in the choice of class
// and in the texts below, or it is measured by the wrong cell.
Item JVSmartSceneUtil::getWeatherConditionItem(const std::shared_ptr<JarvoSmartSceneConditionModel>& c, std::int64_t index)
{
    bool manual = c->entityType == JarvoSmartSceneConditionModel::kTapToRun;
    bool timer = c->entityType == 6;
    bool geofence = c->entityType == JVGeofenceCondition::kEntityType;
    const char* cellClass = manual ? JVSceneManualConditionTableViewCell::kClassName
        : timer                    ? JVSceneTimerConditionTableViewCell::kClassName
        : geofence                 ? JVSceneConditionGeofenceCell::kClassName
                                   : JVSceneDefaultConditionTableViewCell::kClassName;
    std::string element;
    // The order matters: the last branch takes whatever the earlier tests left over, so a new kind
    // has to be tested before it or it is named a device condition. Type 6 gives
    // "auto_conditiontimer" and type 3 "auto_conditionlist".
    if (timer)
        element = "auto_conditiontimer";
    else if (c->entityType == 3)
        element = "auto_conditionlist";
    else if (!manual && !geofence)
        element = "auto_conditiondevice";
    // The row's class gives its picture, dimming, texts and height.
    Item item = makeItem(cellClass, 72, false,
        Value::dict({ { "identifier", "scene_condition_" + std::to_string(index) }, { "elementIdentifier", element },
            { "arrow", !manual }, { "icon", JVSceneConditionRowCell::iconOfConditionModel(*c) },
            { "alpha", JVSceneConditionRowCell::isDimmedConditionModel(*c) ? 0.4 : 1.0 } }));
    // Unlike actionItem, this does not set the moveable flag, so a condition can be deleted but
    // not dragged.
    item->setIsEditable(true);
    item->setEditStyle(1);
    item->setRawModel(JVSceneEditConditionEntry { c, index });
    // The tap row has one short fixed title, so it keeps the height of 72 and gets no detail. The
    // other branches set their texts first and measure last, because the height depends on how
    // those texts wrap.
    if (manual) {
        setText(item, "title", jv_localized("scene_click_execute"));
    } else if (timer) {
        using Cell = JVSceneTimerConditionTableViewCell;
        setText(item, "title", Cell::titleStringFromConditionModel(*c));
        setText(item, "detail", Cell::subTitleStringFromConditionModel(*c));
        item->setHeight(Cell::calculateHeightWithConditionModel(c.get(), itemTextWidth(item)));
    } else if (geofence) {
        using Cell = JVSceneConditionGeofenceCell;
        // A geofence row has a title only; no detail key is set for its cell.
        setText(item, "title", Cell::titleStringFromConditionModel(*c));
        item->setHeight(Cell::calculateHeightWithConditionModel(c.get(), itemTextWidth(item)));
    } else {
        using Cell = JVSceneDefaultConditionTableViewCell;
        setText(item, "title", Cell::titleStringFromConditionModel(*c));
        setText(item, "detail", Cell::subTitleStringFromConditionModel(*c));
        item->setHeight(Cell::calculateHeightWithConditionModel(c.get(), itemTextWidth(item)));
    }
    return item;
}

// First collects the display keys, then makes one row per key. All rows of an action share its
// index, so several rows can stand for a single action of the rule, and code that goes from a row
// back to the rule has to use that index and not the row's position.
std::vector<Item> JVSmartSceneUtil::getDeviceActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& a, std::int64_t index)
{
    using Cell = JVSceneActionDeviceTableViewCell;
    // The entries to show come first. Only when the action has no stored display at all are the
    // schema's points used instead; a display that is there but yields no entries skips them and
    // falls through to the single row below.
    std::vector<std::string> keys;
    const Value shows = Cell::shownEntries(*a);
    if (shows.isDictionary() && shows.count() > 0)
        for (const auto& [key, entry] : shows.dictionaryValue())
            keys.push_back(key);
    else if (a->actionDisplay.empty())
        for (const auto& [key, text] : JVSceneActionPointText::ofAction(*a))
            keys.push_back(key);
    // Guarantees at least one row. Without the empty key, an action with nothing to show would
    // disappear from the editor and could not be deleted there. Entries "1" and "3" give two rows;
    // no entries give one row with the key "".
    if (keys.empty())
        keys.push_back("");
    std::vector<Item> items;
    for (std::size_t part = 0; part < keys.size(); ++part) {
        // Each part gets an item of its own; sharing one would leave every row with the texts and
        // height of the last key.
        Item item = actionItem(Cell::kClassName, a, index, false, std::make_shared<JVSceneActionDeviceTableViewCellItem>());
        // Replaces the entry set by actionItem, whose key is empty, so that the row knows which
        // point it shows.
        item->setRawModel(JVSceneEditActionEntry { a, keys[part], index, nullptr });
        // Title and icon are the same on each row of the action; the detail and the swatch follow
        // the key.
        setTexts(item, Cell::getTitleStringFromActionModel(*a), Cell::getActionShowStringFromActionModel(*a, keys[part]),
            Cell::iconOfActionModel(*a));
        setText(item, "swatch", Cell::getColorFromActionModel(*a, keys[part]));
        // Dimmed when its device or group is gone; the offline note.
        setText(item, "alpha", Cell::isGoneActionModel(*a) ? 0.4 : 1.0);
        setText(item, "badge", Cell::offlineTextWithActionModel(*a));
        // The first row keeps the plain identifier and later ones get a suffix, so they stay
        // distinct: index 2 with three keys gives "scene_action_2", "scene_action_2_1" and
        // "scene_action_2_2".
        if (part > 0)
            setText(item, "identifier", "scene_action_" + std::to_string(index) + "_" + std::to_string(part));
        // Measured per key, since each row shows a different text, and only after the badge is in
        // place.
        item->setHeight(Cell::calculateHeightWithActionModel(a.get(), itemTextWidth(item), keys[part]));
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<Item> JVSmartSceneUtil::getGroupActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action,
    std::int64_t index)
{
    // Groups take the same path as devices, so a change to the device rows changes group rows as
    // well.
    return getDeviceActionItem(action, index);
}

Item JVSmartSceneUtil::getSceneOrAutoActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    using Cell = JVSceneSceneActionTableViewCell;
    Item item = actionItem(Cell::kClassName, action, index, true);
    // The new entry repeats the action and index, because setRawModel replaces the whole entry;
    // leaving them out would cut the row off from its action.
    item->setRawModel(JVSceneEditActionEntry { action, "", index,
        JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(action->entityId) });
    setTexts(item, Cell::getTitleStringFromActionModel(*action), Cell::getSubtitleStringFromActionModel(*action),
        Cell::iconOfActionModel(*action));
    item->setHeight(Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(item)));
    return item;
}

Item JVSmartSceneUtil::getNotifyActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    using Cell = JVSceneNotifyActionTableViewCell;
    Item item = actionItem(Cell::kClassName, action, index, true);
    // Only the title depends on the action. The subtitle and icon are the cell's fixed ones.
    setTexts(item, Cell::getTitleStringFromActionModel(*action), Cell::getSubtitleString(), Cell::kIcon);
    item->setHeight(Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(item)));
    return item;
}

Item JVSmartSceneUtil::getCallActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    return callOrSmsItem(action, index);
}

Item JVSmartSceneUtil::getSmsActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    return callOrSmsItem(action, index);
}

Item JVSmartSceneUtil::getDelayActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    using Cell = JVSceneDelayActionTableViewCell;
    Item item = actionItem(Cell::kClassName, action, index, false);
    // The reverse of the notice row: the title is fixed, and the subtitle comes from the action.
    setTexts(item, Cell::getTitleString(), Cell::getSubtitleStringFromActionModel(*action), Cell::iconOfActionModel(*action));
    item->setHeight(Cell::calculateHeightWithActionModel(action.get(), itemTextWidth(item)));
    return item;
}

// The entry from actionItem stays as it was, with the empty key and the action's index, and that
// is enough to delete or move an action whose content cannot be shown.
Item JVSmartSceneUtil::getEmptyActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index)
{
    // Shown blank, at the row base's height; deleted or moved like any
    // other action, so the actions around it keep their order as the user
    // wants it.
    return actionItem(JVSceneNotSupportActionTableViewCell::kClassName, action, index, false,
        std::make_shared<JVSceneActionDeviceTableViewCellItem>());
}

// Built with makeItem rather than actionItem, since it stands for no action: it has no index or
// raw model, and none of the edit, move or swipe flags are set.
Item JVSmartSceneUtil::getUnknownActionItem()
{
    // The warning's class is found by its name when the row is shown.
    return makeItem("JVSceneUnknownActionTableViewCell", 72, false,
        Value::dict({ { "title", jv_localized("scene_find_new_actionexecutor") }, { "identifier", "scene_action_unknown" } }));
}
