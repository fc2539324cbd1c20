// The scene business layer: the scene index's lists and lookups (tables),
// the one-slot delayed call and the debounced reloads on the manual clock,
// the combined load's order and the recommendation re-match and a custom
// member's granted rules against the local cloud.

#include <gtest/gtest.h>

#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/scene/list/JVSceneRecommendMatch.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/list/JVSmartSceneDelayOperator.h"
#include "features/scene/module/JVSmartSceneBizKitImpl.h"
#include "features/scene/module/JVSmartSceneBizProtocol.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "tools/cloud/CloudSceneCalls.h"

namespace scene_business {

using SceneList = JVSmartSceneDataSource::SceneList;

// Fills just the fields that the scene index tests read: id, name and on/off state.
std::shared_ptr<JarvoSmartSceneModel> record(const std::string& id, const std::string& name, bool enabled = false)
{
    auto s = std::make_shared<JarvoSmartSceneModel>();
    s->sceneId = id;
    s->name = name;
    s->enabled = enabled;
    return s;
}

// An action names its target in entityId, and the executor says what happens to it. For ruleEnable
// and ruleDisable the target is another rule's id.
std::shared_ptr<JarvoSmartSceneActionModel> ruleSwitch(const std::string& executor, const std::string& target)
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = executor;
    a->entityId = target;
    return a;
}

// The scene index is a process-wide singleton, so it is emptied on both sides of a test: records
// from elsewhere cannot satisfy a lookup here, and these records do not reach the next test.
class JVSmartSceneDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override { JVSmartSceneDataSource::sharedInstance()->clear(); }
    void TearDown() override { JVSmartSceneDataSource::sharedInstance()->clear(); }
    std::shared_ptr<JVSmartSceneDataSource> sources = JVSmartSceneDataSource::sharedInstance();
};

TEST_F(JVSmartSceneDataSourceTest, ListsAreReplacedWholeAndLookupsTakeTheOwnRulesFirst)
{
    // Four records go in and two stay: the second "a" replaces the first, and the one without an
    // id is dropped.
    sources->resetScenes({ record("a", "first"), record("", "no id"), record("a", "later"), record("b", "own b") });
    ASSERT_EQ(sources->getScenes().size(), 2u) << "one per id, none without";
    EXPECT_EQ(sources->modelWithSceneId("a")->name, "later");
    sources->resetRecommendScenes({ record("b", "template b"), record("t", "template") });
    sources->resetCollectionScenes({ record("c", "collected") });
    sources->resetChildScenes({ record("k", "granted"), record("t", "granted t") });
    struct Case {
        const char* id;
        const char* name;
    };
    // "b" is both an own rule and a template, and "t" both a template and a granted rule, so these
    // two show which list wins. "c" and "k" are in one list each and show that those lists are
    // searched as well.
    for (const auto& c : std::vector<Case> { { "b", "own b" }, { "t", "template" }, { "c", "collected" }, { "k", "granted" } })
        EXPECT_EQ(sources->modelWithSceneId(c.id) ? sources->modelWithSceneId(c.id)->name : "", c.name) << c.id;
    EXPECT_FALSE(sources->modelWithSceneId(""));
    EXPECT_FALSE(sources->modelWithSceneId("none"));

    // A template replaced into the own rules is found there first; single
    // changes touch the own rules alone.
    sources->replaceScene(record("t", "saved from template"));
    EXPECT_EQ(sources->modelWithSceneId("t")->name, "saved from template");
    // The record to delete is matched by its id, so the name can stay empty. With the own copy
    // gone, the template under the same id is found again.
    sources->deleteScene(record("t", ""));
    EXPECT_EQ(sources->modelWithSceneId("t")->name, "template");
    sources->deleteScene(record("c", ""));
    EXPECT_EQ(sources->modelWithSceneId("c")->name, "collected") << "a reset alone changes the templates";
    sources->replaceScene(record("", "no id"));
    // Back to "a" and "b": "t" was added and deleted again, "c" was never an own rule, and a
    // record without an id is ignored.
    EXPECT_EQ(sources->getScenes().size(), 2u);

    // The records handed in, not copies.
    sources->modelWithSceneId("b")->enabled = true;
    // "b" stands second in the list, after "a". The change made through the lookup shows up here
    // because both hand out the same object.
    EXPECT_TRUE(sources->getScenes()[1]->enabled);
}

TEST_F(JVSmartSceneDataSourceTest, ARunSwitchesAnAutomationOnlyWhenItChangesItsState)
{
    sources->resetScenes({ record("on", "On", true), record("off", "Off", false) });
    sources->resetRecommendScenes({ record("tpl", "Template", true) });
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> actions;
        bool changes;
    };
    // A target not among the own rules counts as a change. "tpl" shows this most clearly: the
    // template is already enabled, so consulting the templates would give false. In "the second
    // decides" the first action changes nothing, and the search has to go on to the next one. The
    // device action names a disabled rule's id, yet its executor is not a rule switch, so it is
    // ignored.
    std::vector<Case> cases = {
        { "no actions", {}, false },
        { "enable the enabled", { ruleSwitch("ruleEnable", "on") }, false },
        { "enable the disabled", { ruleSwitch("ruleEnable", "off") }, true },
        { "enable one not kept", { ruleSwitch("ruleEnable", "gone") }, true },
        { "enable a template counts it as not kept", { ruleSwitch("ruleEnable", "tpl") }, true },
        { "disable the disabled", { ruleSwitch("ruleDisable", "off") }, false },
        { "disable the enabled", { ruleSwitch("ruleDisable", "on") }, true },
        { "the second decides", { ruleSwitch("ruleDisable", "off"), ruleSwitch("ruleEnable", "off") }, true },
        { "a device action", { ruleSwitch("dpIssue", "off") }, false },
    };
    for (const auto& c : cases) {
        JarvoSmartSceneModel scene;
        scene.actions = c.actions;
        EXPECT_EQ(sources->isAutoChangedWhenExecuteScene(scene), c.changes) << c.name;
    }
}

TEST(JVSmartSceneDelayOperator, ALaterRequestReplacesThePendingOne)
{
    // Time moves only through advance, and runUntilIdle then runs the work that has come due. Both
    // are needed before checking whether a delayed call ran.
    auto clock = ManualClock::install(1'700'000'000.0);
    auto delays = JVSmartSceneDelayOperator::sharedInstance();
    std::vector<std::pair<std::string, double>> calls;
    double start = clock->monotonicNow();
    delays->addDelayOperation(0.5, [&] { calls.emplace_back("first", clock->monotonicNow() - start); });
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    delays->addDelayOperation(0.5, [&] { calls.emplace_back("second", clock->monotonicNow() - start); });
    // This brings the time to 0.75 s after the start: past 0.5, when the first request would have
    // run, but short of 0.8, when the second is due.
    clock->advance(0.45);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(calls.empty()) << "0.45 s after the second request";
    clock->advance(0.1);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "second");
    // The call is due at 0.8 but the clock jumps from 0.75 to 0.85, so the time seen depends on
    // how the clock steps. The tolerance accepts 0.8 as well as 0.85.
    EXPECT_NEAR(calls[0].second, 0.85, 0.051);
    EXPECT_FALSE(delays->pending());
    clock->advance(5);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(calls.size(), 1u) << "the first never runs";
    delays->addDelayOperation(0.5, [&] { calls.emplace_back("cancelled", 0); });
    // Cancelling empties the slot, so going well past the half second adds no call to the one
    // already counted.
    delays->cancel();
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(calls.size(), 1u);
}

TEST(JVSceneRecommendMatch, AMatchIsDueOnlyPastItsLimit)
{
    struct Case {
        // Seconds since the stored match; unset means that no match was ever stored.
        std::optional<double> storedAgo;
        double limit;
        bool due;
    };
    // The limits are twelve hours (43,200 s) and ten seconds. An age equal to the limit is not yet
    // due; half a second more is.
    std::vector<Case> cases = {
        { std::nullopt, 43'200, true },
        { 43'200, 43'200, false },
        { 43'200.5, 43'200, true },
        { 10, 10, false },
        { 10.5, 10, true },
        { 0, 10, false },
    };
    const double now = 1'700'000'000;
    for (const auto& c : cases) {
        double stored = c.storedAgo ? now - *c.storedAgo : 0;
        // Having no stored time is passed as a null pointer, not as 0, and is due whatever the
        // limit.
        EXPECT_EQ(JVSceneRecommendMatch::due(now, c.storedAgo ? &stored : nullptr, c.limit), c.due)
            << (c.storedAgo ? *c.storedAgo : -1) << " of " << c.limit;
    }
}

// Adds control of the stored re-match time to the scene tab's fixture. That time lives in the
// key-value store, so it would carry over from one test to the next; a recent one would hold back
// the re-match that a first load is expected to ask for.
class SceneBusiness : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        JVSLKVOperator::removeValueForKey(JVSceneRecommendMatch::kTimestampKey);
    }
    void TearDown() override
    {
        JVSLKVOperator::removeValueForKey(JVSceneRecommendMatch::kTimestampKey);
        SceneTabFixture::TearDown();
    }
    // How many re-matches the local cloud has counted for this home; 0 while it has no record of
    // one.
    std::int64_t matches()
    {
        auto doc = cloud->store().document(CloudSceneCalls::kRecomMatchKind, std::to_string(homeId));
        return doc ? (*doc)["count"].intValue() : 0;
    }
};

TEST_F(SceneBusiness, LoadsAskForARematchTwiceADayAtMostAndFillTheSceneIndex)
{
    auto rule = scene("Evening");
    ASSERT_TRUE(rule);
    ASSERT_EQ(load().successes, 1);
    // The load can succeed before the cloud has counted the re-match, so the count is waited for
    // instead of read at once.
    ASSERT_TRUE(until([&] { return matches() == 1; }));
    EXPECT_FALSE(JVSLKVOperator::doubleValueForKey(JVSceneRecommendMatch::kTimestampKey).isNil());
    auto sources = JVSmartSceneDataSource::sharedInstance();
    ASSERT_TRUE(sources->modelWithSceneId(rule->sceneId));
    // Compares pointers: the index and the tab's list share one record, so a change made through
    // either shows in both.
    EXPECT_EQ(sources->modelWithSceneId(rule->sceneId), store()->ownRule(rule->sceneId)) << "the list's own record";
    EXPECT_EQ(sources->getRecommendScenes().size(), 3u) << "the cloud's two tap-to-run templates and its automation";

    clock->advance(6 * 3600);
    ASSERT_EQ(load().successes, 1);
    // Gives a stray request time to arrive; without it the unchanged count would prove little.
    settle();
    EXPECT_EQ(matches(), 1) << "six hours later";
    // Together with the first six hours this makes 43,201 s since the stored match, one second
    // past the limit of 43,200.
    clock->advance(6 * 3600 + 1);
    ASSERT_EQ(load().successes, 1);
    ASSERT_TRUE(until([&] { return matches() == 2; })) << "past twelve hours";
    // A scroll goes by the short limit of ten seconds. The load has just stored a new time, so the
    // answer is no; 10.5 s later it is yes, and the call itself sends the third re-match.
    EXPECT_FALSE(JVSceneRecommendMatch::markShouldRefreshRecommend(homeId)) << "a scroll right after";
    clock->advance(10.5);
    EXPECT_TRUE(JVSceneRecommendMatch::markShouldRefreshRecommend(homeId));
    ASSERT_TRUE(until([&] { return matches() == 3; }));
}

TEST_F(SceneBusiness, AnIdNotKeptIsLoadedOnlyWhenNothingIsKept)
{
    auto rule = scene("Evening");
    ASSERT_TRUE(rule);
    auto sources = JVSmartSceneDataSource::sharedInstance();
    // The lookup has only a scene id, so the index needs this to learn which home's list to load.
    // It is asked when needed and so follows later changes of homeId.
    sources->setHomeIdSource([this] { return homeId; });
    // Two levels on purpose: an empty optional means no answer yet, while a held null pointer
    // means the answer was "not found".
    std::optional<std::shared_ptr<JarvoSmartSceneModel>> found;
    sources->modelWithSceneId(rule->sceneId, [&](const auto& s) { found = s; });
    ASSERT_TRUE(until([&] { return found.has_value(); }));
    ASSERT_TRUE(*found) << "loaded from the cloud";
    EXPECT_EQ((*found)->name, "Evening");
    EXPECT_EQ(sources->getScenes().size(), 1u);

    // Made after the list was loaded, so the cloud knows this scene but the kept list does not.
    auto other = scene("Morning");
    ASSERT_TRUE(other);
    // Cleared so that the wait below ends on the second answer, not on the one still held from the
    // first.
    found.reset();
    sources->modelWithSceneId(other->sceneId, [&](const auto& s) { found = s; });
    ASSERT_TRUE(until([&] { return found.has_value(); }));
    EXPECT_FALSE(*found) << "the kept list is not loaded again";
}

TEST_F(SceneBusiness, ABurstOfChangesEndsInOneReloadOfTheKindAskedLast)
{
    struct Tab : JVSmartSceneHomeBizDelegate {
        // One entry per reload asked for: true with the templates, false without them.
        std::vector<bool> reloads;
        void sceneListShouldRefresh() override { reloads.push_back(true); }
        void sceneListShouldRefreshWithoutRecomScene() override { reloads.push_back(false); }
    };
    auto tab = std::make_shared<Tab>();
    store()->setDelegate(tab);
    auto& reloads = tab->reloads;
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(kNotificationSmartSceneListUpdate);
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    center.post(kNotificationGatewayRemoved);
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    // 0.6 s have passed since the first change but only 0.3 s since the second. Nothing has been
    // asked for yet, so the second change restarted the wait.
    EXPECT_TRUE(reloads.empty());
    settle();
    ASSERT_EQ(reloads, (std::vector<bool> { false })) << "one reload, without the templates";

    // The clock stands still between these posts, so they fall into one wait. The home change
    // comes last and decides the kind of reload.
    for (const char* name : { kNotificationGroupRemoved, kNotificationGatewayListAdded, kNotificationAutoChangedWhenExe,
             JVSmartHouseHomeBiz::kHomeIdDidChanged }) {
        center.post(name);
        NSRunLoop::runUntilIdle();
    }
    settle();
    EXPECT_EQ(reloads, (std::vector<bool> { false, true })) << "a home change asks for the templates too";
}

// Another home made current never shows the last one's rules under its
// name: not before its own list comes, nor when that load fails.
TEST_F(SceneBusiness, AHomeChangeDropsTheLastHomesListsThoughTheNewOnesFailToLoad)
{
    // Takes the reload requests without acting on them, so loads happen only where the test starts
    // them.
    struct Tab : JVSmartSceneHomeBizDelegate {
        void sceneListShouldRefresh() override { }
        void sceneListShouldRefreshWithoutRecomScene() override { }
    };
    auto tab = std::make_shared<Tab>();
    store()->setDelegate(tab);
    auto rule = scene("Evening");
    ASSERT_TRUE(rule);
    ASSERT_EQ(load().successes, 1);
    // Looks the rule up by id in what the tab would show, passing over null entries.
    auto listed = [&] {
        const auto& all = store()->all();
        return std::any_of(all.begin(), all.end(), [&](const auto& s) { return s && s->sceneId == rule->sceneId; });
    };
    ASSERT_TRUE(listed());
    ASSERT_FALSE(store()->all().size() == 1) << "the templates are listed too";
    const std::int64_t first = homeId;
    // Sets the new home's id in the fixture and in the app before posting, so that whoever hears
    // the notification already reads the new home. The clock is not advanced, so the delayed
    // reload stays pending and the checks that follow see only what the change itself did.
    auto makeCurrent = [&](std::int64_t home) {
        homeId = home;
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(home);
        NSNotificationCenter::defaultCenter().post(JVSmartHouseHomeBiz::kHomeIdDidChanged);
        NSRunLoop::runUntilIdle();
    };
    // A home this user holds no rights in: the cloud refuses its list.
    makeCurrent(first + 999);
    EXPECT_TRUE(store()->all().empty()) << "at once, before any answer";
    EXPECT_FALSE(JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(rule->sceneId));
    // The refused load must be reported as a failure; the next check shows that it does not bring
    // the old lists back either.
    EXPECT_EQ(load().failures, 1);
    EXPECT_TRUE(store()->all().empty()) << "a failed load leaves nothing of the other home";
    // Back home: its kept list shows at once.
    makeCurrent(first);
    // Checked before any new load, so the rule can only come from what was kept for this home.
    EXPECT_TRUE(listed());
    ASSERT_EQ(load().successes, 1);
    EXPECT_TRUE(listed());
    // Lets the delayed reload that the home changes asked for run out while the delegate is still
    // alive.
    settle();
}

// The scene manager's reports: a switch elsewhere goes to the tab at once,
// the record following; a saved rule asks the tab to reload half a second
// later; anything else is nothing.
TEST_F(SceneBusiness, TheManagersReportsReachTheTabByKind)
{
    auto rule = automation("Follow the plug");
    ASSERT_TRUE(rule);
    ASSERT_EQ(load().successes, 1);
    struct Tab : JVSmartSceneHomeBizDelegate {
        std::vector<std::string> heard;
        void sceneListShouldRefresh() override { heard.push_back("reload"); }
        void sceneListShouldRefreshWithoutRecomScene() override { heard.push_back("reload own"); }
        void automationStateUpdateWithSceneId_enable(const std::string& id, bool enable) override
        {
            heard.push_back(id + (enable ? " on" : " off"));
        }
    };
    struct Case {
        const char* state;
        std::string sceneId;
        std::vector<std::string> heardAtOnce, heardLater;
        // Unset where the rule's state is not checked. The cases share one rule and run in order:
        // the second leaves it disabled, so the report for "rule-not-here" expects false, which
        // shows that an unknown id still reaches the tab but does not touch this rule.
        std::optional<bool> enabled;
    } cases[] = {
        { "enable", rule->sceneId, { rule->sceneId + " on" }, {}, true },
        { "disable", rule->sceneId, { rule->sceneId + " off" }, {}, false },
        { "enable", "rule-not-here", { "rule-not-here on" }, {}, false },
        { "update", rule->sceneId, {}, { "reload" }, std::nullopt },
        { "delete", rule->sceneId, {}, {}, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.sceneId);
        // A new listener for each case, so that its list starts empty and holds nothing from the
        // case before.
        auto tab = std::make_shared<Tab>();
        store()->setDelegate(tab);
        store()->sceneManager_state_sceneId(c.state, c.sceneId);
        EXPECT_EQ(tab->heard, c.heardAtOnce);
        if (c.enabled) {
            EXPECT_EQ(store()->ownRule(rule->sceneId)->enabled, *c.enabled);
        }
        // Stops 0.1 s short of the delay to show that a reload is held back for nearly all of it;
        // the settle further down lets it come.
        clock->advance(JVSmartSceneHomeBiz::kReloadDelaySeconds - 0.1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(tab->heard, c.heardAtOnce) << "nothing before the half second";
        settle();
        // The full expected history is what came at once followed by what came late, so a switch
        // that also caused a reload would fail here.
        auto all = c.heardAtOnce;
        all.insert(all.end(), c.heardLater.begin(), c.heardLater.end());
        EXPECT_EQ(tab->heard, all);
    }
}

TEST_F(SceneBusiness, ACustomMembersGrantedRulesAreKeptForLookups)
{
    auto granted = scene("Granted");
    auto other = scene("Not granted");
    ASSERT_TRUE(granted && other);
    CloudHomeStore homes(cloud->store());
    Value memberRecord = *homes.memberRecord(homeId, "member-uid");
    // Role -1 marks a custom member, who sees only the rules granted to them. The record is
    // changed in the cloud before the member signs in.
    memberRecord.set("role", -1);
    ASSERT_TRUE(cloud->store().putDocument("member", std::to_string(homeId) + "/member-uid", memberRecord));
    // The grant names one of the home's two rules, so a lookup list holding both would show that
    // the rights were not applied.
    ASSERT_TRUE(cloud->store().putDocument(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, "member-uid"),
        Value::dict({ { "ruleIds", Value::array({ granted->sceneId }) } })));
    signInAs(member, "member-uid");
    // The home as the member's home list carries it.
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    ASSERT_TRUE(home && home->homeModel());
    // The app decides by the role in its own home model, so that is set as well as the cloud's
    // record.
    home->homeModel()->setRole(-1);

    ASSERT_EQ(load().successes, 1);
    auto sources = JVSmartSceneDataSource::sharedInstance();
    // The granted rules can arrive after the load has reported success, so they are waited for
    // separately.
    ASSERT_TRUE(until([&] { return !sources->getChildScenes().empty(); }));
    ASSERT_EQ(sources->getChildScenes().size(), 1u);
    EXPECT_EQ(sources->getChildScenes()[0]->name, "Granted");

    // An ordinary member asks for none.
    home->homeModel()->setRole(0);
    // Emptied first, so that anything found after the next load must have been fetched by it.
    sources->resetChildScenes({});
    ASSERT_EQ(load().successes, 1);
    settle();
    EXPECT_TRUE(sources->getChildScenes().empty());
}

// Other modules reach the scene business through its module's service:
// lookups by id in what the app keeps, the run card, a home's own list.
TEST_F(SceneBusiness, OtherModulesFindRunAndLoadScenesThroughTheBusinessService)
{
    // The service has to be registered before it can be looked up by its protocol.
    JVModuleManager::sharedInstance()->registServiceForImpl(std::make_shared<JVSmartSceneBizKitImpl>());
    auto service = JVModule::serviceOfProtocol<JVSmartSceneBizProtocol>();
    ASSERT_TRUE(service);
    auto tapToRun = scene("Evening");
    auto rule = automation("Follow the plug");
    ASSERT_TRUE(tapToRun && rule);
    std::vector<std::string> loaded;
    ASSERT_EQ(wait([&](auto done, auto failed) {
        service->getSceneListWithHomeId_withSuccess_failure(homeId,
            [&loaded, done](const JVSmartSceneBizProtocol::SceneList& list) {
                for (const auto& s : list)
                    loaded.push_back(s->name);
                done();
            },
            failed);
    }).successes, 1);
    // Sorted because the order of the home's list is not what is checked here.
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string> { "Evening", "Follow the plug" }));
    // The load through the service also filled the scene index, which the id lookups below read.
    EXPECT_EQ(service->getSceneListFromDataSource().size(), 2u);
    auto kept = service->getSceneModelWithSceneId(tapToRun->sceneId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept, store()->ownRule(tapToRun->sceneId)) << "the list's own record";
    EXPECT_FALSE(service->getSceneModelWithSceneId(""));
    EXPECT_FALSE(service->getSceneModelWithSceneId("rule-not-here"));
    EXPECT_TRUE(service->isManualScene(*kept));
    EXPECT_FALSE(service->isManualScene(*service->getSceneModelWithSceneId(rule->sceneId)));

    struct Lookup {
        std::string id;
        std::string heard;
    } lookups[] = { { "", "" }, { rule->sceneId, "Follow the plug" }, { "rule-not-here", "" } };
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.id);
        std::vector<std::string> heard;
        // A null result is noted as an empty string, so "answered with nothing" still differs from
        // "not answered", which leaves the list empty.
        service->modelWithSceneId_complete(l.id, [&](const auto& s) { heard.push_back(s ? s->name : ""); });
        ASSERT_TRUE(until([&] { return !heard.empty(); }));
        // The wait ends at the first answer; settling gives a second one time to show up, so the
        // comparison proves that there was exactly one.
        settle();
        EXPECT_EQ(heard, (std::vector<std::string> { l.heard })) << "heard once";
    }

    service->executeScenen(kept);
    // The run card is there as soon as the call returns, while the run itself goes on and is
    // waited for below.
    ASSERT_TRUE(JVSceneRunner::shared()->latestSheet());
    EXPECT_EQ(JVSceneRunner::shared()->latestSheet()->title(), "Evening");
    // No active runs could also mean that the run has not begun, so the lamp must have switched on
    // as well.
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0 && cloudDevice(kLamp).dps["1"].boolValue(); }));
}

// Without a home the lists are not asked for (the cloud would hear
// "gid": 0), and no re-match time is kept that would hold back the next.
TEST_F(SceneBusiness, WithoutAHomeNothingIsAskedAndTheLoadFails)
{
    // Gives the real home a rule, so the empty lists below do not come from an empty cloud.
    scene("Evening");
    // Creating the scene may already have caused queries, so the test compares with this count
    // instead of expecting zero.
    std::size_t queries = cloud->receivedCount("jarvo.m.linkage.rule.query");
    for (bool combined : { false, true }) {
        SCOPED_TRACE(combined ? "combined" : "own list");
        Answer a = wait([&](auto done, auto failed) {
            auto success = [done](const JVSmartSceneHomeBiz::SceneList&) { done(); };
            if (combined)
                store()->getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(0, success, failed);
            else
                store()->getSceneListWithHomeId_withSuccess_failure(0, success, failed);
        });
        settle();
        // A missing home is answered with one failure, on the main thread, and not with an empty
        // list reported as success.
        EXPECT_EQ(a.successes, 0);
        EXPECT_EQ(a.failures, 1);
        EXPECT_TRUE(a.onMain);
    }
    EXPECT_FALSE(JVSceneRecommendMatch::markShouldRefreshRecommend(0));
    // A time stored here would make the next load, with a real home, hold its re-match back.
    EXPECT_TRUE(JVSLKVOperator::doubleValueForKey(JVSceneRecommendMatch::kTimestampKey).isNil());
    EXPECT_TRUE(store()->all().empty());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.query"), queries);
    EXPECT_EQ(matches(), 0);
}

// Templates stay on top of their sections whatever the cloud sent, and a
// template list that fails leaves its section empty rather than showing
// what an earlier load (perhaps of another home) held.
TEST_F(SceneBusiness, TemplatesStayOnTopAndAFailedTemplateLoadEmptiesThem)
{
    ASSERT_EQ(load().successes, 1);
    auto templates = store()->cachedRecomScenes();
    auto autos = store()->cachedRecomAutos();
    templates.insert(templates.end(), autos.begin(), autos.end());
    // Three templates come from both sections together. Stopping here on another count also keeps
    // the loop below from passing on an empty list.
    ASSERT_EQ(templates.size(), 3u);
    for (const auto& t : templates)
        EXPECT_TRUE(t->stickyOnTop) << t->name;

    auto fault = CloudFault::make("jarvo.m.linkage.recom.rule.list", CloudFault::Kind::DropConnection);
    // Set high enough that repeated attempts fail too. The fault is tied to the template call
    // alone, so the home's own list still loads.
    fault.times = 100;
    cloud->injectFault(fault);
    std::vector<NSError> told;
    store()->setTemplateFailureHandler([&](const NSError& e) { told.push_back(e); });
    // Counts as a success because the own list arrived; the template failure is told through its
    // separate handler.
    ASSERT_EQ(load().successes, 1);
    // One report for the load, although two template sections end up empty.
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(store()->cachedRecomScenes().empty());
    EXPECT_TRUE(store()->cachedRecomAutos().empty());
    EXPECT_TRUE(JVSmartSceneDataSource::sharedInstance()->getRecommendScenes().empty());
    cloud->clearFaults();
}

} // namespace scene_business
