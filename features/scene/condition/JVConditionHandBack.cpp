#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <vector>

#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"

namespace JVConditionHandBack {

bool condition(UIViewController& picker, const std::shared_ptr<JarvoSmartSceneConditionModel>& c, std::int64_t position)
{
    // The guide's first step takes the condition before any editor exists.
    if (c && JVAddSceneGuideManager::sharedInstance()->takeConditions({ c }))
        return true;
    auto session = JVSceneEditManager::sharedInstance();
    auto scene = session->currentSceneModel();
    if (!c || !scene)
        return false;
    // A condition makes the rule an automation: a tap-to-run marker goes,
    // and only once the picker hands something back.
    std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>> markers;
    for (const auto& existing : scene->conditions)
        if (existing && existing->entityType == JarvoSmartSceneConditionModel::kTapToRun)
            markers.push_back(existing);
    if (!markers.empty()) {
        session->removeConditions(markers);
        position = -1;
    }
    session->addCondition(c, position);
    backToEditor(picker);
    return true;
}

bool preCondition(UIViewController& picker, const std::shared_ptr<JarvoSmartScenePreConditionModel>& period)
{
    auto session = JVSceneEditManager::sharedInstance();
    if (!session->currentSceneModel())
        return false;
    session->addPreCondition(period);
    backToEditor(picker);
    return true;
}

void backToEditor(UIViewController& picker)
{
    auto nav = picker.navigationController();
    if (!nav)
        return;
    // The editor on the stack brings itself back; without one the picker goes.
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<JVEditSceneViewController>(vc)) {
            NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneGotoEditVC);
            return;
        }
    nav->popViewControllerAnimated(true);
}

} // namespace JVConditionHandBack
