#pragma once
// JVSmartSceneDataSource: the app-wide index of scenes by id, so code that
// holds only an id (a rule-switch action, the run card, a route, the
// message centre) finds the record: the current home's own rules, the
// recommended, collected and child templates, each replaced as a whole by
// its load. The records are the ones handed in, not copies: an automation
// switched elsewhere reads switched here too.
//
//   auto sources = JVSmartSceneDataSource::sharedInstance();
//   sources->resetScenes(own);
//   if (auto rule = sources->modelWithSceneId(id)) ...
//
// Thread-safety: every call is safe from any thread (one lock); the loads
// and their callbacks run on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSmartSceneDataSource {
public:
    using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;
    using Found = std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&)>;

    static std::shared_ptr<JVSmartSceneDataSource> sharedInstance();

    // The later of two records with one id wins; records without an id are skipped.
    void resetScenes(const SceneList& scenes);
    void resetRecommendScenes(const SceneList& scenes);
    void resetCollectionScenes(const SceneList& scenes);
    void resetChildScenes(const SceneList& scenes);
    // Single changes act on the own rules alone.
    void replaceScene(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    void deleteScene(const std::shared_ptr<JarvoSmartSceneModel>& scene);

    // Own, recommended, collected, then child: the first hit wins.
    std::shared_ptr<JarvoSmartSceneModel> modelWithSceneId(const std::string& sceneId) const;
    // As above; when nothing is known of the home's own rules yet, the
    // current home's list is loaded first. `found` gets nullptr for an
    // unknown id or a failed load; always once, on the main queue.
    void modelWithSceneId(const std::string& sceneId, Found found);
    // Whether running the scene switches a cached automation: enabling one
    // that is off (or unknown), or disabling one that is on.
    bool isAutoChangedWhenExecuteScene(const JarvoSmartSceneModel& scene) const;

    SceneList getScenes() const;
    SceneList getRecommendScenes() const;
    SceneList getCollectionScenes() const;
    SceneList getChildScenes() const;

    // The home whose list a lookup loads (the current home by default).
    void setHomeIdSource(std::function<std::int64_t()> source);
    // Forgets every list (sign-out, tests).
    void clear();

private:
    static void reset(SceneList& into, const SceneList& scenes);
    static std::shared_ptr<JarvoSmartSceneModel> find(const SceneList& list, const std::string& sceneId);

    mutable std::mutex m_lock;
    SceneList m_scenes, m_recommended, m_collected, m_children;
    std::function<std::int64_t()> m_homeId;
};
