/*
 * Runs alerts and action sheets through real presentation: a host controller presents them,
 * UITestDriver taps and types, and the manual clock carries the animations to their end. Each
 * presentation or dismissal needs a clock advance before its result can be checked, because an
 * action's handler waits until the alert is gone. The handlers write to local variables of the
 * test, so what ran, and in which order, can be compared afterwards.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

class Host : public UIViewController {
public:
    // Counts how often the host is told that it goes away; an alert shown over it must leave this
    // at zero.
    void viewWillDisappear(bool) override { ++disappearances; }
    int disappearances { 0 };
};

struct AlertTests : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        // Clears the shared application before the window is made, so one set earlier in the same
        // process does not carry over into this test.
        UIApplication::setSharedApplication(nullptr);
        window = uikit_test::makeKeyWindow();
        host = std::make_shared<Host>();
        window->setRootViewController(host);
    }
    void TearDown() override { window->setRootViewController(nullptr); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Host> host;
};

} // namespace

TEST_F(AlertTests, AnActionDismissesTheAlertThenRunsItsHandler)
{
    std::vector<std::string> ran;
    // Starts as true so that the check at the end fails if the handler never runs, as well as if
    // it runs too early.
    bool stillPresentedWhenRun = true;
    auto alert = UIAlertController::alertControllerWithTitle("Delete device?", "It will leave every scene.", UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyle::Cancel, [&](UIAlertAction&) { ran.push_back("cancel"); }));
    alert->addAction(UIAlertAction::actionWithTitle("Delete", UIAlertActionStyle::Destructive, [&](UIAlertAction& a) {
        ran.push_back(*a.title());
        stillPresentedWhenRun = host->presentedViewController() != nullptr;
    }));
    host->presentViewController(alert, true);
    clock->advance(1);
    EXPECT_EQ(host->disappearances, 0) << "the screen below stays";
    auto text = UITestDriver::viewDump();
    EXPECT_NE(text.find("Delete device?"), std::string::npos);
    EXPECT_NE(text.find("It will leave every scene."), std::string::npos);
    // Buttons are looked up by the action object; the indices follow the order in which the
    // actions were added.
    auto cancel = alert->buttonForAction(alert->actions()[0].get());
    auto destroy = alert->buttonForAction(alert->actions()[1].get());
    EXPECT_LT(cancel->frame().minX(), destroy->frame().minX()) << "two actions side by side, cancel on the left";
    EXPECT_EQ(cancel->frame().minY(), destroy->frame().minY());

    ASSERT_TRUE(UITestDriver::tapViewWithText("Delete"));
    EXPECT_TRUE(ran.empty()) << "the handler waits for the dismissal";
    // The tap above has begun the dismissal; this second lets it finish, and the handler runs
    // within it.
    clock->advance(1);
    EXPECT_EQ(ran, (std::vector<std::string> { "Delete" }));
    EXPECT_FALSE(stillPresentedWhenRun);
    EXPECT_EQ(alert->viewIfLoaded()->superview(), nullptr);
}

TEST_F(AlertTests, TextFieldsTakeTypingAndDisabledActionsDoNothing)
{
    std::string entered;
    auto alert = UIAlertController::alertControllerWithTitle("Rename", std::nullopt, UIAlertControllerStyle::Alert);
    alert->addTextFieldWithConfigurationHandler([](UITextField& f) { f.setPlaceholder("Name"); });
    // The handler reads the field when it runs, not when the action is made, so it sees the text
    // typed in between.
    auto save = UIAlertAction::actionWithTitle("Save", UIAlertActionStyle::Default,
        [&](UIAlertAction&) { entered = alert->textFields()[0]->text(); });
    save->setEnabled(false);
    alert->addAction(save);
    host->presentViewController(alert, true);
    clock->advance(1);
    ASSERT_EQ(alert->textFields().size(), 1u);
    // The test never taps the field: it has to hold the focus once the alert is up, or typeText
    // would have no field to type into.
    EXPECT_TRUE(alert->textFields()[0]->isFirstResponder());
    ASSERT_TRUE(UITestDriver::typeText("Lamp"));
    // The tap reports success because the button was found and hit, even though the disabled
    // action neither runs nor dismisses the alert.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    clock->advance(1);
    EXPECT_EQ(entered, "") << "disabled";
    EXPECT_EQ(host->presentedViewController(), alert);
    // Enabling the action while the alert is on screen must reach the button already shown, and
    // the text typed earlier must still be there.
    save->setEnabled(true);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    clock->advance(1);
    EXPECT_EQ(entered, "Lamp");
}

TEST_F(AlertTests, ASheetSitsAtTheBottomAndATapOutsideCancelsIt)
{
    std::vector<std::string> ran;
    auto sheet = UIAlertController::alertControllerWithTitle(std::nullopt, std::nullopt, UIAlertControllerStyle::ActionSheet);
    for (auto* title : { "Camera", "Album" })
        sheet->addAction(UIAlertAction::actionWithTitle(title, UIAlertActionStyle::Default, [&](UIAlertAction& a) { ran.push_back(*a.title()); }));
    EXPECT_TRUE(sheet->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyle::Cancel, [&](UIAlertAction&) { ran.push_back("cancel"); })));
    // The refused action is not added, so the sheet keeps three: Camera at 0, Album at 1 and
    // Cancel at 2, the indices used below.
    EXPECT_FALSE(sheet->addAction(UIAlertAction::actionWithTitle("Cancel 2", UIAlertActionStyle::Cancel, nullptr))) << "one cancel action";
    EXPECT_EQ(sheet->textFields().size(), 0u);
    host->presentViewController(sheet, true);
    clock->advance(1);
    auto cancel = sheet->buttonForAction(sheet->actions()[2].get());
    auto album = sheet->buttonForAction(sheet->actions()[1].get());
    // Both frames are converted to window coordinates, since the two buttons need not share a
    // superview and their own frames could not be compared.
    CGRect cancelInWindow = cancel->convertRect_toView(cancel->bounds(), window.get());
    CGRect albumInWindow = album->convertRect_toView(album->bounds(), window.get());
    EXPECT_GT(cancelInWindow.minY(), albumInWindow.maxY()) << "cancel apart, at the bottom";
    EXPECT_LE(cancelInWindow.maxY(), window->bounds().maxY() - window->safeAreaInsets().bottom);

    // This point lies outside the sheet's buttons. The tap counts as choosing the cancel action,
    // so its handler runs and not just the dismissal.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 180, 200 }));
    clock->advance(1);
    EXPECT_EQ(ran, (std::vector<std::string> { "cancel" }));
    EXPECT_EQ(host->presentedViewController(), nullptr);
}
