/*
 * Finds the navigation controller at the front of the app and opens the scene pickers, condition
 * flows and device panels from there. Most openers build a controller, set its inputs and go
 * through push, which looks up the navigation controller anew on each call, so no screen is
 * remembered here. The weather, geofence and timer openers hand that controller to
 * JVSceneConditionRoutes instead, and device panels go through the panel service. What has to last
 * is kept elsewhere: in the edit session, the guide, the key-value store and the device panel
 * manager.
 */
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneDevicePanelManager.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <vector>

#include "features/panel/JVPanelProtocol.h"
#include "features/scene/action/JVSceneSelectDeviceViewController.h"
#include "features/scene/action/JVSelActionViewController.h"
#include "features/scene/action/JVSelectAutoViewController.h"
#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "features/scene/action/JVSelectNotifyViewController.h"
#include "features/scene/action/JVSelectSceneTypeViewController.h"
#include "features/scene/action/JVSelectSceneViewController.h"
#include "features/scene/condition/JVSceneConditionRoutes.h"
#include "features/scene/condition/JVSelectFaceViewController.h"
#include "features/scene/condition/JVSelectLockMemberViewController.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/CLLocationManager.h"
#include "uikit/core/alert/JVAlertView.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<UINavigationController> JVSmartSceneUtil::topNavigationController()
{
    auto top = JV_TopViewController();
    if (!top)
        return nullptr;
    // Tested before asking for the parent: a navigation controller that is itself on top would
    // normally have no navigationController() of its own, and the lookup would end in null.
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(top))
        return nav;
    // Null for a screen shown outside any navigation stack; push then returns false and the
    // condition openers do nothing.
    return top->navigationController();
}

bool JVSmartSceneUtil::push(const std::shared_ptr<UIViewController>& screen)
{
    auto nav = topNavigationController();
    // False means nothing was opened. The openers that record a usage event test this result, so a
    // failed opening is not counted.
    if (!nav || !screen)
        return false;
    nav->pushViewController(screen, true);
    return true;
}

void JVSmartSceneUtil::gotoSelectConditionWhether()
{
    if (auto nav = topNavigationController())
        JVSceneConditionRoutes::openWeather(*nav);
}

void JVSmartSceneUtil::gotoSelectConditionLocaltion()
{
    if (auto nav = topNavigationController())
        JVSceneConditionRoutes::openNewGeofence(*nav);
}

void JVSmartSceneUtil::gotoSelectConditionTimer()
{
    if (auto nav = topNavigationController())
        JVSceneConditionRoutes::openTimer(*nav, nullptr, -1);
}

void JVSmartSceneUtil::alertPrivacyIfFirstUseGeofenceWithCompletion(std::function<void()> completion)
{
    // On this path completion runs before the method returns; on the other it runs later, from the
    // alert. Callers therefore put what depends on the confirmation inside completion, not after
    // the call.
    if (JVSLKVOperator::boolValueForKey(JVSceneConditionRoutes::kGeofencePrivacyKey).boolValue()) {
        if (completion)
            completion();
        return;
    }
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction("", jv_localized("jv_geofence_explaination"),
        jv_localized("jv_alert_confirm"), {}, [completion](const JVAlertView::Ptr&, long) {
            // Stored before completion runs, so a completion that comes back through this method
            // finds the flag set and does not raise the alert twice. The flag is written only from
            // the alert's click, so an explanation left unanswered is shown again next time.
            JVSLKVOperator::setNumberValue(Value(true), JVSceneConditionRoutes::kGeofencePrivacyKey);
            if (completion)
                completion();
        });
}

bool JVSmartSceneUtil::checkLocationAuthorization()
{
    // Both conditions are required: permission for use only while the app is open gives false, and
    // so does full permission with location services switched off.
    return CLLocationManager::locationServicesEnabled()
        && CLLocationManager::authorizationStatus() == CLAuthorizationStatus::AuthorizedAlways;
}

// The notification carries no result, so a picker finishes its changes to the edit session before
// calling this, as JVSelectSceneViewController::next does.
void JVSmartSceneUtil::backToEditor() { NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneGotoEditVC); }

bool JVSmartSceneUtil::editingManualScene()
{
    // In the guide the rule is its first step's condition; no session yet.
    if (JVAddSceneGuideManager::isInGuide())
        return JVAddSceneGuideManager::sharedInstance()->isManualCondition();
    // Without a current scene the answer is false, so gotoSelectActionSendNoti opens the notice
    // picker in that case.
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    return scene && scene->isManualScene();
}

void JVSmartSceneUtil::gotoSelectActionWithHeaderType(std::uint64_t type, std::uint64_t deviceType, const Value& extraInfo)
{
    auto menu = std::make_shared<JVSelActionViewController>();
    menu->setType(type);
    menu->setDeviceType(deviceType);
    menu->setSceneExtraInfo(extraInfo);
    push(menu);
}

void JVSmartSceneUtil::gotoSelectDeviceWithDeviceType(std::uint64_t deviceType, const Value& extraInfo,
    const std::string& entitySubIds)
{
    auto picker = std::make_shared<JVSceneSelectDeviceViewController>();
    picker->setDeviceType(deviceType);
    picker->setSceneExtraInfo(extraInfo);
    picker->setEntitySubIds(entitySubIds);
    push(picker);
}

void JVSmartSceneUtil::gotoSelectActionDevice() { gotoSelectDeviceWithDeviceType(0, Value::dict(), ""); }
void JVSmartSceneUtil::gotoSelectConditionDeviceStatus() { gotoSelectDeviceWithDeviceType(2, Value::dict(), ""); }
void JVSmartSceneUtil::gotoSelectConditionFaceDetect() { gotoSelectDeviceWithDeviceType(3, Value::dict(), ""); }
void JVSmartSceneUtil::gotoSelectConditionHomeMemberWithDpModel(const JarvoSmartSceneDPModel& dpModel)
{
    // Only the entry's sub-ids travel on to the picker; the rest of dpModel is not passed.
    gotoSelectDeviceWithDeviceType(4, Value::dict(), dpModel.entitySubId);
}

void JVSmartSceneUtil::gotoSelectFeatureForHomeIndexSceneWithEntityId(const std::string& devId, bool isCondition,
    const std::string& groupId, const Value& executorProperty, bool allowMultiDP)
{
    auto list = std::make_shared<JVSelectFeatureViewController>();
    // A group takes the place of the device as the entity, while the device id is still passed
    // beside it. With devId "d1" and groupId "g1" the entity is "g1"; with an empty groupId it is
    // "d1".
    list->setEntityId(groupId.empty() ? devId : groupId);
    list->setDeviceId(devId);
    list->setGroupId(groupId);
    list->setIsCondition(isCondition);
    list->setAllowMultiDP(allowMultiDP);
    // Conditions ignore executorProperty. For an action only its keys count: {"1": true, "3": 20}
    // gives the used points "1" and "3", and an empty property gives an empty list.
    if (!isCondition) {
        std::vector<std::string> used;
        for (const auto& [key, value] : executorProperty.dictionaryValue())
            used.push_back(key);
        list->setSelectedDpIds(used);
    }
    push(list);
}

void JVSmartSceneUtil::gotoSelectFaceForHomeIndexSceneWithEntityId(const std::string& cameraDevId)
{
    auto picker = std::make_shared<JVSelectFaceViewController>();
    picker->setCameraDevId(cameraDevId);
    push(picker);
}

void JVSmartSceneUtil::gotoSelectMemberInLockWithEntityId(const std::string& lockDevId, const std::string& subIds)
{
    auto picker = std::make_shared<JVSelectLockMemberViewController>();
    picker->setDevId(lockDevId);
    picker->setEntitySubIds(subIds);
    push(picker);
}

void JVSmartSceneUtil::gotoSelectDelayTimeForHomeIndexScene()
{
    auto delay = std::make_shared<JVSelectDelayViewController>();
    delay->setRowNumber(-1);
    if (push(delay))
        jv_usageEvent(kEventSelectDelay);
}

void JVSmartSceneUtil::gotoSelectActionSmart() { push(std::make_shared<JVSelectSceneTypeViewController>()); }
void JVSmartSceneUtil::gotoSelectSceneVC()
{
    if (push(std::make_shared<JVSelectSceneViewController>()))
        jv_usageEvent(kEventSelectScene);
}
void JVSmartSceneUtil::gotoSelectActionSendNoti()
{
    // The refusal is made here alone. gotoSelectNotifyAction opens the picker without asking, so
    // an entry point that needs the check has to come through this method.
    if (editingManualScene())
        JVProgressHUD::showSimpleMessage(jv_localized("scene_manual_not_support_message"), nullptr);
    else
        gotoSelectNotifyAction();
}
void JVSmartSceneUtil::gotoSelectAutoVC() { push(std::make_shared<JVSelectAutoViewController>()); }
void JVSmartSceneUtil::gotoSelectNotifyAction()
{
    if (push(std::make_shared<JVSelectNotifyViewController>()))
        jv_usageEvent(kEventSelectNotify);
}

void JVSmartSceneUtil::gotoSelectActionWithUiid(const std::string& uiid, const std::string& devId, const Value& extraInfo)
{
    // Remembered first: the action saved later carries its panel.
    JVSceneDevicePanelManager::sharedInstance()->setUiid_forDevId(uiid, devId);
    // Without a panel service nothing opens, yet the UI id stored above stays remembered for the
    // device.
    auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
    if (!panels)
        return;
    // An empty devId skips the lookup and counts as no device. The panel service is then still
    // called, with a null panel model.
    auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    // The panel that picks scene actions, which may not be the device's own.
    // A device the home no longer holds still goes to the panel service,
    // which tells the user; it is never a tap that does nothing.
    auto scenePanel = model ? model->copy() : nullptr;
    // The UI id is set on the copy, so the model the device holds keeps its own. An empty uiid
    // leaves the copy as it is, and the device's usual panel is used.
    if (scenePanel && !uiid.empty())
        scenePanel->setUiId(uiid);
    panels->gotoPanelViewControllerWithDevice(scenePanel, nullptr, extraInfo, Value::dict());
}
