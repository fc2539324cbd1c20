/*
 * Carries the edit session's rule through one save at a time. save() closes the gate m_canSave and
 * runs the checks, then handleSaveScene() sends the rule as a template, a new rule or a change,
 * and the answer lands in the matching saved method or in failed(). The request id lives from the
 * first send until answered() clears it, which ties resends to the save they repeat. Success
 * leaves the gate closed while the host leaves the screen; a failed check or a refusal opens it
 * again.
 */
#include "features/scene/edit/JVSceneSaver.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/JVPanelProtocol.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JVRequestIdScope.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertAction.h"

namespace {

constexpr const char* kEventChangedScene = "JV_EVENT_10000118";
constexpr const char* kEventChangedPanelScene = "JV_EVENT_10000106";
constexpr const char* kEventSaved = "JV_EVENT_SCENE_CREATE_SMART_SUCCESS";

std::shared_ptr<JVSceneEditManager> saverSession() { return JVSceneEditManager::sharedInstance(); }

// Either field is enough, with the value 1 or 2: recommendType 0 with collectionType 2 is a
// template, 0 with 3 is not.
bool isTemplate(const JarvoSmartSceneModel& model)
{
    auto kind = [](std::uint64_t t) { return t == 1 || t == 2; };
    return kind(model.recommendType) || kind(model.collectionType);
}

void postCreated(const JVSceneSaver::ModelPtr& model)
{
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneCreateSmartSuccess, nullptr,
        Value::dict({ { "sceneModel", model ? model->toJSON() : Value() } }));
}

// Works on a copy of the cached list and writes it back whole; with no list cached it starts an
// empty one. With replace, entries of the same sceneId give way to the model, and it is appended
// if none matched. Without replace it is appended with no look for duplicates.
void cacheAdd(const JVSceneSaver::ModelPtr& model, bool replace)
{
    auto cache = JarvoSmartSceneCacheService::sharedInstance();
    auto list = cache->sceneList().value_or(JarvoSmartSceneCacheService::SceneList {});
    bool replaced = false;
    if (replace)
        for (auto& entry : list)
            if (entry && entry->sceneId == model->sceneId) {
                entry = model;
                replaced = true;
            }
    if (!replaced)
        list.push_back(model);
    cache->updateSceneList(std::move(list));
}

} // namespace

JVSceneSaver::Cloud JVSceneSaver::Cloud::kit()
{
    Cloud cloud;
    cloud.add = [](const JarvoSmartSceneModel& model, std::int64_t homeId, Created done, Failure failure) {
        JarvoSmartScene::addNewSceneWithSceneModel(model, homeId, std::move(done), std::move(failure));
    };
    cloud.modify = [](const JarvoSmartSceneModel& model, Done done, Failure failure) {
        auto scene = JarvoSmartScene::sceneWithSceneModel(model.copyRecord());
        if (!scene) {
            // Reported through the main queue, so the failure never runs inside the caller's own
            // call, just as with an answer from the cloud.
            DispatchQueue::main()->async([failure] { failure(JVSceneError::make("Error scene")); });
            return;
        }
        // The scene object lives until its answer.
        scene->modifySceneWithSceneModel(model, [scene, done] { done(); }, [scene, failure](const NSError& e) { failure(e); });
    };
    cloud.saveTemplate = [](const ModelPtr& model, std::int64_t homeId, Created done, Failure failure) {
        auto scene = JarvoSmartScene::sceneWithSceneModel(model);
        if (!scene) {
            DispatchQueue::main()->async([failure] { failure(JVSceneError::make("Error scene")); });
            return;
        }
        scene->saveRecommendSceneWithHomeId(homeId, [scene, done](const ModelPtr& saved) { done(saved); },
            [scene, failure](const NSError& e) { failure(e); });
    };
    cloud.enable = [](const std::string& sceneId, Done done, Failure failure) {
        // A record holding nothing but the id is enough to build the scene object for enabling.
        auto record = std::make_shared<JarvoSmartSceneModel>();
        record->sceneId = sceneId;
        auto scene = JarvoSmartScene::sceneWithSceneModel(record);
        if (!scene) {
            DispatchQueue::main()->async([failure] { failure(JVSceneError::make("Error scene")); });
            return;
        }
        scene->enableSceneWithSuccess([scene, done] { done(); }, [scene, failure](const NSError& e) { failure(e); });
    };
    return cloud;
}

JVSceneSaver::JVSceneSaver()
    : m_cloud(Cloud::kit())
    , m_homeId([] { return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(); })
{
}

void JVSceneSaver::dispatchPanelEvent(const std::string& name, const Value& data)
{
    if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
        panels->dispatchEventName(name, data);
}

// Returning None does not mean saved: the gate may be closed, the session may hold no rule, or the
// answer may still be on its way.
JVSceneSaveChecks::Problem JVSceneSaver::save(bool changed)
{
    using Problem = JVSceneSaveChecks::Problem;
    if (!m_canSave)
        return Problem::None;
    auto model = saverSession()->currentSceneModel();
    if (!model)
        return Problem::None;
    m_canSave = false;
    auto problem = JVSceneSaveChecks::check(*model, saverSession()->sceneType());
    if (problem != Problem::None) {
        // Opened before the name editor is asked for, because nameEntered() gives up when it finds
        // the gate closed.
        m_canSave = true;
        if (problem == Problem::NoName) {
            // Starts listening before the editor is called, so its notification cannot be missed.
            waitForName();
            NSNotificationCenter::defaultCenter().post(kNotificationSceneEditName);
        } else if (auto host = m_host.lock()) {
            host->saverShowMessage(JVSceneSaveChecks::messageKey(problem));
        }
        return problem;
    }
    m_changed = changed;
    if (changed)
        jv_usageEvent(saverSession()->sceneType() == 0 ? kEventChangedScene : kEventChangedPanelScene);
    // The gate stays closed while gateways are written; the cloud save follows.
    std::weak_ptr<JVSceneSaver> weak = weak_from_this();
    // An unchanged rule skips this step. If the step returns false the cloud save runs right
    // below, so it must not run its block as well, or handleSaveScene() would go twice.
    if (changed && m_gatewayStep && m_gatewayStep([weak] {
            if (auto self = weak.lock())
                self->handleSaveScene();
        }))
        return Problem::None;
    handleSaveScene();
    return Problem::None;
}

void JVSceneSaver::waitForName()
{
    // One wait at a time: a second Save while naming replaces the first.
    m_nameWait = std::make_shared<int>(0);
    std::weak_ptr<JVSceneSaver> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(m_nameWait, kNotificationSceneCheckCanAutoSave,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->nameEntered();
        },
        nullptr, DispatchQueue::main());
}

// Goes on with the save that stopped for want of a name. It ends the wait first, so one naming
// leads to one try.
void JVSceneSaver::nameEntered()
{
    m_nameWait.reset();
    if (!m_canSave)
        return;
    std::weak_ptr<JVSceneSaver> weak = weak_from_this();
    // Put off to a later turn of the main queue, and the session is read only then. A rule still
    // lacking actions, or conditions for scene type 0, is dropped silently here, where save()
    // would show a message the user did not ask for by naming. Delay problems are not looked at,
    // so save() still reports those.
    DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        auto model = saverSession()->currentSceneModel();
        if (!self || !model || model->name.empty() || model->actions.empty())
            return;
        if (saverSession()->sceneType() == 0 && model->conditions.empty())
            return;
        self->save(true);
    });
}

// Reached from save(), from the gateway step's block and from resendLater(). Each run reads the
// session's current rule again.
void JVSceneSaver::handleSaveScene()
{
    auto model = saverSession()->currentSceneModel();
    if (!model)
        return;
    m_canSave = false;
    // Made for the first send only. A resend finds it still set, and the cloud can tell it is the
    // same save.
    if (m_requestId.empty())
        m_requestId = JVRequestIdScope::newRequestId();
    if (auto host = m_host.lock())
        host->saverWaiting(m_outcomeUnknown ? "jv_outcome_not_known_yet" : "jv_saving");
    // Needs its name: the scope then lasts to the end of the method and covers whichever cloud
    // call is made below, while a nameless temporary would end on this line.
    JVRequestIdScope sameRequest(m_requestId);
    std::int64_t homeId = m_homeId ? m_homeId() : 0;
    std::weak_ptr<JVSceneSaver> weak = weak_from_this();
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->failed(error);
    };
    // Tested before isAddingNewScene(), so a template takes this way even when the session is
    // adding a scene.
    if (isTemplate(*model)) {
        auto sent = model;
        if (model->isManualScene()) {
            // The template keeps its tap-to-run condition on screen; the cloud gets none.
            sent = JarvoSmartSceneModel::fromJSON(model->toJSON());
            // The round trip through JSON made a separate record, so clearing it leaves the
            // session's conditions alone.
            sent->conditions.clear();
        }
        m_cloud.saveTemplate(sent, homeId,
            [weak, sent](const ModelPtr& saved) {
                if (auto self = weak.lock())
                    self->savedTemplate(saved, sent);
            },
            failure);
        return;
    }
    if (saverSession()->isAddingNewScene()) {
        m_cloud.add(*model, homeId,
            [weak](const ModelPtr& created) {
                if (auto self = weak.lock())
                    self->savedNew(created);
            },
            [weak](const NSError& error) {
                // A lost answer is no refusal: the panel hears once the cloud answers.
                if (error.code() != JVSDKErrorNetwork) {
                    // Sent before the saver is looked up, so the panel hears of a refusal even
                    // when the saver is gone.
                    dispatchPanelEvent("createScene", Value(false));
                    dispatchPanelEvent("createAuto", Value::dict({ { "sceneId", "" } }));
                }
                if (auto self = weak.lock())
                    self->failed(error);
            });
        return;
    }
    // Keeps this record alive until the answer, even if the session has moved on to another rule
    // by then.
    auto sent = model;
    m_cloud.modify(*model,
        [weak, sent] {
            if (auto self = weak.lock())
                self->savedChanged(sent);
        },
        failure);
}

// An answer without a rule or without a sceneId still counts as saved, but nothing is cached or
// announced for the watch. The created notification carries the record as sent, so a tap-to-run
// template appears there without conditions.
void JVSceneSaver::savedTemplate(const ModelPtr& saved, const ModelPtr& sent)
{
    answered();
    if (saved && !saved->sceneId.empty()) {
        NSNotificationCenter::defaultCenter().post(kNotificationAddSmartSceneForWatch, nullptr,
            Value::dict({ { "sceneModel", saved->toJSON() } }));
        cacheAdd(saved, false);
    }
    succeeded(true, true);
    postCreated(sent);
}

void JVSceneSaver::savedNew(const ModelPtr& created)
{
    answered();
    if (!created) {
        // answered() has just cleared the request id, so failed() takes this as a refusal whatever
        // the error's code: the gate opens and nothing is resent.
        failed(JVSceneError::make("Error scene"));
        return;
    }
    if (!created->sceneId.empty()) {
        NSNotificationCenter::defaultCenter().post(kNotificationAddSmartSceneForWatch, nullptr,
            Value::dict({ { "sceneModel", created->toJSON() } }));
        postCreated(created);
    }
    cacheAdd(created, false);
    dispatchPanelEvent("createScene", Value(true));
    dispatchPanelEvent("createAuto", Value::dict({ { "sceneId", created->sceneId } }));
    // Only such a rule brings up the enable prompt; a tap-to-run rule, or one without conditions,
    // leaves the editor at once.
    bool automation = !created->conditions.empty() && !created->isManualScene();
    // Read before the host is called below, as leaving the editor may change the session.
    bool adding = saverSession()->isAddingNewScene();
    if (automation) {
        std::weak_ptr<JVSceneSaver> weak = weak_from_this();
        std::string sceneId = created->sceneId;
        // Ends the save once the prompt is settled. The panel event and the list update go out
        // even if the saver is gone by then. succeeded() gets false for the refresh because the
        // list update is posted here already, and false for the toast.
        auto complete = [weak, sceneId] {
            dispatchPanelEvent("editAuto", Value::dict({ { "sceneId", sceneId } }));
            NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
            if (auto self = weak.lock())
                self->succeeded(false, false);
        };
        // Copied out, so that the answer can still enable the rule after the saver is gone.
        auto enable = m_cloud.enable;
        auto answer = [weak, sceneId, complete, enable](bool yes) {
            if (!yes || !enable) {
                complete();
                jv_usageEvent(kEventNotEnableNow);
                return;
            }
            // The prompt ends either way; a refusal is shown, the rule stays saved.
            enable(
                sceneId,
                [sceneId, complete] {
                    // The index's record reads on before the list comes back.
                    if (auto cached = JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(sceneId))
                        cached->enabled = true;
                    complete();
                },
                [weak, complete](const NSError& error) {
                    // The editor leaves first; the refusal shows over what it leaves to.
                    auto self = weak.lock();
                    // Taken before complete(), which makes the host leave; the strong pointer
                    // keeps it there to show the error afterwards.
                    auto host = self ? self->m_host.lock() : nullptr;
                    complete();
                    if (host)
                        host->saverShowError(error);
                });
            // Counted once asked, whatever the cloud answers.
            jv_usageEvent(kEventEnableNow);
        };
        // With no host there is nobody to ask: the save ends without an enable request.
        if (auto host = m_host.lock())
            host->saverAskEnable(sceneId, answer);
        else
            complete();
    } else {
        succeeded(true, true);
    }
    // Runs once the prompt is up, without waiting for its answer. The block is moved out and the
    // member cleared before the call, so it cannot run a second time and may itself set a new one.
    if (adding && m_addSuccess) {
        auto block = std::move(m_addSuccess);
        m_addSuccess = nullptr;
        block(created);
    }
}

// The cached entry of this sceneId is replaced by the record sent, while the notification carries
// the session's current rule if there still is one.
void JVSceneSaver::savedChanged(const ModelPtr& sent)
{
    answered();
    cacheAdd(sent, true);
    postCreated(saverSession()->currentSceneModel() ? saverSession()->currentSceneModel() : sent);
    std::string sceneId = sent->sceneId;
    succeeded(true, true);
    dispatchPanelEvent("editAuto", Value::dict({ { "sceneId", sceneId } }));
}

// Observers hear of the save before the host leaves, and the list update follows the leaving. A
// caller that has posted the list update itself passes false for refreshList.
void JVSceneSaver::succeeded(bool toast, bool refreshList)
{
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneSaved);
    if (auto host = m_host.lock())
        host->saverLeave(toast);
    if (refreshList)
        NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
    jv_usageEvent(kEventSaved);
}

// Closes the request: the next save gets a new id, and a resend still waiting on its timer finds
// m_outcomeUnknown false and does nothing. It does not open the gate, which failed() does on its
// own.
void JVSceneSaver::answered()
{
    m_requestId.clear();
    m_outcomeUnknown = false;
    if (auto host = m_host.lock())
        host->saverDone();
}

// Tells a lost answer from a refusal. A network error with a request open keeps the id and the
// closed gate and books a resend; any other error ends the request and opens the gate.
void JVSceneSaver::failed(const NSError& error)
{
    // No answer came: the cloud may still carry the save out, so another
    // tap must not make a second rule. The same request goes again.
    if (error.code() == JVSDKErrorNetwork && !m_requestId.empty()) {
        m_outcomeUnknown = true;
        if (auto host = m_host.lock())
            host->saverWaiting("jv_outcome_not_known_yet");
        resendLater();
        return;
    }
    answered();
    // Comes before the host is looked up, so the gate opens even when there is no one to show the
    // error to.
    m_canSave = true;
    auto host = m_host.lock();
    if (!host)
        return;
    host->saverShowError(error);
}

// Books a single send 3 seconds ahead. If that answer is lost too, failed() comes back here, so
// the tries go on until the cloud answers or the saver is gone.
void JVSceneSaver::resendLater()
{
    std::weak_ptr<JVSceneSaver> weak = weak_from_this();
    DispatchQueue::main()->after(kResendDelay, [weak] {
        if (auto self = weak.lock(); self && self->m_outcomeUnknown)
            self->handleSaveScene();
    });
}

std::shared_ptr<JVAlertView> JVSceneSaver::showEnableAlert(std::function<void(bool enable)> answer)
{
    // Both buttons share this one holder, so whichever is tapped first uses up the answer for the
    // other.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
    auto reply = [once](bool yes) {
        if (!*once)
            return;
        // Emptied before the call, so a second tap, or one arriving while the answer runs, finds
        // nothing left to call.
        auto a = std::move(*once);
        *once = nullptr;
        a(yes);
    };
    auto alert = JVAlertView::initWithTitle(jv_localized("scene_create_auto_status_tip"), "", JVAlertViewStyle::Alert,
        {}, "", [](const JVAlertView::Ptr&, long) {});
    alert->addAlertAction(JVAlertAction::actionWithTitle_alertAciton(jv_localized("scene_auto_status_no"), [reply] { reply(false); }));
    alert->addAlertAction(JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("scene_auto_status_yes"),
        UIColor::blackColor(), UIFont::boldSystemFontOfSize(16), [reply] { reply(true); }));
    alert->show();
    return alert;
}
