/*
 * Keeps four lists of shared scene records behind one mutex and answers lookups by id across them.
 * The reset calls replace a list whole through one static helper, which leaves no null record,
 * empty id or duplicate id behind, and the lookups depend on that. The asynchronous lookup tries
 * the lists first and asks the cloud only while the own list is empty, storing the answer before
 * it looks again.
 */
#include "features/scene/list/JVSmartSceneDataSource.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

std::shared_ptr<JVSmartSceneDataSource> JVSmartSceneDataSource::sharedInstance()
{
    // The holder is allocated once and never freed, so the index also outlives static destruction
    // at exit.
    static auto& instance = *new auto(std::make_shared<JVSmartSceneDataSource>());
    return instance;
}

// The caller holds m_lock. A repeated id takes the place of its first record: a1, b, a2 becomes
// a2, b.
void JVSmartSceneDataSource::reset(SceneList& into, const SceneList& scenes)
{
    into.clear();
    for (const auto& scene : scenes) {
        if (!scene || scene->sceneId.empty())
            continue;
        auto same = std::find_if(into.begin(), into.end(), [&](const auto& s) { return s->sceneId == scene->sceneId; });
        if (same != into.end())
            *same = scene;
        else
            into.push_back(scene);
    }
}

// Reads each record without a null check, which holds because reset and replaceScene keep nulls
// out. The caller holds m_lock.
std::shared_ptr<JarvoSmartSceneModel> JVSmartSceneDataSource::find(const SceneList& list, const std::string& sceneId)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->sceneId == sceneId; });
    return it == list.end() ? nullptr : *it;
}

void JVSmartSceneDataSource::resetScenes(const SceneList& scenes)
{
    std::lock_guard lock(m_lock);
    reset(m_scenes, scenes);
}

void JVSmartSceneDataSource::resetRecommendScenes(const SceneList& scenes)
{
    std::lock_guard lock(m_lock);
    reset(m_recommended, scenes);
}

void JVSmartSceneDataSource::resetCollectionScenes(const SceneList& scenes)
{
    std::lock_guard lock(m_lock);
    reset(m_collected, scenes);
}

void JVSmartSceneDataSource::resetChildScenes(const SceneList& scenes)
{
    std::lock_guard lock(m_lock);
    reset(m_children, scenes);
}

void JVSmartSceneDataSource::replaceScene(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    if (!scene || scene->sceneId.empty())
        return;
    std::lock_guard lock(m_lock);
    // Replacing in place keeps the rule's position; an id not in the list yet goes to the end.
    auto same = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s->sceneId == scene->sceneId; });
    if (same != m_scenes.end())
        *same = scene;
    else
        m_scenes.push_back(scene);
}

void JVSmartSceneDataSource::deleteScene(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    if (!scene || scene->sceneId.empty())
        return;
    std::lock_guard lock(m_lock);
    // Matches by id, so the record passed in may be another object than the one kept.
    std::erase_if(m_scenes, [&](const auto& s) { return s->sceneId == scene->sceneId; });
}

std::shared_ptr<JarvoSmartSceneModel> JVSmartSceneDataSource::modelWithSceneId(const std::string& sceneId) const
{
    if (sceneId.empty())
        return nullptr;
    std::lock_guard lock(m_lock);
    for (const SceneList* list : { &m_scenes, &m_recommended, &m_collected, &m_children })
        if (auto hit = find(*list, sceneId))
            return hit;
    return nullptr;
}

void JVSmartSceneDataSource::modelWithSceneId(const std::string& sceneId, Found found)
{
    // Answers without a load are queued, so found never runs inside the caller's own call.
    auto answer = [found](std::shared_ptr<JarvoSmartSceneModel> scene) {
        DispatchQueue::main()->async([found, scene] {
            if (found)
                found(scene);
        });
    };
    // This lookup takes and releases the lock by itself. The mutex is not recursive, so it has to
    // come before the lock below.
    if (auto hit = modelWithSceneId(sceneId)) {
        answer(hit);
        return;
    }
    std::int64_t homeId = 0;
    {
        std::lock_guard lock(m_lock);
        // A filled own list means the id is simply unknown, and no request is made. After a failed
        // load the list is still empty, so the next lookup asks again.
        if (!m_scenes.empty() || sceneId.empty()) {
            answer(nullptr);
            return;
        }
        // The source runs under the lock and must not call back into this object.
        homeId = m_homeId ? m_homeId() : 0;
    }
    if (homeId == 0)
        homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    std::weak_ptr<JVSmartSceneDataSource> weak = sharedInstance();
    JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
        [weak, sceneId, found](const SceneList& scenes, bool) {
            auto self = weak.lock();
            // Stored first, so the lookup below searches the new own rules along with the template
            // lists already held.
            if (self)
                self->resetScenes(scenes);
            if (found)
                found(self ? self->modelWithSceneId(sceneId) : nullptr);
        },
        [found](const NSError&) {
            if (found)
                found(nullptr);
        });
}

bool JVSmartSceneDataSource::isAutoChangedWhenExecuteScene(const JarvoSmartSceneModel& scene) const
{
    std::lock_guard lock(m_lock);
    for (const auto& action : scene.actions) {
        if (!action)
            continue;
        // Calls find directly, as modelWithSceneId would lock the mutex a second time. Only own
        // rules are searched, and an unknown target counts as off: enabling it reports a change,
        // disabling it does not.
        auto target = find(m_scenes, action->entityId);
        bool enabled = target && target->enabled;
        if (action->actionExecutor == "ruleEnable" && !enabled)
            return true;
        if (action->actionExecutor == "ruleDisable" && enabled)
            return true;
    }
    return false;
}

JVSmartSceneDataSource::SceneList JVSmartSceneDataSource::getScenes() const
{
    // The vector is copied under the lock, but its records are shared: a caller may reorder its
    // list freely, while a change to a record shows everywhere.
    std::lock_guard lock(m_lock);
    return m_scenes;
}

JVSmartSceneDataSource::SceneList JVSmartSceneDataSource::getRecommendScenes() const
{
    std::lock_guard lock(m_lock);
    return m_recommended;
}

JVSmartSceneDataSource::SceneList JVSmartSceneDataSource::getCollectionScenes() const
{
    std::lock_guard lock(m_lock);
    return m_collected;
}

JVSmartSceneDataSource::SceneList JVSmartSceneDataSource::getChildScenes() const
{
    std::lock_guard lock(m_lock);
    return m_children;
}

void JVSmartSceneDataSource::setHomeIdSource(std::function<std::int64_t()> source)
{
    std::lock_guard lock(m_lock);
    m_homeId = std::move(source);
}

void JVSmartSceneDataSource::clear()
{
    std::lock_guard lock(m_lock);
    m_scenes.clear();
    m_recommended.clear();
    m_collected.clear();
    m_children.clear();
    // Later lookups fall back to the current home.
    m_homeId = nullptr;
}
