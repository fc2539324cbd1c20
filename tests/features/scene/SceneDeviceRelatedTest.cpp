// The device-related page against the local cloud: the rules of the home
// that involve a device or a group, by the relatedness rule (a device's
// conditions, its own actions and the actions of the groups it belongs
// to), in a section of scenes and one of automations; taps, switches and
// the re-filter on coming back. The rule itself as a table.
#include <gtest/gtest.h>

#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/tab/JVSceneDeviceRelatedViewController.h"
#include "features/scene/tab/JVSceneRelatedSceneCollectionCell.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "uikit/empty/JVEmptyView.h"

namespace {

using Page = JVSceneDeviceRelatedViewController;

// `page` is shared by the helpers: headerText() asks the grid of whatever page was opened last. A
// test that opens a second page has to assign `page` again before it reads a header, or the answer
// comes from the old one.
class SceneDeviceRelated : public SceneTabFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base's SetUp only leaves that function, so HasFatalFailure() is
        // asked before the cloud's store is touched. Without the check the lines below would run
        // on a world that was not fully built.
        SceneTabFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The page's title is the name the user gave the lamp.
        auto lamp = cloud->store().device(kLamp);
        ASSERT_TRUE(lamp);
        lamp->name = "Desk lamp";
        ASSERT_TRUE(cloud->store().putDevice(*lamp));
        // The new name has to be in the store before this call, or the title check for "Desk lamp"
        // would have nothing to find.
        sync(kLamp);
    }
    // Goes through the route, as another part of the app would, and not through a constructor. It
    // gives back null both when the route is refused and when the page on top is of another class,
    // so a caller asserts the result before using it.
    std::shared_ptr<Page> open(const Value& params)
    {
        if (!JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_DEVICE_RELATED_SCENES, params))
            return nullptr;
        // Settled once so that the navigation is over before the top controller is read, and a
        // second time, for the right page only, so that its first content is in place.
        settle();
        auto page = std::dynamic_pointer_cast<Page>(nav->topViewController());
        if (page)
            settle();
        return page;
    }
    // Makes a group in the cloud with the lamp as its only member. The success callback keeps the
    // group before it calls done, so the pointer is set when wait() returns. On failure the EXPECT
    // records the error and null goes back, which is why the caller asserts the group.
    std::shared_ptr<JarvoSmartGroup> lampGroup()
    {
        std::shared_ptr<JarvoSmartGroup> group;
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartGroup::createGroupWithName("Lamps", "lamp.p", homeId, { kLamp },
                [&group, done](const std::shared_ptr<JarvoSmartGroup>& g) {
                    group = g;
                    done();
                },
                failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return group;
    }
    // The executor is what marks the entity as a group: the table at the end expects the same id
    // under "dpIssue" not to relate to the group. The id is passed as text, since the action's
    // entityId is a string.
    static Value groupAction(const std::string& groupId)
    {
        return Value::dict({ { "actionExecutor", "deviceGroupDpIssue" }, { "entityId", groupId },
            { "executorProperty", Value::dict({ { "1", true } }) } });
    }
    // Keeps the order and the duplicates of the list, so comparing with a vector checks the count
    // and the order together with the names.
    static std::vector<std::string> names(const JVSceneLists::SceneList& list)
    {
        std::vector<std::string> out;
        for (const auto& rule : list)
            out.push_back(rule->name);
        return out;
    }
    // Asks the grid's data source instead of searching the screen, so the answer does not depend
    // on what is scrolled into view. An empty string means that the section gave no header of the
    // expected class. It reads the fixture's `page`, which must be set.
    std::string headerText(std::size_t section)
    {
        auto header = page->collectionView()->dataSource()->collectionView_viewForSupplementaryElementOfKind_atIndexPath(
            *page->collectionView(), UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem_inSection(0, long(section)));
        auto h = std::dynamic_pointer_cast<JVSceneRelatedCollectionViewHeaderView>(header);
        return h ? h->titleLabel()->text() : std::string();
    }
    // The index runs on through both sections and does not start again at the automations: with
    // one scene on the page, card 0 is the scene and card 1 the first automation. Null stands for
    // a missing view or one of another class.
    std::shared_ptr<JVSceneRelatedSceneCollectionCell> card(const std::string& index)
    {
        return std::dynamic_pointer_cast<JVSceneRelatedSceneCollectionCell>(
            UITestDriver::findViewWithAccessibilityIdentifier("related_rule_" + index));
    }
    std::shared_ptr<Page> page;
};

TEST_F(SceneDeviceRelated, TheDevicesPageShowsItsScenesThenItsAutomationsAndActsOnThem)
{
    scene("Lights on");
    automation("Follow the plug");
    // This rule touches the plug alone and has to be left out on the lamp's page, so the page ends
    // with 2 rules out of the 3 made here.
    created(Value::dict({ { "name", "Plug only" }, { "actions", Value::array({ switchAction(kPlug, false) }) } }));
    page = open(Value::dict({ { "devId", kLamp } }));
    ASSERT_TRUE(page);
    // Unlike the other tests of the page, this one does not call load() first. The page has to
    // fetch the home's list itself, hence a wait instead of a plain check.
    ASSERT_TRUE(until([&] { return page->rules().size() == 2; })) << "the home's list, loaded once";
    settle();
    EXPECT_EQ(names(page->sceneList()), std::vector<std::string> { "Lights on" });
    EXPECT_EQ(names(page->automationList()), std::vector<std::string> { "Follow the plug" });
    EXPECT_EQ(page->title(), "Desk lamp") << "the device's name";
    EXPECT_EQ(headerText(0), "Tap-to-run scene");
    EXPECT_EQ(headerText(1), "Automation");
    // Two cards a row, (375 - 48) / 2 wide at 3:4.
    auto first = card("0"), second = card("1");
    ASSERT_TRUE(first && second) << UITestDriver::viewDump();
    EXPECT_EQ(first->frame().size, (CGSize { 163.5, 163.5 * 0.75 }));
    // 16 at the left and two cards of 163.5 make 343 of the 375, which leaves 32 for the gap and
    // the right margin.
    EXPECT_EQ(first->frame().origin.x, 16);
    // Each kind of card offers one control: the scene its edit button, the automation its switch.
    // Both are looked at on both cards, so a card showing the two at once would fail.
    EXPECT_TRUE(first->autoSwitch()->isHidden());
    EXPECT_FALSE(first->editButton()->isHidden());
    EXPECT_FALSE(second->autoSwitch()->isHidden());
    EXPECT_TRUE(second->editButton()->isHidden());
    // The picture is taken before anything is tapped, while the automation is still as it was
    // made; the plate's darkness follows the switch and would change the picture.
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "device_related"));

    // The automation's switch flips it in the cloud, both ways, and its plate follows.
    std::string automationId = page->automationList()[0]->sceneId;
    // The starting state is read from the cloud and not assumed. The loop asks for the opposite
    // first and then for the state it began with: from off it goes to on and back to off, so both
    // directions run and the rule ends unchanged.
    bool before = cloudRuleEnabled(automationId);
    for (bool expected : { !before, before }) {
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("related_switch_1"));
        // Checked before any waiting, so the plate has to change on the tap itself and not on the
        // cloud's answer. It is 0.2 for an automation switched on and 0.6 for one switched off.
        EXPECT_NEAR(card("1")->dimView()->backgroundColor()->alpha(), expected ? 0.2 : 0.6, 1e-6) << "at once";
        ASSERT_TRUE(until([&] { return cloudRuleEnabled(automationId) == expected; }));
        settle();
    }
    // A tap on the automation's card opens it in the editor, never runs it.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("related_rule_1"));
    settle();
    EXPECT_FALSE(JVSceneActionView::current());
    // The editor comes inside a navigation controller of its own, so the presented controller is
    // cast to that first and its top page is then asked for its class.
    auto shown = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
    ASSERT_TRUE(shown) << UITestDriver::viewDump();
    EXPECT_TRUE(std::dynamic_pointer_cast<JVEditSceneViewController>(shown->topViewController()));
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->sceneId, automationId);
    nav->dismissViewControllerAnimated(false);
    settle();
    // The scene's "···" opens it; a tap on its card runs it.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("related_edit_0"));
    settle();
    ASSERT_TRUE(nav->presentedViewController());
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->name, "Lights on");
    nav->dismissViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("related_rule_0"));
    settle();
    EXPECT_TRUE(JVSceneActionView::current()) << "run with its card";
    // Two rows, in line with the two devices that a scene from this helper touches.
    EXPECT_EQ(JVSceneRunner::shared()->latestSheet()->rows().size(), 2u);
}

TEST_F(SceneDeviceRelated, AGroupsActionCountsForItsMembersPageAndOnlyTheGroupsActionsForItsOwn)
{
    auto group = lampGroup();
    ASSERT_TRUE(group && group->groupModel());
    // The rule's action carries the group's id as text, and the route takes it the same way, so
    // the number is turned into a string once for both.
    std::string groupId = std::to_string(group->groupModel()->groupIdValue());
    created(Value::dict({ { "name", "Group on" }, { "actions", Value::array({ groupAction(groupId) }) } }));
    // A member's condition, not the group's.
    automation("Follow the plug");
    created(Value::dict({ { "name", "Plug only" }, { "actions", Value::array({ switchAction(kPlug, false) }) } }));
    // The list is loaded before a page opens, so the pages below can filter it at once and the
    // checks need no wait.
    ASSERT_EQ(load().successes, 1);

    page = open(Value::dict({ { "devId", kLamp } }));
    ASSERT_TRUE(page);
    EXPECT_EQ(names(page->sceneList()), std::vector<std::string> { "Group on" }) << "the lamp is in the group";
    EXPECT_EQ(names(page->automationList()), std::vector<std::string> { "Follow the plug" });
    // Popped before the next one opens, so that each page is pushed over the same starting point
    // and the top controller is certain to be the new one.
    nav->popViewControllerAnimated(false);
    settle();

    // Both parameters: the group's page, with the group's own name.
    page = open(Value::dict({ { "groupId", groupId }, { "devId", kLamp } }));
    // The lamp's id is passed along on purpose. Were it the one used, the title would be "Desk
    // lamp" and "Follow the plug" would be listed; the group's id has to win for the checks below
    // to hold.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->entityType(), Page::kGroup);
    EXPECT_EQ(page->title(), "Lamps");
    EXPECT_EQ(names(page->sceneList()), std::vector<std::string> { "Group on" });
    EXPECT_TRUE(page->automationList().empty()) << "a member's condition is not the group's";
    EXPECT_EQ(headerText(0), "Tap-to-run scene");
    nav->popViewControllerAnimated(false);
    settle();

    // The plug's page: no group holds it.
    page = open(Value::dict({ { "devId", kPlug } }));
    ASSERT_TRUE(page);
    // The size is tested first, so that an empty list fails the check instead of being read at
    // index 0.
    EXPECT_TRUE(page->sceneList().size() == 1 && page->sceneList()[0]->name == "Plug only");
    // The same automation is on the lamp's page through its action and on this one through its
    // condition: the two ways to be related are separate.
    EXPECT_EQ(names(page->automationList()), std::vector<std::string> { "Follow the plug" }) << "its condition";
}

TEST_F(SceneDeviceRelated, OnlyAutomationsMakeOneSectionAndComingBackFiltersAgain)
{
    automation("Follow the plug");
    ASSERT_EQ(load().successes, 1);
    page = open(Value::dict({ { "devId", kPlug } }));
    ASSERT_TRUE(page);
    auto grid = page->collectionView();
    // A kind without rules gets no section at all, so section 0 is not bound to scenes. Here it
    // holds the automations; once a scene is there too, they move on to section 1.
    EXPECT_EQ(grid->dataSource()->numberOfSectionsInCollectionView(*grid), 1);
    EXPECT_EQ(headerText(0), "Automation");
    EXPECT_TRUE(page->sceneList().empty());

    // A scene made meanwhile shows once the page is back on top.
    created(Value::dict({ { "name", "Plug off" }, { "actions", Value::array({ switchAction(kPlug, false) }) } }));
    ASSERT_EQ(load().successes, 1);
    // load() has put the new scene into the app's list, yet the page still shows the filtering
    // done when it opened.
    EXPECT_TRUE(page->sceneList().empty()) << "no cloud call of its own";
    // An empty controller covers the page and leaves again, which makes the same page appear a
    // second time. That return is what filters anew, and `grid` stays valid because the page
    // object is kept.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(names(page->sceneList()), std::vector<std::string> { "Plug off" });
    EXPECT_EQ(grid->dataSource()->numberOfSectionsInCollectionView(*grid), 2);
    EXPECT_EQ(headerText(0), "Tap-to-run scene");
    EXPECT_EQ(headerText(1), "Automation");
}

TEST_F(SceneDeviceRelated, NothingRelatedShowsTheEmptyViewAndNoEntitySaysTheDeviceIsNotFound)
{
    created(Value::dict({ { "name", "Plug only" }, { "actions", Value::array({ switchAction(kPlug, false) }) } }));
    ASSERT_EQ(load().successes, 1);
    page = open(Value::dict({ { "devId", kLamp } }));
    ASSERT_TRUE(page);
    // No rule means no grid either: it is hidden, and the empty view with its text and picture
    // takes its place.
    EXPECT_TRUE(page->rules().empty());
    EXPECT_TRUE(page->collectionView()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("No scenes or automations use it yet")) << UITestDriver::viewDump();
    EXPECT_TRUE(page->emptyView()->image()) << "the skin's picture";
    nav->popViewControllerAnimated(false);
    settle();

    // With neither devId nor groupId the route still opens the page. What tells this state from
    // the one above is the text alone, since the rules are empty and the grid is hidden in both.
    page = open(Value::dict());
    ASSERT_TRUE(page) << "opened without an entity";
    EXPECT_TRUE(UITestDriver::findViewWithText("The device could not be found")) << UITestDriver::viewDump();
    EXPECT_TRUE(page->rules().empty());
    EXPECT_TRUE(page->collectionView()->isHidden());
}

} // namespace

// isRelated() is static and takes the membership question as a function, so the table runs without
// a cloud, a home or a page.
TEST(SceneDeviceRelatedRule, WhatRelatesARuleToADeviceOrAGroup)
{
    // Group g1 holds d1 and nothing else is a member of anything, which makes g2 the group the
    // device is not in.
    auto members = [](const std::string& groupId, const std::string& devId) { return groupId == "g1" && devId == "d1"; };
    // An empty condition entity or an empty executor leaves that whole list out of the JSON. A row
    // therefore tests one way of being related at a time; the condition type 0 in the action rows
    // is not used.
    auto rule = [](std::int64_t conditionType, const std::string& conditionEntity, const std::string& executor,
                    const std::string& actionEntity) {
        Value json = Value::dict({ { "name", "r" } });
        if (!conditionEntity.empty())
            json.set("conditions", Value::array({ Value::dict({ { "entityType", conditionType }, { "entityId", conditionEntity } }) }));
        if (!executor.empty())
            json.set("actions", Value::array({ Value::dict({ { "actionExecutor", executor }, { "entityId", actionEntity } }) }));
        return JarvoSmartSceneModel::fromJSON(json);
    };
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartSceneModel> rule;
        std::string entity;
        int type;
        bool related;
    };
    // With the same id "d1", condition types 1, 7, 9 and 11 relate and type 3 does not, so the id
    // alone is not enough. The last row names d1 in its condition and in its action, and the empty
    // entity still relates to nothing.
    const Case cases[] = {
        { "a data-point condition", rule(1, "d1", "", ""), "d1", Page::kDevice, true },
        { "a PIR condition", rule(7, "d1", "", ""), "d1", Page::kDevice, true },
        { "a numeric condition", rule(9, "d1", "", ""), "d1", Page::kDevice, true },
        { "an enum condition", rule(11, "d1", "", ""), "d1", Page::kDevice, true },
        { "a weather condition naming the id", rule(3, "d1", "", ""), "d1", Page::kDevice, false },
        { "a device condition on a group page", rule(1, "g1", "", ""), "g1", Page::kGroup, false },
        { "the device's action", rule(0, "", "dpIssue", "d1"), "d1", Page::kDevice, true },
        { "an infrared action", rule(0, "", "irIssue", "d1"), "d1", Page::kDevice, true },
        { "a gateway infrared action", rule(0, "", "irIssueVii", "d1"), "d1", Page::kDevice, true },
        { "another device's action", rule(0, "", "dpIssue", "d2"), "d1", Page::kDevice, false },
        { "a device action on a group page", rule(0, "", "dpIssue", "g1"), "g1", Page::kGroup, false },
        { "a group the device is in", rule(0, "", "deviceGroupDpIssue", "g1"), "d1", Page::kDevice, true },
        { "a group the device is not in", rule(0, "", "deviceGroupDpIssue", "g2"), "d1", Page::kDevice, false },
        { "the group's own action", rule(0, "", "deviceGroupDpIssue", "g1"), "g1", Page::kGroup, true },
        { "another group's action", rule(0, "", "deviceGroupDpIssue", "g2"), "g1", Page::kGroup, false },
        { "a rule switch naming the id", rule(0, "", "ruleEnable", "d1"), "d1", Page::kDevice, false },
        { "no entity", rule(1, "d1", "dpIssue", "d1"), "", Page::kDevice, false },
    };
    // An EXPECT lets the remaining rows run after a failure, and the row's name says which one it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(Page::isRelated(*c.rule, c.entity, c.type, members), c.related) << c.name;
}
