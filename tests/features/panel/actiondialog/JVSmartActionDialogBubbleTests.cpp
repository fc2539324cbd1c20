// The value bubble over a slider's thumb, on the manual clock: when it
// shows, what it shows, and that it fades half a second after the last
// change, whatever came before.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace bubble_test {

std::shared_ptr<JVSmartActionDialogSliderNumberDefaultModel> slidingNumber(double start, bool hiddenTip = false)
{
    auto m = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    m->setDialogMin(0);
    m->setDialogMax(100);
    m->setDialogStep(1);
    m->setDialogStartValue(start);
    m->setUnit("%");
    m->setHiddenTip(hiddenTip);
    return m;
}

std::shared_ptr<JVSmartActionDialogSliderColoursModel> slidingHue(double progress, bool hiddenTip = false)
{
    auto m = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    m->setOriginalColorProgress(progress);
    m->setHiddenTip(hiddenTip);
    return m;
}

struct BubbleTest : alert_test::AlertTest {
    template<class Page> std::shared_ptr<Page> place(std::shared_ptr<Page> page)
    {
        page->setFrame(CGRect::make(0, 200, 375, 90));
        window->addSubview(page);
        window->layoutIfNeeded();
        placed.push_back(page);
        return page;
    }
    void wait(double seconds)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        for (auto& p : placed)
            p->removeFromSuperview();
        placed.clear();
        settle(1);
        AlertTest::TearDown();
    }
    std::vector<std::shared_ptr<UIView>> placed;
};

} // namespace bubble_test

using bubble_test::BubbleTest;
using bubble_test::slidingNumber;
using bubble_test::slidingHue;

TEST_F(BubbleTest, ANumberBubbleFadesHalfASecondAfterItsLastChange)
{
    auto page = place(JVSmartActionDialogNumericSliderView::sliderViewWithModel(slidingNumber(50)));
    auto drag = [&](float to) {
        page->slider()->setValue(to);
        page->onSliderValueChanged(*page->slider());
    };
    drag(60);
    EXPECT_FALSE(page->contentView()->isHidden());
    EXPECT_EQ(page->valueLabel()->text(), "60%");
    wait(0.3);
    drag(61.4f);
    EXPECT_EQ(page->valueLabel()->text(), "61%") << "the snapped value with its unit";
    wait(0.3);
    EXPECT_FALSE(page->contentView()->isHidden()) << "0.3 s after the second change";
    EXPECT_NEAR(page->contentView()->alpha(), 0.8, 1e-6) << "the first change's fade never starts";
    EXPECT_DOUBLE_EQ(page->valueLabel()->alpha(), 1);
    wait(0.25);
    wait(0.35);
    EXPECT_TRUE(page->contentView()->isHidden()) << "faded 0.5 s after the second change";
    EXPECT_TRUE(page->valueLabel()->isHidden());
}

TEST_F(BubbleTest, AHiddenTipShowsOnlyOnTheButtonsButEveryChangeReports)
{
    // The numeric page and the palette keep the same rule.
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<UIView>(BubbleTest&, bool, std::vector<Value>&)> make;
        std::function<void(UIView&)> drag, plus;
        std::function<bool(UIView&)> shown;
    };
    using N = JVSmartActionDialogNumericSliderView;
    using P = JVSmartActionDialogPaletteSliderView;
    const Kind kinds[] = {
        { "number",
            [](BubbleTest& t, bool hidden, std::vector<Value>& log) -> std::shared_ptr<UIView> {
                auto page = t.place(N::sliderViewWithModel(slidingNumber(50, hidden)));
                page->setCallback([&log](const Value& e) { log.push_back(e); });
                return page;
            },
            [](UIView& v) { auto& p = static_cast<N&>(v); p.slider()->setValue(70), p.onSliderValueChanged(*p.slider()); },
            [](UIView& v) { static_cast<N&>(v).addOneStep(); },
            [](UIView& v) { return !static_cast<N&>(v).contentView()->isHidden(); } },
        { "palette",
            [](BubbleTest& t, bool hidden, std::vector<Value>& log) -> std::shared_ptr<UIView> {
                auto page = t.place(P::sliderViewWithModel(slidingHue(50, hidden)));
                page->setCallback([&log](const Value& e) { log.push_back(e); });
                return page;
            },
            [](UIView& v) { auto& p = static_cast<P&>(v); p.slider()->setValue(70), p.onSliderValueChanged(*p.slider()); },
            [](UIView& v) { static_cast<P&>(v).addOneStep(); },
            [](UIView& v) { return !static_cast<P&>(v).contentView()->isHidden(); } },
    };
    for (const auto& kind : kinds) {
        for (bool hidden : { false, true }) {
            std::vector<Value> log;
            auto page = kind.make(*this, hidden, log);
            kind.drag(*page);
            EXPECT_EQ(kind.shown(*page), !hidden) << kind.name << " drag, hidden tip " << hidden;
            ASSERT_EQ(log.size(), 1u) << kind.name;
            EXPECT_TRUE(log[0]["isChanging"].boolValue());
            settle(1);
            kind.plus(*page);
            EXPECT_TRUE(kind.shown(*page)) << kind.name << ": the buttons always show the bubble";
            EXPECT_EQ(log.size(), 2u) << kind.name;
            settle(1);
        }
    }
}

TEST_F(BubbleTest, ShowTipsShowsOnlyWhenTheModelMovedTheSlider)
{
    auto page = place(JVSmartActionDialogNumericSliderView::sliderViewWithModel(slidingNumber(50)));
    struct Case {
        double start, max;
        bool shows;
    };
    for (const auto& c : { Case { 50, 100, false }, Case { 60, 100, true }, Case { 60, 100, false }, Case { 60, 200, true } }) {
        auto model = slidingNumber(c.start);
        model->setDialogMax(c.max);
        page->setModel(model);
        page->showTips();
        wait(0.15);
        EXPECT_EQ(!page->contentView()->isHidden(), c.shows) << c.start << " of " << c.max;
        settle(1);
        EXPECT_TRUE(page->contentView()->isHidden());
    }
}

TEST_F(BubbleTest, ANumberModelWithAColourBlockShowsATintedDropWithoutText)
{
    auto model = slidingNumber(50);
    model->setColorBlock([] { return UIColor::blueColor(); });
    auto page = place(JVSmartActionDialogNumericSliderView::sliderViewWithModel(model));
    page->addOneStep();
    ASSERT_FALSE(page->contentView()->isHidden());
    EXPECT_TRUE(page->valueLabel()->isHidden()) << "no number in the drop";
    EXPECT_TRUE(page->bottomImageView()->isHidden()) << "no pointer under it";
    ASSERT_TRUE(page->contentView()->tintColor());
    EXPECT_DOUBLE_EQ(page->contentView()->tintColor()->blue(), 1);
    EXPECT_TRUE(page->contentView()->image()) << "the drop picture";
    EXPECT_DOUBLE_EQ(page->contentView()->frame().size.width, 30);
    EXPECT_DOUBLE_EQ(page->contentView()->frame().size.height, 38);

    auto plain = place(JVSmartActionDialogNumericSliderView::sliderViewWithModel(slidingNumber(50)));
    plain->addOneStep();
    EXPECT_FALSE(plain->valueLabel()->isHidden());
    EXPECT_FALSE(plain->bottomImageView()->isHidden());
    EXPECT_FALSE(plain->contentView()->image()) << "a plain bubble has no picture";
    EXPECT_DOUBLE_EQ(plain->contentView()->frame().size.height, 30);
}

TEST_F(BubbleTest, TheEndsCanShowTheRangeInPlaceOfTheButtons)
{
    struct Case {
        std::int64_t scale;
        double min, max;
        const char* unit;
        const char* minText;
        const char* maxText;
    };
    for (const auto& c : { Case { 0, 16, 30, "", "16", "30" }, Case { 1, 160, 300, "°C", "16.0°C", "30.0°C" },
             Case { 2, -500, 1250, "m", "-5.00m", "12.50m" } }) {
        auto model = slidingNumber(c.min);
        model->setScale(c.scale);
        model->setDialogMin(c.min);
        model->setDialogMax(c.max);
        model->setUnit(c.unit);
        model->setShowMinAndMaxValue(true);
        auto page = place(JVSmartActionDialogNumericSliderView::sliderViewWithModel(model));
        EXPECT_FALSE(page->addButton()) << c.minText;
        EXPECT_FALSE(page->subButton());
        ASSERT_TRUE(page->minValueLabel() && page->maxValueLabel());
        EXPECT_EQ(page->minValueLabel()->text(), c.minText);
        EXPECT_EQ(page->maxValueLabel()->text(), c.maxText);
        EXPECT_LT(page->minValueLabel()->frame().maxX(), page->slider()->frame().minX()) << "left of the slider";
        EXPECT_GT(page->maxValueLabel()->frame().minX(), page->slider()->frame().maxX()) << "right of the slider";
    }
}
