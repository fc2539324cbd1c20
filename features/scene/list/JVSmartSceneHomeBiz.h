#pragma once
// JVSmartSceneHomeBiz: the one scene business object of the app, for the
// current home: the home's rules with its collected and recommended
// templates, kept and split into tap-to-run scenes and automations; the
// automation switch; the order; the scene pages opened by route; and the
// reloads its delegate (the scene tab) is asked for. A combined load runs
// its calls one after another (own list, recommended, collected), asks for
// the recommendations to be matched again at most twice a day, and fills
// the scene index (JVSmartSceneDataSource), a custom member's granted
// rules included.
//
//   auto biz = JVSmartSceneHomeBiz::sharedInstance();
//   biz->setDelegate(tab);    // sceneListShouldRefresh() and the others
//   biz->getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(biz->homeId(), show, showError);
//   biz->setAuto_enable_success_failure(rule, false, nullptr, showError);
//
// A switch shows its new state at once; when the cloud refuses it the
// record turns back and the refusal goes to the failure block. Templates
// that fail to load leave their sections empty and are told as a toast;
// only the home's own list decides success, and a load ends in exactly
// one of its blocks. Home 0 fails at once without asking the cloud.
// Templates are kept on top of their sections. A fresh own list brings
// the home's watched fences in line with its enabled automations, and a
// switch on this phone starts or stops its automation's fences. The order is sent once: a second request while one
// is under way fails at once.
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

class JVAlertView;

// The scene tab's side: what the business object asks of it.
class JVSmartSceneHomeBizDelegate {
public:
    virtual ~JVSmartSceneHomeBizDelegate() = default;
    // Reload every list, templates included (a list or home change).
    virtual void sceneListShouldRefresh() { }
    // Reload the lists without the templates (a run switched an
    // automation, a group or gateway came or went).
    virtual void sceneListShouldRefreshWithoutRecomScene() { }
    // Another phone switched the automation on or off.
    virtual void automationStateUpdateWithSceneId_enable(const std::string& sceneId, bool enable)
    {
        (void)sceneId;
        (void)enable;
    }
};

class JVSmartSceneHomeBiz : public JarvoSmartSceneManagerDelegate,
                            public std::enable_shared_from_this<JVSmartSceneHomeBiz> {
public:
    using SceneList = JVSceneLists::SceneList;
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    using Loaded = std::function<void(const SceneList&)>;

    static std::shared_ptr<JVSmartSceneHomeBiz> sharedInstance();

    // The current home's id (the home store's by default).
    void setHomeIdSource(std::function<std::int64_t()> source) { m_homeId = std::move(source); }
    std::int64_t homeId() const;

    // The home's own list, then its recommended and collected templates;
    // success hears the three joined in that order.
    void getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(std::int64_t homeId, Loaded success,
        Failure failure);
    // The home's own list alone, templates kept from the last load.
    void getSceneListWithHomeId_withSuccess_failure(std::int64_t homeId, Loaded success, Failure failure);
    // Shows the home's list from the scene cache at once, before the cloud
    // answers; false when the cache holds none for the home.
    bool showCached();

    const SceneList& all() const { return m_all; }
    const JVSceneLists::Pages& pages() const { return m_pages; }
    // The kept lists split by kind, in list order: the home's own, its
    // recommended and its collected templates.
    SceneList cachedScenes() const;
    SceneList cachedAutos() const;
    SceneList cachedRecomScenes() const;
    SceneList cachedRecomAutos() const;
    SceneList cachedCollectScenes() const;
    SceneList cachedCollectAutos() const;
    // The rule with this id among the home's own; nullptr when none.
    std::shared_ptr<JarvoSmartSceneModel> ownRule(const std::string& sceneId) const;
    // The entry of a page's section; nullptr past its end.
    std::shared_ptr<JarvoSmartSceneModel> entry(bool scenePage, std::size_t section, std::size_t row) const;

    // A list that stopped scrolling asks for the home's recommendations to
    // be matched again, at most once per 10 s.
    void markShouldRefreshRecommend();
    // Runs a tap-to-run scene with its run card (or opens the editor when
    // it cannot run).
    void executeScene(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    // The editor of the rule, a geofence rule only with the location
    // always allowed; false when nothing opened.
    bool editScene(const std::shared_ptr<JarvoSmartSceneModel>& scene);

    // Each switch sent counts as a usage event.
    static constexpr const char* kEventAutomationOn = "JV_EVENT_10000100";
    static constexpr const char* kEventAutomationOff = "JV_EVENT_10000101";
    // Switches an own automation on or off.
    void setAuto_enable_success_failure(const std::shared_ptr<JarvoSmartSceneModel>& automation, bool enable,
        Done success, Failure failure);
    // Sends the new order of a page's own rules.
    void sort(const std::vector<std::string>& sceneIds, Done done, Failure failure);
    bool sorting() const { return m_sorting; }

    // The scene pages by the scene module's routes, each with the usage
    // event that counts it. An event is recorded only when its route
    // opened a page, so a refused route (no rights, no page) counts
    // nothing. Each is true when its page opened.
    static constexpr const char* kEventEditMenu = "JV_EVENT_10000094";
    static constexpr const char* kEventReorderScenes = "JV_EVENT_10000095";
    static constexpr const char* kEventReorderAutomations = "JV_EVENT_10000096";
    static constexpr const char* kEventAddSmart = "JV_EVENT_10000098";
    static bool gotoManageSiriShortcut();
    static bool gotoAddScene();
    static bool gotoAddNewScene();
    static bool gotoAddNewAutomation();
    static bool gotoReorderScenes();
    static bool gotoReorderAutomations();
    static bool gotoSceneLog();
    // The bottom sheet: edit scenes, edit automations, cancel; returned shown.
    static std::shared_ptr<JVAlertView> gotoEditScene();

    // Told after every change of the lists, with the rule id that changed
    // alone ("" for a whole new list).
    void setOnChange(std::function<void(const std::string& sceneId)> onChange) { m_onChange = std::move(onChange); }
    // Who tells the user of a template list that failed within a combined
    // load (by default it is shown as an error); the tab holds it back
    // once it has said the cloud is not answering.
    void setTemplateFailureHandler(Failure handler) { m_templateFailure = std::move(handler); }
    // The scene tab. From the first delegate on, reloads asked for by
    // notifications reach it 0.5 s after the last of a burst: with the
    // templates on a list or home change, without them when an automation
    // was switched by a run or a group or gateway came or went.
    static constexpr double kReloadDelaySeconds = 0.5;
    void setDelegate(const std::shared_ptr<JVSmartSceneHomeBizDelegate>& delegate);
    std::shared_ptr<JVSmartSceneHomeBizDelegate> delegate() const { return m_delegate.lock(); }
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
    void observeReloadNotifications();
    void refreshSceneList(bool withTemplates);
    // Another home is current: the lists shown were the last one's.
    void homeChanged();

    std::function<std::int64_t()> m_homeId;
    SceneList m_own, m_collected, m_recommended, m_all;
    JVSceneLists::Pages m_pages;
    std::function<void(const std::string&)> m_onChange;
    Failure m_templateFailure;
    std::weak_ptr<JVSmartSceneHomeBizDelegate> m_delegate;
    bool m_observing { false };
    bool m_sorting { false };
    // Bumped by every load, so an older answer never replaces a newer one.
    // Own lists and templates count apart: a load of the own list alone
    // outdates an older own list, never the templates still coming.
    std::uint64_t m_generation { 0 };
    std::uint64_t m_templateGeneration { 0 };
};
