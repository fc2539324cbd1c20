#include "features/scene/module/JVJXHomeSceneActionUtil.h"

#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/transition/JVSceneTransitionAnimation.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<JVJXHomeSceneActionUtil> JVJXHomeSceneActionUtil::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVJXHomeSceneActionUtil>());
    return instance;
}

std::shared_ptr<JVSceneTransitionAnimation> JVJXHomeSceneActionUtil::animation()
{
    if (!m_animation)
        m_animation = std::make_shared<JVSceneTransitionAnimation>();
    return m_animation;
}

void JVJXHomeSceneActionUtil::executeScenen(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    JVSmartSceneHomeBiz::sharedInstance()->executeScene(scene);
}

bool JVJXHomeSceneActionUtil::editScene(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    if (!scene)
        return false;
    JVSceneRouteTarget target;
    // A rule the guide built and nobody saved yet needs no rights.
    bool unsaved = scene->sceneId.empty() && (!scene->actions.empty() || !scene->conditions.empty());
    if (!unsaved && !JVSmartSceneModuleImpl::adminCheck())
        return false;
    if (!JVSmartSceneProtocolImpl::checkLocationAuthorAvailiableWithSceneModel(*scene))
        return false;
    target.screen = unsaved ? JVSceneRouteTarget::Screen::EditorNew : JVSceneRouteTarget::Screen::EditorExisting;
    target.sceneModel = scene;
    target.sceneId = scene->sceneId;
    if (!unsaved && scene->isManualScene() && (scene->boundForPanel || scene->boundForWiFiPanel)) {
        target.sceneType = 1;
        // A gateway's panel keeps the scene to its own devices, whatever else binds it.
        target.allowAllDevices = scene->boundForWiFiPanel && !scene->boundForPanel;
        if (scene->boundForPanel && !scene->actions.empty() && scene->actions.front())
            target.zigBeeDevId = scene->actions.front()->entityId;
    }
    if (unsaved)
        return JVSceneScreens::open(target);
    // One animator for every editor opened this way, kept for the run (the
    // navigation controllers hold it weakly): the top screen's navigation
    // delegate while the editor opens, given back at once, and the
    // transitioning delegate of the presented editor, which grows out of
    // the card it was opened from and goes back into it.
    auto top = JV_TopViewController();
    auto animator = animation();
    if (auto nav = top ? top->navigationController() : nullptr)
        animator->attachTo(*nav);
    bool opened = JVSceneScreens::open(target, animator);
    animator->detach();
    if (!opened)
        return false;
    if (!scene->isManualScene())
        jv_usageEvent(kEventEditAutomation);
    return true;
}
