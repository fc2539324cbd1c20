// The camera setting rows: where the value sits with and without the arrow,
// a long value cut before the title, the badge, the switch's actions, the
// option row's one or two lines; and the chime stepper's 5 to 30 s.

#include <vector>

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "uikit/camera/stepper/JVSelectBellTimeView.h"

using namespace camera_kit_test;

namespace {

struct CellTest : CameraKitTest {
    std::shared_ptr<JVCameraSettingCell> row(const std::string& title, const std::string& value, bool arrow)
    {
        auto cell = std::make_shared<JVCameraSettingCell>(UITableViewCellStyle::Default, "setting");
        cell->setFrame(CGRect::make(0, 0, 375, 50));
        cell->setTitle_subTitle_showArrow(title, value, arrow);
        window->addSubview(cell);
        cell->layoutIfNeeded();
        kept.push_back(cell);
        return cell;
    }
    void TearDown() override
    {
        for (auto& c : kept)
            c->removeFromSuperview();
        CameraKitTest::TearDown();
    }
    std::vector<std::shared_ptr<UIView>> kept;
};

struct Chosen : JVSelectBellTimeViewDelegate {
    std::vector<unsigned long> values;
    void didSelectTime(unsigned long s) override { values.push_back(s); }
};

} // namespace

TEST_F(CellTest, TheValueSitsBesideTheArrowOrAtTheTrailingEdge)
{
    auto withArrow = row("Night vision", "Auto", true);
    EXPECT_FALSE(withArrow->arrowImageView()->isHidden());
    EXPECT_EQ(withArrow->arrowImageView()->frame(), CGRect::make(375 - 15 - 7, 18, 7, 14));
    EXPECT_NEAR(withArrow->subTitleLabel()->frame().maxX(), withArrow->arrowImageView()->frame().minX() - 14, 0.5);
    EXPECT_TRUE(withArrow->subTitleLabel2()->isHidden());
    auto plain = row("Firmware", "1.4.2", false);
    EXPECT_TRUE(plain->arrowImageView()->isHidden());
    EXPECT_TRUE(plain->subTitleLabel()->isHidden());
    EXPECT_EQ(plain->subTitleLabel2()->text(), "1.4.2");
    EXPECT_NEAR(plain->subTitleLabel2()->frame().maxX(), 375 - 15, 0.5);
    EXPECT_EQ(plain->titleLabel()->frame().minX(), 15);
}

TEST_F(CellTest, ALongValueIsCutBeforeTheTitle)
{
    auto cell = row("Storage", "This value text is far too long to fit beside its title in one row", true);
    CGSize title = cell->titleLabel()->intrinsicContentSize();
    EXPECT_NEAR(cell->titleLabel()->frame().size.width, title.width, 0.5) << "the title keeps its whole width";
    EXPECT_GE(cell->subTitleLabel()->frame().minX(), cell->titleLabel()->frame().maxX() + 6 - 0.5);
    EXPECT_LT(cell->subTitleLabel()->frame().size.width, cell->subTitleLabel()->intrinsicContentSize().width);
}

TEST_F(CellTest, TheBadgeHidesTheValueUntilTheRowIsFilledAgain)
{
    auto cell = row("Messages", "Open", true);
    cell->setRedPoint(3);
    EXPECT_FALSE(cell->redPointView()->isHidden());
    EXPECT_EQ(cell->redPointLabel()->text(), "3");
    EXPECT_TRUE(cell->subTitleLabel()->isHidden());
    cell->setRedPoint(0);
    EXPECT_TRUE(cell->redPointView()->isHidden());
    EXPECT_TRUE(cell->subTitleLabel()->isHidden()) << "not back until the next fill";
    cell->setTitle_subTitle_showArrow("Messages", "Open", true);
    EXPECT_FALSE(cell->subTitleLabel()->isHidden());
    cell->layoutIfNeeded();
    EXPECT_NEAR(cell->redPointView()->frame().maxX(), cell->arrowImageView()->frame().minX() - 10, 0.5);
}

TEST_F(CellTest, TheSwitchShowsWithAnActionAndLosesEveryActionWithout)
{
    auto cell = row("Motion alarm", "", false);
    std::vector<bool> changes;
    cell->setSwitchChanged([&changes](UISwitch& s) { changes.push_back(s.isOn()); }, true);
    EXPECT_FALSE(cell->switchButton()->isHidden());
    EXPECT_TRUE(cell->switchButton()->isOn());
    cell->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*cell->switchButton()));
    EXPECT_EQ(changes, (std::vector<bool> { false }));
    cell->setSwitchChanged(nullptr, true);
    EXPECT_TRUE(cell->switchButton()->isHidden());
    cell->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(changes.size(), 1u) << "no action is left on the switch";
}

TEST_F(CellTest, ANewValueColourLeavesTheArrowlessValueAsCreated)
{
    auto cell = row("Firmware", "1.4.2", false);
    cell->setSubTitleColor(UIColor::whiteColor());
    EXPECT_EQ(cell->subTitleLabel()->textColor(), UIColor::whiteColor());
    EXPECT_EQ(cell->subTitleLabel2()->textColor()->argb(), 0xFFA2A3AAu);
    EXPECT_EQ(cell->subTitleLabel()->font()->pointSize(), 14);
    cell->setSubTitleFont(UIFont::systemFontOfSize(16));
    EXPECT_EQ(cell->subTitleLabel2()->font()->pointSize(), 16) << "a new value font reaches both value texts";
    EXPECT_EQ(cell->subTitleLabel()->font()->pointSize(), 16);
    EXPECT_EQ(cell->titleLabel()->font()->pointSize(), 14) << "but not the title";
}

TEST_F(CellTest, AnOptionRowTakesOneOrTwoLinesAndDropsAnOldSecondLine)
{
    auto option = std::make_shared<JVCameraSettingSelectCell>();
    option->setFrame(CGRect::make(0, 0, 375, 60));
    option->setTitle_subTitle_isSelect("High definition", "", false);
    option->layoutIfNeeded();
    EXPECT_EQ(option->subTitleLabel(), nullptr);
    EXPECT_NEAR(option->titleLabel()->frame().midY(), 30, 0.5);
    EXPECT_TRUE(option->checkImageView()->isHidden());
    option->setTitle_subTitle_isSelect("Standard", "Saves data", true);
    option->layoutIfNeeded();
    ASSERT_NE(option->subTitleLabel(), nullptr);
    EXPECT_NEAR(option->titleLabel()->frame().maxY(), 30, 0.5);
    EXPECT_NEAR(option->subTitleLabel()->frame().minY(), 30, 0.5);
    EXPECT_EQ(option->subTitleLabel()->frame().minX(), 16);
    EXPECT_FALSE(option->checkImageView()->isHidden());
    EXPECT_NEAR(option->checkImageView()->frame().midY(), 30, 0.5);
    option->setTitle_subTitle_isSelect("Auto", "", false);
    option->layoutIfNeeded();
    EXPECT_EQ(option->subTitleLabel(), nullptr) << "a reused row does not keep another option's second line";
    EXPECT_NEAR(option->titleLabel()->frame().midY(), 30, 0.5);
}

TEST_F(CellTest, TheRowsPictured)
{
    auto table = std::make_shared<UIView>(CGRect::make(0, 0, 375, 200));
    auto a = std::make_shared<JVCameraSettingCell>();
    a->setTitle_subTitle_showArrow("Night vision", "Auto", true);
    auto b = std::make_shared<JVCameraSettingCell>();
    b->setTitle_subTitle_showArrow("Motion alarm", "", false);
    b->setSwitchChanged([](UISwitch&) {}, true);
    auto c = std::make_shared<JVCameraSettingCell>();
    c->setTitle_subTitle_showArrow("Messages", "", true);
    c->setRedPoint(12);
    auto d = std::make_shared<JVCameraSettingSelectCell>();
    d->setTitle_subTitle_isSelect("Standard", "Saves data", true);
    std::vector<std::shared_ptr<UITableViewCell>> rows { a, b, c, d };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setFrame(CGRect::make(0, double(i) * 50, 375, 50));
        table->addSubview(rows[i]);
    }
    window->addSubview(table);
    table->setBackgroundColor(UIColor::whiteColor());
    table->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*table, 1), kReferences, "setting_rows_light"));
    table->setBackgroundColor(JV_HexColor(0x1B1B1B));
    for (auto& cell : { a, b, c }) {
        cell->setBackgroundColor(JV_HexColor(0x1B1B1B));
        cell->setTitleColor(UIColor::whiteColor());
    }
    d->setBackgroundColor(JV_HexColor(0x1B1B1B));
    d->setTitleColor(UIColor::whiteColor());
    table->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*table, 1), kReferences, "setting_rows_dark"));
    table->removeFromSuperview();
}

TEST_F(CellTest, TheChimeStepperMovesBetweenFiveAndThirtyAndTellsOnlyButtonChanges)
{
    auto stepper = std::make_shared<JVSelectBellTimeView>(CGRect::make(100, 300, 160, 40));
    auto chosen = std::make_shared<Chosen>();
    stepper->setDelegate(chosen);
    window->addSubview(stepper);
    EXPECT_EQ(stepper->getTime(), 1u);
    EXPECT_EQ(stepper->minLabel()->text(), "1 s");
    struct Case {
        unsigned long start;
        bool plus;
        unsigned long after;
        bool told;
    };
    for (auto c : { Case { 1, false, 1, false }, Case { 1, true, 2, true }, Case { 5, false, 5, false }, Case { 6, false, 5, true },
             Case { 30, true, 30, false }, Case { 29, true, 30, true }, Case { 45, true, 45, false }, Case { 45, false, 44, true } }) {
        chosen->values.clear();
        stepper->setTime(c.start);
        EXPECT_TRUE(chosen->values.empty()) << "setTime tells nothing";
        ASSERT_TRUE(UITestDriver::tapView(c.plus ? *stepper->plusButton() : *stepper->minusButton()));
        EXPECT_EQ(stepper->getTime(), c.after) << c.start << (c.plus ? " +" : " -");
        EXPECT_EQ(stepper->minLabel()->text(), std::to_string(c.after) + " s");
        EXPECT_EQ(chosen->values, c.told ? std::vector<unsigned long> { c.after } : std::vector<unsigned long> {});
    }
    stepper->setTime(12);
    auto holder = std::make_shared<UIView>(CGRect::make(0, 0, 180, 60));
    holder->setBackgroundColor(UIColor::whiteColor());
    stepper->setFrame(CGRect::make(10, 10, 160, 40));
    holder->addSubview(stepper);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder, 1), kReferences, "chime_stepper_light"));
    holder->setBackgroundColor(JV_HexColor(0x1B1B1B));
    stepper->minLabel()->setTextColor(UIColor::whiteColor());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder, 1), kReferences, "chime_stepper_dark"));
}
