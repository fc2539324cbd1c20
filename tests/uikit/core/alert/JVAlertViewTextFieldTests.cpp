// Text-field alerts: chaining, the save button that follows the first
// field, and the card that moves above the keyboard.

#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"

using namespace alert_test;

TEST_F(AlertTest, FieldsChainWithNextAndDone)
{
    auto alert = JVAlertView::initWithTextFieldAndTitle("Rename", "", 2, nullptr, { "Save" }, "Cancel", nullptr);
    alert->show();
    settle();
    // A reference to the alert's own list, not a copy, so `alert` has to stay alive while the
    // fields are used.
    auto& fields = alert->textFieldsArray();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->returnKeyType(), UIReturnKeyType::Next);
    // The return key depends on the position: every field but the last offers Next. With a single
    // field the first is also the last, so it gets Done, as the second alert below shows.
    EXPECT_EQ(fields[1]->returnKeyType(), UIReturnKeyType::Done);
    EXPECT_TRUE(fields[0]->isFirstResponder()) << "the first field takes focus when the alert has shown";
    ASSERT_TRUE(UITestDriver::typeText("Lamp"));
    // Return moves the focus instead of adding to the text: the next press already goes to the
    // second field, and the first still reads just "Lamp" at the end.
    ASSERT_TRUE(UITestDriver::pressReturn());
    EXPECT_TRUE(fields[1]->isFirstResponder());
    ASSERT_TRUE(UITestDriver::pressReturn());
    EXPECT_FALSE(fields[1]->isFirstResponder()) << "Done hides the keyboard";
    EXPECT_EQ(fields[0]->text(), "Lamp");

    auto single = JVAlertView::initWithTextFieldAndTitle("Name", "", 1, nullptr, { "OK" }, "", nullptr);
    single->show();
    settle();
    EXPECT_EQ(single->textFieldsArray()[0]->returnKeyType(), UIReturnKeyType::Done);
}

TEST_F(AlertTest, SaveFollowsTheFirstFieldAndTheHandlerReadsTheText)
{
    std::string saved;
    // Starts at a value no button has, so an index of 0 for cancel couldn't be mistaken for no
    // answer at all.
    long tapped = -1;
    // Reads the field through the alert it is given and not through a captured pointer, which
    // could make the alert own itself. The text must still be there when the handler runs,
    // although the alert is already closing.
    auto alert = JVAlertView::initWithTextFieldAndTitle("Rename", "", 1, nullptr, { "Save" }, "Cancel",
        [&](const std::shared_ptr<JVAlertView>& a, long index) {
            tapped = index;
            saved = a->textFieldsArray()[0]->text();
        });
    // Set before show(), so that Save is already disabled when the alert appears with an empty
    // field.
    alert->setDisableButtonIfNoText(true);
    alert->show();
    settle();
    auto cancel = alert->alertBtns()[0];
    auto save = alert->alertBtns()[1];
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    // Goes through both changes: the first character enables Save and deleting it disables Save
    // again. The state follows the text on every edit, not just on the first one.
    ASSERT_TRUE(UITestDriver::typeText("K"));
    EXPECT_TRUE(save->isEnabled());
    ASSERT_TRUE(UITestDriver::deleteBackward());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(cancel->isEnabled()) << "cancel is never disabled";
    ASSERT_TRUE(UITestDriver::typeText("Kitchen"));
    ASSERT_TRUE(UITestDriver::tapView(*save));
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(saved, "Kitchen");

    // The text comes from the configuration block and not from typing, so no edit event announces
    // it; the alert has to look at the field's content when it appears.
    auto prefilled = JVAlertView::initWithTextFieldAndTitle("Rename", "", 1,
        [](const std::shared_ptr<JVAlertViewTextField>& f, std::size_t) { f->setText("Lamp"); }, {}, "OK", nullptr);
    prefilled->setDisableButtonIfNoText(true);
    prefilled->show();
    settle();
    ASSERT_EQ(prefilled->alertBtns().size(), 1u);
    EXPECT_TRUE(prefilled->alertBtns()[0]->isEnabled()) << "a pre-filled text counts";
}

TEST_F(AlertTest, TheCardRisesAboveTheKeyboardAndComesBack)
{
    auto alert = JVAlertView::initWithTextFieldAndTitle("Rename", "", 1, nullptr, { "Save" }, "Cancel", nullptr);
    alert->show();
    settle();
    // The field took the focus on its own when the alert had shown, so the keyboard is up without
    // a tap. Its height of 216 is the one the fixture sets.
    ASSERT_TRUE(UIKeyboard::isVisible());
    EXPECT_DOUBLE_EQ(alert->keyboardHeight(), 216);
    CGRect card = alert->contentView()->frame();
    // The card's centre moves from 667 / 2 = 333.5 up to (667 - 216) / 2 = 225.5, which is 108
    // points or half the keyboard's height.
    EXPECT_NEAR(card.midY(), (667.0 - 216) / 2, 0.5) << "centred in the space above the keyboard";
    // Giving up the focus hides the keyboard. The card returns with an animation, so its frame may
    // only be read after settling.
    alert->textFieldsArray()[0]->resignFirstResponder();
    settle();
    EXPECT_DOUBLE_EQ(alert->keyboardHeight(), 0);
    EXPECT_NEAR(alert->contentView()->frame().midY(), 667.0 / 2, 0.5);
}

TEST_F(AlertTest, FieldInsetsFollowLeftViewsAndTheClearButton)
{
    // A bare field without an alert: the insets depend on its bounds and accessory views alone.
    // The steps below build on each other, so every expected value includes the settings made
    // before it.
    JVAlertViewTextField field(CGRect::make(0, 0, 315, 44));
    // 20 points go on each side: 315 - 20 - 20 = 275.
    EXPECT_EQ(field.textRectForBounds(field.bounds()), CGRect::make(20, 0, 275, 44));
    field.setClearButtonMode(UITextFieldViewMode::Always);
    // The clear button takes 20 more on the right and leaves the start alone: 275 - 20 = 255.
    EXPECT_EQ(field.editingRectForBounds(field.bounds()), CGRect::make(20, 0, 255, 44));
    field.setLeftView(std::make_shared<UIView>(CGRect::make(0, 0, 16, 16)));
    // The left view is 16 wide, so the text starts at 40 + 16 = 56 instead of 20.
    EXPECT_EQ(field.textRectForBounds(field.bounds()).minX(), 56) << "40 points plus the left view's width from the edge";
    field.setRightView(std::make_shared<UIView>(CGRect::make(0, 0, 24, 24)));
    // This comes to 195. The clear button's mode is still Always here, but its 20 points are no
    // longer taken off once a right view is set.
    EXPECT_EQ(field.textRectForBounds(field.bounds()).size.width, 315 - 56 - 20 - 24 - 20)
        << "a right view takes its width and 20 more; the clear button then none";
    field.setPlaceholder("Name");
    EXPECT_EQ(field.placeholderRectForBounds(field.bounds()), field.textRectForBounds(field.bounds()));
}

TEST_F(AlertTest, FieldsSpanTheCardWithAHairlineBetweenAndShowTheirPlaceholder)
{
    auto alert = JVAlertView::initWithTextFieldAndTitle("Wi-Fi", "", 2,
        [](const std::shared_ptr<JVAlertViewTextField>& f, std::size_t i) {
            f->setPlaceholder(i == 0 ? "Network name" : "Password");
            if (i == 1)
                f->setText("kalvor-wifi");
        },
        { "Join" }, "Cancel", nullptr);
    // Height and background are read before show(), so they are defaults of the alert and not
    // results of its layout.
    EXPECT_DOUBLE_EQ(alert->textFieldsHeight(), 44);
    ASSERT_TRUE(alert->textFieldsBackgroundColor());
    EXPECT_DOUBLE_EQ(alert->textFieldsBackgroundColor()->alpha(), 0) << "the card shows through";
    alert->show();
    settle();
    auto card = alert->contentView();
    const double W = card->bounds().width();
    std::vector<CGRect> frames;
    for (auto& field : alert->textFieldsArray()) {
        EXPECT_EQ(field->borderStyle(), UITextBorderStyle::None);
        // Converted to the card's coordinates, like the hairline further down, so that all the
        // edges can be compared directly, however deep the views are nested.
        CGRect f = field->convertRect_toView(field->bounds(), card.get());
        EXPECT_NEAR(f.minX(), 0, 0.5) << "as wide as the card";
        EXPECT_NEAR(f.width(), W, 0.5);
        EXPECT_DOUBLE_EQ(f.height(), 44);
        frames.push_back(f);
        // Ink where the placeholder or the text sits, 20 points in.
        auto image = ViewRenderer::snapshot(*field, 2);
        ASSERT_TRUE(image);
        // At scale 2 this pixel lies one point from the corner, well outside the 20-point text
        // inset, so it gives the background colour to compare with.
        std::uint32_t clear = image->pixelAt(2, 2);
        bool ink = false;
        // Half-point steps visit every pixel at scale 2. The top and bottom 8 points are left out,
        // so with a height of 44 the scan covers y 8 up to 36, and one differing pixel is enough.
        for (double y = 8; y < f.height() - 8; y += 0.5)
            for (double x = 20; x < 90; x += 0.5)
                ink = ink || image->pixelAt(int(x * 2), int(y * 2)) != clear;
        EXPECT_TRUE(ink) << field->visibleText();
    }
    ASSERT_EQ(frames.size(), 2u);
    // The one hairline between them: 20 from each side, one pixel high.
    std::vector<CGRect> hairlines;
    // The hairline has no accessor, so it is looked up by shape among the fields' siblings: a
    // label at most one point high that lies between the two frames, give or take half a point.
    for (const auto& view : alert->textFieldsArray()[0]->superview()->subviews()) {
        CGRect f = view->convertRect_toView(view->bounds(), card.get());
        if (std::dynamic_pointer_cast<UILabel>(view) && f.height() <= 1 && f.minY() >= frames[0].maxY() - 0.5
            && f.maxY() <= frames[1].minY() + 0.5)
            hairlines.push_back(f);
    }
    ASSERT_EQ(hairlines.size(), 1u);
    EXPECT_NEAR(hairlines[0].minX(), 20, 0.5);
    EXPECT_NEAR(hairlines[0].width(), W - 40, 0.5);
    EXPECT_NEAR(frames[1].minY(), hairlines[0].maxY(), 0.01) << "the second field starts under the hairline";
    // The first field has only a placeholder and shows that. The second has both, and its text
    // wins over the placeholder "Password".
    EXPECT_EQ(alert->textFieldsArray()[0]->visibleText(), "Network name");
    EXPECT_EQ(alert->textFieldsArray()[1]->visibleText(), "kalvor-wifi");
}
