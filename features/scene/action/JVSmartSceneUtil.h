#pragma once
// JVSmartSceneUtil: how the scene pickers are opened and how they hand
// back: each opener makes the screen, sets its inputs and pushes it on the
// navigation controller of the top screen, so every entry point opens a
// picker the same way; backToEditor() brings the scene editor back to the
// front once a picker has changed the edit session.
//
//   JVSmartSceneUtil::gotoSelectActionDevice();
//   ...
//   JVSceneEditManager::sharedInstance()->addAction(action, -1);
//   JVSmartSceneUtil::backToEditor();
//
// Device kinds of the device picker: 0 device actions, 1 a gateway's local
// scene, 2 data-point conditions, 3 face conditions, 4 door-lock members.
//
// The item builders describe the editor's rows as the table kit's items
// (JVSceneEditRows orders them): one row for a condition, a section's
// head, placeholder or end, or an action (a device or group action gives
// one row per point it shows). Condition and action rows are deleted in
// their swipe; action rows move.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/edit/JVSceneEditRows.h"
#include "platform/foundation/Value.h"
#include "uikit/table/JVTableViewCellItem.h"

class UINavigationController;
class UIViewController;
struct JarvoSmartSceneDPModel;

class JVSmartSceneUtil {
public:
    // Recorded once the picker is pushed.
    static constexpr const char* kEventSelectDelay = "45JQaYU93B1DdciCMDbMg";
    static constexpr const char* kEventSelectScene = "4ogkeFZHi5Nrhf1vPQwZR";
    static constexpr const char* kEventSelectNotify = "4RnpMkYs96bF83UeBrifT";

    // Pushes on the top screen's navigation controller; false without one.
    static bool push(const std::shared_ptr<UIViewController>& screen);
    // The top screen's navigation controller (the top screen itself when it is one).
    static std::shared_ptr<UINavigationController> topNavigationController();
    // Posts kNotificationSmartSceneGotoEditVC: the editor on the stack pops
    // back to itself (nothing without one).
    static void backToEditor();
    // Whether the rule being edited is a tap-to-run scene.
    static bool editingManualScene();

    static void gotoSelectActionWithHeaderType(std::uint64_t type, std::uint64_t deviceType, const Value& extraInfo);
    static void gotoSelectDeviceWithDeviceType(std::uint64_t deviceType, const Value& extraInfo, const std::string& entitySubIds);
    // The device picker by kind, with no extra information: 0, 2, 3, and 4
    // with the menu entry's sub-ids.
    static void gotoSelectActionDevice();
    static void gotoSelectConditionDeviceStatus();
    static void gotoSelectConditionFaceDetect();
    static void gotoSelectConditionHomeMemberWithDpModel(const JarvoSmartSceneDPModel& dpModel);
    // The functions of a device or group (actions), or the points of a
    // device an automation may watch (`isCondition`). For actions the
    // executor property's keys are the points the scene already sets on it.
    static void gotoSelectFeatureForHomeIndexSceneWithEntityId(const std::string& devId, bool isCondition,
        const std::string& groupId, const Value& executorProperty, bool allowMultiDP);
    static void gotoSelectFaceForHomeIndexSceneWithEntityId(const std::string& cameraDevId);
    static void gotoSelectMemberInLockWithEntityId(const std::string& lockDevId, const std::string& subIds);
    static void gotoSelectActionDelay() { gotoSelectDelayTimeForHomeIndexScene(); }
    static void gotoSelectDelayTimeForHomeIndexScene();
    static void gotoSelectActionSmart();
    // The notice picker, refused with a message while the rule is tap-to-run:
    // such a scene tells nobody that it ran.
    static void gotoSelectActionSendNoti();
    static void gotoSelectSceneVC();
    static void gotoSelectAutoVC();
    static void gotoSelectNotifyAction();
    // A device panel that picks its scene action itself ({"taskPosition": -1}).
    // Without a UI id the device's own panel opens; a device the home no
    // longer holds goes to the panel service as none, which tells the user.
    static void gotoSelectActionWithUiid(const std::string& uiid, const std::string& devId, const Value& extraInfo);
    // The condition pickers a new condition starts at: the weather kinds,
    // the geofence flow (its explanation once, then the arrive/leave choice
    // or, without location at all times, the guidance to it) and the timer.
    static void gotoSelectConditionWhether();
    static void gotoSelectConditionLocaltion();
    static void gotoSelectConditionTimer();
    // Calls `completion` once the geofence explanation is confirmed: at
    // once when it was confirmed before (kept in the key-value store).
    static void alertPrivacyIfFirstUseGeofenceWithCompletion(std::function<void()> completion);
    // Location services are on and the app may use the location at all times.
    static bool checkLocationAuthorization();

    // The editor's section types: conditions, an automation's or tap-to-run
    // scene's actions, and a gateway panel's local scene's actions.
    static constexpr const char* kSectionCondition = "auto_condition";
    static constexpr const char* kSectionAction = "auto_action";
    static constexpr const char* kSectionZigbee = "action_zigbee";
    static const char* actionSectionType(std::uint64_t sceneType) { return sceneType == 1 ? kSectionZigbee : kSectionAction; }

    // The row builders: each describes one row of the editor as the table
    // kit's item (its cell class, height, background, edit and swipe flags,
    // its condition or action as rawModel, its texts as customData).
    using Item = std::shared_ptr<JVTableViewCellItem>;
    // The condition card's head: its add button and the match text
    // ("add_title", "all" or "any"; none and a refused add for a scene run by a tap).
    static Item conditionHeaderItem(const JarvoSmartSceneModel& model);
    // The action card's head; its line under it once the rule has actions.
    static Item actionHeaderItem(const std::string& sectionType, const JarvoSmartSceneModel& model);
    // The placeholder of a section with nothing in it.
    static Item actionEmptyItem(const std::string& sectionType);
    // The foot that closes a section's card.
    static Item actionEndItem(const std::string& sectionType = kSectionAction);
    // The row of the rule's condition number `index`, by its kind: deleted
    // from its swipe, never moved.
    static Item getWeatherConditionItem(const std::shared_ptr<JarvoSmartSceneConditionModel>& condition, std::int64_t index);
    // Action rows of the rule's action number `index`, each deleted or
    // reordered from its swipe. A device or group action gives one row per
    // shown entry; without texts, one per point the product's schema names;
    // else one for its stored text.
    static std::vector<Item> getDeviceActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    static std::vector<Item> getGroupActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    // Its rawModel also holds the target rule, when the cache has it.
    static Item getSceneOrAutoActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    static Item getNotifyActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    static Item getCallActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    static Item getSmsActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    static Item getDelayActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    // An action of an executor the app cannot show: a blank row.
    static Item getEmptyActionItem(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t index);
    // The warning above the actions that the rule holds one the app cannot show.
    static Item getUnknownActionItem();
};
