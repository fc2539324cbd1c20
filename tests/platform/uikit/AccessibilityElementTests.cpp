/*
 * Checks that a view marked as an accessibility element is read as one label made from what it
 * holds, and that its parts then drop out of label lookups. The fixture puts one row of nested
 * views into a key window. The tests flip the element flag on the row or on its button, then
 * compare the label that is read with what UITestDriver finds by that label. The row and the
 * button are kept as members because lookups are compared by identity, not by text alone.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// A notice row as a list shows it: a title, a note, a picture-only button
// named by its label, and a hidden hint.
struct AccessibilityElement : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        window = uikit_test::makeKeyWindow();
        row = std::make_shared<UIView>(CGRect::make(0, 100, 320, 60));
        window->addSubview(row);
        auto title = std::make_shared<UILabel>(CGRect::make(10, 5, 200, 20));
        title->setText("Push");
        auto note = std::make_shared<UILabel>(CGRect::make(10, 30, 200, 20));
        note->setText("Sent to the app");
        // Both labels sit one level below the row, so reading the row has to go down through a
        // plain container and not just over its direct children.
        auto texts = std::make_shared<UIView>(CGRect::make(0, 0, 220, 60));
        texts->addSubview(title);
        texts->addSubview(note);
        row->addSubview(texts);
        buy = UIButton::buttonWithType(UIButtonType::Custom);
        buy->setFrame(CGRect::make(260, 10, 40, 40));
        // The button has no title, so this label is all it can add to the row's text.
        buy->setAccessibilityLabel("Buy");
        row->addSubview(buy);
        auto hint = std::make_shared<UILabel>(CGRect::make(10, 50, 200, 10));
        hint->setText("Hint");
        hint->setHidden(true);
        row->addSubview(hint);
    }
    void TearDown() override
    {
        // Hidden before the reference is dropped, so the window no longer shows even if something
        // else still holds it.
        window->setHidden(true);
        window.reset();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> row;
    std::shared_ptr<UIButton> buy;
};

} // namespace

TEST_F(AccessibilityElement, ARowThatIsOneElementReadsWhatItHoldsAndHidesItsPartsFromLabelLookups)
{
    // As plain views, the button is found by its label and the row by none.
    EXPECT_FALSE(jv_isAccessibilityElement(*row));
    EXPECT_EQ(jv_accessibilityReadLabel(*row), "");
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel("Buy"), buy);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityLabel("Push, Sent to the app, Buy"));

    jv_setIsAccessibilityElement(*row, true);
    EXPECT_TRUE(jv_isAccessibilityElement(*row));
    EXPECT_EQ(jv_accessibilityReadLabel(*row), "Push, Sent to the app, Buy") << "the visible parts in order, the hidden hint left out";
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel("Push, Sent to the app, Buy"), row);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityLabel("Buy")) << "a part of an element is no element of its own";
    EXPECT_TRUE(UITestDriver::findViewsWithAccessibilityLabel("Buy").empty());
    EXPECT_EQ(jv_enclosingAccessibilityElement(*buy), row.get());
    // The search for an enclosing element starts above the view it is given: the row is an element
    // itself and still gets null.
    EXPECT_EQ(jv_enclosingAccessibilityElement(*row), nullptr);
    // What the row shows is still seen and tapped through the row.
    EXPECT_TRUE(UITestDriver::findViewWithText("Sent to the app"));

    // The row's own label is what it reads, once it has one.
    row->setAccessibilityLabel("Push notice");
    EXPECT_EQ(jv_accessibilityReadLabel(*row), "Push notice");
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel("Push notice"), row);

    // Both changes are undone, the label and the flag, which brings the row back to the state it
    // had at the start of the test.
    row->setAccessibilityLabel("");
    jv_setIsAccessibilityElement(*row, false);
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel("Buy"), buy) << "cleared, the parts are found again";
    EXPECT_EQ(jv_accessibilityReadLabel(*row), "");
}

TEST_F(AccessibilityElement, AnElementInsideAnElementIsReadOnlyAsPartOfTheOuter)
{
    // The button is marked first and is still found, as nothing above it is an element yet. Once
    // the row is marked too, the button's own flag is still set but no longer makes it findable.
    jv_setIsAccessibilityElement(*buy, true);
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel("Buy"), buy);
    jv_setIsAccessibilityElement(*row, true);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityLabel("Buy"));
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel("Push, Sent to the app, Buy"), row);
}
