// The editor's item builders: each kind of row is a table item with its
// cell class, height, background, edit and swipe flags, model and texts;
// the editor's row of it carries its table key, texts, and whether it is
// deleted in its swipe or moved; the row plan picks the builder by the
// action's executor and the condition's kind.
#include <gtest/gtest.h>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"
#include "features/scene/edit/JVSceneEditRows.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/support/AppResources.h"

namespace {

using Kind = JVSceneEditRow::Kind;

// The id is made from the executor, so two actions of one executor share an id. No display text is
// set; a test that needs one adds it.
std::shared_ptr<JarvoSmartSceneActionModel> builderAction(const std::string& executor)
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionId = "act-" + executor;
    a->actionExecutor = executor;
    a->entityId = "dev-1";
    return a;
}

// The entity type alone decides which kind of row is built: the cases below use 1 for a device
// point, 3 for weather, 6 for a timer, 10 for a geofence, and the named constant for tap to run.
std::shared_ptr<JarvoSmartSceneConditionModel> builderCondition(std::int64_t entityType)
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = entityType;
    c->entityId = "dev-1";
    return c;
}

// Builders return table items; this turns one into the editor's row, so a case checks the builder
// and the conversion together.
JVSceneEditRow row(const std::shared_ptr<JVTableViewCellItem>& item) { return JVSceneEditRow::ofItem(item); }

// A localised text, checked to be one the bundle has.
std::string text(const char* key)
{
    // Getting the key itself back counts as having no text. Without this check a missing text
    // could go unnoticed, since the expected value and the row's would both be the bare key.
    std::string t = jv_localized(key);
    EXPECT_NE(t, key) << key << " has no text";
    return t;
}

// What the editor's row must carry apart from its texts. The cases fill it by position, so a new
// field belongs at the end or every case has to change.
struct ExpectedRow {
    Kind kind;
    const char* key;
    double height; // -1: sized by its cell from its texts
    bool deletable, movable;
};

void expectRow(const JVSceneEditRow& row, const ExpectedRow& e)
{
    EXPECT_EQ(row.kind, e.kind);
    EXPECT_EQ(row.key, e.key);
    if (e.height >= 0) {
        EXPECT_EQ(row.height, e.height);
    } else {
        // A measured height depends on the texts and the font, so the row only has to have some
        // height.
        EXPECT_GT(row.height, 0);
    }
    EXPECT_EQ(row.deletable, e.deletable);
    EXPECT_EQ(row.movable, e.movable);
}

} // namespace

TEST(SceneEditItemBuilders, EachBuilderMakesItsKindOfRow)
{
    // Has to come before the tables: their rows and expected texts are made while the arrays are
    // being initialised, and both look up localised texts.
    testsupport::ScopedAppTexts texts;
    using U = JVSmartSceneUtil;
    // The two scenes are opposites on purpose. This one has a condition and no action, the next an
    // action and no condition, which the bottom line checks at the end rely on.
    JarvoSmartSceneModel all;
    all.matchType = 2;
    all.conditions = { builderCondition(1) };
    JarvoSmartSceneModel any;
    any.matchType = 1;
    any.actions = { builderAction("delay") };
    JarvoSmartSceneModel tapToRun;
    tapToRun.conditions = { builderCondition(JarvoSmartSceneConditionModel::kTapToRun) };
    struct Case {
        const char* what;
        JVSceneEditRow row;
        ExpectedRow expected;
        std::string title, detail;
        bool arrow;
    };
    // Kind and key are checked apart because neither follows from the other. Both placeholders
    // share the key action_empty and differ only in kind, while a notification and a call share
    // the kind NoticeAction and differ in key. Code that tells rows apart by just one of them
    // would mix some up.
    const Case cases[] = {
        { "condition header, all", row(U::conditionHeaderItem(all)), { Kind::ConditionHead, "condition_head", 70, false, false },
            text("scene_condition"), text("scene_condition_type_and"), false },
        { "condition header, any", row(U::conditionHeaderItem(any)), { Kind::ConditionHead, "condition_head", 70, false, false },
            text("scene_condition"), text("scene_condition_type_or"), false },
        { "condition header of a tap-to-run scene", row(U::conditionHeaderItem(tapToRun)),
            { Kind::ConditionHead, "condition_head", 70, false, false }, text("scene_condition"), "", false },
        { "action header", row(U::actionHeaderItem(U::kSectionAction, any)), { Kind::ActionHead, "action_head", 70, false, false },
            text("scene_task"), "", false },
        { "gateway scene's action header", row(U::actionHeaderItem(U::kSectionZigbee, any)),
            { Kind::ActionHead, "action_head", 70, false, false }, text("scene_one_click_execute_actions"), "", false },
        { "condition section's header", row(U::actionHeaderItem(U::kSectionCondition, any)),
            { Kind::ActionHead, "action_head", 70, false, false }, text("scene_condition_type_or"), "", false },
        { "header of an unknown section", row(U::actionHeaderItem("other", any)),
            { Kind::ActionHead, "action_head", 70, false, false }, "", "", false },
        { "no conditions", row(U::actionEmptyItem(U::kSectionCondition)), { Kind::ConditionEmpty, "action_empty", 64, false, false },
            text("satisfy_following_conditions"), "", false },
        { "no actions", row(U::actionEmptyItem(U::kSectionAction)), { Kind::ActionEmpty, "action_empty", 64, false, false },
            text("add_execute_action"), "", false },
        { "no actions in a gateway scene", row(U::actionEmptyItem(U::kSectionZigbee)),
            { Kind::ActionEmpty, "action_empty", 64, false, false }, text("add_execute_action"), "", false },
        { "nothing in an unknown section", row(U::actionEmptyItem("other")), { Kind::ActionEmpty, "action_empty", 64, false, false },
            "", "", false },
        { "condition section's end", row(U::actionEndItem(U::kSectionCondition)), { Kind::ConditionEnd, "action_foot", 12, false, false },
            "", "", false },
        { "action section's end", row(U::actionEndItem()), { Kind::ActionEnd, "action_foot", 12, false, false }, "", "", false },
        { "tap to run", row(U::getWeatherConditionItem(builderCondition(JarvoSmartSceneConditionModel::kTapToRun), 0)),
            { Kind::Condition, "condition_manual", 72, true, false }, text("scene_click_execute"), "", false },
        { "timer", row(U::getWeatherConditionItem(builderCondition(6), 0)), { Kind::Condition, "condition_timer", -1, true, false },
            "", "", true },
        { "geofence", row(U::getWeatherConditionItem(builderCondition(10), 0)),
            { Kind::Condition, "condition_geofence", -1, true, false }, "", "", true },
        { "device point", row(U::getWeatherConditionItem(builderCondition(1), 0)),
            { Kind::Condition, "condition_item", -1, true, false }, "", "", true },
        { "weather", row(U::getWeatherConditionItem(builderCondition(3), 0)), { Kind::Condition, "condition_item", -1, true, false },
            "", "", true },
        { "run a scene", row(U::getSceneOrAutoActionItem(builderAction("ruleTrigger"), 0)),
            { Kind::SceneAction, "action_scene", -1, true, true }, "", "", true },
        { "notify", row(U::getNotifyActionItem(builderAction("appPushTrigger"), 0)),
            { Kind::NoticeAction, "action_notify", -1, true, true }, "", "", true },
        { "call", row(U::getCallActionItem(builderAction("mobileVoiceSend"), 0)), { Kind::NoticeAction, "action_call", -1, true, true },
            "", "", true },
        { "text message", row(U::getSmsActionItem(builderAction("smsSend"), 0)), { Kind::NoticeAction, "action_call", -1, true, true },
            "", "", true },
        { "delay", row(U::getDelayActionItem(builderAction("delay"), 0)), { Kind::DelayAction, "action_delay", -1, true, true }, "", "",
            true },
        { "unsupported", row(U::getEmptyActionItem(builderAction("nonsense"), 0)),
            { Kind::NotSupported, "action_not_support", 72, true, true }, "", "", true },
        { "unknown executor warning", row(U::getUnknownActionItem()), { Kind::UnknownExecutor, "action_unknown", 72, false, false },
            text("scene_find_new_actionexecutor"), "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRow(c.row, c.expected);
        EXPECT_EQ(c.row.arrow, c.arrow);
        // An action's or condition's texts come from its cell, tested there.
        if (!c.title.empty() || (!c.row.action && !c.row.condition)) {
            // An empty title in the table is a real expectation only for rows with neither an
            // action nor a condition, such as a section's end. For a timer it means the title
            // isn't checked here, while tap to run states its title and so is compared.
            EXPECT_EQ(c.row.title, c.title);
        }
        // The detail is compared on condition headers alone, where it is the text for matching all
        // or any; a tap-to-run scene must leave it empty.
        if (c.row.kind == Kind::ConditionHead) {
            EXPECT_EQ(c.row.detail, c.detail);
        }
    }
    EXPECT_TRUE(row(U::conditionHeaderItem(tapToRun)).addRefused) << "a tap-to-run scene takes no other condition";
    EXPECT_FALSE(row(U::conditionHeaderItem(any)).addRefused);
    // The line depends on the header's own section, not on the scene as a whole: the same scene
    // has no line under its condition header but one under its action header, because it holds an
    // action and no condition.
    EXPECT_FALSE(row(U::conditionHeaderItem(any)).bottomLine) << "no condition under it";
    EXPECT_TRUE(row(U::conditionHeaderItem(all)).bottomLine);
    EXPECT_TRUE(row(U::actionHeaderItem(U::kSectionAction, any)).bottomLine);
    EXPECT_FALSE(row(U::actionHeaderItem(U::kSectionAction, all)).bottomLine) << "no action under it";
}

TEST(SceneEditItemBuilders, ADeviceOrGroupActionGivesARowPerShownEntryEachCarryingTheAction)
{
    testsupport::ScopedAppTexts texts;
    // Devices and groups have separate builders that must give the same rows, so everything in the
    // loop runs for both.
    for (const char* executor : { "dpIssue", "deviceGroupDpIssue" }) {
        SCOPED_TRACE(executor);
        auto a = builderAction(executor);
        // Three points with a name and a value each, so the action has to be split into three
        // rows.
        a->actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "2", Value::array({ "Bright", "50%" }) },
            { "3", Value::array({ "Mode", "Read" }) } });
        auto items = std::string(executor) == "dpIssue" ? JVSmartSceneUtil::getDeviceActionItem(a, 4)
                                                        : JVSmartSceneUtil::getGroupActionItem(a, 4);
        // Stops here on a wrong count, before the rows are compared one by one.
        ASSERT_EQ(items.size(), 3u);
        std::vector<std::string> ids;
        for (const auto& item : items) {
            // Each a device row's own item class, each carrying the whole action.
            EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneActionDeviceTableViewCellItem>(item));
            // Shared pointers compare by identity, so each row must hold the very action passed in
            // and not a copy; an edit made through any of the rows then reaches the same object.
            EXPECT_EQ(item->rawModelAs<JVSceneEditActionEntry>().actionModel, a);
            JVSceneEditRow r = row(item);
            expectRow(r, { Kind::DeviceAction, "action_device", -1, true, true });
            EXPECT_EQ(r.action, a);
            // The index is the action's place in the scene, not the entry's place in the action:
            // all three rows say 4. A change that numbered rows here would point the later ones at
            // other actions.
            EXPECT_EQ(r.index, 4);
            ids.push_back(r.identifier);
        }
        // The first entry keeps the plain identifier and only the later ones get a suffix, counted
        // from 1, so an action with a single entry is found under scene_action_4 as well.
        EXPECT_EQ(ids, (std::vector<std::string> { "scene_action_4", "scene_action_4_1", "scene_action_4_2" }));
        // An action with nothing to show still has its one row.
        auto bare = builderAction(executor);
        // This is the older single text and not a set of entries, so there is nothing to split;
        // the one row has an empty show key, as no entry belongs to it.
        bare->actionDisplay = "Lamp on";
        auto one = JVSmartSceneUtil::getDeviceActionItem(bare, 0);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(row(one[0]).actionShowKey, "");
    }
}

TEST(SceneEditItemBuilders, TheRowPlanPicksTheBuilderByExecutorAndConditionKind)
{
    testsupport::ScopedAppTexts texts;
    struct Case {
        const char* executor;
        std::vector<std::string> keys;
    };
    // Several executors share a row: the infrared ones look like a device, a call and a text
    // message are alike, and running, enabling or disabling a scene all give action_scene. An
    // unsupported action is the only one here that adds a second row.
    const Case cases[] = {
        { "dpIssue", { "action_device" } },
        { "irIssue", { "action_device" } },
        { "irIssueVii", { "action_device" } },
        { "deviceGroupDpIssue", { "action_device" } },
        { "appPushTrigger", { "action_notify" } },
        { "mobileVoiceSend", { "action_call" } },
        { "smsSend", { "action_call" } },
        { "delay", { "action_delay" } },
        { "ruleTrigger", { "action_scene" } },
        { "ruleEnable", { "action_scene" } },
        { "ruleDisable", { "action_scene" } },
        // The warning stands above the actions, then the blank row.
        { "nonsense", { "action_unknown", "action_not_support" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executor);
        // Both scene types must give the same rows for every executor, so the type must not
        // influence which builder is picked.
        for (std::uint64_t sceneType : { 0u, 1u }) {
            JarvoSmartSceneModel rule;
            auto a = builderAction(c.executor);
            // With a single text and no entries a device or group action makes one row, which is
            // why its expected list holds one key.
            a->actionDisplay = "shown";
            rule.actions = { a };
            std::vector<std::string> keys;
            for (const auto& r : JVSceneEditRows::actionRows(rule, sceneType))
                keys.push_back(r.key);
            EXPECT_EQ(keys, c.keys) << "scene type " << sceneType;
        }
    }
    // Conditions in their section: head, rows by kind, and the end; an
    // empty section's placeholder.
    JarvoSmartSceneModel rule;
    // The types are deliberately not in numeric order: the rows must keep the order of the scene's
    // conditions, timer first and the device point last.
    rule.conditions = { builderCondition(6), builderCondition(10), builderCondition(1) };
    std::vector<std::string> keys;
    for (const auto& r : JVSceneEditRows::conditionRows(rule))
        keys.push_back(r.key);
    EXPECT_EQ(keys,
        (std::vector<std::string> { "condition_head", "condition_timer", "condition_geofence", "condition_item", "action_foot" }));
    // An empty condition section still has its header and its end, with the placeholder between
    // them, which makes three rows.
    auto empty = JVSceneEditRows::conditionRows(JarvoSmartSceneModel {});
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[1].kind, Kind::ConditionEmpty);
    EXPECT_EQ(empty[1].identifier, "scene_condition_empty");
    EXPECT_EQ(empty[2].kind, Kind::ConditionEnd);
    // An empty action section's placeholder asks for an action in both scene types.
    for (std::uint64_t sceneType : { 0u, 1u }) {
        auto rows = JVSceneEditRows::actionRows(JarvoSmartSceneModel {}, sceneType);
        // Unlike the condition rows, the action rows come without a header or an end, so an empty
        // section is the placeholder alone. Whoever puts the two together can't expect the same
        // frame around both.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].identifier, "scene_action_empty");
        EXPECT_EQ(rows[0].title, text("add_execute_action"));
    }
}

TEST(SceneEditItemBuilders, EachBuilderDescribesItsRowAsATableItem)
{
    // Needed before the items are made, since the builders put localised texts into them.
    testsupport::ScopedAppTexts texts;
    using U = JVSmartSceneUtil;
    // These scenes differ in nothing but how conditions are matched and hold no conditions or
    // actions, so the headers are described from the match type alone.
    JarvoSmartSceneModel all;
    all.matchType = 2;
    JarvoSmartSceneModel any;
    any.matchType = 1;
    // An action row is deleted or starts the reorder from its swipe, and moves.
    struct Flags {
        // The flags go by position in the constants below, so their order matters; three of the
        // five are plain booleans next to each other and would swap without a compile error.
        bool editable, moveable;
        long editStyle;
        bool multiSwipe, moreForOrder;
    };
    // Three sets cover every row. Action rows can be deleted and moved, condition rows only
    // deleted, and the frame rows, meaning headers, placeholders, ends and the warning, neither.
    // The edit style is 1 wherever a row can be deleted and 0 elsewhere.
    constexpr Flags kAction { true, true, 1, true, true };
    constexpr Flags kCondition { true, false, 1, false, false };
    constexpr Flags kFrame { false, false, 0, false, false };
    struct Case {
        const char* what;
        std::shared_ptr<JVTableViewCellItem> item;
        const char* cellClass;
        double height; // -1: measured by its cell class
        bool white;
        Flags flags;
    };
    // The device builder returns a list, and front() is fine on it because an action with nothing
    // to show still gives one item.
    const Case cases[] = {
        { "condition header", U::conditionHeaderItem(all), "JVSceneAddConditionTableViewCell", 70, false, kFrame },
        { "action header", U::actionHeaderItem(U::kSectionAction, any), "JVSceneAddActionTableViewCell", 70, false, kFrame },
        { "placeholder", U::actionEmptyItem(U::kSectionAction), "JVSceneEmptyActionTableViewCell", 64, false, kFrame },
        { "end", U::actionEndItem(), "JVSceneEndActionTableViewCell", 12, false, kFrame },
        { "tap to run", U::getWeatherConditionItem(builderCondition(JarvoSmartSceneConditionModel::kTapToRun), 0),
            "JVSceneManualConditionTableViewCell", 72, false, kCondition },
        { "timer", U::getWeatherConditionItem(builderCondition(6), 0), "JVSceneTimerConditionTableViewCell", -1, false, kCondition },
        { "geofence", U::getWeatherConditionItem(builderCondition(10), 0), "JVSceneConditionGeofenceCell", -1, false, kCondition },
        { "device point", U::getWeatherConditionItem(builderCondition(1), 0), "JVSceneDefaultConditionTableViewCell", -1, false,
            kCondition },
        { "device", U::getDeviceActionItem(builderAction("dpIssue"), 0).front(), "JVSceneActionDeviceTableViewCell", -1, false,
            kAction },
        { "run a scene", U::getSceneOrAutoActionItem(builderAction("ruleTrigger"), 0), "JVSceneSceneActionTableViewCell", -1, true,
            kAction },
        { "notify", U::getNotifyActionItem(builderAction("appPushTrigger"), 0), "JVSceneNotifyActionTableViewCell", -1, true, kAction },
        { "call", U::getCallActionItem(builderAction("mobileVoiceSend"), 0), "JVSceneCallActionTableViewCell", -1, true, kAction },
        { "text message", U::getSmsActionItem(builderAction("smsSend"), 0), "JVSceneCallActionTableViewCell", -1, true, kAction },
        { "delay", U::getDelayActionItem(builderAction("delay"), 0), "JVSceneDelayActionTableViewCell", -1, false, kAction },
        { "unsupported", U::getEmptyActionItem(builderAction("nonsense"), 0), "JVSceneNotSupportActionTableViewCell", -1, false,
            kAction },
        { "unknown executor warning", U::getUnknownActionItem(), "JVSceneUnknownActionTableViewCell", 72, false, kFrame },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.item);
        EXPECT_EQ(c.item->cellClass(), c.cellClass);
        // Every class a builder names is one a table can make by name.
        EXPECT_TRUE(ClassRegistry::shared().createAs<JVTableViewCell>(c.item->cellClass()));
        if (c.height >= 0) {
            EXPECT_EQ(c.item->height(), c.height);
        } else {
            // Measured rows have a floor of 72, the fixed height of the tap-to-run row and the
            // warning, so a short text never makes a row lower than those; longer texts may make
            // it taller.
            EXPECT_GE(c.item->height(), 72);
        }
        // A clear background is a colour with zero alpha and not a missing one, so the colour must
        // be there before its alpha is read. Only the alpha is compared: 1 for the scene,
        // notification, call and message rows, 0 for the others.
        ASSERT_TRUE(c.item->backgroundColor());
        EXPECT_EQ(c.item->backgroundColor()->alpha(), c.white ? 1.0 : 0.0);
        EXPECT_EQ(c.item->isEditable(), c.flags.editable);
        EXPECT_EQ(c.item->isMoveable(), c.flags.moveable);
        EXPECT_EQ(c.item->editStyle(), c.flags.editStyle);
        EXPECT_EQ(c.item->multiSwipeAction(), c.flags.multiSwipe);
        EXPECT_EQ(c.item->moreForTableOrder(), c.flags.moreForOrder);
    }

    // The heads' and placeholders' texts and types, as their cells read them.
    struct Texts {
        // The key is part of each case because headers keep their text under add_title and
        // placeholders under empty_text; a cell that read the other key would find nothing.
        const char* what;
        std::shared_ptr<JVTableViewCellItem> item;
        const char* textKey;
        std::string text;
        std::string type;
    };
    // These are the texts in the item's data, which are not always the editor row's. For the
    // action header the item holds jv_execute_action while the row's title is scene_task, and for
    // the condition header the item's title is the matching text that the row shows as its detail.
    // Changing one side doesn't change the other.
    const Texts textCases[] = {
        { "condition header, all", U::conditionHeaderItem(all), "add_title", text("scene_condition_type_and"), U::kSectionCondition },
        { "condition header, any", U::conditionHeaderItem(any), "add_title", text("scene_condition_type_or"), U::kSectionCondition },
        { "action header", U::actionHeaderItem(U::kSectionAction, any), "add_title", text("jv_execute_action"), U::kSectionAction },
        { "gateway header", U::actionHeaderItem(U::kSectionZigbee, any), "add_title", text("jv_execute_action"), U::kSectionZigbee },
        { "condition section's header", U::actionHeaderItem(U::kSectionCondition, any), "add_title", text("scene_condition_type_or"),
            U::kSectionCondition },
        { "unknown section's header", U::actionHeaderItem("other", any), "add_title", "", "other" },
        { "no actions", U::actionEmptyItem(U::kSectionAction), "empty_text", text("add_execute_action"), U::kSectionAction },
        { "no gateway actions", U::actionEmptyItem(U::kSectionZigbee), "empty_text", text("add_execute_action"), U::kSectionZigbee },
        { "no conditions", U::actionEmptyItem(U::kSectionCondition), "empty_text", text("satisfy_following_conditions"),
            U::kSectionCondition },
        { "nothing in an unknown section", U::actionEmptyItem("other"), "empty_text", "", "other" },
    };
    for (const Texts& c : textCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.item->customData()[c.textKey].stringValue(), c.text);
        // The section's name is passed through as it came, even an unknown one: "other" keeps its
        // type while its text stays empty.
        EXPECT_EQ(c.item->customData()["type"].stringValue(), c.type);
    }
    // The match type also travels as a number beside its text, so it can be read without comparing
    // localised strings.
    EXPECT_EQ(U::conditionHeaderItem(all)->customData()["matchType"].intValue(), 2);
    EXPECT_EQ(U::conditionHeaderItem(any)->customData()["matchType"].intValue(), 1);
}

TEST(SceneEditItemBuildersCache, ARunSceneRowCarriesItsTargetOnlyWhileTheCacheHasIt)
{
    testsupport::ScopedAppTexts texts;
    // One instance is shared by the whole process, so scenes put here would still be there for
    // later tests; the reset to an empty list further down also clears up.
    auto sources = JVSmartSceneDataSource::sharedInstance();
    auto target = std::make_shared<JarvoSmartSceneModel>();
    target->sceneId = "rule-target";
    target->name = "Evening";
    sources->resetScenes({ target });
    auto action = builderAction("ruleTrigger");
    // The lookup goes by this id, so it has to equal the target's scene id in place of the
    // helper's dev-1.
    action->entityId = "rule-target";
    auto cached = JVSmartSceneUtil::getSceneOrAutoActionItem(action, 2)->rawModelAs<JVSceneEditActionEntry>();
    EXPECT_EQ(cached.actionModel, action);
    // Compared by identity: the entry refers to the cached scene itself, not to a copy of it.
    EXPECT_EQ(cached.sceneModel, target);
    EXPECT_EQ(cached.index, 2);
    sources->resetScenes({});
    // The item is built again after the reset because the target is looked up while building. The
    // action must come through unchanged, so a row whose scene is gone can still be shown, and its
    // reader has to allow for a null scene.
    auto gone = JVSmartSceneUtil::getSceneOrAutoActionItem(action, 2)->rawModelAs<JVSceneEditActionEntry>();
    EXPECT_EQ(gone.actionModel, action);
    EXPECT_FALSE(gone.sceneModel) << "no target once the cache has none";
    // A condition row holds its condition and place.
    auto condition = builderCondition(6);
    // The index given, 3, must come back as it is, although no scene with that many conditions
    // exists here: the builder takes the place from its caller.
    auto entry = JVSmartSceneUtil::getWeatherConditionItem(condition, 3)->rawModelAs<JVSceneEditConditionEntry>();
    EXPECT_EQ(entry.conditionModel, condition);
    EXPECT_EQ(entry.index, 3);
}
