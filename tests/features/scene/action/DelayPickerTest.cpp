// The delay picker as the editor and the guide open it: its wheels' start,
// the five-hour rule, the refusal of no delay, and the delay action it
// hands back in place, at the end, or to the guide.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/core/UIColorJVHex.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "tests/features/scene/action/SceneActionFixture.h"

namespace {

using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;

class DelayPicker : public SceneActionFixture {
protected:
    void SetUp() override
    {
        SceneActionFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto session = JVSceneEditManager::sharedInstance();
        session->initialNewSceneModel();
        lamp = JarvoSmartSceneActionModel::fromJSON(switchAction(kLamp, true));
        stored = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
            { "executorProperty", Value::dict({ { "minutes", "90" }, { "seconds", "15" } }) } }));
        session->addAction(lamp, -1);
        session->addAction(stored, -1);
        nav->setViewControllers({ std::make_shared<UIViewController>() }, false);
        settle();
    }
    void TearDown() override
    {
        JVAddSceneGuideManager::sharedInstance()->clearData();
        SceneActionFixture::TearDown();
    }
    static std::shared_ptr<JVSelectDelayViewController> picker() { return top<JVSelectDelayViewController>(); }
    // The title the wheel draws on its selected row.
    static std::shared_ptr<UILabel> selectedTitle(const std::shared_ptr<UIPickerView>& wheel)
    {
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(wheel->viewForRow_forComponent(wheel->selectedRowInComponent(0), 0));
        return cell ? cell->textLabel() : nullptr;
    }
    // The wheel's shown number, read from its selected row.
    static long shown(const std::shared_ptr<UIPickerView>& wheel)
    {
        auto title = selectedTitle(wheel);
        return title ? std::stol(title->visibleText()) : -1;
    }
    static std::vector<Value> delays()
    {
        std::vector<Value> out;
        for (const auto& a : JVSceneEditManager::sharedInstance()->currentSceneModel()->actions)
            if (a->actionExecutor == "delay")
                out.push_back(a->executorProperty);
        return out;
    }
    ActionPtr lamp, stored;
};

} // namespace

// A new delay starts at one minute and is appended; a chosen 2 h 5 min 3 s
// folds its hours into the minutes.
TEST_F(DelayPicker, ANewDelayStartsAtOneMinuteAndFoldsItsHoursIntoTheMinutes)
{
    struct Case {
        const char* name;
        long hourRow, minuteRow, secondRow;
        Value stored;
    } cases[] = {
        { "as it opens", -1, -1, -1, Value::dict({ { "minutes", "1" }, { "seconds", "0" } }) },
        { "2 h 5 min 3 s", 32, 305, 303, Value::dict({ { "minutes", "125" }, { "seconds", "3" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JVSmartSceneUtil::gotoSelectDelayTimeForHomeIndexScene();
        settle();
        auto delay = picker();
        ASSERT_TRUE(delay);
        EXPECT_EQ(delay->rowNumber(), -1);
        EXPECT_EQ(shown(delay->hourPicker()), 0);
        EXPECT_EQ(shown(delay->minutePicker()), 1);
        EXPECT_EQ(shown(delay->secondPicker()), 0);
        // Each wheel draws its numbers large in the page's ink; the minutes two-digit.
        for (const auto& wheel : { delay->hourPicker(), delay->minutePicker(), delay->secondPicker() }) {
            auto title = selectedTitle(wheel);
            ASSERT_TRUE(title);
            EXPECT_EQ(title->visibleText(), wheel == delay->minutePicker() ? "01" : wheel == delay->hourPicker() ? "0" : "00");
            NSTextAttributes drawn = title->attributedText().attributesAtIndex(0);
            ASSERT_TRUE(drawn.font && drawn.foregroundColor);
            EXPECT_DOUBLE_EQ(drawn.font->pointSize(), 30);
            EXPECT_TRUE(drawn.foregroundColor->isEqual(*JV_HexColor(0x22242C)));
        }
        for (auto [wheel, row] : { std::pair { delay->hourPicker(), c.hourRow }, std::pair { delay->minutePicker(), c.minuteRow },
                 std::pair { delay->secondPicker(), c.secondRow } })
            if (row >= 0) {
                wheel->selectRow_inComponent_animated(row, 0, false);
                delay->pickerView_didSelectRow_inComponent(*wheel, row, 0);
            }
        std::size_t before = delays().size();
        ASSERT_TRUE(tap("setaction_delay_next"));
        ASSERT_EQ(delays().size(), before + 1);
        EXPECT_EQ(delays().back(), c.stored);
        EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->actions.back()->entityId, "delay");
    }
}

// The editor opens a saved delay on its hours, minutes and seconds, and
// Next puts it back where it stood; without stored seconds it starts at
// the default, without stored minutes at none.
TEST_F(DelayPicker, ASavedDelayOpensOnItsTimeAndIsReplacedWhereItStands)
{
    JVSceneActionPickers::editAction(stored, 1);
    settle();
    auto delay = picker();
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->rowNumber(), 1);
    EXPECT_EQ(shown(delay->hourPicker()), 1);
    EXPECT_EQ(shown(delay->minutePicker()), 30);
    EXPECT_EQ(shown(delay->secondPicker()), 15);
    ASSERT_TRUE(tap("setaction_delay_next"));
    const auto& actions = JVSceneEditManager::sharedInstance()->currentSceneModel()->actions;
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], lamp);
    EXPECT_NE(actions[1], stored) << "a new record in its place";
    EXPECT_EQ(actions[1]->executorProperty, Value::dict({ { "minutes", "90" }, { "seconds", "15" } }));

    auto noSeconds = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
        { "executorProperty", Value::dict({ { "minutes", "90" } }) } }));
    JVSceneActionPickers::editAction(noSeconds, 1);
    settle();
    ASSERT_TRUE(picker());
    EXPECT_EQ(shown(picker()->hourPicker()), 0);
    EXPECT_EQ(shown(picker()->minutePicker()), 1);
    EXPECT_EQ(shown(picker()->secondPicker()), 0);

    // Seconds alone: no minutes, so none.
    auto secondsOnly = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
        { "executorProperty", Value::dict({ { "seconds", "15" } }) } }));
    JVSceneActionPickers::editAction(secondsOnly, 1);
    settle();
    ASSERT_TRUE(picker());
    EXPECT_EQ(shown(picker()->hourPicker()), 0);
    EXPECT_EQ(shown(picker()->minutePicker()), 0);
    EXPECT_EQ(shown(picker()->secondPicker()), 15);
}

// At five hours the minute and second wheels hold one "00" row; back at
// four they turn again from 0.
TEST_F(DelayPicker, FiveHoursLeaveTheMinutesAndSecondsAtZero)
{
    JVSmartSceneUtil::gotoSelectDelayTimeForHomeIndexScene();
    settle();
    auto delay = picker();
    ASSERT_TRUE(delay);
    delay->pickerView_didSelectRow_inComponent(*delay->secondPicker(), 320, 0);
    for (auto [row, rows] : { std::pair { 35L, 1L }, std::pair { 34L, 600L } }) {
        SCOPED_TRACE(row % 6);
        delay->hourPicker()->selectRow_inComponent_animated(row, 0, false);
        delay->pickerView_didSelectRow_inComponent(*delay->hourPicker(), row, 0);
        EXPECT_EQ(delay->minutePicker()->numberOfRowsInComponent(0), rows);
        EXPECT_EQ(delay->secondPicker()->numberOfRowsInComponent(0), rows);
        EXPECT_EQ(delay->minutes().value_or(""), "0");
        EXPECT_EQ(delay->seconds().value_or(""), "0");
        EXPECT_EQ(shown(delay->minutePicker()), 0);
        EXPECT_EQ(shown(delay->secondPicker()), 0);
    }
    ASSERT_TRUE(tap("setaction_delay_next"));
    EXPECT_EQ(delays().back(), Value::dict({ { "minutes", "240" }, { "seconds", "0" } }));
}

// No delay at all is refused, the picker stays; in the guide the delay is
// the guide's only task whatever the position it was opened for.
TEST_F(DelayPicker, NoDelayIsRefusedAndInTheGuideTheDelayIsTheOnlyTask)
{
    JVSmartSceneUtil::gotoSelectDelayTimeForHomeIndexScene();
    settle();
    auto delay = picker();
    ASSERT_TRUE(delay);
    delay->minutePicker()->selectRow_inComponent_animated(300, 0, false);
    delay->pickerView_didSelectRow_inComponent(*delay->minutePicker(), 300, 0);
    ASSERT_TRUE(tap("setaction_delay_next"));
    EXPECT_TRUE(UITestDriver::findViewWithText("The delay cannot be zero")) << UITestDriver::viewDump();
    EXPECT_EQ(picker(), delay);
    EXPECT_EQ(delays().size(), 1u);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    struct Watch : JVAddSceneGuideManagerDataChangeDelegate {
        std::vector<Value> handed;
        void JVAddSceneGuideManager_didChangeActions(JVAddSceneGuideManager&,
            const std::optional<JVAddSceneGuideManager::Actions>& actions) override
        {
            for (const auto& a : actions.value_or(JVAddSceneGuideManager::Actions {}))
                handed.push_back(a->executorProperty);
        }
    };
    auto guide = std::make_shared<JVAddSmartGuidViewController>();
    auto inGuide = std::make_shared<JVSelectDelayViewController>();
    inGuide->setRowNumber(0);
    nav->setViewControllers({ std::make_shared<UIViewController>(), guide, inGuide }, false);
    settle();
    JVAddSceneGuideManager::sharedInstance()->setSelectedActions(JVAddSceneGuideManager::Actions { lamp });
    auto watch = std::make_shared<Watch>();
    JVAddSceneGuideManager::sharedInstance()->setDelegate(watch);
    ASSERT_TRUE(tap("setaction_delay_next"));
    JVAddSceneGuideManager::sharedInstance()->setDelegate(guide);
    settle();
    EXPECT_EQ(watch->handed, std::vector<Value> { Value::dict({ { "minutes", "1" }, { "seconds", "0" } }) });
    const auto& actions = JVSceneEditManager::sharedInstance()->currentSceneModel()->actions;
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], lamp) << "the position is not used in the guide";
    EXPECT_EQ(actions[1], stored);
}
