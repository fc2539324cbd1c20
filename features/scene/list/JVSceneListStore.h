#pragma once
// JVSceneListStore: the scene tab's data for the current home: the home's
// rules with its collected and recommended templates, split into the two
// pages; the automation switch; the order; and the cloud's 401 changes,
// which a second phone of the same home makes. A load runs its calls one
// after another (own list, recommended, collected), asks for the
// recommendations to be matched again at most twice a day, and fills the
// scene index (JVSmartSceneDataSource), a custom member's granted rules
// included.
//
//   auto store = JVSceneListStore::shared();
//   store->load([](const JVSceneListStore::Result& r) { show(store->pages()); }, showError);
//   store->switchAutomation(id, false, nullptr, showError);
//
// A switch shows its new state at once; when the cloud refuses it the
// record turns back and the refusal goes to the failure block. Templates
// that fail to load leave their sections empty; only the home's own list
// decides success. The order is sent once: a second request while one is
// under way fails at once.
//
// Thread-safety: main thread; every operation ends in exactly one of its
// blocks there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/list/JVSceneLists.h"
#include "platform/foundation/NSError.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

class JVSceneListStore : public JarvoSmartSceneManagerDelegate,
                         public std::enable_shared_from_this<JVSceneListStore> {
public:
    using SceneList = JVSceneLists::SceneList;
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    struct Result {
        // The cloud failed and the home's list is the cached one.
        bool stale { false };
    };
    using Loaded = std::function<void(const Result&)>;

    static std::shared_ptr<JVSceneListStore> shared();

    // The current home's id (the home store's by default).
    void setHomeIdSource(std::function<std::int64_t()> source) { m_homeId = std::move(source); }
    std::int64_t homeId() const;

    void load(Loaded loaded, Failure failure);
    // Shows the home's list from the scene cache at once, before the cloud
    // answers; false when the cache holds none for the home.
    bool showCached();
    // The home's list alone, templates kept from the last load.
    void loadWithoutTemplates(Loaded loaded, Failure failure);

    const SceneList& all() const { return m_all; }
    const JVSceneLists::Pages& pages() const { return m_pages; }
    // The rule with this id among the home's own; nullptr when none.
    std::shared_ptr<JarvoSmartSceneModel> ownRule(const std::string& sceneId) const;
    // The entry of a page's section; nullptr past its end.
    std::shared_ptr<JarvoSmartSceneModel> entry(bool scenePage, std::size_t section, std::size_t row) const;

    // Each switch sent counts as a usage event.
    static constexpr const char* kEventAutomationOn = "JV_EVENT_10000100";
    static constexpr const char* kEventAutomationOff = "JV_EVENT_10000101";
    void switchAutomation(const std::string& sceneId, bool enable, Done done, Failure failure);
    // Sends the new order of a page's own rules.
    void sort(const std::vector<std::string>& sceneIds, Done done, Failure failure);
    bool sorting() const { return m_sorting; }

    // Told after every change of the lists, with the rule id that changed
    // alone ("" for a whole new list).
    void setOnChange(std::function<void(const std::string& sceneId)> onChange) { m_onChange = std::move(onChange); }
    // Reloads asked for by notifications, 0.5 s after the last of a burst:
    // with the templates on a list or home change, without them when an
    // automation was switched by a run or a group or gateway came or went.
    static constexpr double kReloadDelaySeconds = 0.5;
    void followReloadNotifications(std::function<void(bool withTemplates)> reload);
    // Becomes the scene manager's delegate for 401 changes.
    void followCloudChanges();
    void sceneManager_state_sceneId(const std::string& state, const std::string& sceneId) override;

    // Forgets lists and hooks (sign-out, tests).
    void reset();

private:
    void apply(SceneList own);
    // The rules granted to a custom member, into the scene index.
    void loadChildRules(std::int64_t homeId);
    void changed(const std::string& sceneId);

    std::function<std::int64_t()> m_homeId;
    SceneList m_own, m_collected, m_recommended, m_all;
    JVSceneLists::Pages m_pages;
    std::function<void(const std::string&)> m_onChange;
    std::function<void(bool)> m_reload;
    bool m_observing { false };
    bool m_sorting { false };
    // Bumped by every load, so an older answer never replaces a newer one.
    // Own lists and templates count apart: a load of the own list alone
    // outdates an older own list, never the templates still coming.
    std::uint64_t m_generation { 0 };
    std::uint64_t m_templateGeneration { 0 };
};
