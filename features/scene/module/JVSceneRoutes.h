#pragma once
// The scene module's routes and what each one asks for: the screen, the
// administrator check, and the preset a route from outside (a panel, a web
// page) brings to a new automation. Hosts compare exactly; a host that is
// none of these opens nothing (the module still answers the route: no
// other module is asked after it).
//
//   auto target = JVSceneRoutes::parse(host, params);
//   if (!target) return true;                        // unknown host: nothing to open
//   if (target->needsAdmin && !admin()) return false;
//
// A preset from outside is taken only when it names a known device
// executor or comparison and a numeric data point; otherwise the editor
// opens bare, as for an incomplete request, so no outside text reaches a
// rule unchecked.
//
// Pure functions; any thread.

#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

inline constexpr const char* JV_URL_SMARTSCENE_JV_ADD_SMART = "jv_add_smart";
inline constexpr const char* JV_URL_SMARTSCENE_JVSH_SCENE_EDIT = "jvsh_scene_edit";
inline constexpr const char* JV_URL_SMARTSCENE_JVSH_AUTO_EDIT = "jvsh_auto_edit";
inline constexpr const char* JV_URL_SMARTSCENE_JV_ADD_SCENE = "jv_add_scene";
inline constexpr const char* JV_URL_SMARTSCENE_JV_ADD_AUTO = "jv_add_auto";
inline constexpr const char* JV_URL_SMARTSCENE_JV_SCENE_DISMISS = "jv_scene_dismiss";
inline constexpr const char* JV_URL_SMARTSCENE_CREATESCENE = "createScene";
inline constexpr const char* JV_URL_SMARTSCENE_CREATEAUTO = "createAuto";
inline constexpr const char* JV_URL_SMARTSCENE_SCENEACTION = "sceneAction";
inline constexpr const char* JV_URL_SMARTSCENE_EDITSCENE = "editScene";
inline constexpr const char* JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT = "jv_goto_siri_shortcut";
inline constexpr const char* JV_URL_SMARTSCENE_CREATESCENE_ALLDEVICES = "createScene_allDevices";
inline constexpr const char* JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL = "recommend_smart_detail";
inline constexpr const char* JV_URL_SMARTSCENE_CREATEAUTOWITHCONDITION = "createAutoWithCondition";
inline constexpr const char* JV_URL_SMARTSCENE_JV_SCENE_LOG = "jv_scene_log";

// The tab module's two routes.
inline constexpr const char* JV_URL_SMARTSCENE_SMARTSCENE = "smartScene";
inline constexpr const char* JV_URL_SMARTSCENE_JV_SCENE_DEVICE_RELATED_SCENES = "jv_scene_device_related_scenes";

struct JVSceneRouteTarget {
    enum class Screen {
        AddSmartGuide,
        SortScenes,
        SortAutomations,
        Dismiss,
        // The editor: a new rule (maybe with a preset), or an existing one.
        EditorNew,
        EditorExisting,
        ListUpdate,
        // Nothing to do ("sceneAction" with another action).
        Nothing,
        VoiceShortcuts,
        RecommendDetail,
        Log,
    };
    Screen screen { Screen::Nothing };
    bool needsAdmin { false };
    // The editor's kind: 0 rules with conditions, 1 actions of one gateway.
    int sceneType { 0 };
    std::string zigBeeDevId;
    bool allowAllDevices { false };
    std::string sceneId;
    std::shared_ptr<JarvoSmartSceneConditionModel> condition;
    std::shared_ptr<JarvoSmartSceneActionModel> action;
    std::shared_ptr<JarvoSmartSceneModel> sceneModel;
    // The usage event the route records, "" for none.
    std::string event;
    // Told once, with the new rule, when the editor created one.
    std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&, bool)> addSuccess;
    // The creating routes push their editor onto the screen they came
    // from (a device's panel), which it goes back to; others present it.
    bool pushed { false };
};

namespace JVSceneRoutes {

inline constexpr const char* kEventAddScene = "JV_EVENT_10000098";
inline constexpr const char* kEventAddAuto = "JV_EVENT_10000099";

// The module's hosts, in registration order.
std::vector<std::string> hosts();

std::optional<JVSceneRouteTarget> parse(const std::string& host, const Value& params);

// The executors a device action from outside may name.
bool isKnownDeviceExecutor(const std::string& executor);
// "less", "equal", "greater" become "<=", "==", ">="; nullopt for anything
// that is not a comparison the rule engine knows.
std::optional<std::string> comparison(const std::string& op);
// "true"/"false" as booleans, digits as an integer ("" is 0), else the text.
Value presetValue(const std::string& text);
// The condition of "createAutoWithCondition"; nullptr: open the editor bare.
std::shared_ptr<JarvoSmartSceneConditionModel> conditionPreset(const Value& params);
// The action of "createAuto"; nullptr: open the editor bare.
std::shared_ptr<JarvoSmartSceneActionModel> actionPreset(const Value& params);

} // namespace JVSceneRoutes
