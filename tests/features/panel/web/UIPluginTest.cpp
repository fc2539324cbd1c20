// plugin.ui on a trusted page: the spinner and toast on the container's
// view, the alert and action sheet answering the tapped index, and the
// time and date pickers answering the chosen moment; every call answers
// once, when the user chose.

#include <gtest/gtest.h>

#include "features/panel/web/plugins/JVHybridUIPlugin.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/panel/web/WebPageFixture.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/core/JVProgressHUD.h"

namespace {

using UIPluginTest = webtest::ShownPageTest;
using webtest::shownAlert;

// Titles in the order the alert keeps its buttons. A button with no title still adds an entry, so
// the result can be compared by length as well as by text.
std::vector<std::string> uiButtonTitles(const JVAlertView& alert)
{
    std::vector<std::string> out;
    for (auto& button : alert.alertBtns())
        out.push_back(button->currentTitle().value_or(""));
    return out;
}

// The first view of a kind inside a view (an alert shown in the page, the picker in it).
template<class T> std::shared_ptr<T> findInside(const std::shared_ptr<UIView>& view)
{
    // Depth first: a direct subview is tested, then everything below it, before its next sibling.
    // The starting view is never tested, and the cast also accepts subclasses of T. Nothing found
    // gives null, which the picker test uses to see that the picker has gone.
    for (auto& sub : view->subviews()) {
        if (auto found = std::dynamic_pointer_cast<T>(sub))
            return found;
        if (auto found = findInside<T>(sub))
            return found;
    }
    return nullptr;
}


TEST_F(UIPluginTest, SpinnerAndToastShowOnThePageAndBadArgumentsAreRefused)
{
    // The last argument is the total number of answers the page should hold by then, since
    // window.answers keeps growing while the page stays loaded. Each further call in this test
    // therefore passes one more.
    EXPECT_EQ(askAndWait(*container, R"("plugin.ui.spin", true)", 1).toJSON(), R"({"success":true})");
    auto spinner = JVProgressHUD::HUDForView(container->view());
    ASSERT_TRUE(spinner);
    askAndWait(*container, R"("plugin.ui.spin", true)", 2);
    EXPECT_EQ(JVProgressHUD::allHUDForView(container->view()).size(), 1u) << "a new spinner replaces the old one";
    askAndWait(*container, R"("plugin.ui.spin", false)", 3);
    settle();
    EXPECT_TRUE(JVProgressHUD::allHUDForView(container->view()).empty());
    // With no argument the call must still be answered: askAndWait fails unless a fourth answer
    // arrives. What that answer says is not checked.
    askAndWait(*container, R"("plugin.ui.spin")", 4);

    EXPECT_EQ(askAndWait(*container, R"("plugin.ui.toast", "Saved")", 5).toJSON(), R"({"success":true})");
    auto toast = JVProgressHUD::HUDForView(container->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->userMessage(), "Saved");
    // This moves the manual clock 2.5 seconds on, so the toast's own timer runs out without a real
    // wait.
    settle(2.5);
    EXPECT_TRUE(JVProgressHUD::allHUDForView(container->view()).empty()) << "the toast goes by itself";

    struct Case {
        const char* call;
        const char* answer;
    };
    // Each refusal gives code 1202, but the message depends on the level that failed: an argument
    // that is no object, or an actions entry that is no list of strings. One wrong element, the 2
    // beside "A", refuses the whole list.
    const Case refused[] = {
        { R"("plugin.ui.toast", 5)", R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { R"("plugin.ui.alert", "x")", R"({"errorCode":1202,"errorMsg":"param is not a Object.","success":false})" },
        { R"("plugin.ui.sheet")", R"({"errorCode":1202,"errorMsg":"param is not a Object.","success":false})" },
        { R"("plugin.ui.alert", {actions: ["A", 2]})", R"({"errorCode":1202,"errorMsg":"param.actions is invalid.","success":false})" },
        { R"("plugin.ui.sheet", {actions: "A"})", R"({"errorCode":1202,"errorMsg":"param.actions is invalid.","success":false})" },
    };
    // Five answers are already on the page. The count is raised before each call, so the first
    // refused case waits for the sixth answer and the last for the tenth.
    std::size_t count = 5;
    for (const auto& c : refused)
        EXPECT_EQ(askAndWait(*container, c.call, ++count).toJSON(), c.answer) << c.call;
    // A refusal must also leave the screen alone: neither an alert window nor a presented sheet
    // may have come up.
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(container->presentedViewController(), nullptr);
}

TEST_F(UIPluginTest, AlertAndSheetAnswerTheTappedIndexOnce)
{
    // Sent with run and not askAndWait, because the answer comes only after a tap and waiting here
    // would time out. The trailing 1 becomes the script's value in place of what ask returns, so a
    // missing bridge would show up as the alert never appearing.
    run(*container, R"(ask("plugin.ui.alert", {title: "Remove the plug?", message: "It leaves every scene.", actions: ["Keep", "Remove"]}), 1)");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    // The alert exists before its animation is over; the snapshot and the tap need it at rest.
    settle();
    auto alert = shownAlert();
    EXPECT_EQ(uiButtonTitles(*alert), (std::vector<std::string> { "Keep", "Remove", "Cancel" })) << "stacked, cancel last";
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/web/reference", "ui_alert"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Remove"));
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 1; }));
    // The answer is the zero-based place in actions, not a title: "Remove" is the second entry, so
    // data is 1.
    EXPECT_EQ(answers(*container)[0].toJSON(), R"({"data":1,"success":true})");
    settle();

    // An empty object is valid, unlike a missing or non-object argument. It leaves only the cancel
    // button, whose index is -1 because it is not part of actions.
    run(*container, R"(ask("plugin.ui.alert", {}), 1)");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    settle();
    EXPECT_EQ(uiButtonTitles(*shownAlert()), std::vector<std::string> { "Cancel" });
    shownAlert()->alertBtns()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 2; }));
    EXPECT_EQ(answers(*container)[1].toJSON(), R"({"data":-1,"success":true})");
    settle();

    struct Case {
        const char* tap;
        const char* answer;
    };
    // The cancel title answers -1 even when the page names it, and the others answer their place
    // in actions, so "A" gives 0 and "B" gives 1.
    const Case taps[] = { { "Close", R"({"data":-1,"success":true})" }, { "A", R"({"data":0,"success":true})" },
        { "B", R"({"data":1,"success":true})" } };
    // The two alert answers are still in the page's array, so the sheets bring the third, fourth
    // and fifth. Inside the loop count is both the number of older answers and the index of the
    // newest one.
    std::size_t count = 2;
    for (const auto& c : taps) {
        run(*container, R"(ask("plugin.ui.sheet", {title: "Plug", cancel: "Close", actions: ["A", "B"]}), 1)");
        ASSERT_TRUE(waitFor([&] { return container->presentedViewController() != nullptr; }));
        settle();
        auto sheet = std::dynamic_pointer_cast<UIAlertController>(container->presentedViewController());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->preferredStyle(), UIAlertControllerStyle::ActionSheet);
        // Only the first round has count at 2. The sheet looks the same in each round, so one
        // snapshot is enough.
        if (count == 2) {
            EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/web/reference",
                "ui_sheet"));
        }
        // The action is run by its title. If no title matched, the sheet would stay up and the
        // wait below would fail, naming the tap.
        for (auto& action : sheet->actions())
            if (action->title() == c.tap)
                sheet->performAction(action);
        settle();
        ASSERT_TRUE(waitFor([&] { return answers(*container).count() == count + 1; })) << c.tap;
        EXPECT_EQ(answers(*container)[count].toJSON(), c.answer) << c.tap;
        ++count;
    }
    // One more pass lets a late second answer arrive before the total is compared; it would raise
    // the count above 5.
    settle();
    EXPECT_EQ(answers(*container).count(), count) << "one answer per call";
}

TEST_F(UIPluginTest, PickersAnswerTheChosenMomentOrFailWhenCancelled)
{
    struct Case {
        const char* call;
        UIDatePickerMode mode;
    };
    const Case pickers[] = { { R"(ask("plugin.ui.timePicker"), 1)", UIDatePickerMode::Time },
        { R"(ask("plugin.ui.datePicker"), 1)", UIDatePickerMode::Date } };
    std::size_t count = 0;
    for (const auto& c : pickers) {
        // Each picker is cancelled first and confirmed second, which makes four rounds and four
        // answers in the same page.
        for (bool confirm : { false, true }) {
            run(*container, c.call);
            // The picker is placed somewhere inside the container's own view, so it is searched
            // for there and not through presentedViewController.
            ASSERT_TRUE(waitFor([&] { return findInside<UIDatePicker>(container->view()) != nullptr; })) << c.call;
            settle();
            auto picker = findInside<UIDatePicker>(container->view());
            EXPECT_EQ(picker->datePickerMode(), c.mode);
            ASSERT_TRUE(UITestDriver::findViewWithText("Cancel") && UITestDriver::findViewWithText("OK"));
            // Set in both rounds, so cancelling must fail even though a moment was picked. The
            // value is in seconds and the answer in milliseconds: 1700003600 comes back as
            // 1700003600000.
            picker->setDate(NSDate::dateWithTimeIntervalSince1970(1'700'003'600));
            ASSERT_TRUE(UITestDriver::tapViewWithText(confirm ? "OK" : "Cancel"));
            ASSERT_TRUE(waitFor([&] { return answers(*container).count() == count + 1; })) << c.call;
            // Cancelling is a failure here, with code 2001, whereas cancelling an alert or sheet
            // is a success with data -1.
            EXPECT_EQ(answers(*container)[count].toJSON(),
                confirm ? R"({"data":{"time":1700003600000},"success":true})" : R"({"errorCode":2001,"errorMsg":"","success":false})")
                << c.call;
            ++count;
            settle();
            // The next round waits for a picker to appear, and one left over from this round would
            // satisfy that wait too early.
            EXPECT_EQ(findInside<UIDatePicker>(container->view()), nullptr) << "the picker went away";
        }
    }
}

} // namespace
