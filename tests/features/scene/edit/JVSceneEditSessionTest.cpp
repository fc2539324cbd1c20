// The edit session, the save checks and the editor's row plan, as tables:
// where add/replace lands, what each change reports, deep copies, the
// bounded name, the order of the save checks and where delays may stand,
// and the rows a rule makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "foundation/date/NSDateJVHelpers.h"

#include "features/scene/condition/JVSceneTimeText.h"

#include <optional>
#include <set>

#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneEditRows.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/scene/edit/JVSceneSaveChecks.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "tests/support/AppResources.h"

namespace {

using Session = JVSceneEditManager;
using Condition = JarvoSmartSceneConditionModel;
using Action = JarvoSmartSceneActionModel;

// Counts every report, by kind.
struct Recorder : JVSceneEditObserver {
    // Reports are tallied rather than checked inside the callbacks, so a test can compare totals
    // after a run of calls and also notice a report that should not have come.
    int pre = 0, conditions = 0, actions = 0;
    std::vector<std::string> properties;
    // The list the session held when it reported pre-conditions.
    std::size_t preCountWhenTold = 99;
    // The model is read back inside the callback, so the count shows whether the list was already
    // changed when the report went out. 99 is far above the sizes these tests build, so it marks
    // both "never told" and "told without a model".
    void sceneEditDidUpdatePreConditions() override
    {
        ++pre;
        auto model = Session::sharedInstance()->currentSceneModel();
        preCountWhenTold = model ? model->preConditions.size() : 99;
    }
    void sceneEditDidUpdateConditions() override { ++conditions; }
    void sceneEditDidUpdateActions() override { ++actions; }
    void sceneEditDidUpdateProperty(const std::string& key) override { properties.push_back(key); }
};

// The id also goes into the entity id ("a" gives "dev-a"), so two conditions made here differ in
// content as well as in address. Entity type 1 is what the edit rows below treat as a device
// condition, not as tap-to-run.
std::shared_ptr<Condition> condition(const std::string& id)
{
    auto c = std::make_shared<Condition>();
    c->conditionId = id;
    c->entityType = 1;
    c->entityId = "dev-" + id;
    return c;
}

// The id may be left out where a test only needs the executor. Each call makes a fresh object,
// which matters because the session tells actions apart by address.
std::shared_ptr<Action> action(const std::string& executor, const std::string& id = "")
{
    auto a = std::make_shared<Action>();
    a->actionId = id;
    a->actionExecutor = executor;
    return a;
}

// The session and the style list are shared instances that outlive a test, so the fixture puts
// both into a known state before each test and cleans them again afterwards. A model, an observer
// or a style choice left behind would leak into the next test.
class SceneEditSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = Session::sharedInstance();
        session->clearCurrentSceneModel();
        session->setSceneType(0);
        style = JVSceneStyleDataSource::sharedInstance();
        style->setChoices({ "#FF0000", "#00FF00" }, { "https://icons/a.png", "https://icons/b.png" }, {});
        // The pick is pinned to index 1, so the second icon and the second colour are what a new
        // model gets. That is why the tests below can expect b.png and 00FF00 from a choice that
        // is otherwise random.
        style->setRandom([](std::size_t) { return std::size_t(1); });
        recorder = std::make_shared<Recorder>();
    }
    void TearDown() override
    {
        session->clearCurrentSceneModel();
        // Removal goes by raw address, so it has to happen while the fixture still holds the
        // recorder.
        session->removeObserver(recorder.get());
        session->setSceneType(0);
        style->clear();
        // Takes the pinned pick out again, since the style list is shared with tests outside this
        // fixture.
        style->setRandom(nullptr);
    }

    std::shared_ptr<Session> session;
    std::shared_ptr<JVSceneStyleDataSource> style;
    std::shared_ptr<Recorder> recorder;
};

} // namespace

TEST_F(SceneEditSession, ANewRuleStartsEmptyOnTheHomePageWithARandomLook)
{
    session->initialNewSceneModel();
    auto model = session->currentSceneModel();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->conditions.empty());
    EXPECT_TRUE(model->actions.empty());
    EXPECT_TRUE(model->preConditions.empty());
    EXPECT_EQ(model->matchType, 1u);
    EXPECT_TRUE(model->stickyOnTop);
    EXPECT_FALSE(model->enabled);
    EXPECT_EQ(model->coverIcon, "https://icons/b.png");
    EXPECT_EQ(model->displayColor, "00FF00") << "kept without the style list's \"#\"";
    EXPECT_TRUE(session->isAddingNewScene());

    // Without loaded choices the look stays empty rather than made up.
    style->clear();
    // A second model is started because the look is filled in when a model is made; the first one
    // already has its icon and colour.
    session->initialNewSceneModel();
    EXPECT_EQ(session->currentSceneModel()->coverIcon, "");
    EXPECT_EQ(session->currentSceneModel()->displayColor, "");
}

TEST_F(SceneEditSession, PositionsReplaceInsideTheListAndAppendOutsideIt)
{
    // Each position is tried on a list of two. Position 1 is inside it, so the count stays 2 and
    // entry 1 is swapped; position 2 equals the size, so the entry is appended at index 2 and the
    // count becomes 3. Negative positions append as well, which is why the tests pass -1 for "at
    // the end".
    struct Case {
        std::int64_t position;
        std::size_t count;
        std::size_t at;   // where the new entry stands
    } cases[] = {
        { 1, 2, 1 },   // replaces the second
        { 2, 3, 2 },
        { 7, 3, 2 },
        { -5, 3, 2 },
        { -1, 3, 2 },
        { 0, 2, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Starting a new model drops the observers of the previous round, so the two seed
        // conditions and two seed actions below are not reported to the recorder.
        session->initialNewSceneModel();
        auto first = condition("a"), second = condition("b");
        session->addCondition(first, -1);
        session->addCondition(second, -1);
        auto firstActions = std::vector { action("dpIssue", "x"), action("dpIssue", "y") };
        for (const auto& a : firstActions)
            session->addAction(a, -1);
        auto before = session->currentSceneModel()->conditions;
        // Registered only after the seeding. From here a single add to each list is made, so the
        // expected totals further down are exactly 1 and 1.
        session->addObserver(recorder);
        *recorder = Recorder {};

        auto added = condition("new");
        session->addCondition(added, c.position);
        auto addedAction = action("delay", "new");
        session->addAction(addedAction, c.position);

        const auto& conditions = session->currentSceneModel()->conditions;
        // An ASSERT rather than an EXPECT, because the next check indexes into the list and would
        // read past its end if the entry had not been added.
        ASSERT_EQ(conditions.size(), c.count);
        // Shared pointers compare by address: the session must hold the very object it was given,
        // not a copy of it.
        EXPECT_EQ(conditions[c.at], added);
        ASSERT_EQ(session->currentSceneModel()->actions.size(), c.count);
        EXPECT_EQ(session->currentSceneModel()->actions[c.at], addedAction);
        // Each change reported once; a list read before keeps its content.
        EXPECT_EQ(recorder->conditions, 1);
        EXPECT_EQ(recorder->actions, 1);
        ASSERT_EQ(before.size(), 2u);
        EXPECT_EQ(before[0], first);
        EXPECT_EQ(before[1], second);
    }
}

TEST_F(SceneEditSession, RemovalsAndMovesReportAndNothingToAddReportsNothing)
{
    session->initialNewSceneModel();
    auto a = condition("a"), b = condition("b"), c = condition("c");
    for (const auto& x : { a, b, c })
        session->addCondition(x, -1);
    auto d1 = action("dpIssue", "1"), d2 = action("delay", "2"), d3 = action("dpIssue", "3");
    for (const auto& x : { d1, d2, d3 })
        session->addAction(x, -1);
    session->addObserver(recorder);

    // A null entry is dropped without a report, both for the append position and for position 0,
    // where it might otherwise have replaced the first action.
    session->addCondition(nullptr, -1);
    session->addAction(nullptr, 0);
    EXPECT_EQ(recorder->conditions + recorder->actions, 0);

    // An empty request skips even the closing report that a real removal sends, so the total stays
    // 0.
    session->removeConditions({});
    EXPECT_EQ(recorder->conditions, 0);
    session->removeConditions({ a, b, c });
    EXPECT_EQ(recorder->conditions, 4);   // one per entry, then once more
    EXPECT_TRUE(session->currentSceneModel()->conditions.empty());

    // Identity, not content: an equal copy is not the entry.
    auto twin = std::make_shared<Action>(*d1);
    session->removeAction(twin);
    EXPECT_EQ(session->currentSceneModel()->actions.size(), 3u);
    // The list kept its three actions, yet one report came: removing an action tells the observers
    // even when no entry matched. The totals checked after the move build on this 1.
    EXPECT_EQ(recorder->actions, 1);

    // The target is the index the action has in the finished list. Taking d1 out of d1, d2, d3
    // leaves d2, d3, and putting it in at 2 gives d2, d3, d1.
    EXPECT_TRUE(session->moveAction(0, 2));
    EXPECT_EQ(session->currentSceneModel()->actions, (std::vector { d2, d3, d1 }));
    EXPECT_EQ(recorder->actions, 2);
    // Three moves that must change nothing: onto its own place, to index 3 when the last valid
    // index is 2, and from an index outside the list. Each returns false and sends no report, so a
    // caller can use the result to tell whether the order changed.
    for (auto [from, to] : { std::pair { 1, 1 }, { 0, 3 }, { 5, 0 } })
        EXPECT_FALSE(session->moveAction(std::size_t(from), std::size_t(to)));
    EXPECT_EQ(recorder->actions, 2);
}

TEST_F(SceneEditSession, ThePeriodIsReportedBeforeItChangesAndNothingEmptiesIt)
{
    session->initialNewSceneModel();
    session->addObserver(recorder);
    auto period = std::make_shared<JarvoSmartScenePreConditionModel>();
    session->addPreCondition(period);
    // The recorder saw 0 entries while the list holds 1 after the call, which proves that the
    // report precedes the write. An observer that reads the model during this report gets the old
    // period.
    EXPECT_EQ(recorder->preCountWhenTold, 0u);
    ASSERT_EQ(session->currentSceneModel()->preConditions.size(), 1u);
    // Null is a request here, unlike for conditions and actions: it clears the period and is
    // reported. The recorder sees 1 entry when told, and the list is empty afterwards.
    session->addPreCondition(nullptr);
    EXPECT_EQ(recorder->preCountWhenTold, 1u);
    EXPECT_TRUE(session->currentSceneModel()->preConditions.empty());
    EXPECT_EQ(recorder->pre, 2);
}

TEST_F(SceneEditSession, PropertyWritesAreReportedByTheirKey)
{
    session->initialNewSceneModel();
    session->addObserver(recorder);
    session->setName("Evening");
    session->setMatchType(2);
    session->setStickyOnTop(false);
    session->setCoverIcon("https://icons/c.png");
    session->setBackground("https://covers/1.png");
    session->setDisplayColor("#123456");
    // The whole list is compared, so the order of the writes, the exact key of each and the
    // absence of double reports are checked together. Observers pick out what to refresh by these
    // keys, so renaming one breaks them silently.
    EXPECT_EQ(recorder->properties,
        (std::vector<std::string> { "name", "matchType", "stickyOnTop", "coverIcon", "background", "displayColor" }));
    auto model = session->currentSceneModel();
    EXPECT_EQ(model->name, "Evening");
    EXPECT_EQ(model->matchType, 2u);
    EXPECT_FALSE(model->stickyOnTop);
    EXPECT_EQ(model->background, "https://covers/1.png");
}

TEST_F(SceneEditSession, EditingWorksOnADeepCopyAndAnUnknownRuleIsAnError)
{
    // One condition and one action are enough to tell a deep copy from a shallow one: a shallow
    // copy would have its own lists but share the entries in them.
    auto cached = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-1" }, { "name", "Night" },
        { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", "lamp" } }) }) },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", "lamp" } }) }) } }));
    ASSERT_TRUE(cached);
    // The call hands back an optional error, so "no value" means the rule was accepted.
    ASSERT_FALSE(session->setEditingSceneModel(cached).has_value());
    auto copy = session->currentSceneModel();
    ASSERT_TRUE(copy);
    // The addresses must differ for the model and, below, for its entries, while the id must stay
    // equal. The id is what makes a later save change the stored rule instead of creating another.
    EXPECT_NE(copy, cached);
    ASSERT_EQ(copy->conditions.size(), 1u);
    EXPECT_NE(copy->conditions[0], cached->conditions[0]);
    EXPECT_NE(copy->actions[0], cached->actions[0]);
    EXPECT_EQ(copy->sceneId, cached->sceneId);
    EXPECT_FALSE(session->isAddingNewScene());
    // The session's copy took a look; the cache keeps none until a save.
    EXPECT_EQ(copy->coverIcon, "https://icons/b.png");
    EXPECT_EQ(cached->coverIcon, "");
    // These two edits go to the session's copy only. If the name or the list were shared, the
    // cached rule would show unsaved changes even when the user leaves without saving.
    session->setName("Changed");
    session->addCondition(condition("x"), -1);
    EXPECT_EQ(cached->name, "Night");
    EXPECT_EQ(cached->conditions.size(), 1u);

    auto error = session->setEditingSceneModel(nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), 1501);
    // The failed call also ends the session that was open: the copy of rule-1 is no longer
    // current, so a caller cannot go on editing the earlier rule by mistake.
    EXPECT_FALSE(session->currentSceneModel());
}

TEST_F(SceneEditSession, TemplatesAndRulesWithoutAnIdAreCreated)
{
    // Having an id is not enough to count as an existing rule. With id r1, recommend type 1 or 2
    // or collection type 2 still means a new scene, while recommend type 3 does not; without an id
    // the rule is new whatever the types say.
    struct Case {
        const char* id;
        std::uint64_t recommend, collection;
        bool adding;
    } cases[] = {
        { "r1", 2, 0, true },
        { "r1", 1, 0, true },
        { "r1", 0, 2, true },
        { "r1", 0, 0, false },
        { "", 0, 0, true },
        { "r1", 3, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.recommend << " " << c.collection);
        auto model = std::make_shared<JarvoSmartSceneModel>();
        model->sceneId = c.id;
        model->recommendType = c.recommend;
        model->collectionType = c.collection;
        ASSERT_FALSE(session->setEditingSceneModel(model));
        EXPECT_EQ(session->isAddingNewScene(), c.adding);
    }
}

TEST_F(SceneEditSession, ANewSessionDropsTheOldObserversAndAClosedOneTellsNobodyOfTheOldModel)
{
    session->initialNewSceneModel();
    session->addObserver(recorder);
    // Keeps the first model alive after the session lets go of it, so that it can still be written
    // to at the end of its session.
    auto old = session->currentSceneModel();
    session->initialNewSceneModel();
    EXPECT_EQ(session->observerCount(), 0u);
    session->addAction(action("dpIssue"), -1);
    EXPECT_EQ(recorder->actions, 0);

    // The recorder has to be registered again, because the second new model dropped it. Without
    // this the silence checked below would prove nothing.
    session->addObserver(recorder);
    session->clearCurrentSceneModel();
    EXPECT_FALSE(session->currentSceneModel());
    // The model is still a valid object through the local pointer, but a write to it after the
    // session was closed must not reach the recorder, which was registered until the close.
    old->name = "written after the end";
    EXPECT_TRUE(recorder->properties.empty());
    // A gone observer is simply skipped.
    auto shortLived = std::make_shared<Recorder>();
    session->initialNewSceneModel();
    session->addObserver(shortLived);
    // This was the only owning pointer, so the observer is destroyed here. The session does not
    // keep its observers alive; whoever registers one must hold it for as long as it wants
    // reports.
    shortLived.reset();
    session->addAction(action("dpIssue"), -1);
    EXPECT_EQ(session->observerCount(), 0u);
}

// The bound is counted in UTF-16 units while the strings are UTF-8 bytes, so neither the byte
// length nor the number of characters gives the right cut. The function is static and needs no
// session.
TEST(SceneEditName, NamesAreTrimmedAndCutAtNinetyUnitsNeverInsideACharacter)
{
    std::string face = "\xF0\x9F\x98\x80";   // one character, two UTF-16 units
    std::string e = "\xC3\xA9";             // one character, one unit
    // With 88 letters the face takes units 89 and 90 and stays, and only the "b" is cut. With 89
    // letters one accented letter fills unit 90 and the second is cut, leaving a result of 91
    // bytes that is still within the bound.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        { "  Evening \n", "Evening" },
        { std::string(90, 'a'), std::string(90, 'a') },
        { std::string(95, 'a'), std::string(90, 'a') },
        // 89 units then a pair: the pair would end at 91, so it goes whole.
        { std::string(89, 'a') + face, std::string(89, 'a') },
        { std::string(88, 'a') + face + "b", std::string(88, 'a') + face },
        { std::string(89, 'a') + e + e, std::string(89, 'a') + e },
        { "   ", "" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(JVSceneEditManager::boundedName(c.in), c.out);
    }
}

// A model can have several problems at once, and only the first in the fixed order is returned:
// name, condition, action, then the delay rules. The first row has neither name, condition nor
// action and still gives NoName.
TEST(SceneSaveChecks, TheFirstProblemInOrderIsReported)
{
    using Problem = JVSceneSaveChecks::Problem;
    auto device = [] { return action("dpIssue"); };
    auto delay = [] { return action("delay"); };
    // Scene type 1 is the panel scene, which passes without a condition; type 0 needs one. For
    // delays, the run device, delay, delay, device fails for its neighbours, while device, delay
    // fails for its end. A delay in front is allowed because an action still follows it.
    struct Case {
        const char* what;
        std::string name;
        bool condition;
        std::vector<std::shared_ptr<Action>> actions;
        std::uint64_t sceneType;
        Problem problem;
    } cases[] = {
        { "no name first", "", false, {}, 0, Problem::NoName },
        { "no condition before no action", "A", false, {}, 0, Problem::NoCondition },
        { "a panel scene needs no condition", "A", false, { device() }, 1, Problem::None },
        { "no action", "A", true, {}, 0, Problem::NoAction },
        { "a lone delay", "A", true, { delay() }, 0, Problem::DelayOnly },
        { "two delays side by side", "A", true, { device(), delay(), delay(), device() }, 0, Problem::DelayNeighbour },
        { "a delay last", "A", true, { device(), delay() }, 0, Problem::DelayLast },
        { "a delay first is fine", "A", true, { delay(), device() }, 0, Problem::None },
        { "delays between actions", "A", true, { device(), delay(), device(), delay(), device() }, 0, Problem::None },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built directly, without the session: the check reads only the model and the scene type
        // handed to it.
        JarvoSmartSceneModel model;
        model.name = c.name;
        if (c.condition)
            model.conditions.push_back(condition("a"));
        model.actions = c.actions;
        EXPECT_EQ(JVSceneSaveChecks::check(model, c.sceneType), c.problem);
    }
    EXPECT_EQ(JVSceneSaveChecks::messageKey(Problem::DelayNeighbour), "scene_action_delay_neighbour");
    EXPECT_EQ(JVSceneSaveChecks::messageKey(Problem::NoCondition), "conditions_not_empty");
    EXPECT_EQ(JVSceneSaveChecks::messageKey(Problem::NoName), "");
}

TEST(SceneEditRows, ARuleMakesItsSectionsAndOneRowPerDataPoint)
{
    // Loads the app's texts for the length of the test; the titles compared below, such as "Then",
    // come from them.
    testsupport::ScopedAppTexts texts;
    using Kind = JVSceneEditRow::Kind;
    auto names = [](const std::vector<JVSceneEditSection>& plan) {
        std::vector<std::string> out;
        for (const auto& s : plan)
            out.push_back(s.name);
        return out;
    };
    JarvoSmartSceneModel empty;
    // The arguments are the model, the scene type and whether the rule is being added. The
    // optional fourth one, used further down, says that a panel scene may use any device.
    auto plan = JVSceneEditRows::plan(empty, 0, true);
    // A new rule has nothing to delete: no delete section.
    EXPECT_EQ(names(plan), (std::vector<std::string> { "conditions", "action_head", "actions", "action_end", "name", "style",
                               "switch_or_valid" }));
    EXPECT_EQ(plan[0].rows[1].kind, Kind::ConditionEmpty);
    EXPECT_EQ(plan[2].rows[0].kind, Kind::ActionEmpty);
    EXPECT_EQ(plan.back().rows[0].kind, Kind::ValidTime);
    auto saved = JVSceneEditRows::plan(empty, 0, false);
    ASSERT_EQ(saved.back().name, "delete");
    EXPECT_EQ(saved.back().headerHeight, 4);
    EXPECT_EQ(saved.back().rows[0].height, 46);
    EXPECT_FALSE(saved.back().rows[0].buttonHidden);
    EXPECT_FALSE(JVSceneEditRows::plan(empty, 1, false).back().rows[0].buttonHidden);
    EXPECT_EQ(JVSceneEditRows::plan(empty, 1, true).back().name, "switch_or_valid") << "a new panel scene";
    // A panel's gateway scene: the local note, no conditions, the home-page
    // switch; a saved rule: the delete row.
    auto panel = JVSceneEditRows::plan(empty, 1, false);
    // The indexes used on this plan follow from this list: 0 is the note, 1 the task header and 6
    // the switch section. Adding a section in front would shift them all.
    EXPECT_EQ(names(panel), (std::vector<std::string> { "local_note", "action_head", "actions", "action_end", "name", "style",
                                "switch_or_valid", "delete" }));
    EXPECT_EQ(panel[0].rows[0].kind, Kind::LocalNote);
    EXPECT_EQ(panel[0].rows[0].title, "Runs in the gateway");
    EXPECT_EQ(panel[6].rows[0].kind, Kind::HomePageSwitch);
    // Its task header says it runs at a tap; every other rule's says "Then".
    EXPECT_EQ(panel[1].rows[0].title, "Run at a tap");
    EXPECT_EQ(plan[1].rows[0].title, "Then");
    EXPECT_NE(panel[1].rows[0].title, plan[1].rows[0].title);
    // Allowing any device takes the gateway note away, so the plan begins with the task header at
    // once.
    EXPECT_EQ(JVSceneEditRows::plan(empty, 1, false, true).front().name, "action_head") << "one that may use any device";
    JarvoSmartSceneModel linkage;
    // This flag, not the scene type, makes an ordinary automation show the note: the plan below is
    // still made with type 0.
    linkage.localLinkage = true;
    auto held = std::make_shared<Condition>();
    held->entityType = 1;
    linkage.conditions = { held };
    auto local = JVSceneEditRows::plan(linkage, 0, false);
    ASSERT_EQ(local.front().name, "local_note") << "a gateway's own automation";
    EXPECT_EQ(local.front().rows[0].detail, "The gateway keeps this automation and runs it by itself, also without the internet");

    // Under the local note the first section sits closer: the conditions of
    // a gateway's automation, the task header of a gateway's scene.
    auto headers = [](const std::vector<JVSceneEditSection>& plan) {
        std::map<std::string, double> out;
        for (const auto& s : plan)
            out[s.name] = s.headerHeight;
        return out;
    };
    // A copy that differs from the gateway automation in this one flag, so any difference in the
    // header heights comes from the flag alone.
    JarvoSmartSceneModel cloudAuto = linkage;
    cloudAuto.localLinkage = false;
    // A height of -1 means the section must be missing from the plan. For the gateway automation
    // the conditions header shrinks from 20 to 8 and the task header stays at 16; for the gateway
    // scene, which has no conditions, the task header takes over the 8.
    struct HeaderCase {
        const char* what;
        const JarvoSmartSceneModel* model;
        std::uint64_t sceneType;
        bool allowAll;
        double note, conditions, actionHead;
    };
    for (const HeaderCase& c : { HeaderCase { "cloud automation", &cloudAuto, 0, false, -1, 20, 16 },
             HeaderCase { "gateway automation", &linkage, 0, false, 10, 8, 16 },
             HeaderCase { "gateway scene", &empty, 1, false, 10, -1, 8 },
             HeaderCase { "panel scene of any device", &empty, 1, true, -1, -1, 16 } }) {
        SCOPED_TRACE(c.what);
        auto h = headers(JVSceneEditRows::plan(*c.model, c.sceneType, false, c.allowAll));
        // Presence is asked first because indexing a map with a missing key inserts a zero, which
        // would hide that the section is absent.
        EXPECT_EQ(h.contains("local_note") ? h["local_note"] : -1, c.note);
        EXPECT_EQ(h.contains("conditions") ? h["conditions"] : -1, c.conditions);
        EXPECT_EQ(h["action_head"], c.actionHead);
        EXPECT_EQ(h["name"], 20);
    }

    JarvoSmartSceneModel rule;
    auto manual = std::make_shared<Condition>();
    manual->entityType = Condition::kTapToRun;
    rule.conditions = { manual };
    auto multi = action("dpIssue");
    // Three data points in one action: they become three rows that all lead back to the same
    // action. The colour entry is there to show that its raw value stays out of the text.
    multi->actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "2", Value::array({ "Bright", "50%" }) },
        { "COLOR_KEY", Value::array({ "Colour", "#FF0000" }) } });
    rule.actions = { action("nonsense"), multi, action("delay"), action("appPushTrigger") };
    // Four actions give seven rows. Row 0 is the banner that warns of an unknown action, row 1 is
    // action 0, rows 2 to 4 are action 1, row 5 is action 2 and row 6 is action 3. Everything
    // below relies on this mapping, because row numbers and action numbers are not the same.
    auto rows = JVSceneEditRows::actionRows(rule, 0);
    std::vector<Kind> kinds;
    for (const auto& r : rows)
        kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<Kind> { Kind::UnknownExecutor, Kind::NotSupported, Kind::DeviceAction, Kind::DeviceAction,
                         Kind::DeviceAction, Kind::DelayAction, Kind::NoticeAction }));
    // The banner belongs to no action, so it offers neither deletion nor dragging. The unsupported
    // action's own row offers both, which lets the user get rid of it.
    EXPECT_FALSE(rows[0].deletable);
    EXPECT_FALSE(rows[0].movable);
    EXPECT_TRUE(rows[1].deletable);
    EXPECT_TRUE(rows[1].movable) << "an action of an unknown kind moves like any other";
    std::vector<std::string> keys, details;
    // Each of the three rows carries the whole action and its index in the rule, and differs only
    // in the data point key and the text.
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(rows[i].action, multi);
        EXPECT_EQ(rows[i].index, 1);
        keys.push_back(rows[i].actionShowKey);
        details.push_back(rows[i].detail);
    }
    EXPECT_EQ(keys, (std::vector<std::string> { "1", "2", "COLOR_KEY" }));
    EXPECT_EQ(details, (std::vector<std::string> { "Switch:On", "Bright:50%", "Colour:" }));
    // Row identifiers stay unique, so each can be tapped or deleted alone.
    std::set<std::string> ids;
    for (const auto& r : rows)
        EXPECT_TRUE(ids.insert(r.identifier).second) << r.identifier;
    // A tap-to-run rule shows the home-page switch instead of the period.
    auto tapToRun = JVSceneEditRows::plan(rule, 0, true);
    EXPECT_EQ(tapToRun.back().rows[0].kind, Kind::HomePageSwitch);

    // A drag moves the action of the dragged row, whichever of its rows it was.
    struct Move {
        // Both numbers are rows, while the expected pair holds action indexes. Dragging row 4 to
        // row 5 gives 1 to 2, because row 4 is the last row of action 1 and row 5 is action 2. Row
        // 9 lies beyond the seven rows, so that drag gives no move.
        std::size_t from, to;
        std::optional<std::pair<std::size_t, std::size_t>> expect;
    } moves[] = {
        { 4, 5, std::pair<std::size_t, std::size_t> { 1, 2 } },
        { 5, 2, std::pair<std::size_t, std::size_t> { 2, 1 } },
        { 6, 1, std::pair<std::size_t, std::size_t> { 3, 0 } },
        { 0, 5, std::nullopt },    // the banner does not move
        { 1, 5, std::pair<std::size_t, std::size_t> { 0, 2 } },    // a row the app cannot show moves too
        { 2, 9, std::nullopt },
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.from << "->" << m.to);
        auto got = JVSceneEditRows::actionMove(rows, m.from, m.to);
        // Has to stop the round on a mismatch, since the expected pair is read below whenever a
        // move came back.
        ASSERT_EQ(got.has_value(), m.expect.has_value());
        if (got) {
            // The result is in the terms the session's moveAction takes, so a drag on screen must
            // pass through this translation before it reaches the session.
            EXPECT_EQ(got->from, m.expect->first);
            EXPECT_EQ(got->to, m.expect->second);
        }
    }
}

TEST(SceneEditRows, EntryTextsAndPeriods)
{
    testsupport::ScopedAppTexts texts;
    // An entry is a list of a name and a value, joined by a colon. With the value missing the
    // colon goes too, and an entry that is no list gives no text instead of an error. A key ending
    // in COLOR_KEY keeps the colon but drops the value, so no colour code is shown as text.
    struct Case {
        std::string key;
        Value entry;
        std::string text;
    } cases[] = {
        { "1", Value::array({ "Switch", "On" }), "Switch:On" },
        { "1", Value::array({ "Switch" }), "Switch" },
        { "1", Value::array({ "", "" }), "" },
        { "1", Value::array({}), "" },
        { "1", Value("not a list"), "" },
        { "x_COLOR_KEY", Value::array({ "Colour", "#FFFFFF" }), "Colour:" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSceneEditRows::entryText(c.key, c.entry), c.text) << c.key << " " << c.entry.toJSON();

    JarvoSmartSceneModel model;
    auto pre = std::make_shared<JarvoSmartScenePreConditionModel>();
    // The model shares the period object, so the later writes to its expression are seen by the
    // model without adding it again.
    model.preConditions = { pre };
    pre->expr = Value::dict({ { "timeInterval", "custom" }, { "start", "22:00" }, { "end", "06:00" } });
    // The period picker's description, the end on the next day.
    EXPECT_EQ(JVSceneEditRows::validTimeText(model), JVSceneTimeText::periodDescription("22:00", "06:00", JV_Is24HourClock()));
    // 06:00 is earlier than 22:00, so the period runs past midnight and the text has to say so.
    // This is checked separately because the comparison above would also pass if both sides lacked
    // the words.
    EXPECT_NE(JVSceneEditRows::validTimeText(model).find("next day "), std::string::npos);
    // A custom period without an end cannot be described, so the text falls back to the one for a
    // rule that has no period at all.
    pre->expr = Value::dict({ { "timeInterval", "custom" }, { "start", "22:00" } });
    EXPECT_EQ(JVSceneEditRows::validTimeText(model), JVSceneEditRows::validTimeText(JarvoSmartSceneModel {}));
}

TEST(SceneEditRows, AStoredColourLightActionShowsItsColour)
{
    // The texts as stored by the cloud: one entry holds raw colour data that means nothing to a
    // reader. For a light function both entries give way to a single colour row; for any other
    // function both are shown as they are.
    const Value points = Value::dict({ { "24", Value::array({ "Colour data", "00f0" }) }, { "20", Value::array({ "Switch", "On" }) } });
    // Looked up the same way as the app does it, so the expected label follows the texts in use
    // instead of fixing one language.
    const std::string colour = jv_localized("scene_color") + ":";
    struct Case {
        const char* name;
        const char* functionCode;
        Value shows;
        std::vector<std::string> details;
        std::string swatch;
    } cases[] = {
        { "a colour light kept by the cloud", "color_light", points, { colour }, "#FF8000FF" },
        { "a white light, its texts gone too", "white_light", Value(), { colour }, "#FF8000FF" },
        { "one a function list made keeps its entry", "color_light",
            Value::dict({ { "f1COLOR_KEY", Value::array({ "Colour", "#00FF00FF" }) } }), { "Colour:" }, "#00FF00FF" },
        { "another function keeps its texts", "", points, { "Switch:On", "Colour data:00f0" }, "" },
    };
    for (const auto& c : cases) {
        auto action = std::make_shared<JarvoSmartSceneActionModel>();
        action->actionId = "a7";
        action->actionExecutor = "dpIssue";
        action->entityId = "lamp-1";
        action->executorProperty = Value::dict({ { "20", true }, { "24", "00f0" } });
        action->actionDisplayNew = c.shows;
        // Present in every case, so the table shows when it counts. It becomes the swatch for a
        // light function without a colour entry of its own; the entry with #00FF00FF wins over it;
        // and with no function code it is ignored.
        action->extraProperty = Value::dict({ { "rgba", "#FF8000FF" } });
        if (*c.functionCode)
            action->extraProperty.set("functionCode", c.functionCode);
        JarvoSmartSceneModel model;
        model.actions = { action };
        std::vector<std::string> details;
        std::string swatch;
        for (const auto& row : JVSceneEditRows::actionRows(model, 0)) {
            details.push_back(row.detail);
            if (!row.swatch.empty())
                swatch = row.swatch;
        }
        // Both sides are sorted, so this test checks which rows appear, not their order.
        std::sort(details.begin(), details.end());
        auto expected = c.details;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(details, expected) << c.name;
        EXPECT_EQ(swatch, c.swatch) << c.name;
        // Reached only by the white light, which has no stored texts. Its colour entry is made up
        // on the fly under the action's id followed by COLOR_KEY, here a7COLOR_KEY.
        if (*c.functionCode && !c.shows.isDictionary()) {
            EXPECT_TRUE(JVSceneEditRows::shownEntries(*action).contains("a7COLOR_KEY")) << c.name;
        }
        // Making rows must not write the derived colour entry back into the action, or the next
        // save would send it to the cloud.
        EXPECT_EQ(action->actionDisplayNew, c.shows) << c.name << ": the stored texts stay as they were";
    }
}

namespace {

// The screen's side of a save, as the saver sees it.
struct FakeHost : JVSceneSaver::Host {
    std::vector<std::string> messages;
    int errors = 0, leaves = 0, prompts = 0;
    // The saver's callback is kept instead of being answered at once, so a test can look at the
    // state while the question is open. It stays empty if the question was never asked, which
    // tests must check before calling it.
    std::function<void(bool)> answer;
    void saverShowMessage(const std::string& key) override { messages.push_back(key); }
    void saverShowError(const NSError&) override
    {
        ++errors;
        order.push_back("error");
    }
    void saverAskEnable(const std::string&, std::function<void(bool)> a) override
    {
        ++prompts;
        answer = std::move(a);
    }
    void saverLeave(bool) override
    {
        ++leaves;
        order.push_back("leave");
    }
    // Only leaving and errors are noted here. The counters alone cannot tell which of the two came
    // first.
    std::vector<std::string> order;
};

// A cloud that holds each request until the test answers it.
struct HeldCloud {
    int adds = 0, modifies = 0, enables = 0;
    // There is a single slot, so a second request would overwrite the first. The counters next to
    // it reveal such a request, which is how a double tap is caught.
    std::function<void(bool ok)> pending;
    // The returned functions point back to this object, so it must outlive any call the saver
    // makes through them.
    JVSceneSaver::Cloud cloud()
    {
        JVSceneSaver::Cloud c;
        c.add = [this](const JarvoSmartSceneModel& model, std::int64_t, JVSceneSaver::Created done, JVSceneSaver::Failure failed) {
            ++adds;
            // Like a real creation, the answer is a separate record with its own id. The first add
            // gives "new-1", which the enable test uses to match the listed rule.
            auto created = std::make_shared<JarvoSmartSceneModel>(model);
            created->sceneId = "new-" + std::to_string(adds);
            // The callbacks are captured by value because the request has returned long before the
            // test decides between success and refusal.
            pending = [created, done, failed](bool ok) { ok ? done(created) : failed(NSError("cloud", 1, "refused")); };
        };
        c.modify = [this](const JarvoSmartSceneModel&, JVSceneSaver::Done done, JVSceneSaver::Failure failed) {
            ++modifies;
            pending = [done, failed](bool ok) { ok ? done() : failed(NSError("cloud", 1, "refused")); };
        };
        // Enabling succeeds at once and is not held, so one answer to the add is enough to run a
        // new automation through to the end. A test that needs a refusal here puts in its own
        // function.
        c.enable = [this](const std::string&, JVSceneSaver::Done done, JVSceneSaver::Failure) {
            ++enables;
            done();
        };
        return c;
    }
    void answer(bool ok)
    {
        // The slot is emptied before the callback runs, so a request sent from inside the callback
        // is kept, and a second answer without a new request does nothing.
        auto p = std::move(pending);
        pending = nullptr;
        if (p)
            p(ok);
    }
};

} // namespace

TEST_F(SceneEditSession, TheSaveGateOpensOnlyOnARefusalOrAFailedCheck)
{
    // The gate is closed from the moment a save is sent. After success it stays closed, because
    // the editor is leaving and another save could create the scene twice; after a refusal it
    // opens again, so the user can retry with the edits still there.
    struct Case {
        const char* what;
        bool existing;
        bool automation;
        bool changed;
        bool cloudOk;
        int adds, modifies;
        bool gateAfterAnswer;
        int leaves, errors, prompts;
    } cases[] = {
        { "a new scene saved", false, false, true, true, 1, 0, false, 1, 0, 0 },
        { "a new scene refused", false, false, true, false, 1, 0, true, 0, 1, 0 },
        { "a new automation asks to enable before leaving", false, true, true, true, 1, 0, false, 1, 0, 1 },
        { "a changed rule saved", true, false, true, true, 0, 1, false, 1, 0, 0 },
        { "an unchanged rule still goes to the cloud", true, false, false, true, 0, 1, false, 1, 0, 0 },
        { "a changed rule refused keeps the edits", true, false, true, false, 0, 1, true, 0, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = std::make_shared<FakeHost>();
        HeldCloud held;
        // A new saver for each row, since the gate of the one before may have been left closed.
        auto saver = std::make_shared<JVSceneSaver>();
        saver->setHost(host);
        saver->setCloud(held.cloud());
        saver->setHomeIdSource([] { return std::int64_t(7); });
        // A rule with an id is sent as a modification, a fresh model as an addition. This alone
        // decides which of the two counters moves, not whether anything changed.
        if (c.existing) {
            auto cached = std::make_shared<JarvoSmartSceneModel>();
            cached->sceneId = "rule-1";
            cached->name = "Rule";
            ASSERT_FALSE(session->setEditingSceneModel(cached));
        } else {
            session->initialNewSceneModel();
            session->setName("Rule");
        }
        if (c.automation) {
            session->removeConditions(session->currentSceneModel()->conditions);
            // A device condition makes the scene an automation, and only then does a successful
            // creation ask whether to enable it. The tap-to-run condition in the other branch
            // leads straight to leaving.
            session->addCondition(condition("a"), -1);
        } else if (!c.existing) {
            auto manual = std::make_shared<Condition>();
            manual->entityType = Condition::kTapToRun;
            session->addCondition(manual, -1);
        }
        session->addAction(action("dpIssue"), -1);

        EXPECT_EQ(saver->save(c.changed), JVSceneSaveChecks::Problem::None);
        // Checked before the cloud has answered: the gate must close on sending, not on the
        // result, or a quick second tap would get through.
        EXPECT_FALSE(saver->canSave());
        // The second tap of a double tap sends nothing.
        saver->save(c.changed);
        EXPECT_EQ(held.adds, c.adds);
        EXPECT_EQ(held.modifies, c.modifies);
        EXPECT_FALSE(saver->canSave());
        held.answer(c.cloudOk);
        // Set only in the automation row. Answering yes there sends the enabling, so the number of
        // enable requests equals the number of prompts in every row.
        if (host->answer)
            host->answer(true);
        EXPECT_EQ(saver->canSave(), c.gateAfterAnswer);
        EXPECT_EQ(host->leaves, c.leaves);
        EXPECT_EQ(host->errors, c.errors);
        EXPECT_EQ(host->prompts, c.prompts);
        EXPECT_EQ(held.enables, c.prompts);
        // A refusal must leave the session's model in place with the one action that was added.
        if (!c.cloudOk) {
            EXPECT_EQ(session->currentSceneModel()->actions.size(), 1u);
        }
        session->clearCurrentSceneModel();
    }
}

namespace {

// The analytics service, as the list of events recorded.
class SaverEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(SaverEvents, NSObject)
public:
    // Static because the service is registered by class name: the test never holds the object that
    // receives the events, so the list has to be reachable without it.
    static inline std::vector<std::string> ids;
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
JV_REGISTER_CLASS(SaverEvents);

} // namespace

TEST_F(SceneEditSession, TheEnableAnswerIsCountedAndAYesTurnsTheListedRecordOn)
{
    SaverEvents::ids.clear();
    // The saver finds the analytics service through its protocol name. The registration is global
    // and is taken back at the end of the test.
    JVModule::registService(SaverEvents::kClassName, "JarvoSmartAPMEventProtocol");
    struct Case {
        const char* what;
        bool yes, cloudOk;
        std::vector<std::string> events;
        bool listedOn;
        int errors;
    } cases[] = {
        { "yes", true, true, { kEventEnableNow }, true, 0 },
        // Counted when asked; the record keeps the cloud's word.
        { "yes, refused", true, false, { kEventEnableNow }, false, 1 },
        { "no", false, true, { kEventNotEnableNow }, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaverEvents::ids.clear();
        auto host = std::make_shared<FakeHost>();
        HeldCloud held;
        auto cloud = held.cloud();
        bool ok = c.cloudOk;
        // Replaces the always successful enabling with one that follows the case. Adding still
        // goes through the held cloud, so creation succeeds in all rows and only the enabling can
        // be refused.
        cloud.enable = [ok](const std::string&, JVSceneSaver::Done done, JVSceneSaver::Failure failed) {
            ok ? done() : failed(NSError("cloud", 1, "refused"));
        };
        auto saver = std::make_shared<JVSceneSaver>();
        saver->setHost(host);
        saver->setCloud(cloud);
        saver->setHomeIdSource([] { return std::int64_t(7); });
        session->initialNewSceneModel();
        session->setName("Rule");
        session->removeConditions(session->currentSceneModel()->conditions);
        session->addCondition(condition("a"), -1);
        session->addAction(action("dpIssue"), -1);
        ASSERT_EQ(saver->save(true), JVSceneSaveChecks::Problem::None);
        // Completes the creation, which is what leads to the question; before this no callback has
        // been stored.
        held.answer(true);
        ASSERT_TRUE(host->answer);
        // The tab's list already holds the new rule, still off.
        auto listed = std::make_shared<JarvoSmartSceneModel>();
        // Matches the id the held cloud gives to its first creation. With another id the saver's
        // update would find no record to turn on.
        listed->sceneId = "new-1";
        listed->enabled = false;
        JVSmartSceneDataSource::sharedInstance()->resetScenes({ listed });
        // Only the answer counts from here on.
        SaverEvents::ids.clear();
        host->answer(c.yes);
        // The leaving counts its own event too.
        std::vector<std::string> answers;
        // Leaves only the two answer events, so other events sent on the way out do not disturb
        // the comparison.
        for (const auto& id : SaverEvents::ids)
            if (id == kEventEnableNow || id == kEventNotEnableNow)
                answers.push_back(id);
        EXPECT_EQ(answers, c.events);
        // Read through the same object that was put into the list, so it shows whether the listed
        // record itself was updated. After a refusal it must stay off, or the list would show a
        // rule as running that the cloud never enabled.
        EXPECT_EQ(listed->enabled, c.listedOn);
        EXPECT_EQ(host->errors, c.errors);
        // The editor leaves once whatever the answer was, even when enabling is refused, because
        // the scene itself has already been created.
        EXPECT_EQ(host->leaves, 1);
        if (c.errors) {
            EXPECT_EQ(host->order, (std::vector<std::string> { "leave", "error" })) << "the refusal shows once the editor left";
        }
        session->clearCurrentSceneModel();
    }
    // The list and the service registration are shared beyond this fixture, whose teardown does
    // not know about them, so the test clears them itself.
    JVSmartSceneDataSource::sharedInstance()->resetScenes({});
    JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
    SaverEvents::ids.clear();
}

TEST_F(SceneEditSession, AFailedCheckSpeaksOnceAndLeavesTheGateOpen)
{
    auto host = std::make_shared<FakeHost>();
    HeldCloud held;
    auto saver = std::make_shared<JVSceneSaver>();
    saver->setHost(host);
    saver->setCloud(held.cloud());
    session->initialNewSceneModel();
    // With a name set the first check passes, so the missing condition is the problem reported,
    // although the action is missing too.
    session->setName("Rule");
    EXPECT_EQ(saver->save(true), JVSceneSaveChecks::Problem::NoCondition);
    // Nothing was sent, so no answer will ever come to reopen the gate. If a failed check closed
    // it, the user could correct the rule but not save it.
    EXPECT_TRUE(saver->canSave());
    EXPECT_EQ(host->messages, (std::vector<std::string> { "conditions_not_empty" }));
    EXPECT_EQ(held.adds, 0);
}
