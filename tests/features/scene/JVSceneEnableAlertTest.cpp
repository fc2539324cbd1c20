// The question after a new automation is saved: its title, No and a bold
// Yes, and exactly one answer from the button tapped.

#include <gtest/gtest.h>

#include "features/scene/edit/JVSceneSaver.h"
#include "platform/uikit/graphics/UIFont.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "uikit/core/alert/JVAlertAction.h"

using SceneEnableAlert = SceneTabFixture;

TEST_F(SceneEnableAlert, AsksNoOrABoldYesAndAnswersOnceWithTheButtonTapped)
{
    struct Case {
        const char* button;
        bool answer;
    };
    for (const Case& c : { Case { "No", false }, Case { "Yes", true } }) {
        SCOPED_TRACE(c.button);
        std::vector<bool> answers;
        auto alert = JVSceneSaver::showEnableAlert([&](bool yes) { answers.push_back(yes); });
        settle();
        ASSERT_TRUE(UITestDriver::findViewWithText("The automation is saved. Turn it on now?")) << UITestDriver::viewDump();
        ASSERT_EQ(alert->actions().size(), 2u);
        EXPECT_EQ(alert->actions()[0]->title(), "No");
        EXPECT_FALSE(alert->actions()[0]->titleFont() && alert->actions()[0]->titleFont()->isBold());
        EXPECT_EQ(alert->actions()[1]->title(), "Yes");
        ASSERT_TRUE(alert->actions()[1]->titleFont());
        EXPECT_TRUE(alert->actions()[1]->titleFont()->isBold());
        EXPECT_EQ(alert->actions()[1]->titleFont()->pointSize(), 16);
        auto black = alert->actions()[1]->titleColor();
        ASSERT_TRUE(black);
        EXPECT_EQ(black->red() + black->green() + black->blue(), 0);
        EXPECT_TRUE(answers.empty()) << "nothing answered before a tap";
        ASSERT_TRUE(UITestDriver::tapViewWithText(c.button));
        settle();
        EXPECT_EQ(answers, std::vector<bool> { c.answer });
        EXPECT_FALSE(UITestDriver::findViewWithText("The automation is saved. Turn it on now?")) << "the question goes";
        // A second press of the same action, as a double tap would, answers nothing more.
        alert->actions()[c.answer ? 1 : 0]->alertAction()();
        EXPECT_EQ(answers.size(), 1u);
    }
}
