#include "features/scene/action/JVSceneActionPickers.h"

#include "features/scene/action/JVSceneDevicePanelManager.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "uikit/core/alert/JVAlertView.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSelectAutoViewController.h"
#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "features/scene/action/JVSelectNotifyViewController.h"
#include "features/scene/action/JVSelectSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVProgressHUD.h"

namespace JVSceneActionPickers {

void openKind(long kind)
{
    switch (kind) {
    case 1:
        JVSmartSceneUtil::gotoSelectActionDevice();
        break;
    case 2:
        JVSmartSceneUtil::gotoSelectActionSmart();
        break;
    case 3:
        JVSmartSceneUtil::gotoSelectActionSendNoti();
        break;
    case 4:
        JVSmartSceneUtil::gotoSelectActionDelay();
        break;
    default:
        break;
    }
}

std::optional<EditRefusal> editRefusal(const JarvoSmartSceneActionModel& action)
{
    if (action.actionExecutor == "deviceGroupDpIssue") {
        auto group = JarvoSmartGroup::groupWithGroupId(action.entityId);
        bool members = group && !JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(Value(action.entityId).intValue()).empty();
        return members ? std::nullopt : std::optional(EditRefusal::EmptyGroup);
    }
    if (action.actionExecutor != "dpIssue")
        return std::nullopt;
    auto device = JarvoSmartDevice::deviceWithDeviceId(action.entityId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return EditRefusal::GoneDevice;
    if (model->deviceType() == 5 && !model->isOnline())
        return EditRefusal::OfflineZigbee;
    return std::nullopt;
}

void showRefusal(EditRefusal refusal)
{
    // A device gone from the home has nothing to pick from: nothing happens.
    if (refusal == EditRefusal::GoneDevice)
        return;
    JVAlertView::showSimpleAlertViewWithTitle(jv_localized(refusal == EditRefusal::OfflineZigbee ? "scene_zigbee_offline" : "scene_group_none"),
        "", JVAlertViewStyle::Alert, jv_localized("cancel_tip"));
}

void editAction(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t position)
{
    if (!action)
        return;
    const std::string& e = action->actionExecutor;
    // An action a device's own panel composed goes back to that panel,
    // told where it stands and what it sets.
    // An action saved as "{}" names no panel: it is edited from its points.
    auto uiid = action->uiid.empty() ? Value() : Value::fromJSON(action->uiid).value_or(Value());
    std::string panelId = uiid["id"].isString() ? uiid["id"].stringValue() : std::string();
    if ((e == "dpIssue" || e == "irIssue" || e == "irIssueVii") && !panelId.empty()) {
        Value extraInfo = Value::dict({ { "taskPosition", position }, { "executorProperty", action->executorProperty } });
        if (action->extraProperty.isDictionary())
            for (const auto& [key, value] : action->extraProperty.dictionaryValue())
                extraInfo.set(key, value);
        JVSmartSceneUtil::gotoSelectActionWithUiid(panelId, action->entityId, extraInfo);
        return;
    }
    // An infrared action without its panel is edited from its points like
    // any device's, rather than opening nothing.
    if (e == "dpIssue" || e == "deviceGroupDpIssue" || e == "irIssue" || e == "irIssueVii") {
        if (auto refusal = editRefusal(*action)) {
            showRefusal(*refusal);
            return;
        }
        auto list = std::make_shared<JVSelectFeatureViewController>();
        list->setEntityId(action->entityId);
        list->setDeviceId(action->entityId);
        if (e == "deviceGroupDpIssue")
            list->setGroupId(action->entityId);
        list->setTaskListPosition(position);
        list->setActionModel(action);
        JVSmartSceneUtil::push(list);
    } else if (e == "delay") {
        auto delay = std::make_shared<JVSelectDelayViewController>();
        delay->setRowNumber(position);
        // Hours are folded into the stored minutes; without stored seconds
        // the picker starts from its default.
        const Value& p = action->executorProperty;
        std::int64_t minutes = p["minutes"].intValue();
        delay->setHours(std::to_string(minutes / 60));
        delay->setMinutes(std::to_string(minutes % 60));
        if (p.contains("seconds"))
            delay->setSeconds(p["seconds"].isNumber() ? std::to_string(p["seconds"].intValue()) : p["seconds"].stringValue());
        JVSmartSceneUtil::push(delay);
    } else if (e == "ruleEnable" || e == "ruleDisable") {
        JVSmartSceneUtil::gotoSelectAutoVC();
    } else if (e == "ruleTrigger") {
        JVSmartSceneUtil::gotoSelectSceneVC();
    } else if (e == "appPushTrigger" || e == "mobileVoiceSend" || e == "smsSend") {
        JVSmartSceneUtil::gotoSelectNotifyAction();
    }
}

std::optional<NSError> addSceneDeviceAction(const std::string& devId, std::optional<std::int64_t> taskPosition,
    const std::string& executor, const Value& executorProperty, const Value& extraProperty, const Value& actionDisplayNew)
{
    auto session = JVSceneEditManager::sharedInstance();
    // The guide has no session yet: the panel's action is its task.
    bool inGuide = JVAddSceneGuideManager::isInGuide();
    if (!inGuide && !session->currentSceneModel())
        return NSError("JVSceneActionErrorDomain", 1501, "no scene is being edited");
    auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return NSError("JVSceneActionErrorDomain", 1501, "the action names no device of the home");
    // A panel sets its own device's points; other kinds of actions have pickers of their own.
    std::string kind = executor.empty() ? "dpIssue" : executor;
    if (kind != "dpIssue" && kind != "irIssue" && kind != "irIssueVii")
        return NSError("JVSceneActionErrorDomain", 1501, "a panel adds device actions only");
    auto action = std::make_shared<JarvoSmartSceneActionModel>();
    action->entityId = devId;
    action->entityName = model->name();
    action->actionExecutor = kind;
    action->executorProperty = executorProperty.isDictionary() ? executorProperty : Value::dict();
    action->extraProperty = extraProperty.isDictionary() ? extraProperty : Value::dict();
    action->actionDisplayNew = actionDisplayNew.isDictionary() ? actionDisplayNew : Value::dict();
    // The panel it was chosen in, so that reopening it opens the same one.
    action->uiid = JVSceneDevicePanelManager::sharedInstance()->actionUiidText(devId);
    if (inGuide) {
        // The guide's task is this one action: what an earlier pass through
        // the guide chose does not come along.
        JVAddSceneGuideManager::sharedInstance()->takeActions({ action });
        return std::nullopt;
    }
    session->addAction(action, taskPosition.value_or(-1));
    JVSmartSceneUtil::backToEditor();
    return std::nullopt;
}

} // namespace JVSceneActionPickers
