/*
 * Builds the entries the condition and action choosers offer, and puts a rule into words for its
 * title. Entries come from a fixed table; the face and member conditions are added from the
 * catalogue in JVSceneConditionCatalogue, which is the cache used here, as this class stores none
 * of its own. getConditionDefaultArr answers from that cache or goes through load. The title joins
 * the condition and action descriptions, both built piece by piece with append, and is then cut to
 * length.
 */
#include "features/scene/edit/JVSceneEditManagerHelper.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/edit/JVSceneActionPointText.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// What a device action sets: its own text, else what its points read
// (an action just picked carries no text yet).
std::string settingText(const JarvoSmartSceneActionModel& action)
{
    // Several points are joined by single spaces: "On" and "50%" read "On 50%".
    if (!action.actionDisplay.empty())
        return action.actionDisplay;
    std::string text;
    for (const auto& [key, shown] : JVSceneActionPointText::ofAction(action))
        text += (text.empty() ? "" : " ") + shown;
    return text;
}

// A row's position in the table is its item type, so the order must match the constants of
// JVSceneItemTypeModel. Type 3, for instance, takes the name "timer" and its icon. A row put in
// the middle would shift the types after it.
struct ItemKind {
    const char* nameKey;
    const char* icon;
};

// By item type; the icons are the scene module's images.
const ItemKind kItemKinds[] = {
    { "scene_click_execute", "jv_scene_tap_icon" },
    { "scene_weather_change", "jv_scene_whether" },
    { "scene_position_change", "jv_geofence_location" },
    { "timer", "jv_condition_timer_icon" },
    { "scene_device_status_change", "jv_condition_device_icon" },
    { "scene_family_member_go_home", "jv_scene_member_home" },
    { "scene_recognize_face", "jv_scene_face_detect" },
    { "scene_execute_device", "jv_scene_device_action" },
    { "scene_execute_smart", "jv_scene_smart_action" },
    { "scene_send_message", "jv_action_notify" },
    { "scene_delay", "jv_action_delay" },
    { "jv_scene_more_conditions", "jv_condition_more_icon" },
};

std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

// UTF-16 units of a UTF-8 text, cut at `limit` without splitting a character.
std::string cutToUtf16Units(const std::string& text, std::size_t limit)
{
    // With a limit of 2, an "a" followed by a four-byte character keeps just the "a", as the
    // second would bring the count to 3. If the last character lacks bytes, i can pass the end,
    // which substr accepts.
    std::size_t units = 0, i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::size_t width = length == 4 ? 2 : 1;
        if (units + width > limit)
            break;
        units += width;
        i += length;
    }
    return text.substr(0, i);
}

} // namespace

std::shared_ptr<JVSceneEditManagerHelper> JVSceneEditManagerHelper::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVSceneEditManagerHelper>());
    return instance;
}

JVSceneItemTypeModel JVSceneEditManagerHelper::entry(std::int64_t itemType) const
{
    JVSceneItemTypeModel m;
    m.itemType = itemType;
    // A type outside the table comes back with its number alone, without a name or icon from here.
    if (itemType < 0 || itemType >= std::int64_t(std::size(kItemKinds)))
        return m;
    m.entityName = jv_localized(kItemKinds[itemType].nameKey);
    m.iconUrl = std::string("JVSmartSceneModule.bundle/images/") + kItemKinds[itemType].icon;
    return m;
}

JVSceneEditManagerHelper::Items JVSceneEditManagerHelper::getDefaultConditions() const
{
    using T = JVSceneItemTypeModel;
    // These four need no catalogue, so they can be shown at once and serve as the fallback when
    // loading fails.
    return { entry(T::TapToRun), entry(T::Weather), entry(T::Timer), entry(T::DeviceStatus) };
}

void JVSceneEditManagerHelper::getTaskArr(const ItemsBlock& block) const
{
    using T = JVSceneItemTypeModel;
    if (block)
        block({ entry(T::DeviceAction), entry(T::SceneAction), entry(T::NoticeAction), entry(T::DelayAction) });
}

JVSceneEditManagerHelper::Items JVSceneEditManagerHelper::conditionsWith(
    const std::vector<JarvoSmartSceneDPModel>& devConditions) const
{
    // Entity type 9 becomes a face entry and 11 a member entry; other kinds are skipped. Catalogue
    // conditions of types 9, 11 and 5 thus give six entries: the four defaults, then face, then
    // member. Each added entry carries its own dpModel, which the defaults do not get here.
    Items items = getDefaultConditions();
    for (const auto& d : devConditions) {
        if (d.entityType != 9 && d.entityType != 11)
            continue;
        auto m = entry(d.entityType == 11 ? JVSceneItemTypeModel::MemberHome : JVSceneItemTypeModel::Face);
        m.dpModel = d;
        items.push_back(m);
    }
    return items;
}

// With a cached catalogue and no forced refresh, one callback gets the full list, `defaults` being
// preferred, and the other is not called. Otherwise `defaults` gets the basic four at once and
// `loaded` gets the full list when the load ends. A caller that passes both must therefore be able
// to finish from either one.
void JVSceneEditManagerHelper::getConditionDefaultArr(ItemsBlock defaults, ItemsBlock loaded, bool forceRefresh)
{
    const auto& cached = JVSceneConditionCatalogue::shared()->last();
    if (!forceRefresh && cached) {
        Items full = conditionsWith(cached->devConditions);
        if (defaults)
            defaults(full);
        else if (loaded)
            loaded(full);
        return;
    }
    if (defaults)
        defaults(getDefaultConditions());
    std::weak_ptr<JVSceneEditManagerHelper> weak = sharedInstance();
    load([weak, loaded](std::optional<Items> full) {
        auto self = weak.lock();
        // A failed load arrives as nullopt and still yields the basic four, so the caller is not
        // left waiting after an error.
        if (loaded && self)
            loaded(full ? *full : self->getDefaultConditions());
    });
}

void JVSceneEditManagerHelper::load(std::function<void(std::optional<Items>)> done)
{
    // The unit is asked for only when a user is logged in; without a login the catalogue is
    // requested with fahrenheit false.
    bool fahrenheit = JarvoUser::isLogin() && JarvoUser::sharedInstance()->tempUnit() == 2;
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    std::weak_ptr<JVSceneEditManagerHelper> weak = sharedInstance();
    JVSceneConditionCatalogue::shared()->load(fahrenheit, homeId,
        [weak, done](const JVSceneConditionCatalogue::Catalogue& c) {
            auto self = weak.lock();
            done(self ? std::optional(self->conditionsWith(c.devConditions)) : std::nullopt);
        },
        [done](const NSError& error) {
            // The error is shown here, so the callbacks receive just nullopt and need not report
            // it again.
            JXProgressUtils::showError(error);
            done(std::nullopt);
        });
}

std::optional<std::vector<JarvoSmartSceneDPModel>> JVSceneEditManagerHelper::getWhetherConditionList() const
{
    const auto& cached = JVSceneConditionCatalogue::shared()->last();
    // nullopt means no catalogue is loaded, whereas an empty list means it is loaded and has no
    // such conditions. The list is returned by value, so clearing the catalogue later does not
    // affect it.
    if (!cached)
        return std::nullopt;
    return cached->envConditions;
}

void JVSceneEditManagerHelper::clearData() { JVSceneConditionCatalogue::shared()->clear(); }

std::string JVSceneEditManagerHelper::append(const std::optional<std::string>& piece, const std::string& text, bool withSpace)
{
    if (!piece)
        return text;
    // The space goes in front even when the text is still empty: "On" added to "" gives " On". The
    // title relies on this for the gap after its comma.
    return text + (withSpace ? " " : "") + *piece;
}

std::string JVSceneEditManagerHelper::getSceneConditionDescriptionWithSceneModel(const JarvoSmartSceneModel& scene) const
{
    if (scene.conditions.empty())
        return "";
    // Each condition adds its piece after the localized opening word, in list order; null entries
    // and entity types not handled below add nothing.
    std::string text = jv_localized("scene_if");
    auto add = [&text](const std::string& piece) { text = append(piece, text, true); };
    auto attach = [&text](const std::string& piece) { text = append(piece, text, false); };
    std::string face = jv_localized("scene_recognize_face");
    for (const auto& c : scene.conditions) {
        if (!c)
            continue;
        switch (c->entityType) {
        case 1:
        case 3:
        case 6:
            add(c->entityName);
            add(c->exprDisplay);
            break;
        case 10:
            add(c->entityName);
            break;
        case 11:
            add(jv_localized("jv_scene_member_back_home"));
            attach(":");
            // The members may be stored as plain text or as another JSON value; the latter is
            // written as its JSON text.
            attach(c->extraInfo["members"].isString() ? c->extraInfo["members"].stringValue() : c->extraInfo["members"].toJSON());
            break;
        case 9:
            // Face conditions share one label. If the label reads "Face", conditions named Ann and
            // Ben give "Face : Ann" first and then "Face : Ann, Ben".
            if (text.find(face) != std::string::npos) {
                attach(",");
                add(c->entityName);
            } else {
                add(face);
                add(":");
                add(c->entityName);
            }
            break;
        case 13:
            add(c->entityName);
            attach(":");
            attach(c->exprDisplay);
            break;
        default:
            break;
        }
    }
    return text;
}

std::string JVSceneEditManagerHelper::getSceneActionDescriptionWithSceneModel(const JarvoSmartSceneModel& scene) const
{
    if (scene.actions.empty())
        return "";
    std::string text;
    // Set once a rule or device action has been written out; later ones of these kinds shrink to a
    // single "...". Three device actions starting with Lamp set to On read "Lamp" On... in all.
    // Remote-control, delay and notice actions neither check nor set it, so they are written
    // wherever they stand.
    bool full = false;
    auto add = [&text](const std::string& piece) { text = append(piece, text, true); };
    auto attach = [&text](const std::string& piece) { text = append(piece, text, false); };
    auto ellipsis = [&] {
        // Looks through the whole text, so the dots that a delay adds also count and no second
        // ellipsis follows them.
        if (text.find("...") == std::string::npos)
            attach("...");
    };
    for (const auto& a : scene.actions) {
        if (!a)
            continue;
        const std::string& executor = a->actionExecutor;
        if (executor == "ruleEnable" || executor == "ruleDisable" || executor == "ruleTrigger") {
            if (full) {
                ellipsis();
                continue;
            }
            add(jv_localized(executor == "ruleEnable" ? "scene_enable_automation"
                    : executor == "ruleDisable"      ? "scene_disable_automation"
                                                     : "scene_execute_manual"));
            attach(quotedName(a->entityName));
            full = true;
        } else if (executor == "dpIssue" || executor == "deviceGroupDpIssue") {
            if (full) {
                ellipsis();
                continue;
            }
            add(quotedName(a->entityName));
            add(settingText(*a));
            full = true;
        } else if (executor == "irIssue" || executor == "irIssueVii") {
            add(quotedName(a->entityName));
            add(settingText(*a));
        } else if (executor == "delay") {
            add(a->entityName);
            add(a->actionDisplay);
            attach("...");
        } else if (executor == "smsSend" || executor == "mobileVoiceSend" || executor == "appPushTrigger") {
            add(jv_localized("scene_send_notice"));
            attach("→");
            attach(a->entityName);
        }
    }
    return text;
}

std::string JVSceneEditManagerHelper::getSceneTitleFromSceneModel(const JarvoSmartSceneModel& scene) const
{
    // A manual scene is named by its actions alone, an automation by its conditions, a comma and
    // its actions, as in: If Door open, "Lamp" On. The cut comes last, so a long condition text
    // can push the actions out of the title.
    std::string title = scene.isManualScene()
        ? getSceneActionDescriptionWithSceneModel(scene)
        : getSceneConditionDescriptionWithSceneModel(scene) + "," + getSceneActionDescriptionWithSceneModel(scene);
    return cutToUtf16Units(title, kTitleLimit);
}
