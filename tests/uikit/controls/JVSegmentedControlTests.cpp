// The segmented control: segment widths, spacing and alignment tables, the
// indicator's geometry, taps, red dots, masked two-colour titles and
// following a paged scroll view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/TextLayout.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/controls/ControlsTestSupport.h"
#include "uikit/segment/JVSegmentAnimator.h"
#include "uikit/segment/JVSegmentCell.h"
#include "uikit/segment/JVSegmentedControl.h"

using namespace controls_test;

namespace {

double measured(const std::string& title)
{
    auto font = UIFont::systemFontOfSize(15);
    NSTextAttributes a;
    a.font = font;
    return std::ceil(float(TextLayout(NSAttributedString(title, a), { .numberOfLines = 1, .font = font }).size().width));
}

struct Tapper : JVSegmentControlDelegate {
    void segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index) override { taps.push_back(index); }
    std::vector<long> taps;
};

struct SegmentTest : ControlsTest {
    std::shared_ptr<JVSegmentedControl> make(double width = 375)
    {
        auto control = std::make_shared<JVSegmentedControl>(CGRectMake(0, 100, width, 44));
        window->addSubview(control);
        return control;
    }
};

} // namespace

TEST_F(SegmentTest, WidthsAndSpacingTable)
{
    struct Case {
        const char* what;
        std::function<void(JVSegmentedControl&)> setup;
        std::vector<double> widths;
        double spacing;
        double firstX;
    };
    const double a = measured("All"), b = measured("Living room"), c = measured("Kitchen");
    Case cases[] = {
        { "defaults: measured + 10, spacing 20, no insets", [](auto&) {}, { a + 10, b + 10, c + 10 }, 20, 0 },
        { "fixed width", [](auto& s) { s.itemWidth = 60.0; }, { 70, 70, 70 }, 20, 0 },
        { "automatic insets take the spacing", [](auto& s) { s.contentEdgeInsetLeft = JVSegmentLengthDynamic; }, { a + 10, b + 10, c + 10 }, 20, 20 },
        { "even spacing with zero insets", [](auto& s) { s.averageCellSpacingEnabled = true; s.itemWidth = 40.0; }, { 50, 50, 50 },
            (375 - 150) / 2.0, 0 },
        { "even spacing with automatic insets", [](auto& s) {
              s.averageCellSpacingEnabled = true;
              s.itemWidth = 40.0;
              s.contentEdgeInsetLeft = JVSegmentLengthDynamic;
              s.contentEdgeInsetRight = JVSegmentLengthDynamic;
          }, { 50, 50, 50 }, (375 - 150) / 4.0, (375 - 150) / 4.0 },
    };
    for (auto& c : cases) {
        auto control = make();
        c.setup(*control);
        control->setTitles({ "All", "Living room", "Kitchen" });
        control->layoutIfNeeded();
        ASSERT_EQ(control->dataSource().size(), 3u) << c.what;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(control->dataSource()[i]->cellWidth, c.widths[i]) << c.what << " " << i;
        EXPECT_DOUBLE_EQ(control->innerCellSpacing(), c.spacing) << c.what;
        EXPECT_DOUBLE_EQ(control->getTargetCellFrame(0).origin.x, c.firstX) << c.what;
        EXPECT_DOUBLE_EQ(control->getTargetCellFrame(1).origin.x, c.firstX + c.widths[0] + c.spacing) << c.what;
        EXPECT_TRUE(control->dataSource()[0]->selected) << c.what;
        control->removeFromSuperview();
    }
}

TEST_F(SegmentTest, AutomaticIsNotMinusOne)
{
    // A real -1 is a length like any other, not "automatic".
    auto control = make();
    control->itemWidth = -1.0;
    control->setTitles({ "A", "B" });
    control->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(control->dataSource()[0]->cellWidth, 9);
}

TEST_F(SegmentTest, ImagesSelectionResetAlignmentAndEmptyTitles)
{
    auto control = make();
    control->setSegmentType(1);
    control->setImageNames({ "a", "b", "c", "d" });
    control->layoutIfNeeded();
    ASSERT_EQ(control->dataSource().size(), 4u);
    EXPECT_DOUBLE_EQ(control->dataSource()[3]->cellWidth, 30);
    EXPECT_TRUE(control->indicatorView()->isHidden());

    auto centred = make();
    centred->itemWidth = 50.0;
    centred->contentAlignment = 1;
    centred->setTitles({ "x", "y" });
    centred->setSelectedIndex(5);
    centred->layoutIfNeeded();
    EXPECT_EQ(centred->selectedIndex(), 0);
    // 2 x 60 + 20 = 140 wide in 375: x = floor(117.5).
    EXPECT_DOUBLE_EQ(centred->totalWidth(), 140);
    EXPECT_EQ(centred->collectionView()->frame(), CGRectMake(117, 0, 140, 44));
    centred->setTitles({});
    EXPECT_EQ(centred->titles().size(), 2u);
}

TEST_F(SegmentTest, IndicatorTable)
{
    JVSegmentIndicatorView line(CGRectMake(0, 0, 0, 0));
    struct Case {
        const char* what;
        JVSegmentLength width;
        unsigned long animation;
        double percent;
        double x, w;
    } cases[] = {
        { "stretch at half-way reaches 10 short of both ends", JVSegmentLengthDynamic, 1, 0.5, 10, 120 },
        { "stretch at a quarter", JVSegmentLengthDynamic, 1, 0.25, 5, 90 },
        { "stretch at rest", JVSegmentLengthDynamic, 1, 0, 0, 60 },
        { "slide half-way", JVSegmentLengthDynamic, 0, 0.5, 40, 60 },
        { "fixed 20 slides centred", 20.0, 0, 0.5, 60, 20 },
    };
    JVIndicatorModel model;
    model.leftCellFrame = CGRectMake(0, 0, 60, 44);
    model.rightCellFrame = CGRectMake(80, 0, 60, 44);
    for (const auto& c : cases) {
        line.setIndicatorLineWidth(c.width);
        line.setAnimation(c.animation);
        model.percent = c.percent;
        line.contentScrollViewDidScroll(model);
        EXPECT_DOUBLE_EQ(line.frame().origin.x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(line.frame().size.width, c.w) << c.what;
    }
    EXPECT_DOUBLE_EQ(line.getIndicatorLineViewCornerRadius(), 1.5);
    model.selectedCellFrame = CGRectMake(80, 0, 60, 44);
    line.setIndicatorLineWidth(20.0);
    line.refreshState(model);
    EXPECT_EQ(line.frame(), CGRectMake(100, 41, 20, 3));
    // With scrolling off the line stays during a drag and jumps on selection.
    line.setScrollEnabled(false);
    model.percent = 0.5;
    line.contentScrollViewDidScroll(model);
    EXPECT_EQ(line.frame(), CGRectMake(100, 41, 20, 3));
    model.selectedCellFrame = CGRectMake(0, 0, 60, 44);
    line.selectedCell(model);
    EXPECT_DOUBLE_EQ(line.frame().origin.x, 20);
}

TEST_F(SegmentTest, InterpolationClampsAndBlendsColours)
{
    EXPECT_DOUBLE_EQ(JVSegmentAnimator::interpolationFrom_to_percent(10, 20, 0.5), 15);
    EXPECT_DOUBLE_EQ(JVSegmentAnimator::interpolationFrom_to_percent(10, 20, 1.7), 20);
    EXPECT_DOUBLE_EQ(JVSegmentAnimator::interpolationFrom_to_percent(10, 20, -1), 10);
    auto mid = JVSegmentAnimator::interpolationColorFrom_to_percent(UIColor::blackColor(), UIColor::whiteColor(), 0.5);
    EXPECT_DOUBLE_EQ(mid->red(), 0.5);
    EXPECT_DOUBLE_EQ(mid->alpha(), 1);
}

TEST_F(SegmentTest, TapAnimatesZoomAndTellsTheDelegate)
{
    auto control = make();
    auto tapper = std::make_shared<Tapper>();
    control->setDelegate(tapper);
    control->titleSelectedFont = UIFont::systemFontOfSize(18);
    control->setTitles({ "All", "Living room", "Kitchen" });
    control->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(control->titleLabelZoomScale(), 1.2);
    const CGRect f = control->getTargetCellFrame(1);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ f.midX(), 122 }));
    auto model = control->dataSource()[1];
    EXPECT_TRUE(model->isTransitionAnimating());
    // A second tap while animating is ignored.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ control->getTargetCellFrame(2).midX(), 122 }));
    clock->advance(0.1);
    EXPECT_GT(model->titleLabelCurrentZoomScale, 1.0);
    EXPECT_LT(model->titleLabelCurrentZoomScale, 1.2);
    clock->advance(0.3);
    EXPECT_FALSE(model->isTransitionAnimating());
    EXPECT_DOUBLE_EQ(model->titleLabelCurrentZoomScale, 1.2);
    EXPECT_DOUBLE_EQ(control->dataSource()[0]->titleLabelCurrentZoomScale, 1.0);
    EXPECT_EQ(control->selectedIndex(), 1);
    // Tapping the selected one again only tells the delegate.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ f.midX(), 122 }));
    EXPECT_EQ(tapper->taps, std::vector<long>({ 1, 1 }));
    EXPECT_EQ(control->indicatorView()->frame().origin.x, f.origin.x);
}

// The selected title is drawn with the stroke the control asks for; the
// others without, and a tap moves it with the selection.
TEST_F(SegmentTest, TheSelectedTitleCarriesTheStroke)
{
    auto control = make();
    control->titleLabelStrokeWidthEnabled = true;
    control->setTitles({ "All", "Living room", "Kitchen" });
    control->layoutIfNeeded();
    auto strokeOf = [&](std::size_t index) -> std::optional<double> {
        auto cell = std::dynamic_pointer_cast<JVSegmentCell>(
            control->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(long(index), 0)));
        if (!cell)
            return std::nullopt;
        auto text = cell->titleLabel()->attributedText();
        if (text.runs().empty())
            return std::nullopt;
        return text.runs().front().attributes.strokeWidth.value_or(0);
    };
    EXPECT_EQ(strokeOf(0), control->titleLabelSelectedStrokeWidth);
    EXPECT_EQ(strokeOf(1), 0.0);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ control->getTargetCellFrame(1).midX(), 122 }));
    clock->advance(0.5);
    control->layoutIfNeeded();
    EXPECT_EQ(strokeOf(1), control->titleLabelSelectedStrokeWidth);
    EXPECT_EQ(strokeOf(0), 0.0);
}

TEST_F(SegmentTest, RedDotsReloadOnlyOnChange)
{
    auto control = make();
    control->setTitles({ "One", "Two" });
    control->layoutIfNeeded();
    control->showRedPointAtIndex(1);
    control->showRedPointAtIndex(1);
    control->hideRedPointAtIndex(0);
    control->layoutIfNeeded();
    EXPECT_TRUE(control->dataSource()[1]->showRedPoint);
    auto cell = std::dynamic_pointer_cast<JVSegmentCell>(control->collectionView()->cellForItemAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->redPoint()->isHidden());
    const CGRect title = cell->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(cell->redPoint()->center().x, title.maxX() + 3);
    EXPECT_DOUBLE_EQ(cell->redPoint()->center().y, title.origin.y);
}

TEST_F(SegmentTest, FollowsTheDraggedPages)
{
    auto pages = std::make_shared<UIScrollView>(CGRectMake(0, 144, 375, 400));
    pages->setPagingEnabled(true);
    pages->setContentSize(CGSizeMake(375 * 3, 400));
    window->addSubview(pages);
    auto control = make();
    auto tapper = std::make_shared<Tapper>();
    control->setDelegate(tapper);
    control->itemWidth = 50.0;
    control->setTitles({ "One", "Two", "Three" });
    control->setContentScrollView(pages);
    control->layoutIfNeeded();
    // An offset set in code moves nothing.
    pages->setContentOffset({ 375, 0 });
    EXPECT_EQ(control->selectedIndex(), 0);
    pages->setContentOffset({ 0, 0 });
    // Drag half-way from page 0 to page 1.
    control->contentOffsetOfContentScrollViewDidChanged({ 187.5, 0 });
    EXPECT_EQ(control->scrollingTargetIndex(), 1);
    auto left = control->dataSource()[0];
    auto right = control->dataSource()[1];
    EXPECT_DOUBLE_EQ(left->titleCurrentColor->red(), 0.5);
    EXPECT_DOUBLE_EQ(right->titleCurrentColor->red(), 0.5);
    // Stretch: from 10 right of segment 0 (x 0, w 60) to 10 short of segment 1's end (x 80, w 60).
    EXPECT_DOUBLE_EQ(control->indicatorView()->frame().origin.x, 10);
    EXPECT_DOUBLE_EQ(control->indicatorView()->frame().size.width, 120);
    // Resting on page 1 selects segment 1 without a delegate call.
    control->contentOffsetOfContentScrollViewDidChanged({ 375, 0 });
    EXPECT_EQ(control->selectedIndex(), 1);
    EXPECT_TRUE(tapper->taps.empty());
    // A layout pass puts the pages back on the selected segment.
    pages->setContentOffset({ 0, 0 });
    control->setNeedsLayout();
    control->layoutIfNeeded();
    EXPECT_EQ(pages->contentOffset().x, 375);
}

TEST_F(SegmentTest, Screenshot)
{
    auto control = make();
    control->setBackgroundColor(UIColor::whiteColor());
    control->titleSelectedFont = UIFont::systemFontOfSize(18);
    control->titleSelectedColor = UIColor::colorWithHex(0x1F7BFF);
    control->indicatorColor = UIColor::colorWithHex(0x1F7BFF);
    control->indicatorWidth = 20.0;
    control->setTitles({ "All devices", "Living room", "Kitchen", "Bedroom" });
    control->showRedPointAtIndex(2);
    control->layoutIfNeeded();
    clock->advance(0.5);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*control, 2), "tests/uikit/controls/reference", "segmented_control"));
}

TEST_F(SegmentTest, AMaskedTitleShowsTheSelectedColourOnlyInsideTheMaskFrame)
{
    enum class RedSide { Left, Right, None };
    struct Case {
        const char* name;
        CGRect maskFrame;
        RedSide red;
    };
    const Case cases[] = {
        { "mask over the left half", CGRectMake(0, 0, 60, 40), RedSide::Left },
        { "mask over the right half", CGRectMake(60, 0, 60, 40), RedSide::Right },
        { "no mask frame", CGRectMake(0, 0, 0, 40), RedSide::None },
    };
    for (const auto& c : cases) {
        auto cell = std::make_shared<JVSegmentCell>();
        cell->setFrame(CGRectMake(0, 0, 120, 40));
        window->addSubview(cell);
        auto model = std::make_shared<JVSegmentCellModel>();
        model->title = "WWWWWW";
        model->titleFont = UIFont::boldSystemFontOfSize(17);
        model->titleNormalColor = UIColor::blackColor();
        model->titleCurrentColor = UIColor::blackColor();
        model->titleSelectedColor = UIColor::redColor();
        model->titleLabelMaskEnabled = true;
        model->backgroundViewMaskFrame = c.maskFrame;
        cell->reloadData(model);
        cell->layoutIfNeeded();
        ASSERT_FALSE(cell->maskTitleLabel()->isHidden()) << c.name;

        auto shot = ViewRenderer::snapshot(*cell, 1);
        int red[2] = { 0, 0 }, black[2] = { 0, 0 };
        for (int y = 0; y < shot->pixelHeight(); ++y)
            for (int x = 0; x < shot->pixelWidth(); ++x) {
                const uint32_t p = shot->pixelAt(x, y);
                const int a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                const int half = x < 60 ? 0 : 1;
                if (a < 0xC0)
                    continue;
                if (r > 200 && g < 80 && b < 80)
                    ++red[half];
                else if (r < 80 && g < 80 && b < 80)
                    ++black[half];
            }
        switch (c.red) {
        case RedSide::Left:
            EXPECT_GT(red[0], 0) << c.name;
            EXPECT_EQ(red[1], 0) << c.name;
            EXPECT_EQ(black[0], 0) << c.name;
            EXPECT_GT(black[1], 0) << c.name;
            break;
        case RedSide::Right:
            EXPECT_EQ(red[0], 0) << c.name;
            EXPECT_GT(red[1], 0) << c.name;
            EXPECT_GT(black[0], 0) << c.name;
            EXPECT_EQ(black[1], 0) << c.name;
            break;
        case RedSide::None:
            EXPECT_EQ(red[0] + red[1], 0) << c.name;
            EXPECT_GT(black[0], 0) << c.name;
            EXPECT_GT(black[1], 0) << c.name;
            break;
        }
        cell->removeFromSuperview();
    }
}
