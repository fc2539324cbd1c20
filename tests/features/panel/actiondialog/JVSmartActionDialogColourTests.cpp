// The colour, saturation and intensity pages on a 375 × 667 screen: the
// palette reads its colour from the rainbow bar as drawn, the tracks show
// their gradients, and the single-page dialogs hand each slider's report to
// the block of its role, also when a sub-model is missing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSlidersView.h"
#include "features/panel/actiondialog/UIViewColorOfPoint.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

// Channels run from 0 to 255 and stay doubles, so a mixed colour such as 252.5 is compared without
// rounding.
struct RGB {
    double r, g, b;
};

// The rainbow's stops in 0...255, evenly spread; the colour at fraction f
// of the bar by straight interpolation, independent of the drawing code.
RGB rainbowAt(double f)
{
    // Seven stops make six equal segments. For f = 0.38, at is 2.28, so i is 2 and t is 0.28: 28 %
    // of the way from { 65, 251, 59 } to { 62, 253, 211 }, about (64, 252, 102).
    static const RGB stops[7] = { { 250, 33, 27 }, { 255, 230, 52 }, { 65, 251, 59 }, { 62, 253, 211 }, { 21, 132, 211 },
        { 227, 50, 252 }, { 250, 21, 44 } };
    // A fraction outside the bar takes the colour of the nearer end; without the clamp a negative
    // f could index before the first stop.
    f = std::clamp(f, 0.0, 1.0);
    const double at = f * 6;
    // At f = 1 the product is 6, and i + 1 would run past the last stop. Holding i at 5 makes t =
    // 1 there, which gives exactly the last stop.
    const int i = std::min(5, int(at));
    const double t = at - i;
    const RGB& a = stops[i];
    const RGB& b = stops[i + 1];
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

::testing::AssertionResult near(const UIColorPtr& c, RGB want, double tolerance = 5)
{
    // A null colour becomes an ordinary test failure instead of a null dereference, so callers can
    // pass in whatever an event or a page returned.
    if (!c)
        return ::testing::AssertionFailure() << "no colour";
    // UIColor channels lie in 0...1 and the wanted values in 0...255, so they are brought to one
    // scale first.
    const RGB got { c->red() * 255, c->green() * 255, c->blue() * 255 };
    // Each channel must be within the tolerance by itself, and a difference of exactly the
    // tolerance passes: { 255, 128, 128 } with tolerance 6 accepts a green from 122 to 134.
    if (std::abs(got.r - want.r) > tolerance || std::abs(got.g - want.g) > tolerance || std::abs(got.b - want.b) > tolerance)
        return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
                                             << want.g << ", " << want.b << ")";
    return ::testing::AssertionSuccess();
}

// A slider model from 0 to 100 with step 1, so one tap on plus or minus moves it by 1. The type
// picks the look of the track: 0 is the plain one without a band, 2 the colour-temperature
// gradient.
std::shared_ptr<JVSmartActionDialogSliderNumberDefaultModel> level(double start, std::uint64_t type = 0)
{
    auto m = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    m->setDialogMin(0);
    m->setDialogMax(100);
    m->setDialogStep(1);
    m->setDialogStartValue(start);
    m->setModelType(type);
    return m;
}

// Sets nothing but the start position on the bar, in 0 to 100. Fractions are allowed, and a test
// uses 0.4 to reach the hold at the lower end.
std::shared_ptr<JVSmartActionDialogSliderColoursModel> hue(double progress)
{
    auto m = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    m->setOriginalColorProgress(progress);
    return m;
}

// One object takes both delegate roles, so it serves the colour dialog and the two-level dialog
// alike. Entries of progress and colours are added in pairs; levels puts the role into the text,
// so a single list also shows the order across sliders.
struct ColourRecorder : JVDFColoursSliderEventDelegate, JVDFSaturabilityIntensitySliderEventDelegate {
    std::vector<std::int64_t> progress;
    std::vector<UIColorPtr> colours;
    std::vector<std::string> levels;
    void dialogSliderWithProgress_andColor(std::int64_t p, UIColorPtr c) override
    {
        progress.push_back(p);
        colours.push_back(std::move(c));
    }
    void dialogSliderSaturabilityWithProgress(std::int64_t p) override { levels.push_back("saturation " + std::to_string(p)); }
    void dialogSliderIntensityWithProgress(std::int64_t p) override { levels.push_back("intensity " + std::to_string(p)); }
};

// Holds the steps these tests share: show presents and lays out, palette finds the colour page in
// the dialog, and readFraction predicts where that page samples its bar. Keep that order, since
// readFraction divides by the width of a bar that must already be laid out.
struct ColourPageTest : alert_test::AlertTest {
    void show(const JVSmartActionDialogManager& m)
    {
        // A fatal assertion in a helper ends the helper and not the test that called it.
        ASSERT_NE(m, nullptr);
        // Settling comes before the layout pass, because the tests read frames and sample drawn
        // pixels as soon as show returns.
        settle();
        window->layoutIfNeeded();
    }
    static std::shared_ptr<JVSmartActionDialogPaletteSliderView> palette(const JVSmartActionDialogManager& m)
    {
        // Gives null when the centre view is another type of page; the manager itself must not be
        // null.
        return std::dynamic_pointer_cast<JVSmartActionDialogPaletteSliderView>(m->centerView());
    }
    // The fraction of the bar a position is read at: 1 point in at 0, 99 % of the way at 100.
    static double readFraction(const JVSmartActionDialogPaletteSliderView& page, double position)
    {
        const double w = page.sliderImageView()->bounds().size.width;
        // The position is rounded first, so 37.6 is read at 38. On a bar 300 points wide, 38 gives
        // x = 300 * 38 / 100 * 0.99 = 112.86, a fraction of 0.3762. The width cancels out except
        // at position 0, where the fraction is 1 / 300.
        const double x = std::round(position) == 0 ? 1 : std::round(position) * w / 100 * 0.99;
        return x / w;
    }
};

} // namespace

TEST_F(ColourPageTest, ThePaletteReadsItsColourFromTheDrawnBar)
{
    // The block holds this vector by reference, so it is declared ahead of the manager and
    // destroyed after it.
    std::vector<Value> events;
    auto m = JVSmartActionDialog::showSliderColoursDialogWithModel(hue(0), [&](const Value& e) { events.push_back(e); });
    show(m);
    auto page = palette(m);
    ASSERT_NE(page, nullptr);
    // A bar without layout has width 0, and readFraction would divide by it; the fatal check stops
    // the test before that.
    ASSERT_GT(page->sliderImageView()->bounds().size.width, 100);
    // Position 0 takes the separate branch of readFraction, 38 falls inside a segment, and 100 is
    // read at 0.99, just short of the end.
    for (double p : { 0.0, 38.0, 100.0 })
        EXPECT_TRUE(near(page->colorInProgress(p), rainbowAt(readFraction(*page, p)))) << "position " << p;
    // The ends and the middle are the bar's own colours, not a neighbour's.
    EXPECT_TRUE(near(page->colorInProgress(0), { 250, 33, 27 }, 12));
    // At 0.99 the bar is 94 % through its last segment, about (249, 23, 56). Blue is 12 away from
    // the stop's 44, which is why the tolerance here is wider.
    EXPECT_TRUE(near(page->colorInProgress(100), { 250, 21, 44 }, 16));
    EXPECT_TRUE(near(page->colorInProgress(50), { 62, 253, 211 }, 12));

    // A thumb dragged to 37.6 reports 38 with the colour read at 38.
    page->slider()->setValue(37.6f);
    // The two handler calls stand for the drag and its release. Setting the value adds no event by
    // itself, as the count of exactly 2 shows.
    page->onSliderValueChanged(*page->slider());
    page->onSlidingComplete(*page->slider());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0]["isChanging"].boolValue());
    // A finished change has nil for isChanging, not false, so a listener must take nil to mean
    // that the change is over.
    EXPECT_TRUE(events[1]["isChanging"].isNil());
    for (const auto& e : events) {
        EXPECT_DOUBLE_EQ(e["value"].doubleValue(), 38);
        EXPECT_TRUE(near(e["color"].objectAs<UIColor>(), rainbowAt(readFraction(*page, 38))));
    }
}

TEST_F(ColourPageTest, MinusAndPlusStopAtTheEndsAndStillReport)
{
    auto recorder = std::make_shared<ColourRecorder>();
    struct Case {
        double start;
        const char* button;
        std::int64_t want;
    };
    // The cases at 0 and 100 want a report although the value cannot move; a button that fell
    // silent at the ends would leave progress empty. From 0.4 one step down would pass below the
    // bar, so the report is held at 0.
    const Case cases[] = { { 0, "jv_smart_action_dialog_sub", 0 }, { 100, "jv_smart_action_dialog_add", 100 },
        { 0.4, "jv_smart_action_dialog_sub", 0 }, { 41, "jv_smart_action_dialog_add", 42 }, { 41, "jv_smart_action_dialog_sub", 40 } };
    for (const auto& c : cases) {
        // Only progress is emptied between cases. The colours keep piling up, so the check after
        // the tap looks at the last one.
        recorder->progress.clear();
        auto m = JVSmartActionDialog::showDialogWithModel(hue(c.start), recorder);
        show(m);
        auto page = palette(m);
        ASSERT_NE(page, nullptr);
        // The tap goes to the button itself, so the link from each button to its step is covered
        // along with the arithmetic.
        ASSERT_TRUE(UITestDriver::tapView(*(std::string(c.button) == "jv_smart_action_dialog_add" ? page->addButton() : page->subButton())));
        // Comparing the whole vector also shows that one tap gives exactly one report. It is fatal
        // because the next check needs a last colour to look at.
        ASSERT_EQ(recorder->progress, std::vector<std::int64_t> { c.want }) << c.start << " " << c.button;
        EXPECT_TRUE(near(recorder->colours.back(), rainbowAt(readFraction(*page, double(c.want)))));
        // Each dialog is dismissed and given time to go before the next case shows its own in the
        // same window.
        m->dismiss();
        settle(1);
    }
}

TEST_F(ColourPageTest, AColourBlockTintsTheDropButReportsKeepTheBarsColour)
{
    auto model = hue(20);
    // Near position 21 the bar is about (208, 235, 54), far from blue, so the tint of the drop and
    // the reported colour cannot be mistaken for each other.
    model->setColorBlock([] { return UIColor::blueColor(); });
    std::vector<Value> events;
    auto m = JVSmartActionDialog::showSliderColoursDialogWithModel(model, [&](const Value& e) { events.push_back(e); });
    show(m);
    auto page = palette(m);
    ASSERT_TRUE(UITestDriver::tapView(*page->addButton()));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(near(page->contentView()->tintColor(), { 0, 0, 255 }, 1)) << "the drop";
    EXPECT_TRUE(near(events[0]["color"].objectAs<UIColor>(), rainbowAt(readFraction(*page, 21)))) << "the report";
    // This check has to come before settle(1), which outlasts the delay that hides the drop.
    EXPECT_FALSE(page->contentView()->isHidden());
    settle(1);
    EXPECT_TRUE(page->contentView()->isHidden()) << "the drop goes 0.5 s after the last change";
}

TEST_F(ColourPageTest, TracksShowTheirGradients)
{
    // The colour-temperature look runs cold to warm; white-to-colour replaces it.
    auto page = JVSmartActionDialogNumericSliderView::sliderViewWithModel(level(50, 2));
    // The page stands in the window without a dialog around it, so the test supplies the frame and
    // the layout pass; the band's width is read after both.
    page->setFrame(CGRect::make(0, 0, 375, 90));
    window->addSubview(page);
    window->layoutIfNeeded();
    auto band = page->sliderImageView();
    ASSERT_FALSE(band->isHidden());
    const double w = band->bounds().size.width;
    EXPECT_TRUE(near(colorOfPoint(*band, { 4, 3 }), { 218, 227, 251 }, 4));
    EXPECT_TRUE(near(colorOfPoint(*band, { w - 4, 3 }), { 252, 175, 128 }, 4));
    // Neither a wait nor a layout pass stands between this call and the samples, so the new
    // gradient must be there for a read straight afterwards.
    page->setGradualChangeColor(UIColor::colorWithRed(1, 0, 0));
    // The sample lies 4 points in and already holds a little red: on a band 300 points wide that
    // is 1.3 % of the way, which takes about 3.4 off green and blue, within the 6 allowed.
    EXPECT_TRUE(near(colorOfPoint(*band, { 4, 3 }), { 255, 255, 255 }, 6));
    // Halfway from white to red, green and blue are half of 255, or 127.5.
    EXPECT_TRUE(near(colorOfPoint(*band, { w / 2, 3 }), { 255, 128, 128 }, 6));
    EXPECT_TRUE(near(colorOfPoint(*band, { w - 4, 3 }), { 255, 0, 0 }, 6));
    page->setGradualChangeColor(nullptr);
    EXPECT_TRUE(near(colorOfPoint(*band, { w - 4, 3 }), { 255, 0, 0 }, 6)) << "nil changes nothing";

    // This page never enters a window, so the band must be hidden from the moment the page is
    // made.
    auto plain = JVSmartActionDialogNumericSliderView::sliderViewWithModel(level(50, 0));
    EXPECT_TRUE(plain->sliderImageView()->isHidden()) << "the plain look draws no band";
    page->removeFromSuperview();
}

TEST_F(ColourPageTest, EachSliderOfTheSingleDialogsReportsToItsOwnRole)
{
    struct Case {
        const char* name;
        // A role left false keeps its sub-model null in the three-slider model.
        bool colour, saturation, intensity;
        std::vector<std::string> want; // after a plus tap on each slider, top to bottom
    };
    // The starts 30, 40 and 50 differ, so a report in the wrong block shows up in the text. In "no
    // colour" the saturation is the top slider; choosing the block by slider position would give
    // "colour 41" instead of "saturation 41".
    const Case cases[] = {
        { "all three", true, true, true, { "colour 31", "saturation 41", "intensity 51" } },
        { "no colour", false, true, true, { "saturation 41", "intensity 51" } },
        { "no saturation", true, false, true, { "colour 31", "intensity 51" } },
        { "intensity only", false, false, true, { "intensity 51" } },
    };
    for (const auto& c : cases) {
        auto model = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
        if (c.colour)
            model->setColoursModel(hue(30));
        if (c.saturation)
            model->setSaturabilityModel(level(40));
        if (c.intensity)
            model->setIntensityModel(level(50));
        std::vector<std::string> got;
        // Makes one block for each role. The block refers to got, which outlives the dialog of its
        // case, and copies the role pointer, which is good for the whole run because it points at
        // a string literal.
        auto note = [&got](const char* role) {
            return [&got, role](const Value& e) {
                // Reports of a thumb still moving are left out; nil reads as false here, so
                // finished changes pass.
                if (!e["isChanging"].boolValue())
                    got.push_back(std::string(role) + " " + std::to_string(std::lround(e["value"].doubleValue())));
            };
        };
        auto m = JVSmartActionDialog::showColoursSaturabilityIntensitySliderDialogWithModel(model, note("colour"), note("saturation"),
            note("intensity"));
        show(m);
        auto stack = std::dynamic_pointer_cast<JVSmartActionDialogSlidersView>(m->centerView());
        ASSERT_NE(stack, nullptr);
        // The steps are taken from top to bottom and the reports are noted in that order, which
        // lets the result be compared as a sequence. The two page classes are told apart by cast
        // before their own addOneStep is called.
        for (const auto& v : stack->sliderViews()) {
            if (auto n = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(v))
                n->addOneStep();
            else if (auto p = std::dynamic_pointer_cast<JVSmartActionDialogPaletteSliderView>(v))
                p->addOneStep();
        }
        // Not fatal, so a failing case still dismisses its dialog and the remaining cases run.
        EXPECT_EQ(got, c.want) << c.name;
        m->dismiss();
        settle(1);
    }
}

TEST_F(ColourPageTest, TheSaturationBandFollowsThePickedColour)
{
    auto model = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    model->setColoursModel(hue(50));
    model->setSaturabilityModel(level(40, 2)); // the band shows only in the gradient looks
    model->setIntensityModel(level(50));
    // With all three blocks null, the band has to follow the colour inside the page, without help
    // from a listener.
    auto m = JVSmartActionDialog::showColoursSaturabilityIntensitySliderDialogWithModel(model, nullptr, nullptr, nullptr);
    show(m);
    auto stack = std::dynamic_pointer_cast<JVSmartActionDialogSlidersView>(m->centerView());
    ASSERT_EQ(stack->sliderViews().size(), 3u);
    auto colour = std::dynamic_pointer_cast<JVSmartActionDialogPaletteSliderView>(stack->sliderViews()[0]);
    auto saturation = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(stack->sliderViews()[1]);
    ASSERT_TRUE(colour && saturation);
    auto band = saturation->sliderImageView();
    const double w = band->bounds().size.width;
    // 0.1 s after showing, the band runs white to the colour at the start position.
    EXPECT_TRUE(near(colorOfPoint(*band, { w - 3, 3 }), rainbowAt(readFraction(*colour, 50)), 8));
    colour->slider()->setValue(0);
    // The band is sampled right after this call, so it must have its new colour by then. Position
    // 0 is red while 50 is turquoise, so a band that kept the old colour would fail.
    colour->onSlidingComplete(*colour->slider());
    EXPECT_TRUE(near(colorOfPoint(*band, { w - 3, 3 }), rainbowAt(readFraction(*colour, 0)), 8)) << "and follows each pick";
    // Just the far end takes the picked colour; the near end stays white.
    EXPECT_TRUE(near(colorOfPoint(*band, { 3, 3 }), { 255, 255, 255 }, 8));
}

TEST_F(ColourPageTest, TheDelegatesGetWholeNumbers)
{
    auto recorder = std::make_shared<ColourRecorder>();
    auto model = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
    model->setSaturabilityModel(level(400));
    model->setIntensityModel(level(500));
    // level() sets the maximum to 100, below the starts of 400 and 500, so both ranges are widened
    // before the dialog is made from them.
    std::dynamic_pointer_cast<JVSmartActionDialogSliderNumberDefaultModel>(model->saturabilityModel())->setDialogMax(1000);
    std::dynamic_pointer_cast<JVSmartActionDialogSliderNumberDefaultModel>(model->intensityModel())->setDialogMax(1000);
    auto m = JVSmartActionDialog::showDialogWithModel(model, recorder);
    show(m);
    auto stack = std::dynamic_pointer_cast<JVSmartActionDialogSlidersView>(m->centerView());
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->sliderViews().size(), 2u);
    auto sat = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(stack->sliderViews()[0]);
    auto in = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(stack->sliderViews()[1]);
    // Snapping comes before the cut to a whole number: 612.7 becomes 613, where cutting alone
    // would give 612.
    sat->slider()->setValue(612.7f);
    sat->onSliderValueChanged(*sat->slider());
    in->subOneStep();
    EXPECT_EQ(recorder->levels, (std::vector<std::string> { "saturation 613", "intensity 499" }))
        << "every move, snapped and cut to a whole number";
    m->dismiss();
    settle(1);
}

TEST_F(ColourPageTest, WithoutAKeyWindowNoEntryPointShowsAnything)
{
    auto recorder = std::make_shared<ColourRecorder>();
    // These models carry content to show, so the null results speak for the missing window and not
    // for an empty model.
    auto two = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
    two->setSaturabilityModel(level(1));
    auto three = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    three->setColoursModel(hue(1));
    auto timer = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    timer->setDialogTimer(60);
    // Hiding the window and dropping the fixture's reference leaves the entry points no key window
    // to present in.
    window->setHidden(true);
    window.reset();
    EXPECT_EQ(JVSmartActionDialog::showDialogWithModel(hue(10), recorder), nullptr);
    EXPECT_EQ(JVSmartActionDialog::showDialogWithModel(two, recorder), nullptr);
    EXPECT_EQ(JVSmartActionDialog::showSliderColoursDialogWithModel(hue(10), JVSmartActionDialogEventBlock()), nullptr);
    EXPECT_EQ(JVSmartActionDialog::showSaturabilityIntensitySliderDialogWithModel(two, nullptr, nullptr), nullptr);
    EXPECT_EQ(JVSmartActionDialog::showColoursSaturabilityIntensitySliderDialogWithModel(three, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(JVSmartActionDialog::showTimerFunctionDialogWithModel(timer, [](double) {}), nullptr);
    EXPECT_EQ(JVSmartActionDialog::showDialogWithModels({ hue(10), two, three, timer }, nullptr), nullptr);
    // Work that a refused call might have put off gets its chance to run while there is still no
    // window.
    settle(1);
}

TEST_F(ColourPageTest, TheSliderStackNumbersItsSlidersAndHidesBubblesOnScroll)
{
    std::vector<Value> events;
    auto stack = JVSmartActionDialogSlidersView::slidersViewWithModels({ hue(10), level(20), level(30) });
    stack->setFrame(CGRect::make(0, 0, 375, 200));
    window->addSubview(stack);
    window->layoutIfNeeded();
    ASSERT_EQ(stack->sliderViews().size(), 3u);
    // The tag is the slider's position in the stack, and the sliderIndex of a report is the same
    // number: the third slider has tag 2 and reports index 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stack->sliderViews()[size_t(i)]->tag(), i);
    auto third = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(stack->sliderViews()[2]);
    ASSERT_NE(third, nullptr);
    third->slider()->setValue(41);
    third->onSliderValueChanged(*third->slider());
    EXPECT_TRUE(events.empty()) << "without a block a report goes nowhere";
    stack->setCenterEventBlock([&](const Value& e) { events.push_back(e); });
    // The value differs from the 41 sent earlier, so the single event that follows must be the new
    // one; the report made without a block was not saved up for later.
    third->slider()->setValue(42);
    third->onSliderValueChanged(*third->slider());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["sliderIndex"].intValue(), 2);
    EXPECT_DOUBLE_EQ(events[0]["value"].doubleValue(), 42);
    EXPECT_TRUE(events[0]["isChanging"].boolValue());
    EXPECT_DOUBLE_EQ(stack->scrollView()->frame().minY(), 0) << "three sliders fill the page";
    EXPECT_FALSE(third->contentView()->isHidden()) << "the bubble shows while the thumb moves";

    // The delegate method is called directly, and no change of offset is needed for the bubbles to
    // go.
    stack->scrollViewDidScroll(*stack->scrollView());
    EXPECT_TRUE(third->contentView()->isHidden()) << "a scroll hides every bubble at once";

    stack->setModels({});
    EXPECT_EQ(stack->sliderViews().size(), 3u) << "an empty list leaves the sliders";
    stack->setModels({ level(1), level(2) });
    // Frames are read next, and the position of the scroll view depends on the number of sliders,
    // so the stack is laid out again.
    window->layoutIfNeeded();
    ASSERT_EQ(stack->sliderViews().size(), 2u);
    EXPECT_DOUBLE_EQ(stack->scrollView()->frame().minY(), -25) << "two sliders reach 25 points above the page";
    stack->removeFromSuperview();
    settle(1);
}
