/*
 * Keeps the current home's own, collected and recommended scenes and passes every new list through
 * apply, which rebuilds the joined list and the pages, fills the index by id and reports the
 * change. Loads run through the scene manager, and two counters decide whether an answer may still
 * be applied when it arrives. Notifications and cloud reports don't load at once: they go through
 * the shared delay operator, which then calls the delegate or, for a cloud report without one,
 * loads the own list. Switching changes the record before the cloud answers and turns it back on
 * refusal, whereas sorting changes the order only after the cloud accepts. State is read and
 * written without a lock, so calls belong on the main thread.
 */
#include "features/scene/list/JVSmartSceneHomeBiz.h"

#include "modulekit/JVUsageEvent.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/scene/condition/JVGeofenceReporter.h"
#include "features/scene/condition/JVGeofenceUtil.h"
#include "features/scene/list/JVSceneRecommendMatch.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/list/JVSmartSceneDelayOperator.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "features/scene/run/JVSceneRunner.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "uikit/core/JXProgressUtils.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"

std::shared_ptr<JVSmartSceneHomeBiz> JVSmartSceneHomeBiz::sharedInstance()
{
    // Made with make_shared because the methods use weak_from_this and shared_from_this, which
    // need a shared owner.
    static auto& instance = *new auto(std::make_shared<JVSmartSceneHomeBiz>());
    return instance;
}

std::int64_t JVSmartSceneHomeBiz::homeId() const
{
    if (m_homeId)
        return m_homeId();
    return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
}

void JVSmartSceneHomeBiz::reset()
{
    m_own.clear();
    m_collected.clear();
    m_recommended.clear();
    m_all.clear();
    m_pages = {};
    m_onChange = nullptr;
    m_delegate.reset();
    m_templateFailure = nullptr;
    m_homeId = nullptr;
    // The delay operator has a single slot for the whole app, so this drops whatever call is
    // pending there, whoever asked for it.
    JVSmartSceneDelayOperator::sharedInstance()->cancel();
    m_sorting = false;
    // Answers still under way carry the old numbers and can no longer refill the lists cleared
    // above. m_observing stays set, because the notification observers are not removed here and
    // must not be added twice.
    ++m_generation;
    ++m_templateGeneration;
}

// Joins the new own list with the templates already in m_collected and m_recommended, so a caller
// with new templates sets those first. The list comes by value, which lets a caller pass a copy of
// m_own itself.
void JVSmartSceneHomeBiz::apply(SceneList own)
{
    m_own = std::move(own);
    m_all = m_own;
    m_all.insert(m_all.end(), m_collected.begin(), m_collected.end());
    m_all.insert(m_all.end(), m_recommended.begin(), m_recommended.end());
    m_pages = JVSceneLists::split(m_all);
    // The index is filled before the change is reported, so a listener that looks up an id finds
    // the new records.
    auto sources = JVSmartSceneDataSource::sharedInstance();
    sources->resetScenes(m_own);
    sources->resetCollectionScenes(m_collected);
    sources->resetRecommendScenes(m_recommended);
    changed("");
}

void JVSmartSceneHomeBiz::changed(const std::string& sceneId)
{
    if (m_onChange)
        m_onChange(sceneId);
}

namespace {

// No home, no request: the cloud would be asked for home 0.
bool refusedWithoutHome(std::int64_t home, const JVSmartSceneHomeBiz::Failure& failure)
{
    if (home != 0)
        return false;
    // Queued, so the failure block runs after the caller's method has returned. A true result
    // tells the caller to stop there.
    DispatchQueue::main()->async([failure] {
        if (failure)
            failure(JVSceneError::make("Error scene"));
    });
    return true;
}

// Templates stay on top of their sections whatever the cloud sent.
JVSmartSceneHomeBiz::SceneList stickyTemplates(JVSmartSceneHomeBiz::SceneList scenes)
{
    // Marks the shared records themselves; the returned list holds the same objects.
    for (const auto& scene : scenes)
        if (scene)
            scene->stickyOnTop = true;
    return scenes;
}

// A fresh list of the home brings its watched fences in line with its
// enabled automations: after a sign-in nothing else restores them.
void followFences(std::int64_t home, const JVSmartSceneHomeBiz::SceneList& scenes, bool stale)
{
    // A stale list comes from the cache and may lag behind the cloud, so it must not decide which
    // fences are watched.
    if (!stale)
        JVGeofenceReporter::reconcile(home, scenes);
}

} // namespace

// Loads the own list alone. Only m_generation moves on, so a template load under way stays valid.
// A failure leaves the lists as they are.
void JVSmartSceneHomeBiz::getSceneListWithHomeId_withSuccess_failure(std::int64_t home, Loaded success, Failure failure)
{
    if (refusedWithoutHome(home, failure))
        return;
    std::uint64_t generation = ++m_generation;
    JVSceneRecommendMatch::markShouldRefreshRecommendInQuery(home);
    std::weak_ptr<JVSmartSceneHomeBiz> weak = weak_from_this();
    JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(home,
        [weak, generation, success, home](const SceneList& scenes, bool stale) {
            followFences(home, scenes, stale);
            auto self = weak.lock();
            // If load 6 starts before load 5 answers, the answer to 5 is not applied. Its success
            // block still runs, with the list that load received.
            if (self && generation == self->m_generation)
                self->apply(scenes);
            if (success)
                success(scenes);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

bool JVSmartSceneHomeBiz::showCached()
{
    auto cached = JarvoSmartSceneCacheService::sharedInstance()->loadSceneListFromDiskWithHomeId(homeId());
    if (!cached)
        return false;
    // No counter moves here, so a load already under way still replaces the cached list when it
    // answers. Templates held from before stay joined to it.
    apply(std::move(*cached));
    return true;
}

void JVSmartSceneHomeBiz::getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(std::int64_t home,
    Loaded success, Failure failure)
{
    if (refusedWithoutHome(home, failure))
        return;
    // Both counters move on: this load outdates earlier own lists and earlier template loads
    // alike.
    std::uint64_t generation = ++m_generation;
    std::uint64_t templates = ++m_templateGeneration;
    JVSceneRecommendMatch::markShouldRefreshRecommendInQuery(home);
    // Runs beside the chain below and reports its own errors; neither waits for the other.
    loadChildRules(home);
    std::weak_ptr<JVSmartSceneHomeBiz> weak = weak_from_this();
    struct Join {
        std::optional<SceneList> own;
        std::optional<NSError> error;
        // A failed template load leaves its sections empty: what they
        // held may be another home's.
        SceneList collected, recommended;
    };
    // Shared by the blocks of the chain, which run one after another, so it needs no lock. Either
    // own or error is set before settle reads it.
    auto join = std::make_shared<Join>();
    // The last step of the chain, reached once whether the calls before it succeeded or failed.
    // Without an own list nothing is applied, and the templates that did arrive are dropped.
    auto settle = [weak, generation, templates, join, success, failure] {
        auto self = weak.lock();
        if (self && templates == self->m_templateGeneration && join->own) {
            // Say this load is generation 7 and a load of the own list alone has made it 8. The
            // templates set here are still the newest, so they are joined to a copy of the present
            // m_own, not to the older list of load 7.
            self->m_collected = join->collected;
            self->m_recommended = join->recommended;
            // A newer own list (loaded alone meanwhile) stays; the templates join it.
            self->apply(generation == self->m_generation ? *join->own : SceneList(self->m_own));
        }
        // The caller gets its answer even when a newer load has outdated this one. The joined list
        // holds what this load fetched, with recommended before collected, whereas m_all has
        // collected first.
        if (join->own) {
            if (success) {
                SceneList joined = *join->own;
                for (const auto* part : { &join->recommended, &join->collected })
                    joined.insert(joined.end(), part->begin(), part->end());
                success(joined);
            }
        } else if (failure) {
            failure(join->error.value_or(JVSceneError::make("Error scene")));
        }
    };
    // One call after another: the home's own list, then the recommended,
    // then the collected templates.
    auto manager = JarvoSmartSceneManager::sharedInstance();
    Failure tell = m_templateFailure ? m_templateFailure : Failure([](const NSError& error) { JXProgressUtils::showError(error); });
    // The steps are written last to first, because each block captures a copy of the one that
    // follows it.
    auto collected = [manager, home, join, settle, tell] {
        manager->getCollectionSceneListWithHomeId(home,
            [join, settle](const SceneList& scenes) {
                join->collected = stickyTemplates(scenes);
                settle();
            },
            [tell, settle](const NSError& error) {
                // The templates are extras: the user is told, the lists go on.
                tell(error);
                settle();
            });
    };
    auto recommended = [manager, home, join, collected, tell] {
        manager->getRecommendedSceneListWithHomeId(home,
            [join, collected](const SceneList& scenes) {
                join->recommended = stickyTemplates(scenes);
                collected();
            },
            [tell, collected](const NSError& error) {
                tell(error);
                collected();
            });
    };
    manager->getSceneListWithHomeId(home,
        [join, recommended, home](const SceneList& scenes, bool stale) {
            followFences(home, scenes, stale);
            // Stored before the chain goes on, as settle takes a missing own list for a failed
            // load.
            join->own = scenes;
            recommended();
        },
        [join, recommended](const NSError& error) {
            // The chain goes on after this failure, so the failure block runs only once both
            // template calls have ended.
            join->error = error;
            recommended();
        });
}

void JVSmartSceneHomeBiz::loadChildRules(std::int64_t home)
{
    // An unknown home or one without a model counts as having no granted rules: nothing is
    // requested and the child list stays as it is.
    auto record = home ? JarvoSmartHome::homeWithHomeId(home) : nullptr;
    auto model = record ? record->homeModel() : nullptr;
    // Only a member with rights of their own has rules granted to them.
    if (!model || model->role() >= 0)
        return;
    JarvoSmartSceneManager::sharedInstance()->getChildSceneListWithHomeId(home,
        [](const SceneList& scenes) { JVSmartSceneDataSource::sharedInstance()->resetChildScenes(scenes); },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSmartSceneHomeBiz::setDelegate(const std::shared_ptr<JVSmartSceneHomeBizDelegate>& delegate)
{
    // Held weakly, so the caller has to keep the delegate alive; once it is gone, delayed reloads
    // do nothing.
    m_delegate = delegate;
    observeReloadNotifications();
}

void JVSmartSceneHomeBiz::refreshSceneList(bool withTemplates)
{
    std::weak_ptr<JVSmartSceneHomeBiz> weak = weak_from_this();
    // Each request replaces the pending one. A list update followed within the delay by a removed
    // group ends in one reload without templates. The delegate is looked up when the delay ends,
    // so one set meanwhile gets the call.
    JVSmartSceneDelayOperator::sharedInstance()->addDelayOperation(kReloadDelaySeconds, [weak, withTemplates] {
        auto self = weak.lock();
        auto delegate = self ? self->delegate() : nullptr;
        if (delegate && withTemplates)
            delegate->sceneListShouldRefresh();
        else if (delegate)
            delegate->sceneListShouldRefreshWithoutRecomScene();
    });
}

void JVSmartSceneHomeBiz::homeChanged()
{
    // Answers still on their way are the last home's, and so are the
    // lists: until the new home's come, it shows what was kept of it, or
    // nothing, never the other home's rules under its name (a failed load
    // would have left them there).
    ++m_generation;
    ++m_templateGeneration;
    // Cleared before showCached, since apply joins whatever templates are held to the cached list.
    // homeId() must already name the new home here, as the cache is read by it.
    m_collected.clear();
    m_recommended.clear();
    // apply doesn't touch the child rules, so they are emptied in the index directly.
    JVSmartSceneDataSource::sharedInstance()->resetChildScenes({});
    if (!showCached())
        apply({});
}

void JVSmartSceneHomeBiz::observeReloadNotifications()
{
    if (m_observing)
        return;
    // Set once and not cleared in this code, so setting another delegate adds no second set of
    // observers.
    m_observing = true;
    std::weak_ptr<JVSmartSceneHomeBiz> weak = weak_from_this();
    // Builds one observer block for each kind of reload; the weak pointer keeps the observers from
    // holding this object alive.
    auto later = [weak](bool withTemplates) {
        return [weak, withTemplates](const NSNotification&) {
            if (auto self = weak.lock())
                self->refreshSceneList(withTemplates);
        };
    };
    auto& center = NSNotificationCenter::defaultCenter();
    auto owner = shared_from_this();
    center.addObserver(owner, kNotificationSmartSceneListUpdate, later(true), nullptr, DispatchQueue::main());
    // The lists change over at once and only the reload waits, so the old home's rules don't stay
    // on screen during the delay.
    center.addObserver(owner, JVSmartHouseHomeBiz::kHomeIdDidChanged, [weak](const NSNotification&) {
        if (auto self = weak.lock()) {
            self->homeChanged();
            self->refreshSceneList(true);
        }
    }, nullptr, DispatchQueue::main());
    for (const char* name : { kNotificationAutoChangedWhenExe, kNotificationGroupRemoved, kNotificationGatewayRemoved,
             kNotificationGatewayListAdded })
        center.addObserver(owner, name, later(false), nullptr, DispatchQueue::main());
}

std::shared_ptr<JarvoSmartSceneModel> JVSmartSceneHomeBiz::ownRule(const std::string& sceneId) const
{
    // Without this check an empty id could match a record that has no id yet.
    if (sceneId.empty())
        return nullptr;
    auto it = std::find_if(m_own.begin(), m_own.end(), [&](const auto& s) { return s && s->sceneId == sceneId; });
    return it == m_own.end() ? nullptr : *it;
}

std::shared_ptr<JarvoSmartSceneModel> JVSmartSceneHomeBiz::entry(bool scenePage, std::size_t section, std::size_t row) const
{
    // The sections are built anew from the present pages on each call, so the indices must come
    // from the same state of the lists: after a change, old rows may name other records.
    return JVSceneLists::sections(scenePage ? m_pages.scenes : m_pages.automations, scenePage).entry(section, row);
}

void JVSmartSceneHomeBiz::setAuto_enable_success_failure(const std::shared_ptr<JarvoSmartSceneModel>& automation,
    bool enable, Done done, Failure failure)
{
    std::string sceneId = automation ? automation->sceneId : std::string();
    // The record kept for the id is switched, not the one passed in, which may be an older object.
    // Templates are not searched, so they are refused below.
    auto record = ownRule(sceneId);
    auto scene = record ? JarvoSmartScene::sceneWithSceneModel(record) : nullptr;
    // A scene exists only when record does, so the order of this test keeps record from being read
    // when null. Tap-to-run scenes have no switch and are refused as well.
    if (!scene || record->isManualScene()) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    bool before = record->enabled;
    // The index by id shares this record, so lookups there see the new state before the cloud has
    // answered.
    record->enabled = enable;
    changed(sceneId);
    std::weak_ptr<JVSmartSceneHomeBiz> weak = weak_from_this();
    // The block holds scene, which keeps it alive until the cloud answers.
    auto ok = [scene, done, record, enable] {
        // This phone watches the fences of enabled automations only.
        if (enable)
            JVGeofenceUtil().startMonitorWithConditionModels(record->conditions);
        else
            JVGeofenceUtil().removeMonitorWithActionModel(*record);
        if (done)
            done();
    };
    auto refused = [scene, weak, record, before, enable, sceneId, failure](const NSError& error) {
        // Only when nothing newer set the record meanwhile.
        if (record->enabled == enable) {
            // Switching on a rule that was off sets true, and a refusal finds true and restores
            // false. If a cloud report has set it to false meanwhile, that newer value stays and
            // no change is reported.
            record->enabled = before;
            if (auto self = weak.lock())
                self->changed(sceneId);
        }
        if (failure)
            failure(error);
    };
    if (enable)
        scene->enableSceneWithSuccess(ok, refused);
    else
        scene->disableSceneWithSuccess(ok, refused);
    // Counted once sent, whatever the cloud answers.
    jv_usageEvent(enable ? kEventAutomationOn : kEventAutomationOff);
}

void JVSmartSceneHomeBiz::sort(const std::vector<std::string>& sceneIds, Done done, Failure failure)
{
    // One order at a time: with two under way, the answer that came last would decide the order
    // shown, whichever was sent last.
    if (m_sorting) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    // Both answer blocks clear this again; if one didn't, every later sort would be refused.
    m_sorting = true;
    std::weak_ptr<JVSmartSceneHomeBiz> weak = weak_from_this();
    JarvoSmartSceneManager::sharedInstance()->sortSceneWithHomeId(homeId(), sceneIds,
        [weak, sceneIds, done] {
            if (auto self = weak.lock()) {
                self->m_sorting = false;
                // The new order of the sorted rules; the rest keep theirs.
                SceneList sorted;
                // Works on m_own as it is when the answer comes, so rules loaded meanwhile are
                // kept and ids removed meanwhile are skipped. With own rules a, b, c, d and the
                // ids c, a, the result is c, a, b, d.
                for (const auto& id : sceneIds)
                    if (auto rule = self->ownRule(id))
                        sorted.push_back(rule);
                for (const auto& rule : self->m_own)
                    if (std::find(sorted.begin(), sorted.end(), rule) == sorted.end())
                        sorted.push_back(rule);
                self->apply(std::move(sorted));
            }
            if (done)
                done();
        },
        [weak, failure](const NSError& error) {
            // The lists were not touched before the answer, so a refused order needs no turning
            // back.
            if (auto self = weak.lock())
                self->m_sorting = false;
            if (failure)
                failure(error);
        });
}

void JVSmartSceneHomeBiz::followCloudChanges()
{
    // From here the manager's reports arrive in sceneManager_state_sceneId below.
    JarvoSmartSceneManager::sharedInstance()->setDelegate(shared_from_this());
}

// A switched rule is changed in place without a load, "update" asks for a delayed reload, and
// other states are ignored.
void JVSmartSceneHomeBiz::sceneManager_state_sceneId(const std::string& state, const std::string& sceneId)
{
    if (state == "enable" || state == "disable") {
        // The kept record follows even with no tab to tell.
        bool enabled = state == "enable";
        bool found = false;
        for (auto& rule : m_own)
            if (rule && rule->sceneId == sceneId) {
                rule->enabled = enabled;
                found = true;
            }
        if (found)
            changed(sceneId);
        // Told even when the rule is not in m_own, for the delegate may show it from a list of its
        // own.
        if (auto delegate = m_delegate.lock())
            delegate->automationStateUpdateWithSceneId_enable(sceneId, enabled);
        return;
    }
    if (state != "update")
        return;
    // A saved or removed rule: the home's lists again, once a burst of
    // reports has passed (the same wait as the notifications'). Without a
    // tab to reload, the index by id still follows.
    if (m_delegate.lock()) {
        refreshSceneList(true);
        return;
    }
    std::weak_ptr<JVSmartSceneHomeBiz> weak = weak_from_this();
    JVSmartSceneDelayOperator::sharedInstance()->addDelayOperation(kReloadDelaySeconds, [weak] {
        // The home is read when the delay ends, so a change of home during the wait loads the new
        // one. Both blocks may be null, as the load checks them before each call.
        if (auto self = weak.lock())
            self->getSceneListWithHomeId_withSuccess_failure(self->homeId(), nullptr, nullptr);
    });
}

namespace {

// The kind comes from isManualScene alone and not from the template marks that split the pages.
// Null records are dropped and the order is kept.
JVSmartSceneHomeBiz::SceneList ofKind(const JVSmartSceneHomeBiz::SceneList& list, bool tapToRun)
{
    JVSmartSceneHomeBiz::SceneList kept;
    for (const auto& scene : list)
        if (scene && scene->isManualScene() == tapToRun)
            kept.push_back(scene);
    return kept;
}

} // namespace

JVSmartSceneHomeBiz::SceneList JVSmartSceneHomeBiz::cachedScenes() const { return ofKind(m_own, true); }
JVSmartSceneHomeBiz::SceneList JVSmartSceneHomeBiz::cachedAutos() const { return ofKind(m_own, false); }
JVSmartSceneHomeBiz::SceneList JVSmartSceneHomeBiz::cachedRecomScenes() const { return ofKind(m_recommended, true); }
JVSmartSceneHomeBiz::SceneList JVSmartSceneHomeBiz::cachedRecomAutos() const { return ofKind(m_recommended, false); }
JVSmartSceneHomeBiz::SceneList JVSmartSceneHomeBiz::cachedCollectScenes() const { return ofKind(m_collected, true); }
JVSmartSceneHomeBiz::SceneList JVSmartSceneHomeBiz::cachedCollectAutos() const { return ofKind(m_collected, false); }

void JVSmartSceneHomeBiz::markShouldRefreshRecommend()
{
    // Home 0 needs no check here: the match refuses it without storing a time.
    JVSceneRecommendMatch::markShouldRefreshRecommend(homeId());
}

void JVSmartSceneHomeBiz::executeScene(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    // Runs the record as handed in, without looking up the kept one as editScene does.
    if (scene)
        JVSceneRunner::shared()->run(scene);
}

bool JVSmartSceneHomeBiz::editScene(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    if (!scene)
        return false;
    // The record the app keeps for the id is the one to edit: a card or a
    // page may hold a copy from before the last load.
    auto kept = scene->sceneId.empty() ? nullptr : JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(scene->sceneId);
    // A scene without an id, or with one the index doesn't know, is edited as handed in.
    return JVJXHomeSceneActionUtil::sharedInstance()->editScene(kept ? kept : scene);
}
