/*
 * Drives a label that offers a one-item copy menu, and reads the shared menu and pasteboard to see
 * what each tap did. The fixture puts the label in a key window; a tap makes it first responder
 * and opens the menu, and a tap on the menu's button writes the label's text. The menu and the
 * pasteboard are reached through process-wide accessors, so the fixture clears them instead of
 * relying on a fresh object for each test.
 */
#include <gtest/gtest.h>

#include "features/devicedetail/ui/JVMenuLabel.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

namespace {

struct MenuLabelTest : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        label = JVMenuLabel::make();
        label->setText("vdevo123456");
        // Starting at y = 300 leaves room above the label, which the first test needs when it
        // expects the menu there; the last test moves the label to y = 0 to take that room away.
        label->setFrame(CGRectMake(40, 300, 200, 24));
        window->addSubview(label);
        UIPasteboard::generalPasteboard().setString(std::nullopt);
    }
    void TearDown() override
    {
        // The menu goes and pending work runs out while the label and window are still held; their
        // references are dropped only after that.
        UIMenuController::sharedMenuController().hideMenu();
        UIPasteboard::generalPasteboard().setString(std::nullopt);
        NSRunLoop::runUntilIdle();
        label = nullptr;
        window = nullptr;
    }
    // Gives the button only when the menu view has exactly one subview. No menu, several items or
    // a subview of another type all give null, so a test that asserts the result checks the count
    // as well.
    std::shared_ptr<UIButton> menuItem()
    {
        auto bar = UIMenuController::sharedMenuController().menuView();
        if (!bar || bar->subviews().size() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<UIButton>(bar->subviews().front());
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVMenuLabel> label;
};

} // namespace

// A single tap opens the menu over the label with its one item; the item
// copies the label's text and the menu goes.
TEST_F(MenuLabelTest, ATapOffersCopyAndCopyPutsTheTextOnThePasteboard)
{
    testsupport::ScopedAppTexts texts;
    ASSERT_TRUE(UITestDriver::tapView(*label));
    auto& menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_TRUE(label->isFirstResponder());
    auto item = menuItem();
    ASSERT_TRUE(item) << "exactly one item";
    EXPECT_EQ(item->titleLabel()->text(), "Copy");
    // y grows downwards, so a menu above the label has its lower edge at 300 or less.
    CGRect bar = menu.menuView()->frame();
    EXPECT_LE(bar.maxY(), label->frame().minY()) << "the menu stands over the label";

    // A second tap while it shows keeps the same menu.
    auto shown = menu.menuView();
    ASSERT_TRUE(UITestDriver::tapView(*label));
    EXPECT_EQ(menu.menuView(), shown);

    ASSERT_TRUE(UITestDriver::tapView(*item));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("vdevo123456"));
    EXPECT_FALSE(menu.isMenuVisible());
}

TEST_F(MenuLabelTest, AnEmptyLabelCopiesNothingAndOnlyCopyIsPerformed)
{
    UIPasteboard::generalPasteboard().setString("kept");
    label->setText("");
    // Read after "kept" is written, so an equal count later rules out even a rewrite of the same
    // text.
    long before = UIPasteboard::generalPasteboard().changeCount();
    ASSERT_TRUE(UITestDriver::tapView(*label));
    auto item = menuItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(UITestDriver::tapView(*item));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("kept"));
    EXPECT_EQ(UIPasteboard::generalPasteboard().changeCount(), before);

    struct Case {
        const char* action;
        bool performs;
    };
    for (const Case& c : { Case { "customCopy:", true }, Case { "copy:", false }, Case { "paste:", false },
             Case { "select:", false }, Case { "", false } })
        EXPECT_EQ(label->canPerformMenuAction(c.action), c.performs) << c.action;
}

// The menu answers for the first responder only: one that performs none of
// the items shows no menu, and a label at the window's top gets it below.
TEST_F(MenuLabelTest, TheMenuShowsOnlyWhatTheFirstResponderPerformsAndKeepsInsideTheWindow)
{
    auto field = std::make_shared<UITextField>();
    field->setFrame(CGRectMake(40, 400, 200, 30));
    window->addSubview(field);
    // The field takes first responder, so the menu asks the field about the item although it is
    // shown from the label's view.
    ASSERT_TRUE(field->becomeFirstResponder());
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({ { "Copy", JVMenuLabel::kCopyAction } });
    menu.showMenuFromView_rect(*label, label->bounds());
    EXPECT_FALSE(menu.isMenuVisible()) << "the field performs no item";

    // The label now covers y 0 to 24, so the menu has to start at 24 or lower.
    label->setFrame(CGRectMake(0, 0, 120, 24));
    label->longPress();
    ASSERT_TRUE(menu.isMenuVisible());
    CGRect bar = menu.menuView()->frame();
    EXPECT_GE(bar.minY(), label->frame().maxY()) << "no room above: the menu goes below";
    EXPECT_GE(bar.minX(), 0);
    EXPECT_LE(bar.maxX(), window->bounds().maxX());

    // Off its window, the label shows nothing.
    menu.hideMenu();
    label->removeFromSuperview();
    label->longPress();
    EXPECT_FALSE(menu.isMenuVisible());
}
