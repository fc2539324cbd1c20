/*
 * Forwards scene requests to the shared objects that do the work: runs to the home action helper,
 * lookups to the scene index and loads by home to the scene business object. It keeps no state of
 * its own and adds only the guards for an empty id or callback.
 */
#include "features/scene/module/JVSmartSceneBizProtocolImpl.h"

#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVSmartSceneBizProtocolImpl);

void JVSmartSceneBizProtocolImpl::executeScenen(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    JVJXHomeSceneActionUtil::sharedInstance()->executeScenen(scene);
}

std::shared_ptr<JarvoSmartSceneModel> JVSmartSceneBizProtocolImpl::getSceneModelWithSceneId(const std::string& sceneId)
{
    if (sceneId.empty())
        return nullptr;
    return JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(sceneId);
}

void JVSmartSceneBizProtocolImpl::modelWithSceneId_complete(const std::string& sceneId, Found complete)
{
    // Must come before the empty id branch, whose block calls `complete` unchecked; calling an
    // empty std::function throws.
    if (!complete)
        return;
    // No id finds nothing, without a load; the caller still hears once.
    if (sceneId.empty()) {
        // Posted rather than called, so the caller's own statements after this call run before the
        // callback.
        DispatchQueue::main()->async([complete] { complete(nullptr); });
        return;
    }
    JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(sceneId, std::move(complete));
}

JVSmartSceneBizProtocol::SceneList JVSmartSceneBizProtocolImpl::getSceneListFromDataSource()
{
    return JVSmartSceneDataSource::sharedInstance()->getScenes();
}

bool JVSmartSceneBizProtocolImpl::isManualScene(const JarvoSmartSceneModel& scene) { return scene.isManualScene(); }

void JVSmartSceneBizProtocolImpl::getSceneListWithHomeId_withSuccess_failure(std::int64_t homeId, Loaded success,
    Failure failure)
{
    JVSmartSceneHomeBiz::sharedInstance()->getSceneListWithHomeId_withSuccess_failure(homeId, std::move(success),
        std::move(failure));
}
