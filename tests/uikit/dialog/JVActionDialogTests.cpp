// The bottom dialog: where the sheet rests, what closes it, and its
// callback running once.

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/dialog/JVActionDialog.h"
#include "uikit/dialog/JVActionDialogView.h"

using namespace alert_test;

namespace {

class TitlePart : public UILabel, public JVActionDialogTopViewProtocol {
public:
    double topViewHeight() const override { return 56; }
};

class ButtonsPart : public UIView, public JVActionDialogBottomViewProtocol {
public:
    double height = 60;
    std::weak_ptr<JVActionDialogViewManagerProtocol> manager;
    double bottomViewHeight() const override { return height; }
    bool respondsToSetManager() const override { return true; }
    void setManager(std::weak_ptr<JVActionDialogViewManagerProtocol> m) override { manager = std::move(m); }
};

struct DialogTest : AlertTest {
    std::shared_ptr<TitlePart> top = std::make_shared<TitlePart>();
    std::shared_ptr<UIView> center = std::make_shared<UIView>(CGRect::make(0, 0, 345, 120));
    std::shared_ptr<ButtonsPart> bottom = std::make_shared<ButtonsPart>();
};

} // namespace

TEST_F(DialogTest, TheSheetRestsAboveTheBottomAndGivesPartsTheirManager)
{
    auto back = JVActionDialog::showActionDialogWithTopView(top, center, bottom, 300);
    ASSERT_NE(back, nullptr);
    settle();
    auto sheet = back->dialogView();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->frame(), CGRect::make(15, 352, 345, 300)) << "667 - 300 - 15";
    EXPECT_DOUBLE_EQ(back->alpha(), 1);
    EXPECT_EQ(bottom->manager.lock(), back);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(sheet->topContentView()->frame().size.height, 56);
    EXPECT_DOUBLE_EQ(sheet->bottomContentView()->frame().size.height, 60);
    EXPECT_DOUBLE_EQ(sheet->centerContentView()->frame().minY(), 56);
    EXPECT_DOUBLE_EQ(sheet->centerContentView()->frame().maxY(), 240);
}

TEST_F(DialogTest, TheDimmedAreaClosesItTheSheetDoesNotAndTheCallbackRunsOnce)
{
    auto back = JVActionDialog::showActionDialogWithTopView(top, center, bottom, 300);
    int calls = 0;
    back->setDismissCallback([&] { ++calls; });
    settle();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 500 }));
    EXPECT_EQ(calls, 0) << "a tap on the sheet does not close it";
    back->delayDismiss();
    clock->advance(0.1);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 100 }));
    (void)UITestDriver::tapAtPoint({ 187, 100 });
    settle(1);
    EXPECT_EQ(calls, 1) << "a tap and the delayed dismissal close it once";
    EXPECT_EQ(back->superview(), nullptr);
    EXPECT_EQ(back->dialogView(), nullptr) << "the sheet is gone with it";
}

TEST_F(DialogTest, NoKeyWindowShowsNothingAndAZeroBottomHeightStaysZero)
{
    bottom->height = 0;
    auto back = JVActionDialog::showActionDialogWithTopView(top, center, bottom, 200);
    ASSERT_NE(back, nullptr);
    back->dialogView()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(back->dialogView()->bottomViewHeight(), 0) << "the 40-point default is only for a sheet never given one";
    back->dismiss();
    settle();
    window->setHidden(true);
    auto w = window;
    window.reset();
    w.reset();
    EXPECT_EQ(JVActionDialog::showActionDialogWithTopView(top, center, bottom, 300), nullptr);
}

TEST_F(DialogTest, ReferenceScreenshotOfTheBottomDialog)
{
    top->setText("Brightness");
    top->setTextAlignment(NSTextAlignment::Center);
    top->setFont(UIFont::boldSystemFontOfSize(16));
    auto slider = std::make_shared<UIView>(CGRect::make(30, 40, 285, 6));
    slider->setBackgroundColor(UIColor::colorWithHex(0xFF5A28));
    slider->layer()->setCornerRadius(3);
    auto centerPart = std::make_shared<UIView>(CGRect::make(0, 0, 345, 100));
    centerPart->addSubview(slider);
    auto ok = UIButton::buttonWithType(UIButtonType::Custom);
    ok->setTitle("Done", UIControlStateNormal);
    ok->setTitleColor(UIColor::colorWithHex(0x22242C), UIControlStateNormal);
    bottom->addSubview(ok);
    ok->setFrame(CGRect::make(0, 0, 345, 60));
    JVActionDialog::showActionDialogWithTopView(top, centerPart, bottom, 220);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/uikit/dialog/reference", "bottom_dialog"));
}
