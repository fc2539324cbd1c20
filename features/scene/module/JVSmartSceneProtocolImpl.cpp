/*
 * Implements the scene service that other modules call, mostly by combining stores and helpers
 * that live elsewhere. Runs go to the scene runner, editing goes to the home action helper, and a
 * new rule goes through the administrator check to the editor screen. Lookups by id try three
 * stores in a fixed order, and switching an automation builds on that lookup. Where a request
 * fails before anything is sent, the failure is posted to the main queue, so callers get it
 * asynchronously as they would a reply.
 */
#include "features/scene/module/JVSmartSceneProtocolImpl.h"

#include <algorithm>

#include "modulekit/JVUsageEvent.h"
#include "modulekit/transition/JVSceneTransitionAnimation.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/permission/JVLocationAlertTools.h"
#include "foundation/localization/NSStringJVLocalized.h"

#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/run/JVSceneRunner.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

JV_REGISTER_CLASS(JVSmartSceneProtocolImpl);

void JVSmartSceneProtocolImpl::executeScene(const std::shared_ptr<JarvoSmartSceneModel>& scene, Done done, Failure failure)
{
    JVSceneRunner::shared()->run(scene, std::move(done), std::move(failure));
}

// Both stores take the new list because sceneWithId() reads both. If only one were updated, a
// lookup could still return a rule from the previous list.
void JVSmartSceneProtocolImpl::resetScenes(const SceneList& scenes)
{
    JarvoSmartSceneCacheService::sharedInstance()->updateSceneList(scenes);
    JVSmartSceneDataSource::sharedInstance()->resetScenes(scenes);
}

bool JVSmartSceneProtocolImpl::editScene(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    return JVJXHomeSceneActionUtil::sharedInstance()->editScene(scene);
}

std::shared_ptr<JVSceneTransitionAnimation> JVSmartSceneProtocolImpl::editorAnimation()
{
    return JVJXHomeSceneActionUtil::sharedInstance()->animation();
}

namespace {
// The entity type that marks a condition as a geofence.
constexpr std::int64_t kGeofenceEntityType = 10;
}

// Answers at once and does not wait for the user. After false the caller must drop the edit, and
// the check runs again on the next attempt.
bool JVSmartSceneProtocolImpl::checkLocationAuthorAvailiableWithSceneModel(const JarvoSmartSceneModel& scene)
{
    // Only the first geofence condition counts; one alert at most.
    auto fence = std::find_if(scene.conditions.begin(), scene.conditions.end(),
        [](const auto& c) { return c && c->entityType == kGeofenceEntityType; });
    // A rule without a geofence condition needs no location permission.
    if (fence == scene.conditions.end())
        return true;
    // Tested before the app's own permission, since granting that would not help while location is
    // off for the whole phone. This alert only explains the steps and has no button that leads to
    // the settings.
    if (!CLLocationManager::locationServicesEnabled()) {
        JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("jv_location_tips"), jv_localized("jv_location_details_step"), nullptr, JVAlertViewStyle::Alert, {},
            jv_localized("cancel_tip"), nullptr);
        return false;
    }
    // A fence is watched in the background: only "always" lets it report.
    if (CLLocationManager::authorizationStatus() == CLAuthorizationStatus::AuthorizedAlways)
        return true;
    JVLocationAlertTools::showAlertView(jv_localized("jv_geofence_location_always"), { jv_localized("jv_geofence_privacy_set") },
        jv_localized("cancel"), [](const JVAlertView::Ptr&, long index) {
            // Only the button with index 1 leads to the settings; for any other index nothing more
            // happens here.
            if (index == 1)
                if (auto app = UIApplication::sharedApplication())
                    app->openURL("app-settings:");
        });
    return false;
}

// False means that no editor opened. After a refused check `added` is dropped without being
// called, so a caller must not wait for it.
bool JVSmartSceneProtocolImpl::addScene(Added added)
{
    // As the add routes: only who may change the home's rules.
    if (!JVSmartSceneModuleImpl::adminCheck())
        return false;
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorNew;
    target.sceneType = 0;
    target.addSuccess = std::move(added);
    return JVSceneScreens::open(target);
}

bool JVSmartSceneProtocolImpl::addAutoScene(Added added)
{
    return addScene(std::move(added));
}

// The first store that knows the id wins: the tab's own rules, then the scene index, then the
// scene kit's cache. The own rules come first so that a change to the returned object reaches the
// one the tab keeps.
std::shared_ptr<JarvoSmartSceneModel> JVSmartSceneProtocolImpl::sceneWithId(const std::string& sceneId)
{
    if (auto own = JVSmartSceneHomeBiz::sharedInstance()->ownRule(sceneId))
        return own;
    if (auto known = JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(sceneId))
        return known;
    return JarvoSmartSceneCacheService::sharedInstance()->getSceneModelWithSceneId(sceneId);
}

void JVSmartSceneProtocolImpl::homeScenes(std::function<void(const SceneList&)> success, Failure failure)
{
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // Home id 0 means there is no current home, so no request is made and the caller gets an
    // error.
    if (homeId == 0) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    // Each block holds its own copy of one callback and tests it before the call, so a caller may
    // pass an empty one. The extra flag that comes with the list is not passed on.
    JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
        [success](const SceneList& scenes, bool) {
            if (success)
                success(scenes);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSmartSceneProtocolImpl::setAutomationEnabled(const std::string& sceneId, bool enable, Done done, Failure failure)
{
    auto store = JVSmartSceneHomeBiz::sharedInstance();
    // A rule the tab keeps is switched by its own store, which takes over both callbacks. The rest
    // of this method handles only rules that store does not know.
    if (auto own = store->ownRule(sceneId)) {
        store->setAuto_enable_success_failure(own, enable, std::move(done), std::move(failure));
        return;
    }
    // A rule the app does not keep is still switched by its id; the cloud
    // refuses a tap-to-run scene.
    auto record = sceneWithId(sceneId);
    // Stands in when no store knows the rule: a model with nothing but the id.
    auto id = std::make_shared<JarvoSmartSceneModel>();
    id->sceneId = sceneId;
    // The request works on a copy of a known record, so the shared one stays as it is until the
    // cloud has agreed.
    auto scene = JarvoSmartScene::sceneWithSceneModel(record ? record->copyRecord() : id);
    // A known tap-to-run scene has nothing to switch and fails here without a request.
    if (!scene || (record && record->isManualScene())) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    // Both blocks capture `scene`, which keeps the request's object alive until the reply, after
    // this method has returned. The known record changes only here, before `done`, so a caller
    // that reads it in `done` sees the new state. After a failure it keeps its old value.
    auto ok = [scene, done, record, enable] {
        if (record)
            record->enabled = enable;
        if (done)
            done();
    };
    auto failed = [scene, failure](const NSError& error) {
        if (failure)
            failure(error);
    };
    if (enable)
        scene->enableSceneWithSuccess(ok, failed);
    else
        scene->disableSceneWithSuccess(ok, failed);
}

std::optional<NSError> JVSmartSceneProtocolImpl::addSceneDeviceAction(const std::string& devId,
    std::optional<std::int64_t> taskPosition, const std::string& executor, const Value& executorProperty,
    const Value& extraProperty, const Value& actionDisplayNew)
{
    return JVSceneActionPickers::addSceneDeviceAction(devId, taskPosition, executor, executorProperty, extraProperty,
        actionDisplayNew);
}
