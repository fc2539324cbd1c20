// The action type menu's rows: which the menu type lists, in which order
// and under which identifiers; the counts of the edited rule in the
// run-scene and automation rows (taken once); the device row handing the
// menu's device kind and extra information on unchanged.

#include <gtest/gtest.h>

#include "platform/uikit/view/UIAccessibilityElement.h"
#include <algorithm>
#include <string>
#include <vector>

#include "features/scene/action/JVSceneSelectActionDatasource.h"
#include "features/scene/action/JVSceneSelectActionTableViewCell.h"
#include "features/scene/action/JVSceneSelectDeviceViewController.h"
#include "features/scene/action/JVSelActionViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/scene/action/SceneActionFixture.h"

namespace {

// The executor is what the count rows go by; the entity id is the same for every action here, so
// repeated targets still count one by one.
std::shared_ptr<JarvoSmartSceneActionModel> action(const char* executor)
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = executor;
    a->entityId = "rule-1";
    return a;
}

// An automation being edited, with these actions.
void editAutomationWith(const std::vector<const char*>& executors)
{
    // Starting a new rule first drops the actions of the case before, so the counts begin at zero.
    auto session = JVSceneEditManager::sharedInstance();
    session->initialNewSceneModel();
    auto timer = std::make_shared<JarvoSmartSceneConditionModel>();
    timer->entityType = 6;
    session->addCondition(timer, -1);
    for (auto e : executors)
        session->addAction(action(e), -1);
}

std::string willText(const char* key, const char* count)
{
    // Takes the expected text from the same localized format the row uses, so the test holds in
    // any language. Without the placeholder the format comes back unchanged, as replacing at npos
    // would throw and hide the failed expectation.
    std::string format = jv_localized(key);
    auto at = format.find("%@");
    EXPECT_NE(at, std::string::npos) << key << " takes the count";
    return at == std::string::npos ? format : format.replace(at, 2, count);
}

class SceneSelectAction : public SceneActionFixture {
protected:
    void TearDown() override
    {
        // The edit session is shared by the whole process: a rule left in it would show up in the
        // counts of the next test.
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        SceneActionFixture::TearDown();
    }
    // The menu's rows top to bottom.
    std::vector<std::shared_ptr<JVSceneSelectActionTableViewCell>> shownRows()
    {
        // The search covers the views on screen and promises no order, so the rows are sorted by
        // their y before anyone compares them with the expected list.
        std::vector<std::shared_ptr<JVSceneSelectActionTableViewCell>> rows;
        for (const auto& v : UITestDriver::findViewsMatching(
                 [](const UIView& v) { return dynamic_cast<const JVSceneSelectActionTableViewCell*>(&v) != nullptr; }))
            rows.push_back(std::dynamic_pointer_cast<JVSceneSelectActionTableViewCell>(v));
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->frame().origin.y < b->frame().origin.y; });
        return rows;
    }
};

TEST_F(SceneSelectAction, TheMenuTypeChoosesTheRowsInTheirOrderUnderTheirIdentifiers)
{
    struct Case {
        // Types 1 and 5 share one list, type 2 adds the scene and message rows, and type 0 has the
        // device row alone. The device row comes last in all of them.
        std::uint64_t type;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        { 0, { "setaction_device" } },
        { 1, { "setaction_auto", "setaction_delay", "setaction_device" } },
        { 2, { "setaction_scene", "setaction_auto", "send_message", "setaction_delay", "setaction_device" } },
        { 5, { "setaction_auto", "setaction_delay", "setaction_device" } },
    };
    editAutomationWith({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new controller for each type, with the type set before it is shown, so no row of the
        // previous case can remain. Replacing the whole stack also takes the previous menu off it.
        auto menu = std::make_shared<JVSelActionViewController>();
        menu->setType(c.type);
        nav->setViewControllers({ std::make_shared<UIViewController>(), menu }, false);
        settle();
        std::vector<std::string> ids;
        for (const auto& row : shownRows()) {
            ids.push_back(row->accessibilityIdentifier());
            EXPECT_TRUE(jv_isAccessibilityElement(*row)) << "a row reads as one item";
            EXPECT_DOUBLE_EQ(row->frame().size.height, 56);
        }
        // Comparing the whole lists catches a missing row, an extra one and a wrong order alike.
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(menu->dataSource()->availableActions().size(), c.ids.size());
        // The device row reads the key the condition menu's device row reads.
        auto rows = shownRows();
        ASSERT_FALSE(rows.empty());
        // This relies on the device row being the last, as the cases above have it.
        EXPECT_EQ(rows.back()->titleLabel()->text(), jv_localized("jv_smart_scene_device"));
    }
}

// "ruleTrigger" actions count for running scenes, "ruleEnable" and
// "ruleDisable" together for switching; none leaves the row without text.
TEST_F(SceneSelectAction, TheCountRowsNameHowManySuchActionsTheRuleHasOnce)
{
    struct Case {
        const char* name;
        // "dpIssue" and "delay" belong to neither count, so the first case leaves both texts
        // empty, not a text with a zero in it.
        std::vector<const char*> executors;
        std::string runs, switches;
    };
    const Case cases[] = {
        { "none", { "dpIssue", "delay" }, "", "" },
        { "three runs", { "ruleTrigger", "dpIssue", "ruleTrigger", "ruleTrigger" }, willText("jv_will_exe", "3"), "" },
        { "an enable and a disable", { "ruleEnable", "ruleDisable" }, "", willText("jv_will_touch", "2") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editAutomationWith(c.executors);
        // The rule must be filled before the source makes its rows, because the counts are taken
        // then and not again.
        JVSceneSelectActionDatasource source;
        source.setType(2);
        auto rows = source.availableActions();
        ASSERT_EQ(rows.size(), 5u);
        // Type 2 puts the scene row at 0, the automation row at 1 and the message row at 2; the
        // last never has a count.
        EXPECT_EQ(rows[0].subTitle, c.runs);
        EXPECT_EQ(rows[1].subTitle, c.switches);
        EXPECT_EQ(rows[2].subTitle, "");
        // The rows keep the counts of their making.
        JVSceneEditManager::sharedInstance()->addAction(action("ruleTrigger"), -1);
        // With one more action of both kinds, a fresh count for "three runs" would be 4 and 1. The
        // rows must still say 3 and nothing.
        JVSceneEditManager::sharedInstance()->addAction(action("ruleEnable"), -1);
        EXPECT_EQ(source.availableActions()[0].subTitle, c.runs);
        EXPECT_EQ(source.availableActions()[1].subTitle, c.switches);
    }
    // Shown, the count sits right of the title.
    editAutomationWith({ "ruleTrigger", "ruleTrigger", "ruleTrigger" });
    // The menu is made after the rule was filled again, so its rows count these three actions and
    // not those of the loop.
    auto menu = std::make_shared<JVSelActionViewController>();
    menu->setType(2);
    nav->setViewControllers({ std::make_shared<UIViewController>(), menu }, false);
    settle();
    auto row = std::dynamic_pointer_cast<JVSceneSelectActionTableViewCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("setaction_scene"));
    // The cast is null both when no view has the identifier and when another kind of view has it.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->subTitleLabel()->text(), willText("jv_will_exe", "3"));
    // Only the gaps are fixed, at least 8 on either side, since the widths of the texts depend on
    // the language and font.
    EXPECT_GE(row->subTitleLabel()->frame().origin.x, row->titleLabel()->frame().maxX() + 8);
    EXPECT_LE(row->subTitleLabel()->frame().maxX(), row->arrowImageView()->frame().origin.x - 8);
}

TEST_F(SceneSelectAction, TheDeviceRowHandsTheMenusKindAndExtraInformationOn)
{
    editAutomationWith({});
    auto menu = std::make_shared<JVSelActionViewController>();
    menu->setType(2);
    // Neither value is a default, so finding them in the picker proves that the row passed them
    // on.
    menu->setDeviceType(6);
    menu->setSceneExtraInfo(Value::dict({ { "parentId", "gw-1" } }));
    nav->setViewControllers({ std::make_shared<UIViewController>(), menu }, false);
    settle();
    ASSERT_TRUE(tap("setaction_device"));
    auto picker = top<JVSceneSelectDeviceViewController>();
    ASSERT_TRUE(picker) << UITestDriver::viewDump();
    EXPECT_EQ(picker->deviceType(), 6u);
    EXPECT_EQ(picker->sceneExtraInfo()["parentId"].stringValue(), "gw-1");
    // The menu was given no sub ids, so the picker must start with none.
    EXPECT_EQ(picker->entitySubIds(), "");
    // Takes the picker and the menu off the stack before the fixture is torn down.
    nav->popToRootViewControllerAnimated(false);
    settle();
}

// The chooser's rows go through the cell's title and availability.
TEST_F(SceneSelectAction, AnUnavailableRowFadesWholeAndShowsTheWarningForItsArrow)
{
    // The cell stands outside a table, so the test gives it a frame, builds its views and lays it
    // out itself.
    auto cell = std::make_shared<JVSceneSelectActionTableViewCell>();
    cell->setFrame(CGRect::make(0, 0, 375, 56));
    cell->jv_initViewIfNeeded();
    cell->setTitle("Run a scene");
    // Unavailable comes first, so the second pass also proves that the fade and the warning are
    // undone on the same cell.
    for (bool available : { false, true }) {
        SCOPED_TRACE(available);
        cell->setAvailable(available);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->titleLabel()->text(), "Run a scene");
        // The alpha sits on the content view, so title and icon fade together without being set
        // one by one.
        EXPECT_NEAR(cell->contentView()->alpha(), available ? 1.0 : 0.4, 1e-6);
        EXPECT_EQ(cell->arrowImageView()->isHidden(), !available);
        EXPECT_EQ(cell->warningImageView()->isHidden(), available);
    }
    // A 16 point icon with a 16 point margin: x is 375 - 16 - 16 = 343, and y is (56 - 16) / 2 =
    // 20, the middle of the row.
    EXPECT_EQ(cell->warningImageView()->frame(), CGRect::make(375 - 16 - 16, 20, 16, 16));
    EXPECT_DOUBLE_EQ(cell->arrowImageView()->frame().maxX(), 375 - 16);
    // The loop ended with the row available and its arrow shown, so it is this call that hides it.
    cell->setArrowHidden(true);
    EXPECT_TRUE(cell->arrowImageView()->isHidden());
}

} // namespace
