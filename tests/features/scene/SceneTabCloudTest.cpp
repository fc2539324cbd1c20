// The scene tab against the local cloud: the lists of the home, switching
// an automation by role, ordering, recommendations, a run with its card
// and its log entry, the routes by role, and the shop link.

#include <gtest/gtest.h>

#include "features/home/tab/JVHomeSceneStrip.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/log/JVSceneLogListViewController.h"
#include "features/scene/run/JVActionTableViewCell.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/log/JVSceneLogManager.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "features/scene/shop/JVSceneShopLink.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "tools/cloud/CloudSceneRules.h"

namespace {

// The business domains as the mall's entry, or none.
class FakeDomains : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(FakeDomains, NSObject)
public:
    // The service is registered by class name, so the test holds no instance to configure. A
    // static member lets it set the domain before each lookup; an empty optional makes the mall
    // lookup fail.
    static inline std::optional<std::string> mall;
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess success, JVDomainQuery::Failure) override
    {
        // The domain list is answered as a success without content, since the shop link test sets
        // up its mall through the entry lookup below and not through a list.
        success(std::nullopt);
    }
    void getDomainWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        JVDomainQuery::EntrySuccess success, JVDomainQuery::Failure failure) override
    {
        // An empty key fails here too, because an empty optional compares unequal to "home". With
        // the right code and key but no mall set, the caller gets the failure and no model, so the
        // two callbacks are never both called.
        if (bizCode != "smart_mall" || key != "home" || !mall)
            return failure(NSError("domains", 404, "no such domain"));
        success(JVDomainQueryModel::fromJSON(Value::dict({ { "appDomain", *mall }, { "appPort", "443" } })));
    }
    void getURLWithKey(const std::string&, JVDomainQuery::URLSuccess success, JVDomainQuery::Failure) override
    {
        success(std::nullopt);
    }
    void gotoWebViewWithBizCode(const std::string&, const std::optional<std::string>&, const std::string&, const Value&,
        const std::optional<std::string>&, Done, JVDomainQuery::Failure) override
    {
    }
    void gotoWebViewWithKey(const std::string&, const std::optional<std::string>&, Done, JVDomainQuery::Failure) override { }
};
JV_REGISTER_CLASS(FakeDomains);

// The usage events, as the analytics service hears them.
class SceneCloudEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(SceneCloudEvents, NSObject)
public:
    // Static for the same reason as the mall above: the instance that hears the events is made
    // from the class name. Ids pile up across calls, so a test must clear the list before it
    // counts.
    static inline std::vector<std::string> ids;
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
JV_REGISTER_CLASS(SceneCloudEvents);

// Reduces a list to its names in list order, keeping duplicates, so that one comparison checks
// membership, order and length together. Entries are dereferenced without a check and must not be
// null.
std::vector<std::string> names(const JVSceneLists::SceneList& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(s->name);
    return out;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own while they use its
// cloud, store, accounts and helpers.
class SceneTabCloud : public SceneTabFixture { };

} // namespace

// Builds one rule of each kind and checks the same load from several sides: the two pages cut into
// sections, the cached lists by kind, the flat answer of the list call, and single rows by section
// and index.
TEST_F(SceneTabCloud, TheTabSplitsTheHomesRulesAndTemplatesOntoTwoPages)
{
    scene("Lights on");
    automation("Follow the plug");
    std::vector<std::string> changes;
    // The handler is set before the load so that it hears the load's own notice. The string it
    // gets is a rule's id when one rule changed, and empty when the whole list did.
    store()->setOnChange([&](const std::string& id) { changes.push_back(id); });
    Answer loaded = load();
    ASSERT_EQ(loaded.successes, 1);
    EXPECT_EQ(loaded.failures, 0);
    const auto& pages = store()->pages();
    // The second argument says which page is being cut up: true for the tap-to-run scenes, false
    // for the automations. It has to match the list passed beside it.
    auto scenes = JVSceneLists::sections(pages.scenes, true);
    auto autos = JVSceneLists::sections(pages.automations, false);
    EXPECT_EQ(names(scenes.own), (std::vector<std::string> { "Lights on" }));
    EXPECT_EQ(names(autos.own), (std::vector<std::string> { "Follow the plug" }));
    // The cloud's template library: tap-to-run templates on the first page.
    EXPECT_EQ(names(scenes.recommended), (std::vector<std::string> { "All off", "All on" }));
    // An automation template whose plug the user is still to choose.
    ASSERT_EQ(names(autos.recommended), (std::vector<std::string> { "Plug lights the lamps" }));
    // The template has its condition but no device in it: the entity id is empty until the user
    // picks a plug, while the product picture is already there to show what kind of device is
    // wanted.
    ASSERT_EQ(autos.recommended[0]->conditions.size(), 1u);
    EXPECT_TRUE(autos.recommended[0]->conditions[0]->entityId.empty());
    EXPECT_FALSE(autos.recommended[0]->conditions[0]->productPic.empty());
    EXPECT_EQ(autos.recommended[0]->actions.size(), 1u) << "the lamp, not the plug";
    // The own rules and the templates come from separate cloud calls, yet the load gives a single
    // notice. A notice for each partial result would add more empty strings here.
    EXPECT_EQ(changes, (std::vector<std::string> { "" }));
    // The kept lists by kind, and the load's answer: own, then recommended.
    EXPECT_EQ(names(store()->cachedScenes()), (std::vector<std::string> { "Lights on" }));
    EXPECT_EQ(names(store()->cachedAutos()), (std::vector<std::string> { "Follow the plug" }));
    EXPECT_EQ(names(store()->cachedRecomScenes()), (std::vector<std::string> { "All off", "All on" }));
    EXPECT_EQ(names(store()->cachedRecomAutos()), (std::vector<std::string> { "Plug lights the lamps" }));
    EXPECT_TRUE(store()->cachedCollectScenes().empty());
    EXPECT_TRUE(store()->cachedCollectAutos().empty());
    JVSceneLists::SceneList answered;
    // Asks the store directly this time, because this callback hands over the list itself. The
    // list is copied out before done() ends the wait, so it is filled when the checks below read
    // it.
    ASSERT_EQ(wait([&](auto done, auto failed) {
        store()->getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(homeId,
            [&answered, done](const JVSceneLists::SceneList& list) {
                answered = list;
                done();
            },
            failed);
    }).successes, 1);
    auto answeredNames = names(answered);
    // Two own rules, two scene templates and one automation template make five. The order of the
    // two own rules is left open, so the comparison below starts at the third name and fixes the
    // order from there.
    ASSERT_EQ(answeredNames.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(answeredNames.begin() + 2, answeredNames.end()),
        (std::vector<std::string> { "All off", "All on", "Plug lights the lamps" }));
    // A row past a live list's end is nothing.
    EXPECT_FALSE(store()->entry(true, 0, 1));
    // The arguments are page, section and row. Section 0 holds the own rules and section 1 the
    // templates. The automations page has one template, so row 1 of section 1 is past its end, and
    // section 2 does not exist. Each gives an empty pointer instead of reading out of range.
    EXPECT_FALSE(store()->entry(false, 1, 1));
    EXPECT_FALSE(store()->entry(false, 2, 0));
    EXPECT_EQ(store()->entry(true, 1, 1)->name, "All on");
}

// A refresh while the cloud is down keeps the cached own list; the
// templates it could not load leave "Suggested" empty, as what they held
// may be another home's.
TEST_F(SceneTabCloud, ARefreshWhileTheCloudIsDownKeepsTheOwnListAndEmptiesTheTemplates)
{
    scene("Lights on");
    ASSERT_EQ(load().successes, 1);
    auto before = JVSceneLists::sections(store()->pages().scenes, true);
    // Makes sure the templates were there before the fault. Without this, the empty list at the
    // end could also come from a home that had none to begin with.
    ASSERT_EQ(names(before.recommended), (std::vector<std::string> { "All off", "All on" }));
    // The faults cover the own rules, the template list and the collection query, so no part of
    // the refresh can bring fresh data.
    for (const char* api : { "jarvo.m.linkage.rule.query", "jarvo.m.linkage.recom.rule.list",
             "jarvo.m.linkage.recom.query.collection" }) {
        auto fault = CloudFault::make(api, CloudFault::Kind::DropConnection);
        // Set high so that the connection keeps dropping for repeated calls during the refresh,
        // not just for the first one.
        fault.times = 100;
        cloud->injectFault(fault);
    }
    // The answer is deliberately not checked: what counts here is what the pages hold afterwards,
    // not whether such a refresh is reported as a success or a failure.
    load();
    auto after = JVSceneLists::sections(store()->pages().scenes, true);
    EXPECT_EQ(names(after.own), (std::vector<std::string> { "Lights on" }));
    EXPECT_TRUE(names(after.recommended).empty());
    cloud->clearFaults();
}

TEST_F(SceneTabCloud, AnOwnListLoadedAloneWhileTheTabLoadsKeepsTheTabsTemplates)
{
    scene("Lights on");
    // The device-related page loads the own list while the tab's load is under way.
    Answer both = wait([&](auto done, auto failed) {
        // Both loads share one counter, which goes from 2 to 1 to 0, so the wait ends when the
        // second has answered, whichever that is. It lives on the heap because the callbacks run
        // after this lambda has returned.
        auto join = std::make_shared<int>(2);
        auto one = [join, done](const JVSmartSceneHomeBiz::SceneList&) {
            if (--*join == 0)
                done();
        };
        // The tab's load is started first and the own list second, so that the two overlap. If the
        // own-list load replaced the whole page instead of its own part, the templates checked
        // below would be gone.
        store()->getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(homeId, one, failed);
        store()->getSceneListWithHomeId_withSuccess_failure(homeId, one, failed);
    });
    ASSERT_EQ(both.successes, 1);
    ASSERT_EQ(both.failures, 0);
    auto scenes = JVSceneLists::sections(store()->pages().scenes, true);
    EXPECT_EQ(names(scenes.own), (std::vector<std::string> { "Lights on" }));
    EXPECT_EQ(names(scenes.recommended), (std::vector<std::string> { "All off", "All on" }));
}

// The switch shows at once and is taken back when the cloud refuses. Each case starts from a rule
// that is on, in the cloud and in the list, switches it off, and compares the store's record, its
// notices and the cloud's rule.
TEST_F(SceneTabCloud, SwitchingAnAutomationFollowsTheCloudsAnswer)
{
    auto rule = automation("Follow the plug");
    ASSERT_TRUE(rule);
    // asMember changes who asks; removeFirst deletes the rule in the cloud while the app still
    // lists it. The case with removeFirst has to stay last, as the rule cannot be switched on
    // again after it.
    struct Case {
        const char* what;
        bool asMember;
        bool removeFirst;
        bool succeeds;
    } cases[] = {
        { "the owner", false, false, true },
        { "an ordinary member", true, false, false },
        { "a rule the cloud no longer has", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signInAs(owner, "owner-uid");
        // A new automation starts off, and the first case leaves it off, so both the first and the
        // second case switch it on here. The second case is refused, which leaves it on, and the
        // third skips this step. It runs as the owner, signed in just above, because a member
        // would be refused.
        if (!cloudRuleEnabled(rule->sceneId)) {
            auto object = JarvoSmartScene::sceneWithSceneModel(rule);
            ASSERT_EQ(wait([&](auto d, auto f) { object->enableSceneWithSuccess(d, f); }).successes, 1);
        }
        ASSERT_EQ(load().successes, 1);
        // This is the record the store keeps, held here as a shared pointer. The check after the
        // switch reads the same object, so it passes only if the store changes its own record, not
        // just the model passed in.
        auto own = store()->ownRule(rule->sceneId);
        ASSERT_TRUE(own);
        ASSERT_TRUE(own->enabled);
        if (c.removeFirst) {
            // The document is taken out of the cloud's storage directly and after the load, so the
            // app has no notice of it and still believes that the rule exists.
            ASSERT_TRUE(cloud->store().removeDocument(CloudSceneRules::kRuleKind, rule->sceneId));
        }
        // The member signs in after the list was loaded as owner, so the refusal concerns the
        // switch and not the loading of the list.
        if (c.asMember)
            signInAs(member, "member-uid");
        std::vector<bool> shown;
        // Stores the value as it is at the time of each notice. Reading it once at the end would
        // miss the short "off" that a refused switch shows before it is turned back.
        store()->setOnChange([&](const std::string& id) {
            if (id == rule->sceneId)
                shown.push_back(store()->ownRule(id)->enabled);
        });
        Answer a = wait([&](auto d, auto f) { store()->setAuto_enable_success_failure(rule, false, d, f); });
        // Counts successes and failures together: a switch that is turned back must still answer
        // its caller exactly once, and on the main thread, where the page updates its views.
        EXPECT_EQ(a.calls(), 1);
        EXPECT_EQ(a.successes, c.succeeds ? 1 : 0);
        EXPECT_TRUE(a.onMain);
        // At once off; turned back when refused.
        std::vector<bool> expected = c.succeeds ? std::vector<bool> { false } : std::vector<bool> { false, true };
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(own->enabled, !c.succeeds);
        // With the document removed there is no rule in the cloud whose state could be read, so
        // this check is left out for that case.
        if (!c.removeFirst) {
            EXPECT_EQ(cloudRuleEnabled(rule->sceneId), !c.succeeds);
        }
        if (!c.succeeds) {
            ASSERT_TRUE(a.error);
            EXPECT_FALSE(a.error->message().empty());
        }
        // The handler refers to a vector that lives in this pass of the loop. It must be dropped
        // before the pass ends, or the next load would write through a dangling reference.
        store()->setOnChange(nullptr);
        if (c.removeFirst)
            break;
    }
}

// Calls the store's manager callback directly, in place of a message from the cloud. "enable" and
// "disable" change the one record in place, while "update" makes the store load the list again.
TEST_F(SceneTabCloud, AnotherPhonesSwitchReachesTheListThroughTheManager)
{
    auto rule = automation("Follow the plug");
    ASSERT_EQ(load().successes, 1);
    std::vector<std::string> changed;
    store()->setOnChange([&](const std::string& id) { changed.push_back(id); });
    store()->followCloudChanges();
    store()->sceneManager_state_sceneId("disable", rule->sceneId);
    EXPECT_FALSE(store()->ownRule(rule->sceneId)->enabled);
    store()->sceneManager_state_sceneId("enable", "rule-not-here");
    // The "enable" for an id that is not in the list leaves no trace: one notice, for the known
    // rule, is all that came from the two calls.
    EXPECT_EQ(changed, (std::vector<std::string> { rule->sceneId }));
    // A saved rule brings the whole list again.
    scene("New one");
    // The id does not matter for "update", because the reload covers the whole list. Its notice
    // therefore carries an empty id and comes later, when the load has answered, which is why the
    // test has to wait for it.
    store()->sceneManager_state_sceneId("update", "whatever");
    ASSERT_TRUE(until([&] { return changed.size() == 2; }));
    EXPECT_EQ(changed.back(), "");
    EXPECT_TRUE(std::ranges::any_of(store()->all(), [](const auto& s) { return s->name == "New one"; }));
}

TEST_F(SceneTabCloud, OrderingIsSentOnceAndTheListFollows)
{
    auto a = scene("A");
    auto b = scene("B");
    auto c = scene("C");
    ASSERT_EQ(load().successes, 1);
    // Counting starts from what the cloud has already received, so the check below measures only
    // the calls made by the two orders that follow.
    std::size_t before = cloud->receivedCount("jarvo.m.linkage.rule.sort");
    int firstAnswers = 0, secondFailures = 0;
    // Success and failure raise the same counter, so the wait below ends either way. Whether the
    // order was accepted shows in the list afterwards, first in the store and then after a new
    // load.
    store()->sort({ c->sceneId, a->sceneId, b->sceneId }, [&] { firstAnswers++; }, [&](const NSError&) { firstAnswers++; });
    EXPECT_TRUE(store()->sorting());
    // The second order is refused inside the app while the first is unanswered: its failure
    // callback runs, and the cloud's count goes up by one, not two.
    store()->sort({ b->sceneId }, [] { FAIL() << "a second order while one is under way"; }, [&](const NSError&) { secondFailures++; });
    ASSERT_TRUE(until([&] { return firstAnswers == 1 && secondFailures == 1; }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.sort"), before + 1);
    EXPECT_FALSE(store()->sorting());
    auto own = JVSceneLists::sections(store()->pages().scenes, true).own;
    EXPECT_EQ(names(own), (std::vector<std::string> { "C", "A", "B" }));
    // The first check could pass on a reordering done in the app alone. Loading again replaces the
    // list with the cloud's, so C, A, B must have been kept there.
    ASSERT_EQ(load().successes, 1);
    own = JVSceneLists::sections(store()->pages().scenes, true).own;
    EXPECT_EQ(names(own), (std::vector<std::string> { "C", "A", "B" })) << "the cloud keeps the order";
}

TEST_F(SceneTabCloud, ARecommendationIsAddedOrSetAside)
{
    ASSERT_EQ(load().successes, 1);
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_EQ(names(recommended), (std::vector<std::string> { "All off", "All on" }));

    // Index 1 is "All on", which is added to the home, and index 0 is "All off", which is set
    // aside. The assertion above pins that order, as both steps rely on it.
    auto add = JarvoSmartScene::sceneWithSceneModel(recommended[1]);
    std::shared_ptr<JarvoSmartSceneModel> saved;
    Answer added = wait([&](auto d, auto f) {
        // The comma keeps the order: the saved scene is stored first, then d() ends the wait. The
        // same pattern fills the results in the later tests.
        add->saveRecommendSceneWithHomeId(homeId, [&saved, d](const auto& s) { saved = s, d(); }, f);
    });
    ASSERT_EQ(added.successes, 1) << (added.error ? added.error->message() : "");
    auto notInterested = JarvoSmartScene::sceneWithSceneModel(recommended[0]);
    Answer removed = wait([&](auto d, auto f) { notInterested->removeRecommendSceneWithHomeId(homeId, d, f); });
    ASSERT_EQ(removed.successes, 1);

    ASSERT_EQ(load().successes, 1);
    auto page = JVSceneLists::sections(store()->pages().scenes, true);
    // Adding makes an own scene and leaves the template among the suggestions, so "All on" appears
    // in both sections. Setting aside is what removes a template.
    EXPECT_EQ(names(page.own), (std::vector<std::string> { "All on" }));
    EXPECT_EQ(names(page.recommended), (std::vector<std::string> { "All on" })) << "\"All off\" is set aside";
}

// Follows one run to its end: the cloud accepts it, the rows wait for device reports, one report
// comes and the other row runs out of time, the card is closed, and the log is read back from the
// cloud.
TEST_F(SceneTabCloud, RunningASceneShowsItsCardMarksRowsOnReportsAndLogsTheRun)
{
    auto rule = scene("Evening");
    ASSERT_EQ(load().successes, 1);
    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    auto own = store()->entry(true, 0, 0);
    ASSERT_TRUE(own);
    Answer run = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(own, d, f); });
    ASSERT_EQ(run.successes, 1) << (run.error ? run.error->message() : "");
    auto card = JVSceneActionView::current();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isShowing());
    auto sheet = JVSceneRunner::shared()->latestSheet();
    ASSERT_EQ(sheet->rows().size(), 2u);
    // A successful answer means that the cloud took the run, not that the devices acted. The row
    // stays Running until a report for its device arrives.
    EXPECT_EQ(sheet->rows()[0].status, JVSceneRunRow::Running);
    // The cloud finishes the run and its lamp is on, but that alone does not mark a row on the
    // card. The lamp's report is given by hand next, and the second row, which gets none, is still
    // Running after it.
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    EXPECT_TRUE(cloudDevice(kLamp).dps["1"].boolValue());

    // The lamp's report reaches the card through the device kit.
    JVDeviceUtils::deviceDpsUpdate(kLamp, kLamp, Value::dict({ { "1", true } }));
    // Lets the work queued by the report run before the row is read; without it the status could
    // still be the old one.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sheet->rows()[0].status, JVSceneRunRow::Done);
    EXPECT_EQ(sheet->rows()[1].status, JVSceneRunRow::Running);
    ASSERT_TRUE(card->cellAt(0) && card->cellAt(1));
    EXPECT_EQ(card->cellAt(0)->statusImageName(), "success");
    EXPECT_TRUE(card->cellAt(1)->indicatorView()->isAnimating());
    // Ten seconds on the test's clock is the limit for a report. The second row passes it and
    // becomes NoResponse, while the first had its report in time.
    clock->advance(10);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sheet->rows()[1].status, JVSceneRunRow::NoResponse);

    // Closing the card is when the rating prompt may ask: it hears once, after the card went.
    auto listener = std::make_shared<int>(0);
    // Records whether the sheet is still ticking each time the notification comes. The expected
    // single false proves two things at once: it was posted once, and after the run's timer had
    // stopped.
    std::vector<bool> showingWhenAsked;
    // The shared int has no meaning as a number; its address identifies the observer. The handler
    // refers to local variables, so it is removed by that address before they go out of scope.
    NSNotificationCenter::defaultCenter().addObserver(listener, "JVAPPCommentCheckNotification",
        [&](const NSNotification&) { showingWhenAsked.push_back(sheet->ticking()); });
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("smart_known"));
    settle();
    NSNotificationCenter::defaultCenter().removeObserver(listener.get());
    EXPECT_EQ(showingWhenAsked, std::vector<bool> { false });
    EXPECT_FALSE(card->isShowing());
    EXPECT_FALSE(sheet->ticking());
    // The card's window is gone: the app's window is key again and pages open on it.
    EXPECT_EQ(UIWindow::keyWindow(), window);
    EXPECT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_LOG, Value()));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController()));

    // The run is in the log, with what each action did.
    auto loader = std::make_shared<JVSceneLogManager>();
    // The log manager asks for the home when it needs it and has no home of its own, so the source
    // must be set before the first request.
    loader->setHomeIdSource([this] { return homeId; });
    JVSceneLogManager::Days days;
    Answer first = wait([&](auto d, auto f) { loader->getSceneLogListWithSuccess_failure([&days, d](const auto& got) { days = got, d(); }, f); });
    ASSERT_EQ(first.successes, 1);
    ASSERT_EQ(days.size(), 1u);
    ASSERT_EQ(days[0].logs.size(), 1u);
    EXPECT_EQ(days[0].logs[0].ruleName, "Evening");
    EXPECT_EQ(days[0].logs[0].indexType, -1);
    std::vector<JarvoSmartSceneLogDetailModel> details;
    Answer detail = wait([&](auto d, auto f) {
        // The list entry carries only the summary of a run. The details are fetched by its event
        // id and come back in the order of the actions, the lamp first.
        loader->getSceneLogDetailEventId_returnType_success_failure(days[0].logs[0].eventId,
            JVSceneLogManager::kDetailReturnType, [&details, d](const auto& got) { details = got, d(); }, f);
    });
    ASSERT_EQ(detail.successes, 1);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].actionEntityId, kLamp);
    EXPECT_EQ(details[0].execStatus, 1);
}

// Two device actions and six scene triggers make eight rows, more than the card can show at once.
// Scrolling through the table has to bring up each title, in the order of the actions.
TEST_F(SceneTabCloud, ARunCardOfEightActionsShowsEveryRowByScrolling)
{
    Value actions = Value::array({ switchAction(kLamp, true), switchAction(kPlug, true) });
    std::vector<std::string> expected { kLamp, kPlug };
    for (int i = 1; i <= 6; ++i) {
        // The triggered scenes must exist, because a trigger row shows the scene's name and the
        // action itself carries just its id.
        auto other = scene("Other " + std::to_string(i));
        ASSERT_TRUE(other);
        actions.append(Value::dict({ { "actionExecutor", "ruleTrigger" }, { "entityId", other->sceneId } }));
        expected.push_back("Other " + std::to_string(i));
    }
    created(Value::dict({ { "name", "Everything" }, { "actions", actions } }));
    ASSERT_EQ(load().successes, 1);
    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    std::shared_ptr<JarvoSmartSceneModel> everything;
    // Seven scenes are on the page and their order is not assumed, so the wanted one is looked up
    // by name. The loop ends at the empty pointer that entry() returns past the last row.
    for (std::size_t row = 0; auto entry = store()->entry(true, 0, row); ++row)
        if (entry->name == "Everything")
            everything = entry;
    ASSERT_TRUE(everything);
    Answer run = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(everything, d, f); });
    ASSERT_EQ(run.successes, 1) << (run.error ? run.error->message() : "");
    auto card = JVSceneActionView::current();
    ASSERT_TRUE(card);
    auto table = card->tableView();
    ASSERT_TRUE(table);
    // Cells are made during layout, so the table must be laid out before its visible rows can be
    // read. The same holds after each change of the offset below.
    table->layoutIfNeeded();
    ASSERT_LT(card->rowTexts().size(), 8u) << "the card is shorter than eight rows";

    // Scrolled down a row at a time, every row comes into view once.
    std::vector<std::string> seen;
    for (double y = 0; y <= table->contentSize().height; y += JVActionTableViewCell::kRowHeight) {
        // The offset is held to the last full page, and at 0 if the content is shorter than the
        // table. For eight rows in a table five rows high, the offsets are 0, 1, 2 and 3 rows, and
        // the later steps stay at 3.
        table->setContentOffset(CGPoint { 0, std::min(y, std::max(0.0, table->contentSize().height - table->bounds().size.height)) });
        table->layoutIfNeeded();
        for (const auto& text : card->rowTexts()) {
            // The title is the part before the first line break, and the whole text if there is
            // none. The status after it may change between two looks, so comparing the full text
            // could count a row twice.
            std::string title = text.substr(0, text.find('\n'));
            if (std::find(seen.begin(), seen.end(), title) == seen.end())
                seen.push_back(title);
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(SceneTabCloud, ARunRefusedByTheCloudFailsEveryRow)
{
    auto rule = scene("Evening");
    ASSERT_EQ(load().successes, 1);
    auto own = store()->entry(true, 0, 0);
    // Removed after the load, so the app still has the scene and sends the run, and the refusal
    // comes from the cloud.
    ASSERT_TRUE(cloud->store().removeDocument(CloudSceneRules::kRuleKind, rule->sceneId));
    Answer run = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(own, d, f); });
    EXPECT_EQ(run.calls(), 1);
    EXPECT_EQ(run.failures, 1);
    // The sheet is created even though the run fails, so that the rows have somewhere to show the
    // failure. They turn to NoResponse at once, without waiting for the ten seconds.
    auto sheet = JVSceneRunner::shared()->latestSheet();
    for (const auto& row : sheet->rows())
        EXPECT_EQ(row.status, JVSceneRunRow::NoResponse);
    EXPECT_TRUE(sheet->cloudError());
}

TEST_F(SceneTabCloud, RoutesOpenTheirPagesOnlyForThoseWhoMayChangeRules)
{
    auto rule = scene("Lights on");
    ASSERT_EQ(load().successes, 1);
    std::vector<JVSceneRouteTarget::Screen> opened;
    // The makers of these three screens are replaced by ones that note the call and return a plain
    // page. Other screens keep their own makers and are not noted, which is why some handled
    // routes below expect nothing opened.
    for (auto screen : { JVSceneRouteTarget::Screen::EditorNew, JVSceneRouteTarget::Screen::EditorExisting,
             JVSceneRouteTarget::Screen::AddSmartGuide })
        JVSceneScreens::setMaker(screen, [&opened](const JVSceneRouteTarget& t) {
            opened.push_back(t.screen);
            return std::make_shared<UIViewController>();
        });
    // "handled" is what the route call returns, and "opens" tells whether one of the three noted
    // screens was made. They differ on purpose: an unknown rule is handled by a message, while a
    // member's request for the editor is not handled.
    struct Case {
        const char* host;
        Value params;
        bool member;
        JVRouteOrigin origin;
        bool handled;
        bool opens;
    } cases[] = {
        { "editScene", Value::dict({ { "sceneId", rule->sceneId } }), false, JVRouteOrigin::App, true, true },
        { "editScene", Value::dict({ { "sceneId", rule->sceneId } }), true, JVRouteOrigin::App, false, false },
        { "editScene", Value::dict({ { "sceneId", rule->sceneId } }), true, JVRouteOrigin::External, false, false },
        // A rule the app does not know: told, nothing opens.
        { "editScene", Value::dict({ { "sceneId", "rule-gone" } }), false, JVRouteOrigin::App, true, false },
        { "createAuto", Value::dict({ { "devId", kLamp } }), false, JVRouteOrigin::External, true, true },
        { "createAuto", Value::dict({ { "devId", kLamp } }), true, JVRouteOrigin::External, false, false },
        { "createScene", Value::dict({ { "devId", kLamp } }), false, JVRouteOrigin::App, true, true },
        { "jv_add_scene", Value(), false, JVRouteOrigin::App, true, true },
        { "jv_add_scene", Value(), true, JVRouteOrigin::App, false, false },
        // The voice shortcuts page needs no rights (it opens on its own maker).
        { "jv_goto_siri_shortcut", Value(), true, JVRouteOrigin::App, true, false },
        // The tab's own detail page, which needs no rights to look at.
        { "recommend_smart_detail", Value::dict({ { "sceneModel", Value::dict({ { "name", "All on" } }) } }), true,
            JVRouteOrigin::App, true, false },
        { "sceneAction", Value::dict({ { "action", "sceneUiUpdate" } }), true, JVRouteOrigin::External, true, false },
        { "no_such_scene_route", Value(), false, JVRouteOrigin::App, false, false },
        // The framework finds the module by the lower-cased host; the module
        // knows no such host, answers it and opens nothing.
        { "EditScene", Value::dict({ { "sceneId", rule->sceneId } }), false, JVRouteOrigin::App, true, false },
        { "createscene", Value(), false, JVRouteOrigin::App, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << (c.member ? " as member" : " as owner")
                                        << (c.origin == JVRouteOrigin::App ? " from the app" : " from outside"));
        // Signs in for each case, because owner and member alternate in the table and the role
        // would otherwise carry over from the case before.
        signInAs(c.member ? member : owner, c.member ? "member-uid" : "owner-uid");
        opened.clear();
        bool handled = JVModule::routeService()->openRoute(c.host, c.params, c.origin);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // A rule's editor is presented; the creating routes push theirs onto
        // the screen they came from, as the guide is pushed.
        if (c.opens) {
            EXPECT_EQ(nav->presentedViewController() != nullptr, std::string(c.host) == "editScene");
        }
        // The unknown rule leaves an alert behind, and other cases leave a presented or pushed
        // page. Alerts, presented page and navigation stack are all put back, since the next case
        // checks whether something is presented.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
        nav->setViewControllers({ root }, false);
        settle();
    }
}

// A tap-to-run scene a panel made opens its editor for that panel: a
// gateway's panel keeps it to the gateway of its first action, a Wi-Fi
// panel allows every device; bound to both, the gateway's wins. An
// automation is edited as a rule with conditions whatever binds it. The
// "editScene" route opens the same editor as the home page does.
TEST_F(SceneTabCloud, ARulesEditorKindFollowsThePanelThatBindsIt)
{
    auto made = scene("Panel scene");
    auto madeRule = automation("Panel rule");
    ASSERT_TRUE(made && madeRule);
    ASSERT_EQ(load().successes, 1);
    // Takes the records that the store keeps, because the route carries just an id and finds the
    // rule by it. The flags set on these objects are then seen by both ways of opening the editor.
    auto tapToRun = store()->ownRule(made->sceneId);
    auto rule = store()->ownRule(madeRule->sceneId);
    ASSERT_TRUE(tapToRun && rule);
    std::vector<JVSceneRouteTarget> opened;
    JVSceneScreens::setMaker(JVSceneRouteTarget::Screen::EditorExisting, [&opened](const JVSceneRouteTarget& t) {
        opened.push_back(t);
        return std::make_shared<UIViewController>();
    });
    // The first three fields after the name are input, the last three what the editor must
    // receive. For "both", true and true give type 1, the gateway of the first action and
    // allDevices false, so the Wi-Fi flag has no effect beside the gateway's.
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartSceneModel> record;
        bool gatewayPanel, wifiPanel;
        int sceneType;
        std::string gateway;
        bool allDevices;
    } cases[] = {
        { "bound to nothing", tapToRun, false, false, 0, "", false },
        { "a gateway's panel", tapToRun, true, false, 1, kLamp, false },
        { "a Wi-Fi panel", tapToRun, false, true, 1, "", true },
        { "both", tapToRun, true, true, 1, kLamp, false },
        { "an automation", rule, true, true, 0, "", false },
    };
    // Registered for this test alone and taken out again at its end, so that the events of later
    // tests do not reach the static list.
    JVModule::registService(SceneCloudEvents::kClassName, "JarvoSmartAPMEventProtocol");
    for (const auto& c : cases) {
        // Four cases share one record, so both flags are written each time, the false ones too;
        // otherwise a flag would stay from the case before.
        c.record->boundForPanel = c.gatewayPanel;
        c.record->boundForWiFiPanel = c.wifiPanel;
        for (bool byRoute : { false, true }) {
            SCOPED_TRACE(testing::Message() << c.what << (byRoute ? " by the route" : " from the home page"));
            // Cleared for each way of opening, not for each case, so that the counts of one page
            // and one event belong to a single opening.
            opened.clear();
            SceneCloudEvents::ids.clear();
            if (byRoute)
                ASSERT_TRUE(JVModule::routeService()->openRoute("editScene", Value::dict({ { "sceneId", c.record->sceneId } })));
            else
                ASSERT_TRUE(std::make_shared<JVSmartSceneProtocolImpl>()->editScene(c.record));
            settle();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].sceneType, c.sceneType);
            EXPECT_EQ(opened[0].zigBeeDevId, c.gateway);
            EXPECT_EQ(opened[0].allowAllDevices, c.allDevices);
            // Compares pointers: the event is expected when the record is the automation itself. A
            // tap-to-run scene opens the same screen without it, even if a panel binds it.
            EXPECT_EQ(SceneCloudEvents::ids.size(), c.record == rule ? 1u : 0u) << "the automation's edit event";
            // The editor is presented, so it has to be gone before the next opening can present
            // another one.
            if (nav->presentedViewController())
                nav->dismissViewControllerAnimated(false);
            settle();
        }
    }
    JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
    SceneCloudEvents::ids.clear();
}

TEST_F(SceneTabCloud, TheShopLinkOpensOnlyTheMallsHttpsPage)
{
    JVModuleManager::sharedInstance()->registService(FakeDomains::kClassName, JVDomainQueryProtocol::kProtocolName);
    // A success without a link and a failure are different answers. A product that has no page
    // succeeds with an empty optional; a missing mall domain or an empty product id fails.
    struct Case {
        const char* what;
        const char* product;
        std::optional<std::string> mall;
        bool succeeds;
        std::optional<std::string> url;
    } cases[] = {
        { "a product of the table", "lamp.p", std::string("mall.example.com"), true,
            std::string("https://mall.example.com:443/goods/lamp") },
        { "a product without a page", "plug.p", std::string("mall.example.com"), true, std::nullopt },
        { "no mall domain", "lamp.p", std::nullopt, false, std::nullopt },
        { "no product", "", std::string("mall.example.com"), false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDomains::mall = c.mall;
        std::optional<std::string> url;
        Answer a = wait([&](auto d, auto f) {
            // The link is written on success only. After a failure it is still the empty optional
            // it began as, which is what the failing cases expect.
            JVSceneShopLink::productPage(c.product, [&url, d](const auto& got) { url = got, d(); }, f);
        });
        EXPECT_EQ(a.calls(), 1);
        EXPECT_EQ(a.successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(url, c.url);
    }
    // The domain is static and would outlive this test, so it is emptied here.
    FakeDomains::mall.reset();
    auto sent = cloud->receivedCalls("jarvo.seller.commodity.url.get");
    // Three of the four cases name a product, and each sends one request, including the one
    // without a mall domain. The empty product id is turned down before anything is sent.
    ASSERT_EQ(sent.size(), 3u) << "no call without a product";
}

TEST_F(SceneTabCloud, TheTabShowsTheHomesRulesAndItsMenuOpensTheLog)
{
    scene("Lights on");
    automation("Follow the plug");
    auto page = std::make_shared<JVSmartSceneIndexViewController>();
    nav->setViewControllers({ page }, false);
    settle();
    // The test does not call load() itself: the page has to fetch the rules on its own, so the
    // test waits for the text to appear.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Lights on") != nullptr; }));
    EXPECT_EQ(page->titleText(), "Flat");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_tab_autos"));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Follow the plug"));
    // The log entry is part of the menu, so the menu has to be opened and settled before that
    // entry can be found and tapped.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_menu"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_scenelog"));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController()));
}

TEST_F(SceneTabCloud, TheLastListOfTheHomeShowsAtOnceFromTheSealedCache)
{
    EXPECT_FALSE(store()->showCached()) << "nothing loaded yet";
    scene("Lights on");
    ASSERT_EQ(load().successes, 1);
    // Empties what the store holds in memory, so the list shown next must come from the cache. The
    // home is given again before asking, because a cached list counts only for the home it was
    // loaded for.
    store()->reset();
    store()->setHomeIdSource([this] { return homeId; });
    ASSERT_TRUE(store()->showCached());
    // The whole page is compared here, not just its own section: the cache brings back the own
    // scene without the templates that the load had also shown.
    EXPECT_EQ(names(store()->pages().scenes), (std::vector<std::string> { "Lights on" }));
    // Another home's list is no cache for this one.
    store()->setHomeIdSource([this] { return homeId + 1; });
    EXPECT_FALSE(store()->showCached());
}

TEST_F(SceneTabCloud, SigningOutClosesTheRunCardAndForgetsTheLists)
{
    scene("Lights on");
    ASSERT_EQ(load().successes, 1);
    Answer run = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->entry(true, 0, 0), d, f); });
    ASSERT_EQ(run.successes, 1);
    ASSERT_TRUE(JVSceneActionView::current());
    sceneModule->userDidLogOut();
    settle();
    // Accepts either outcome of signing out: no current card, or a card that still exists but is
    // no longer showing.
    EXPECT_FALSE(JVSceneActionView::current() && JVSceneActionView::current()->isShowing());
    // The runner still has its last sheet after the sign-out, so the sheet must have stopped
    // ticking; otherwise it would go on counting for a card that is closed.
    EXPECT_FALSE(JVSceneRunner::shared()->latestSheet()->ticking());
    EXPECT_TRUE(store()->all().empty());
    store()->setHomeIdSource([this] { return homeId; });
}

// Goes through the service and not the store. The steps build on each other: the automation is
// switched on while the app does not know it, then off as a kept record, and is still off when the
// member tries.
TEST_F(SceneTabCloud, ThePanelsSceneCallsReachTheCloudThroughTheService)
{
    auto rule = automation("Follow the plug");
    auto tapToRun = scene("Evening");
    ASSERT_TRUE(rule && tapToRun);
    auto service = std::make_shared<JVSmartSceneProtocolImpl>();

    // The home's rules, fresh from the cloud.
    std::vector<std::string> listed;
    Answer a = wait([&](auto d, auto f) {
        service->homeScenes([&listed, d](const JVSmartSceneProtocol::SceneList& list) {
            listed = names(list);
            d();
        }, f);
    });
    EXPECT_EQ(a.successes, 1);
    EXPECT_EQ(listed, (std::vector<std::string> { "Follow the plug", "Evening" }));

    // A rule the app does not keep is switched by its id in the cloud.
    ASSERT_TRUE(store()->all().empty());
    // The store's list is already empty; clearing the cache service as well leaves the app without
    // a record of this rule, so the switch has only the id to work with.
    JarvoSmartSceneCacheService::sharedInstance()->clear();
    ASSERT_FALSE(cloudRuleEnabled(rule->sceneId)) << "a new automation starts off";
    a = wait([&](auto d, auto f) { service->setAutomationEnabled(rule->sceneId, true, d, f); });
    EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    EXPECT_TRUE(cloudRuleEnabled(rule->sceneId));

    // A kept record follows its switch; a tap-to-run scene is refused.
    rule->enabled = true;
    // The records are put into the cache by hand. The automation was marked as on just before, to
    // match the cloud, so that the change to off below is a real one.
    JarvoSmartSceneCacheService::sharedInstance()->updateSceneList({ rule, tapToRun });
    a = wait([&](auto d, auto f) { service->setAutomationEnabled(rule->sceneId, false, d, f); });
    EXPECT_EQ(a.successes, 1);
    EXPECT_FALSE(cloudRuleEnabled(rule->sceneId));
    EXPECT_FALSE(service->sceneWithId(rule->sceneId)->enabled);
    // The owner is still signed in, so this refusal is about the kind of rule and not about
    // rights: a tap-to-run scene has no on or off.
    a = wait([&](auto d, auto f) { service->setAutomationEnabled(tapToRun->sceneId, false, d, f); });
    EXPECT_EQ(a.failures, 1);

    // A member may not switch.
    signInAs(member, "member-uid");
    a = wait([&](auto d, auto f) { service->setAutomationEnabled(rule->sceneId, true, d, f); });
    EXPECT_EQ(a.failures, 1);
    // The rule was off before the member asked for on, so finding it off proves that the refused
    // request did not reach it.
    EXPECT_FALSE(cloudRuleEnabled(rule->sceneId));
}

namespace {

// Counts the cloud's run log entries for one rule, each match adding 1. With two entries for a
// rule and one for another, the first gives 2. A rule that was never started gives 0, which is how
// the tests show that nothing was sent.
std::size_t runsInCloudOf(LocalCloud& api, const std::string& ruleId)
{
    std::size_t n = 0;
    for (const auto& [id, log] : api.store().documents(CloudSceneEngine::kLogKind))
        n += log["ruleId"].stringValue() == ruleId;
    return n;
}

} // namespace

TEST_F(SceneTabCloud, AScenesThatCannotRunOpenTheEditorOrSayTheirDevicesAreOffline)
{
    // The last argument makes the device offline. Both devices of the scene have to be so, as the
    // refusal tested here is for a scene with no device left to reach.
    addCloudDevice("lamp-far", "lamp.p", false);
    addCloudDevice("plug-far", "plug.p", false);
    sync("lamp-far");
    sync("plug-far");
    // The two devices arrive through the home cache. Its queued work and then the main loop are
    // drained first, so that the runner knows their offline state before the scenes are run.
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    // Its single action is a push message, with no device to set. Running such a scene opens its
    // editor, which counts as a success although no run is started.
    auto notices = created(Value::dict({ { "name", "Tell me" },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "appPushTrigger" }, { "entityId", "push" } }) }) } }));
    auto far = created(Value::dict({ { "name", "Far away" },
        { "actions", Value::array({ switchAction("lamp-far", true), switchAction("plug-far", true) }) } }));
    ASSERT_TRUE(notices && far);
    ASSERT_EQ(load().successes, 1);
    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });

    Answer offline = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->ownRule(far->sceneId), d, f); });
    ASSERT_TRUE(offline.error);
    EXPECT_EQ(offline.error->message(), "All devices of this scene are offline");
    // A missing translation would show the key itself, so the key is ruled out explicitly.
    EXPECT_NE(offline.error->message(), "jv_smart_scene_all_device_offline") << "the text is the app's";
    EXPECT_EQ(JVSceneRunner::shared()->lastRoad(), JVSceneRunner::Road::Refused);
    EXPECT_FALSE(JVSceneActionView::current() && JVSceneActionView::current()->isShowing()) << "no card";
    // Gives a request that was sent late the time to reach the cloud before its absence is
    // checked.
    settle();
    EXPECT_EQ(runsInCloudOf(*cloud, far->sceneId), 0u) << "nothing was sent";
    EXPECT_FALSE(cloudDevice("lamp-far").dps["1"].boolValue());

    Answer edit = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->ownRule(notices->sceneId), d, f); });
    EXPECT_EQ(edit.successes, 1);
    EXPECT_EQ(JVSceneRunner::shared()->lastRoad(), JVSceneRunner::Road::Editor);
    settle();
    // The editor is presented inside a navigation controller of its own, so it is found as the top
    // page of that controller and not on the tab's stack.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto editor = std::dynamic_pointer_cast<JVEditSceneViewController>(presented->topViewController());
    ASSERT_TRUE(editor) << "the editor of the scene opened";
    EXPECT_TRUE(UITestDriver::findViewWithText("Tell me"));
    EXPECT_EQ(runsInCloudOf(*cloud, notices->sceneId), 0u);
}

TEST_F(SceneTabCloud, ARecommendedSceneRunsThroughTheHomesRecommendationTrigger)
{
    ASSERT_EQ(load().successes, 1);
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_EQ(names(recommended), (std::vector<std::string> { "All off", "All on" }));
    // "All on" is the useful choice here, since its effect can be read from the devices: the lamp
    // and the plug must both report true afterwards.
    auto allOn = recommended[1];
    ASSERT_EQ(allOn->recommendType, 1u);
    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    Answer run = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(allOn, d, f); });
    ASSERT_EQ(run.successes, 1) << (run.error ? run.error->message() : "");
    EXPECT_EQ(JVSceneRunner::shared()->lastRoad(), JVSceneRunner::Road::Recommended);
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    EXPECT_TRUE(cloudDevice(kLamp).dps["1"].boolValue()) << "the cloud ran the template for the home";
    EXPECT_TRUE(cloudDevice(kPlug).dps["1"].boolValue());
    // The cloud logs such a run under the template's id with "recom-" in front, so looking for the
    // bare id would find nothing.
    EXPECT_EQ(runsInCloudOf(*cloud, "recom-" + allOn->sceneId), 1u);
}

// What the cloud's start of a run settles on the card: a mesh node and an
// infrared code, which report nothing back, count as set; a run that turns
// on an automation that is off tells the lists to reload. A refused run
// settles nothing as done and tells nothing.
TEST_F(SceneTabCloud, ACloudRunSettlesTheRowsThatNeverReportAndSaysWhenItSwitchedAnAutomation)
{
    auto rule = scene("Evening");
    ASSERT_TRUE(rule);
    auto off = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "auto-off" }, { "name", "Night" }, { "enabled", false } }));
    auto on = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "auto-on" }, { "name", "Day" }, { "enabled", true } }));
    // The runner needs to know whether the automation that a scene turns on was off before. These
    // two records give it one of each: "auto-off" leads to a notification, "auto-on" does not.
    JVSmartSceneDataSource::sharedInstance()->resetScenes({ off, on });
    JVSceneRunSheet::DeviceState node;
    node.deviceType = 6;
    node.dps = Value::dict({ { "1", false } });
    JVSceneRunSheet::DeviceState remote;
    remote.dps = Value::dict();
    // Fixed answers stand in for the device lookup, so the scene can name devices that the cloud
    // does not have. The states are captured by value, because the lookup outlives the local
    // variables. Any other id is an unknown device.
    JVSceneRunner::shared()->setDeviceLookup([node, remote](const std::string& id) -> std::optional<JVSceneRunSheet::DeviceState> {
        if (id == "mesh-node")
            return node;
        if (id == "tv-remote")
            return remote;
        return std::nullopt;
    });
    std::size_t posts = 0;
    // An address to register and remove the observer by. Within this test the name hides the
    // fixture's owner account, so signInAs(owner, ...) would not work here.
    auto owner = std::make_shared<int>(0);
    // Delivery goes through the main queue, so a posted notification is counted only after the
    // loop has run. That is why the count is read after runUntilIdle() below.
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationAutoChangedWhenExe,
        [&posts](const NSNotification&) { ++posts; }, nullptr, DispatchQueue::main());
    // Builds the scene handed to the runner with three actions: mesh node, infrared code,
    // automation switch. The cloud runs what it has under the given id, while the sheet takes its
    // rows from this record, so the rows can differ from the cloud's actions.
    auto handed = [](const std::string& id, const char* switched) {
        return JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", id }, { "name", "Evening" },
            { "actions", Value::array({ switchAction("mesh-node", true),
                             Value::dict({ { "actionExecutor", "irIssue" }, { "entityId", "tv-remote" },
                                 { "executorProperty", Value::dict({ { "201", "power" } }) } }),
                             Value::dict({ { "actionExecutor", "ruleEnable" }, { "entityId", switched } }) }) } }));
    };
    struct Case {
        const char* what;
        std::string sceneId;
        const char* switched;
        bool runs;
        std::size_t posts;
    } cases[] = {
        { "turns an automation on", rule->sceneId, "auto-off", true, 1 },
        { "turns on one that is on", rule->sceneId, "auto-on", true, 0 },
        { "refused by the cloud", "no-such-rule", "auto-off", false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        posts = 0;
        Answer run = wait([&](auto d, auto f) { JVSceneRunner::shared()->run(handed(c.sceneId, c.switched), d, f); });
        ASSERT_EQ(run.successes, c.runs ? 1 : 0) << (run.error ? run.error->message() : "");
        // The road is the same for the refused case: the runner chooses it before the cloud
        // answers, so a refusal does not change it.
        EXPECT_EQ(JVSceneRunner::shared()->lastRoad(), JVSceneRunner::Road::Kit);
        auto sheet = JVSceneRunner::shared()->latestSheet();
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->rows().size(), 3u);
        // Comparing two booleans covers both outcomes: in a run that was started each of the three
        // rows is Done, and in a refused one none is.
        for (const auto& row : sheet->rows())
            EXPECT_EQ(row.status == JVSceneRunRow::Done, c.runs) << row.action->actionExecutor;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(posts, c.posts);
        // No report came; past the ten seconds the rows stay as they are.
        settle(11);
        for (const auto& row : sheet->rows())
            EXPECT_EQ(row.status == JVSceneRunRow::Done, c.runs) << row.action->actionExecutor << " after 10 s";
    }
    // The handler counts into a local variable, so it has to be removed before the test returns.
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
}

TEST_F(SceneTabCloud, TheHomeStripsCardRunsItsSceneWithTheRunCard)
{
    auto rule = scene("From home");
    ASSERT_TRUE(rule);
    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    // The strip's entry as the home tab's list carries it.
    JVHomeSceneStrip::run(JVHomeSceneStrip::listEntry(rule->toJSON()));
    // The strip's run call takes no callbacks, so the test lets the work finish and then looks at
    // its effects: the card, the sheet's title, the cloud's log and the lamp.
    settle();
    auto card = JVSceneActionView::current();
    ASSERT_TRUE(card) << "the strip runs through the scene module";
    EXPECT_TRUE(card->isShowing());
    ASSERT_TRUE(JVSceneRunner::shared()->latestSheet());
    EXPECT_EQ(JVSceneRunner::shared()->latestSheet()->title(), "From home");
    // No list was loaded in this test, so the run must work from the strip's own entry, whose id
    // leads the cloud to the rule.
    ASSERT_TRUE(until([&] { return runsInCloudOf(*cloud, rule->sceneId) == 1; }));
    // The log entry comes when the run starts; its actions follow.
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    EXPECT_TRUE(cloudDevice(kLamp).dps["1"].boolValue());
}
