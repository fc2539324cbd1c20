/*
 * Builds picker screens and shows them through push(), whose result decides whether the openers
 * that record a usage event do so. The functions keep no state of their own: which kind of rule is
 * being edited is read from the guide manager while the guide runs and from the edit session
 * otherwise. Pickers get their inputs from setters called before the push.
 * gotoSelectActionWithUiid() takes another route and hands a device model to the panel service.
 */
#include "features/scene/action/JVSceneActionNavigation.h"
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
#include "features/scene/edit/JVEditSceneViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace JVSceneActionNavigation {

bool push(const std::shared_ptr<UIViewController>& screen)
{
    auto top = JV_TopViewController();
    // A navigation controller on top takes the push itself; any other top screen lends the one
    // that holds it.
    auto nav = top ? (std::dynamic_pointer_cast<UINavigationController>(top) ? std::dynamic_pointer_cast<UINavigationController>(top)
                                                                              : top->navigationController())
                   : nullptr;
    // Nothing is shown in this case, and openers that ignore the result return silently.
    if (!nav || !screen)
        return false;
    nav->pushViewController(screen, true);
    return true;
}

void backToEditor() { NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneGotoEditVC); }

bool editingManualScene()
{
    // In the guide the rule is its first step's condition; no session yet.
    if (JVAddSceneGuideManager::isInGuide())
        return JVAddSceneGuideManager::sharedInstance()->isManualCondition();
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    // Without a session model this is false, the same answer as for an automation.
    return scene && scene->isManualScene();
}

void gotoSelectActionWithHeaderType(std::uint64_t type, std::uint64_t deviceType, const Value& extraInfo)
{
    auto menu = std::make_shared<JVSelActionViewController>();
    menu->setType(type);
    menu->setDeviceType(deviceType);
    menu->setSceneExtraInfo(extraInfo);
    push(menu);
}

void gotoSelectDevice(std::uint64_t deviceType, const Value& extraInfo, const std::string& entitySubIds)
{
    auto picker = std::make_shared<JVSceneSelectDeviceViewController>();
    picker->setDeviceType(deviceType);
    picker->setSceneExtraInfo(extraInfo);
    picker->setEntitySubIds(entitySubIds);
    push(picker);
}

void gotoSelectFeature(const std::string& devId, const std::string& groupId, const Value& executorProperty, bool allowMultiDP)
{
    auto list = std::make_shared<JVSelectFeatureViewController>();
    // A group wins over a device: devId "d1" with groupId "7" gives entity "7", and with an empty
    // groupId gives "d1". Both ids are still passed on separately below.
    list->setEntityId(groupId.empty() ? devId : groupId);
    list->setDeviceId(devId);
    list->setGroupId(groupId);
    list->setAllowMultiDP(allowMultiDP);
    std::vector<std::string> used;
    // Only the keys count here: {"1": true, "20": 50} marks points "1" and "20" as used, whatever
    // their values.
    for (const auto& [key, value] : executorProperty.dictionaryValue())
        used.push_back(key);
    list->setSelectedDpIds(used);
    push(list);
}

void gotoSelectConditionPoints(const std::string& devId, const Value& watched)
{
    auto list = std::make_shared<JVSelectFeatureViewController>();
    list->setEntityId(devId);
    list->setDeviceId(devId);
    // Sets this list apart from the one gotoSelectFeature() opens, which uses the same screen and
    // never sets the flag.
    list->setIsCondition(true);
    // A point the rule already watches on this device is dimmed.
    list->setAllowMultiDP(false);
    std::vector<std::string> used;
    for (const auto& [key, value] : watched.dictionaryValue())
        used.push_back(key);
    list->setSelectedDpIds(used);
    push(list);
}

void gotoSelectDelay()
{
    auto delay = std::make_shared<JVSelectDelayViewController>();
    // -1 stands for a new delay; JVSceneActionPickers::editAction() passes the position of an
    // existing row instead.
    delay->setRowNumber(-1);
    if (push(delay))
        jv_usageEvent(kEventSelectDelay);
}

void gotoSelectActionSmart() { push(std::make_shared<JVSelectSceneTypeViewController>()); }
void gotoSelectSceneVC()
{
    if (push(std::make_shared<JVSelectSceneViewController>()))
        jv_usageEvent(kEventSelectScene);
}
void gotoSelectAutoVC() { push(std::make_shared<JVSelectAutoViewController>()); }
void gotoSelectNotifyAction()
{
    if (push(std::make_shared<JVSelectNotifyViewController>()))
        jv_usageEvent(kEventSelectNotify);
}

void gotoSelectActionWithUiid(const std::string& uiid, const std::string& devId, const Value& extraInfo)
{
    auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    // Checked before the panel manager is written to, so an open that cannot happen leaves no
    // panel id recorded for the device.
    if (!panels || !model || uiid.empty())
        return;
    // Recorded before the panel opens, because addSceneDeviceAction() later asks the same manager
    // for this device's uiid text and stores it on the new action.
    JVSceneDevicePanelManager::sharedInstance()->setUiid_forDevId(uiid, devId);
    // The panel that picks scene actions, which may not be the device's own.
    auto scenePanel = model->copy();
    // Set on the copy, since changing `model` would change the panel id of the device itself.
    scenePanel->setUiId(uiid);
    panels->gotoPanelViewControllerWithDevice(scenePanel, nullptr, extraInfo, Value::dict());
}

} // namespace JVSceneActionNavigation
