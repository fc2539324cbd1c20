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
    auto& fields = alert->textFieldsArray();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->returnKeyType(), UIReturnKeyType::Next);
    EXPECT_EQ(fields[1]->returnKeyType(), UIReturnKeyType::Done);
    EXPECT_TRUE(fields[0]->isFirstResponder()) << "the first field takes focus when the alert has shown";
    ASSERT_TRUE(UITestDriver::typeText("Lamp"));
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
    long tapped = -1;
    auto alert = JVAlertView::initWithTextFieldAndTitle("Rename", "", 1, nullptr, { "Save" }, "Cancel",
        [&](const std::shared_ptr<JVAlertView>& a, long index) {
            tapped = index;
            saved = a->textFieldsArray()[0]->text();
        });
    alert->setDisableButtonIfNoText(true);
    alert->show();
    settle();
    auto cancel = alert->alertBtns()[0];
    auto save = alert->alertBtns()[1];
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    ASSERT_TRUE(UITestDriver::typeText("K"));
    EXPECT_TRUE(save->isEnabled());
    ASSERT_TRUE(UITestDriver::deleteBackward());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(cancel->isEnabled()) << "cancel is never disabled";
    ASSERT_TRUE(UITestDriver::typeText("Kitchen"));
    ASSERT_TRUE(UITestDriver::tapView(*save));
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(saved, "Kitchen");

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
    ASSERT_TRUE(UIKeyboard::isVisible());
    EXPECT_DOUBLE_EQ(alert->keyboardHeight(), 216);
    CGRect card = alert->contentView()->frame();
    EXPECT_NEAR(card.midY(), (667.0 - 216) / 2, 0.5) << "centred in the space above the keyboard";
    alert->textFieldsArray()[0]->resignFirstResponder();
    settle();
    EXPECT_DOUBLE_EQ(alert->keyboardHeight(), 0);
    EXPECT_NEAR(alert->contentView()->frame().midY(), 667.0 / 2, 0.5);
}

TEST_F(AlertTest, FieldInsetsFollowLeftViewsAndTheClearButton)
{
    JVAlertViewTextField field(CGRect::make(0, 0, 315, 44));
    EXPECT_EQ(field.textRectForBounds(field.bounds()), CGRect::make(10, 0, 295, 44));
    field.setClearButtonMode(UITextFieldViewMode::Always);
    EXPECT_EQ(field.editingRectForBounds(field.bounds()), CGRect::make(10, 0, 275, 44));
    field.setLeftView(std::make_shared<UIView>(CGRect::make(0, 0, 16, 16)));
    EXPECT_EQ(field.textRectForBounds(field.bounds()).minX(), 36) << "20 points plus the left view's width from the edge";
    field.setPlaceholder("Name");
    EXPECT_EQ(field.placeholderRectForBounds(field.bounds()), field.textRectForBounds(field.bounds()));
}

TEST_F(AlertTest, EachFieldShowsAFramedBoxAndItsPlaceholder)
{
    auto alert = JVAlertView::initWithTextFieldAndTitle("Wi-Fi", "", 2,
        [](const std::shared_ptr<JVAlertViewTextField>& f, std::size_t i) {
            f->setPlaceholder(i == 0 ? "Network name" : "Password");
            if (i == 1)
                f->setText("kalvor-wifi");
        },
        { "Join" }, "Cancel", nullptr);
    alert->show();
    settle();
    auto card = alert->contentView();
    std::vector<CGRect> boxes;
    std::vector<bool> inked;
    for (auto& field : alert->textFieldsArray()) {
        EXPECT_EQ(field->borderStyle(), UITextBorderStyle::RoundedRect);
        CGRect f = field->convertRect_toView(field->bounds(), card.get());
        EXPECT_NEAR(f.minX(), 20, 0.5) << "inset from the card's sides";
        EXPECT_NEAR(card->bounds().width() - f.maxX(), 20, 0.5);
        boxes.push_back(f);
        // The field drawn alone: a frame line around a fill, and ink where its text or placeholder sits.
        auto image = ViewRenderer::snapshot(*field, 2);
        ASSERT_TRUE(image);
        auto at = [&](double x, double y) { return image->pixelAt(int(x * 2), int(y * 2)); };
        double midY = f.height() / 2;
        std::uint32_t fill = at(4, 4);
        EXPECT_NE(at(0.5, midY), fill) << "the box's frame shows";
        EXPECT_NE(fill, 0u) << "the box has a fill of its own";
        bool ink = false;
        for (double y = 8; y < f.height() - 8; y += 0.5)
            for (double x = 12; x < 80; x += 0.5)
                ink = ink || at(x, y) != fill;
        inked.push_back(ink);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GE(boxes[1].minY(), boxes[0].maxY() + 8) << "two boxes, apart";
    EXPECT_TRUE(inked[0]) << "the placeholder shows where nothing is typed";
    EXPECT_TRUE(inked[1]);
    EXPECT_EQ(alert->textFieldsArray()[0]->visibleText(), "Network name");
    EXPECT_EQ(alert->textFieldsArray()[1]->visibleText(), "kalvor-wifi");
}
