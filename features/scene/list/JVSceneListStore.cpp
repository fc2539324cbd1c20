/*
 * Keeps the home's own rules and two template lists in memory, and rebuilds what derives from them
 * in apply(), which also feeds the shared data source and then tells the listener. Cloud answers
 * arrive by callback, so loads carry generation numbers and an overtaken list is not applied.
 * Switching a rule changes its record at once and can undo that on refusal, while a new order
 * waits for the cloud's answer. Notifications and cloud reports lead back to a reload through one
 * shared delay.
 */
#include "features/scene/list/JVSceneListStore.h"

#include "modulekit/JVUsageEvent.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/scene/list/JVSceneRecommendMatch.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/list/JVSmartSceneDelayOperator.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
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

std::shared_ptr<JVSceneListStore> JVSceneListStore::shared()
{
    // The shared_ptr itself is allocated and never freed, so the store is not destroyed at exit
    // while callbacks may still be pending.
    static auto& instance = *new auto(std::make_shared<JVSceneListStore>());
    return instance;
}

std::int64_t JVSceneListStore::homeId() const
{
    if (m_homeId)
        return m_homeId();
    return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
}

void JVSceneListStore::reset()
{
    m_own.clear();
    m_collected.clear();
    m_recommended.clear();
    m_all.clear();
    m_pages = {};
    m_onChange = nullptr;
    m_reload = nullptr;
    m_homeId = nullptr;
    JVSmartSceneDelayOperator::sharedInstance()->cancel();
    m_sorting = false;
    // Requests already sent are not recalled; raising both numbers makes their lists outdated, so
    // they cannot refill the store. m_observing stays set because the observers remain registered,
    // and their reloads do nothing until m_reload is given again.
    ++m_generation;
    ++m_templateGeneration;
}

void JVSceneListStore::apply(SceneList own)
{
    m_own = std::move(own);
    m_all = m_own;
    m_all.insert(m_all.end(), m_collected.begin(), m_collected.end());
    m_all.insert(m_all.end(), m_recommended.begin(), m_recommended.end());
    m_pages = JVSceneLists::split(m_all);
    // Refilled before changed() so that a listener reading the data source finds the same lists as
    // here. The empty id stands for the lists as a whole, not one rule.
    auto sources = JVSmartSceneDataSource::sharedInstance();
    sources->resetScenes(m_own);
    sources->resetCollectionScenes(m_collected);
    sources->resetRecommendScenes(m_recommended);
    changed("");
}

void JVSceneListStore::changed(const std::string& sceneId)
{
    if (m_onChange)
        m_onChange(sceneId);
}

void JVSceneListStore::loadWithoutTemplates(Loaded loaded, Failure failure)
{
    // Raises only the own-list number: a full load under way may still deliver its templates, but
    // not replace the own list with its older one.
    std::uint64_t generation = ++m_generation;
    JVSceneRecommendMatch::markShouldRefreshRecommendInQuery(homeId());
    std::weak_ptr<JVSceneListStore> weak = weak_from_this();
    JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId(),
        [weak, generation, loaded](const SceneList& scenes, bool stale) {
            auto self = weak.lock();
            if (self && generation == self->m_generation)
                self->apply(scenes);
            if (loaded)
                loaded(Result { stale });
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

bool JVSceneListStore::showCached()
{
    auto cached = JarvoSmartSceneCacheService::sharedInstance()->loadSceneListFromDiskWithHomeId(homeId());
    if (!cached)
        return false;
    // No generation is raised, so a load already under way still replaces the cached list when it
    // answers.
    apply(std::move(*cached));
    return true;
}

void JVSceneListStore::load(Loaded loaded, Failure failure)
{
    std::uint64_t generation = ++m_generation;
    std::uint64_t templates = ++m_templateGeneration;
    // Read once, so that all three requests ask for the same home even if the current one changes
    // between them.
    std::int64_t home = homeId();
    JVSceneRecommendMatch::markShouldRefreshRecommendInQuery(home);
    loadChildRules(home);
    std::weak_ptr<JVSceneListStore> weak = weak_from_this();
    struct Join {
        std::optional<SceneList> own;
        bool stale { false };
        std::optional<NSError> error;
        // nullopt: that load failed, and what was shown stays.
        std::optional<SceneList> collected, recommended;
    };
    auto join = std::make_shared<Join>();
    // Runs after the last request, whatever came of the others. Without an own list nothing is
    // applied, fetched templates included, and failure gets that list's error. Say this load holds
    // generation 5 and templates 3, and loadWithoutTemplates then makes the first 6: 3 still
    // matches, so the templates are taken, but m_own is kept over join->own.
    auto settle = [weak, generation, templates, join, loaded, failure] {
        auto self = weak.lock();
        if (self && templates == self->m_templateGeneration && join->own) {
            if (join->collected)
                self->m_collected = *join->collected;
            if (join->recommended)
                self->m_recommended = *join->recommended;
            // A newer own list (loaded alone meanwhile) stays; the templates join it.
            self->apply(generation == self->m_generation ? *join->own : SceneList(self->m_own));
        }
        if (join->own) {
            if (loaded)
                loaded(Result { join->stale });
        } else if (failure) {
            failure(join->error.value_or(JVSceneError::make("Error scene")));
        }
    };
    // One call after another: the home's own list, then the recommended,
    // then the collected templates.
    auto manager = JarvoSmartSceneManager::sharedInstance();
    // The steps are built from the last backwards, because each captures the one that follows it.
    // A failed step goes on like a successful one, so an error does not cut the chain.
    auto collected = [manager, home, join, settle] {
        manager->getCollectionSceneListWithHomeId(home,
            [join, settle](const SceneList& scenes) {
                join->collected = scenes;
                settle();
            },
            [settle](const NSError& error) {
                // The templates are extras: the user is told, the lists go on.
                JXProgressUtils::showError(error);
                settle();
            });
    };
    auto recommended = [manager, home, join, collected] {
        manager->getRecommendedSceneListWithHomeId(home,
            [join, collected](const SceneList& scenes) {
                join->recommended = scenes;
                collected();
            },
            [collected](const NSError& error) {
                JXProgressUtils::showError(error);
                collected();
            });
    };
    manager->getSceneListWithHomeId(home,
        [join, recommended](const SceneList& scenes, bool stale) {
            join->own = scenes;
            join->stale = stale;
            recommended();
        },
        [join, recommended](const NSError& error) {
            join->error = error;
            recommended();
        });
}

// The load neither waits for this request nor fails with it. The result goes to the data source
// only, not into the lists kept here; home 0 asks for nothing.
void JVSceneListStore::loadChildRules(std::int64_t home)
{
    auto record = home ? JarvoSmartHome::homeWithHomeId(home) : nullptr;
    auto model = record ? record->homeModel() : nullptr;
    // Only a member with rights of their own has rules granted to them.
    if (!model || model->role() >= 0)
        return;
    JarvoSmartSceneManager::sharedInstance()->getChildSceneListWithHomeId(home,
        [](const SceneList& scenes) { JVSmartSceneDataSource::sharedInstance()->resetChildScenes(scenes); },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneListStore::followReloadNotifications(std::function<void(bool withTemplates)> reload)
{
    // Replaced on each call, ahead of the check, because the observers look up m_reload only when
    // the delay ends. Registering them again would handle every notification twice.
    m_reload = std::move(reload);
    if (m_observing)
        return;
    m_observing = true;
    std::weak_ptr<JVSceneListStore> weak = weak_from_this();
    auto later = [weak](bool withTemplates) {
        return [weak, withTemplates](const NSNotification&) {
            JVSmartSceneDelayOperator::sharedInstance()->addDelayOperation(kReloadDelaySeconds, [weak, withTemplates] {
                if (auto self = weak.lock(); self && self->m_reload)
                    self->m_reload(withTemplates);
            });
        };
    };
    auto& center = NSNotificationCenter::defaultCenter();
    auto owner = shared_from_this();
    for (const char* name : { kNotificationSmartSceneListUpdate, JVSmartHouseHomeBiz::kHomeIdDidChanged })
        center.addObserver(owner, name, later(true), nullptr, DispatchQueue::main());
    for (const char* name : { kNotificationAutoChangedWhenExe, kNotificationGroupRemoved, kNotificationGatewayRemoved,
             kNotificationGatewayListAdded })
        center.addObserver(owner, name, later(false), nullptr, DispatchQueue::main());
}

// Looks among the home's own rules only, not the templates. The pointer is the listed record
// itself, so writing to it changes what the lists hold.
std::shared_ptr<JarvoSmartSceneModel> JVSceneListStore::ownRule(const std::string& sceneId) const
{
    if (sceneId.empty())
        return nullptr;
    auto it = std::find_if(m_own.begin(), m_own.end(), [&](const auto& s) { return s && s->sceneId == sceneId; });
    return it == m_own.end() ? nullptr : *it;
}

std::shared_ptr<JarvoSmartSceneModel> JVSceneListStore::entry(bool scenePage, std::size_t section, std::size_t row) const
{
    auto plan = JVSceneLists::sections(scenePage ? m_pages.scenes : m_pages.automations, scenePage);
    // An empty collected section is not counted, so the recommended one moves up. With 2 collected
    // and 3 recommended, section 2 row 0 is the first recommended; with none collected that is
    // section 1 row 0, and section 2 gives null.
    const SceneList* list = nullptr;
    if (section == 0)
        list = &plan.own;
    else if (section == 1)
        list = plan.collected.empty() ? &plan.recommended : &plan.collected;
    else if (section == 2 && !plan.collected.empty())
        list = &plan.recommended;
    if (!list || row >= list->size())
        return nullptr;
    return (*list)[row];
}

void JVSceneListStore::switchAutomation(const std::string& sceneId, bool enable, Done done, Failure failure)
{
    auto record = ownRule(sceneId);
    auto scene = record ? JarvoSmartScene::sceneWithSceneModel(record) : nullptr;
    // An unknown or manual rule is refused before anything changes. The error is posted to the
    // main queue, so failure does not run inside this call.
    if (!scene || record->isManualScene()) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    bool before = record->enabled;
    record->enabled = enable;
    changed(sceneId);
    std::weak_ptr<JVSceneListStore> weak = weak_from_this();
    // Both callbacks capture scene to keep it alive until the answer, although neither body uses
    // it.
    auto ok = [scene, done] {
        if (done)
            done();
    };
    auto refused = [scene, weak, record, before, enable, sceneId, failure](const NSError& error) {
        // Only when nothing newer set the record meanwhile.
        if (record->enabled == enable) {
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

void JVSceneListStore::sort(const std::vector<std::string>& sceneIds, Done done, Failure failure)
{
    // One order at a time: a second call while the first is pending fails without reaching the
    // cloud.
    if (m_sorting) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    m_sorting = true;
    std::weak_ptr<JVSceneListStore> weak = weak_from_this();
    JarvoSmartSceneManager::sharedInstance()->sortSceneWithHomeId(homeId(), sceneIds,
        [weak, sceneIds, done] {
            if (auto self = weak.lock()) {
                self->m_sorting = false;
                // The new order of the sorted rules; the rest keep theirs.
                SceneList sorted;
                // Built from m_own as it is now, not as it was when the request was sent, so ids
                // no longer held are skipped and rules that came meanwhile are kept. Rules A, B,
                // C, D with ids C, A become C, A, B, D.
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
            if (auto self = weak.lock())
                self->m_sorting = false;
            if (failure)
                failure(error);
        });
}

void JVSceneListStore::followCloudChanges()
{
    JarvoSmartSceneManager::sharedInstance()->setDelegate(shared_from_this());
}

void JVSceneListStore::sceneManager_state_sceneId(const std::string& state, const std::string& sceneId)
{
    // A reported switch is written straight into the record without a reload, and announced once
    // after the loop. An id not among the own rules announces nothing.
    if (state == "enable" || state == "disable") {
        bool enabled = state == "enable";
        bool found = false;
        for (auto& rule : m_own)
            if (rule && rule->sceneId == sceneId) {
                rule->enabled = enabled;
                found = true;
            }
        if (found)
            changed(sceneId);
        return;
    }
    if (state != "update")
        return;
    // A saved or removed rule: the home's lists again, once a burst of
    // reports has passed (the same wait as the notifications').
    std::weak_ptr<JVSceneListStore> weak = weak_from_this();
    JVSmartSceneDelayOperator::sharedInstance()->addDelayOperation(kReloadDelaySeconds, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Read when the wait is over, so a handler set or cleared meanwhile counts. Without one
        // only the own list is fetched, and a failure leaves the shown lists as they were.
        if (self->m_reload)
            self->m_reload(true);
        else
            self->loadWithoutTemplates(nullptr, nullptr);
    });
}
