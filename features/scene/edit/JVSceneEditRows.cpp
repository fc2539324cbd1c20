/*
 * Turns a scene rule into the ordered sections and rows of its edit screen. plan() drives the
 * work: conditionRows and actionRows fill the cards from table items built by JVSmartSceneUtil,
 * which ofItem reads back into rows, while the setting rows below the cards are made in plan()
 * itself. Card rows keep the index of their condition or action, which lets actionMove turn a drag
 * between rows into action indexes. withoutPoint works on the action alone and cuts out the data
 * point a row's show key stands for. The reorder flag is the only state that changes between
 * calls: setReordering writes it and textWidth reads it.
 */
#include "features/scene/edit/JVSceneEditRows.h"

#include "features/scene/action/JVSmartSceneUtil.h"

#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"
#include "features/scene/edit/JVSceneActionTableViewCells.h"
#include "features/scene/edit/JVSceneConditionTableViewCells.h"
#include "features/scene/edit/JVSceneSectionFrameCells.h"
#include "features/scene/edit/JVSceneSectionHeadCells.h"
#include "features/scene/edit/JVSceneSettingCells.h"
#include "features/scene/edit/JVSceneStyleTableViewCell.h"
#include "features/scene/edit/JVSceneDeleteTableViewCell.h"
#include "features/scene/local/JVSceneLocalSceneDescCell.h"
#include "uikit/table/JVTableViewCellItem.h"

#include "features/scene/condition/JVSceneTimeText.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "foundation/localization/NSStringJVLocalized.h"

namespace {

using Row = JVSceneEditRow;
using Kind = JVSceneEditRow::Kind;


// The executors whose rows come from getDeviceActionItem. A device group is left out because
// actionRows sends it to a builder of its own.
bool isDeviceExecutor(const std::string& e) { return e == "dpIssue" || e == "irIssue" || e == "irIssueVii"; }

// The kind and table key of a row by its item's cell class; a card's
// placeholder and end by their section type too.
std::pair<Kind, std::string> kindOfCellClass(const std::string& cls, const std::string& sectionType)
{
    struct Entry {
        const char* cellClass;
        Kind kind;
        const char* key;
    };
    // Matched by class name, first hit wins. A new cell class needs an entry here, or its rows
    // come out as NotSupported with an empty table key.
    static const Entry kEntries[] = {
        { JVSceneAddConditionTableViewCell::kClassName, Kind::ConditionHead, "condition_head" },
        { JVSceneAddActionTableViewCell::kClassName, Kind::ActionHead, "action_head" },
        { JVSceneManualConditionTableViewCell::kClassName, Kind::Condition, "condition_manual" },
        { JVSceneTimerConditionTableViewCell::kClassName, Kind::Condition, "condition_timer" },
        { JVSceneConditionGeofenceCell::kClassName, Kind::Condition, "condition_geofence" },
        { JVSceneDefaultConditionTableViewCell::kClassName, Kind::Condition, "condition_item" },
        { JVSceneActionDeviceTableViewCell::kClassName, Kind::DeviceAction, "action_device" },
        { JVSceneNotifyActionTableViewCell::kClassName, Kind::NoticeAction, "action_notify" },
        { JVSceneCallActionTableViewCell::kClassName, Kind::NoticeAction, "action_call" },
        { JVSceneDelayActionTableViewCell::kClassName, Kind::DelayAction, "action_delay" },
        { JVSceneSceneActionTableViewCell::kClassName, Kind::SceneAction, "action_scene" },
        { JVSceneNotSupportActionTableViewCell::kClassName, Kind::NotSupported, "action_not_support" },
        { JVSceneUnknownActionTableViewCell::kClassName, Kind::UnknownExecutor, "action_unknown" },
    };
    bool condition = sectionType == JVSmartSceneUtil::kSectionCondition;
    // One placeholder class and one end class serve both cards, so the class alone cannot decide
    // the kind and these two are tested ahead of the table. The table key stays the same for both
    // cards: an empty condition card also gets "action_empty".
    if (cls == JVSceneEmptyActionTableViewCell::kClassName)
        return { condition ? Kind::ConditionEmpty : Kind::ActionEmpty, "action_empty" };
    if (cls == JVSceneEndActionTableViewCell::kClassName)
        return { condition ? Kind::ConditionEnd : Kind::ActionEnd, "action_foot" };
    for (const Entry& e : kEntries)
        if (cls == e.cellClass)
            return { e.kind, e.key };
    return { Kind::NotSupported, "" };
}

} // namespace

JVSceneEditRow JVSceneEditRow::ofItem(const std::shared_ptr<JVTableViewCellItem>& item)
{
    JVSceneEditRow r;
    // A null item gives a default row: kind Name, height 72, index -1, neither deletable nor
    // movable.
    if (!item)
        return r;
    r.item = item;
    const Value& data = item->customData();
    // The kind has to be known before the texts are read, since it decides which customData field
    // becomes the detail.
    std::tie(r.kind, r.key) = kindOfCellClass(item->cellClass(), data["type"].stringValue());
    r.height = item->height();
    r.deletable = item->isEditable() && item->editStyle() == 1;
    r.movable = item->isMoveable();
    // The pointer form of any_cast yields null on another type instead of throwing. An item that
    // holds neither entry type, or nothing, leaves condition and action null and index at -1,
    // which actionMove relies on to refuse such rows.
    if (const auto* c = std::any_cast<JVSceneEditConditionEntry>(&item->rawModel())) {
        r.condition = c->conditionModel;
        r.index = c->index;
    } else if (const auto* a = std::any_cast<JVSceneEditActionEntry>(&item->rawModel())) {
        r.action = a->actionModel;
        r.actionShowKey = a->actionShowKey;
        r.index = a->index;
    }
    r.identifier = data["identifier"].stringValue();
    r.elementIdentifier = data["elementIdentifier"].stringValue();
    r.title = data["title"].stringValue();
    // A condition head's second line is its match text.
    r.detail = data[r.kind == Kind::ConditionHead ? "add_title" : "detail"].stringValue();
    r.iconUrl = data["icon"].stringValue();
    // The default must be spelled out: a row whose item names no alpha is fully opaque.
    r.alpha = data.contains("alpha") ? data["alpha"].doubleValue() : 1.0;
    r.badge = data["badge"].stringValue();
    r.swatch = data["swatch"].stringValue();
    r.detailWarns = data["detailWarns"].boolValue();
    r.addRefused = data["addRefused"].boolValue();
    r.arrow = data["arrow"].boolValue();
    r.bottomLine = data["bottomLine"].boolValue();
    return r;
}

namespace JVSceneEditRows {

double rowWidth() { return JV_ScreenWidth() - 32; }

// Texts start at 64 only when the row has an icon and is of a kind that draws one at its left; a
// head or setting row stays at 16 even with an iconUrl set.
double textLeft(const JVSceneEditRow& row)
{
    bool icon = !row.iconUrl.empty()
        && (row.kind == Kind::DeviceAction || row.kind == Kind::NoticeAction || row.kind == Kind::DelayAction
            || row.kind == Kind::SceneAction || row.kind == Kind::Condition);
    return icon ? 64 : 16;
}

namespace {
// Shared by all editors in the process and not synchronised. It stays set until
// setReordering(false), so heights measured from textWidth before a change no longer fit after it.
bool s_reordering = false;
} // namespace

// The room left for a row's texts, never negative. For a movable action row 343 wide with icon and
// arrow, the right side takes 22 + 8 + 8 = 38 and the texts get 343 - 64 - 38 = 241; while
// reordering the handle takes 32 more and leaves 209.
double textWidth(const JVSceneEditRow& row, double width)
{
    // The arrow sits 22 points in from the edge; an action's reorder handle
    // stands before it while the actions are reordered. Delete is in the
    // row's swipe and takes no room.
    double right = row.arrow ? 22 + 8 + 8 : 16;
    if (row.movable && s_reordering)
        right += 32;
    return std::max(0.0, width - textLeft(row) - right);
}

void setReordering(bool reordering) { s_reordering = reordering; }

// Fills in only what is missing, so units already stored with the condition win over the user's
// setting. An extraInfo that is not a dictionary is replaced by an empty one, and both units are
// then derived.
Value weatherExtraInfo(const JarvoSmartSceneConditionModel& condition, std::int64_t userTempUnit)
{
    Value info = condition.extraInfo.isDictionary() ? condition.extraInfo : Value::dict();
    if (!info.contains("tempUnit")) {
        // The cloud writes "°C" where other texts carry "℃".
        const std::string& text = condition.exprDisplay;
        // A unit of 1 settles it; with any other value the text is searched. With userTempUnit 2
        // and a text of "25°C" the result is still "celsius", and "fahrenheit" is chosen only when
        // neither spelling of the sign is found.
        bool celsius = userTempUnit == 1 || text.find("\u2103") != std::string::npos || text.find("\u00B0C") != std::string::npos;
        info.set("tempUnit", celsius ? "celsius" : "fahrenheit");
    }
    if (!info.contains("windSpeedUnit"))
        info.set("windSpeedUnit", "m/s");
    return info;
}

bool isKnownExecutor(const std::string& executor)
{
    // Keep this in step with the branches in actionRows: a name missing here raises the warning
    // row, a name missing there falls to getEmptyActionItem. The array size must equal the number
    // of names too, as a spare slot would be an empty string_view and make an empty executor count
    // as known.
    static constexpr std::array<std::string_view, 11> kKnown { "dpIssue", "irIssue", "irIssueVii", "deviceGroupDpIssue",
        "appPushTrigger", "mobileVoiceSend", "smsSend", "ruleTrigger", "ruleEnable", "ruleDisable", "delay" };
    return std::find(kKnown.begin(), kKnown.end(), executor) != kKnown.end();
}

Value shownEntries(const JarvoSmartSceneActionModel& action)
{
    // Forwarded to the cell's own function, as are the next three texts, so that the plan and the
    // cell cannot come to differ.
    return JVSceneActionDeviceTableViewCell::shownEntries(action);
}

std::string entryText(const std::string& key, const Value& entry)
{
    return JVSceneActionDeviceTableViewCell::entryText(key, entry);
}

std::string actionTitle(const JarvoSmartSceneActionModel& action)
{
    return JVSceneActionDeviceTableViewCell::getTitleStringFromActionModel(action);
}

std::string noticeSecondLine(const JarvoSmartSceneActionModel& action)
{
    return JVSceneCallActionTableViewCell::getSubtitleStringFromActionModel(action);
}

double nameRowHeight(const JarvoSmartSceneModel& model)
{
    return JVSceneNameTableViewCell::heightForName(model.name);
}

bool showsSceneSwitch(const JarvoSmartSceneModel& model, std::uint64_t sceneType)
{
    // The check for conditions matters for a rule just begun: with none chosen yet and a sceneType
    // other than 1 it gets the effective period, whatever isManualScene answers.
    return (!model.conditions.empty() && model.isManualScene()) || sceneType == 1;
}

std::string validTimeText(const JarvoSmartSceneModel& model)
{
    // Only the first precondition is read. No precondition, or a null first one, means all day.
    if (model.preConditions.empty() || !model.preConditions.front())
        return jv_localized("scene_all_day");
    const Value& expr = model.preConditions.front()->expr;
    std::string interval = expr["timeInterval"].stringValue();
    // A custom period needs both ends. With "start" 08:00 and an empty "end" it matches none of
    // the later intervals either and reads as all day.
    if (interval == "custom" && !expr["start"].stringValue().empty() && !expr["end"].stringValue().empty())
        // The period picker's own description: an end before the start is the next day's.
        return JVSceneTimeText::periodDescription(expr["start"].stringValue(), expr["end"].stringValue(), JV_Is24HourClock());
    if (interval == "daytime")
        return jv_localized("scene_day");
    if (interval == "night")
        return jv_localized("scene_night");
    return jv_localized("scene_all_day");
}

std::vector<Row> conditionRows(const JarvoSmartSceneModel& model)
{
    // The head comes first and the end last in every case, so a rule without conditions gives
    // three rows: head, placeholder, end.
    std::vector<Row> rows { Row::ofItem(JVSmartSceneUtil::conditionHeaderItem(model)) };
    // Every condition, whatever its kind, goes through this one builder. A null entry is skipped
    // but still counts: for A, null, B the builder is given 0 and 2, so indexes keep pointing into
    // model.conditions.
    for (std::size_t i = 0; i < model.conditions.size(); ++i)
        if (const auto& c = model.conditions[i])
            rows.push_back(Row::ofItem(JVSmartSceneUtil::getWeatherConditionItem(c, std::int64_t(i))));
    if (model.conditions.empty())
        rows.push_back(Row::ofItem(JVSmartSceneUtil::actionEmptyItem(JVSmartSceneUtil::kSectionCondition)));
    rows.push_back(Row::ofItem(JVSmartSceneUtil::actionEndItem(JVSmartSceneUtil::kSectionCondition)));
    return rows;
}

// The rows between the action head and the action end, which plan() places in sections of their
// own. Row number and action index can differ, because a warning may stand first, a device action
// may take several rows and null actions take none; use Row::index to get back to the action.
std::vector<Row> actionRows(const JarvoSmartSceneModel& model, std::uint64_t sceneType)
{
    std::vector<Row> rows;
    // However many actions have an unknown executor, one warning row is added, above all actions.
    // Each of those actions still gets its own row in the last branch below.
    bool unknown = std::any_of(model.actions.begin(), model.actions.end(),
        [](const auto& a) { return a && !isKnownExecutor(a->actionExecutor); });
    if (unknown)
        rows.push_back(Row::ofItem(JVSmartSceneUtil::getUnknownActionItem()));
    for (std::size_t i = 0; i < model.actions.size(); ++i) {
        const auto& a = model.actions[i];
        if (!a)
            continue;
        auto index = std::int64_t(i);
        const std::string& e = a->actionExecutor;
        if (isDeviceExecutor(e) || e == "deviceGroupDpIssue") {
            // Both builders return a list of items, and all of them are given the same action
            // index.
            auto parts = isDeviceExecutor(e) ? JVSmartSceneUtil::getDeviceActionItem(a, index)
                                             : JVSmartSceneUtil::getGroupActionItem(a, index);
            for (const auto& part : parts)
                rows.push_back(Row::ofItem(part));
        } else if (e == "appPushTrigger") {
            rows.push_back(Row::ofItem(JVSmartSceneUtil::getNotifyActionItem(a, index)));
        } else if (e == "mobileVoiceSend") {
            rows.push_back(Row::ofItem(JVSmartSceneUtil::getCallActionItem(a, index)));
        } else if (e == "smsSend") {
            rows.push_back(Row::ofItem(JVSmartSceneUtil::getSmsActionItem(a, index)));
        } else if (e == "delay") {
            rows.push_back(Row::ofItem(JVSmartSceneUtil::getDelayActionItem(a, index)));
        } else if (e == "ruleTrigger" || e == "ruleEnable" || e == "ruleDisable") {
            rows.push_back(Row::ofItem(JVSmartSceneUtil::getSceneOrAutoActionItem(a, index)));
        } else {
            rows.push_back(Row::ofItem(JVSmartSceneUtil::getEmptyActionItem(a, index)));
        }
    }
    // Unlike the condition card, the placeholder here depends on the scene type, through the
    // section type it is built with.
    if (model.actions.empty())
        rows.push_back(Row::ofItem(JVSmartSceneUtil::actionEmptyItem(JVSmartSceneUtil::actionSectionType(sceneType))));
    return rows;
}

namespace {

// The item of a row under the cards, of the cell class a table makes it by,
// named and sized as the row.
template<class Item>
std::shared_ptr<JVTableViewCellItem> settingItem(const Row& row, const char* cellClass, Value data = Value::dict())
{
    // Height and identifier are copied from the row at this moment, so the row must have its final
    // values before the call; a later change to the row does not reach the item.
    auto item = std::make_shared<Item>();
    item->setCellClass(cellClass);
    item->setHeight(row.height);
    item->setAccessibilityIdentifier(row.identifier);
    item->setCustomData(std::move(data));
    return item;
}

} // namespace

std::vector<JVSceneEditSection> plan(const JarvoSmartSceneModel& model, std::uint64_t sceneType, bool adding,
    bool allowAllDevices)
{
    std::vector<JVSceneEditSection> sections;
    // Can hold only for sceneType 1, where no condition section is added; the note then stands
    // directly above the action head, which moves closer to it (8 instead of 16).
    bool localScene = sceneType == 1 && !allowAllDevices;
    bool localLinkage = !model.isManualScene() && model.localLinkage;
    if (localScene || localLinkage) {
        Row note = JVSceneEditRow::make(Kind::LocalNote, "local_scene_desc", 20, "scene_local_desc");
        // A local tap-to-run scene's texts win when both hold.
        note.localScene = localScene;
        note.title = jv_localized(localScene ? "scene_local_manual" : "scene_local_smart");
        note.detail = jv_localized(localScene ? "scene_local_manual_info" : "scene_local_smart_info");
        note.item = settingItem<JVTableViewCellItem>(note, JVSceneLocalSceneDescCell::kClassName,
            Value::dict({ { "isLocalScene", localScene } }));
        // The section takes a copy of the row, here and below, so a row has to be complete before
        // it is pushed.
        sections.push_back({ "local_note", 10, { note } });
    }
    if (sceneType == 0)
        // Closer under the local note.
        sections.push_back({ "conditions", localLinkage ? 8.0 : 20.0, conditionRows(model) });
    const char* actionSection = JVSmartSceneUtil::actionSectionType(sceneType);
    // Head and end are sections apart from "actions", so row numbers within "actions" are exactly
    // positions in what actionRows returned, as actionMove expects.
    sections.push_back({ "action_head", localScene ? 8.0 : 16.0, { Row::ofItem(JVSmartSceneUtil::actionHeaderItem(actionSection, model)) } });
    sections.push_back({ "actions", 0, actionRows(model, sceneType) });
    sections.push_back({ "action_end", 0, { Row::ofItem(JVSmartSceneUtil::actionEndItem(actionSection)) } });
    Row name = JVSceneEditRow::make(Kind::Name, "scene_name", 72, "scene_name_row");
    name.title = jv_localized("scene_name");
    // A rule without a name asks for one.
    name.detail = JVSceneNameTableViewCell::shownName(model.name);
    // Replaces the 72 given to make() and has to come before settingItem, which copies the height
    // into the item.
    name.height = nameRowHeight(model);
    name.item = settingItem<JVTableViewCellItem>(name, JVSceneNameTableViewCell::kClassName);
    sections.push_back({ "name", 20, { name } });
    Row style = JVSceneEditRow::make(Kind::Style, "scene_style", 72, "scene_style");
    style.title = jv_localized("scene_style");
    // The row reads the edited rule itself each time it shows.
    style.item = settingItem<JVTableViewCellItem>(style, JVSceneStyleTableViewCell::kClassName);
    sections.push_back({ "style", 10, { style } });
    if (showsSceneSwitch(model, sceneType)) {
        Row sw = JVSceneEditRow::make(Kind::HomePageSwitch, "show_home_page", 74, "scene_show_home_page");
        sw.title = jv_localized("show_first_page");
        sw.detail = model.stickyOnTop ? "1" : "0";
        sw.item = settingItem<JVSceneSwitchTableViewCellItem>(sw, JVSceneSwitchTableViewCell::kClassName);
        sections.push_back({ "switch_or_valid", 10, { sw } });
    } else {
        Row valid = JVSceneEditRow::make(Kind::ValidTime, "add_valid_time", 74, "scene_valid_time");
        valid.title = jv_localized("scene_valid_time");
        valid.detail = validTimeText(model);
        // The item carries the title and period text as they are now; after the period changes, a
        // new plan is needed for it to show.
        valid.item = settingItem<JVSceneValidTimeTableViewCellItem>(valid, JVSceneValidTimeTableViewCell::kClassName,
            Value::dict({ { "title", valid.title }, { "detail", valid.detail } }));
        sections.push_back({ "switch_or_valid", 10, { valid } });
    }
    // Only a saved rule can be deleted.
    if (adding)
        return sections;
    Row del = JVSceneEditRow::make(Kind::Delete, "scene_delete", 46, "scene_delete");
    del.title = jv_localized("jv_delete_smart");
    del.buttonHidden = adding;
    del.item = settingItem<JVSceneDeleteTableViewCellItem>(del, JVSceneDeleteTableViewCell::kClassName,
        Value::dict({ { "buttonHidden", del.buttonHidden } }));
    // The rule travels with the delete row's item as a record taken at planning time, so edits
    // made afterwards call for a new plan.
    del.item->setRawModel(model.copyRecord());
    sections.push_back({ "delete", 4, { del } });
    return sections;
}

// Translates row numbers into action indexes. Take a delay (row 0), a device action with two
// points (rows 1 and 2) and a notice (row 3): dragging row 3 onto row 1 gives from 2, to 1.
// Dragging row 1 onto row 2 gives from 1, to 1, a move within one action that the caller must
// expect.
std::optional<Move> actionMove(const std::vector<Row>& rows, std::size_t fromRow, std::size_t toRow)
{
    if (fromRow >= rows.size() || toRow >= rows.size())
        return std::nullopt;
    const Row& from = rows[fromRow];
    const Row& to = rows[toRow];
    // The checks for a negative index must precede the casts below, since -1 as size_t would
    // become a huge position. The target needs an action but need not be movable.
    if (!from.movable || from.index < 0 || to.index < 0 || !to.action)
        return std::nullopt;
    return Move { std::size_t(from.index), std::size_t(to.index) };
}

} // namespace JVSceneEditRows

// Works on a new action and leaves the one passed in as it is. With points 1 and 2, each with its
// own text, showKey "2" returns an action holding only point 1 and its text.
std::shared_ptr<JarvoSmartSceneActionModel> JVSceneEditRows::withoutPoint(const JarvoSmartSceneActionModel& action,
    const std::string& showKey)
{
    const Value& shows = action.actionDisplayNew;
    // Without texts, each row stands for one point the action sets.
    bool byPoint = !shows.isDictionary() || shows.count() == 0;
    // An empty key stands for the whole action. Without texts the key must itself be a point of
    // the action.
    if (showKey.empty() || (byPoint && !action.executorProperty.contains(showKey)))
        return nullptr;
    // With a single text the row is all there is to show, so nothing could remain after taking it
    // away.
    if (!byPoint && (shows.count() < 2 || !shows.contains(showKey)))
        return nullptr;
    auto rest = std::make_shared<JarvoSmartSceneActionModel>(action);
    // Must happen before the loop below, which looks at the remaining texts to decide which points
    // stay.
    if (!byPoint)
        rest->actionDisplayNew.remove(showKey);
    Value points = Value::dict();
    for (const auto& [key, value] : action.executorProperty.dictionaryValue()) {
        // A key that is itself a point drops just that point. Otherwise every point without a
        // remaining text goes: with points 1, 5 and 6, a text for 1 and a colour entry under
        // another key, removing the colour entry drops 5 and 6 and keeps 1.
        bool gone = action.executorProperty.contains(showKey) ? key == showKey : !rest->actionDisplayNew.contains(key);
        if (!gone)
            points.set(key, value);
    }
    // Refuses when no point is left, and also when none was dropped, where a text would vanish
    // while the action still set the same points.
    if (points.isEmpty() || points.count() == action.executorProperty.count())
        return nullptr;
    rest->executorProperty = points;
    // The percent and countdown notes of a dropped point go with it.
    if (rest->extraProperty.isDictionary())
        for (const auto& [note, byPoint] : action.extraProperty.dictionaryValue())
            if (byPoint.isDictionary())
                for (const auto& [key, unused] : byPoint.dictionaryValue())
                    if (!points.contains(key)) {
                        // Read afresh from rest on each pass, since an earlier pass may already
                        // have removed another key from the same note. The loops walk the original
                        // action's notes, so the dictionary being changed is not the one being
                        // iterated.
                        Value kept = rest->extraProperty[note];
                        kept.remove(key);
                        rest->extraProperty.set(note, kept);
                    }
    return rest;
}
