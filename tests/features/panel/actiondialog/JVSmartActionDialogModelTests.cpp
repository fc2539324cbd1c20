// Which page a model gets, the default models as callers find them, and
// the number page's arithmetic over good and bad ranges.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumberValue.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageKind.h"

namespace {

using K = JVSmartActionDialogPageKind;

// A model that adopts two kinds at once.
class SwitchAndNumber : public JVSmartActionDialogSwitchDefaultModel, public JVSmartActionDialogNumberModelProtocol {
public:
    // The number half describes a usable range, 0 to 10 in steps of 1, so its values give no
    // reason to pass it over; the order in which the kinds are tried decides.
    std::int64_t scale() const override { return 0; }
    std::string unit() const override { return ""; }
    double dialogMax() const override { return 10; }
    double dialogMin() const override { return 0; }
    double dialogStep() const override { return 1; }
    double dialogStartValue() const override { return 0; }
    bool showMinAndMaxValue() const override { return false; }
    std::uint64_t modelType() const override { return 0; }
    // The value is dropped on purpose of the fixed answer above: modelType() stays 0 whatever is
    // set.
    void setModelType(std::uint64_t) override {}
};

// Has the shared fields but adopts no kind, so it must get no page even with a delegate that
// serves many kinds.
class NoKind : public JVSmartActionDialogDefaultFields {};

// The bare base protocol, which is enough to open a selector but not a number page.
struct AnyDelegate : JVSmartActionDialogEventDelegate {};
// The bodies here and in the delegates below stay empty, because choosing a page looks at the type
// of a delegate and the tests never send it a report.
struct SwitchDelegate : JVSmartActionDialogSwitchDelegate {
    void dialogSwitchIsOn(bool) override {}
};
struct NumberDelegate : JVDFNumberSliderEventDelegate {
    void dialogSliderWithValue(double) override {}
};
struct TimerDelegate : JVDFTimerDialogEventDelegate {
    void dialogDidClickWithTimer(double) override {}
};
// Adopts six protocols, so the model alone decides the kind. The two methods named
// dialogSliderWithProgress_andColor differ in their first parameter, an integer for the colour
// page and a double for the three-slider page, and both must be overridden.
struct AllDelegate : JVSmartActionDialogSwitchDelegate, JVDFNumberSliderEventDelegate, JVDFColoursSliderEventDelegate,
                     JVDFSaturabilityIntensitySliderEventDelegate, JVDFColoursSaturabilityIntensitySliderEventDelegate,
                     JVDFTimerDialogEventDelegate {
    void dialogSwitchIsOn(bool) override {}
    void dialogSliderWithValue(double) override {}
    void dialogSliderWithProgress_andColor(std::int64_t, UIColorPtr) override {}
    void dialogSliderSaturabilityWithProgress(std::int64_t) override {}
    void dialogSliderIntensityWithProgress(std::int64_t) override {}
    void dialogSliderWithProgress_andColor(double, UIColorPtr) override {}
    void dialogSaturabilitySliderWithProgress(double) override {}
    void dialogIntensitySliderWithProgress(double) override {}
    void dialogDidClickWithTimer(double) override {}
};

} // namespace

TEST(ActionDialogPageKind, ModelsAndDelegatesPickTheFirstMatchingKindInOrder)
{
    auto sw = std::make_shared<JVSmartActionDialogSwitchDefaultModel>();
    auto sel = std::make_shared<JVSmartActionDialogSingleSectionDefaultModel>();
    auto num = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    auto col = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    auto two = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
    auto three = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    auto timer = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    auto both = std::make_shared<SwitchAndNumber>();
    auto none = std::make_shared<NoKind>();
    AnyDelegate any;
    SwitchDelegate swd;
    NumberDelegate numd;
    TimerDelegate timerd;
    AllDelegate all;

    struct Case {
        const char* name;
        const JVSmartActionDialogModelProtocol* model;
        // AllDelegate reaches this base along several paths, so the conversion of its address
        // compiles only while the protocols share the base by virtual inheritance.
        const JVSmartActionDialogEventDelegate* delegate;
        // The first is the kind found from the model alone, the second the kind when the delegate
        // must fit as well; nullopt means no page.
        std::optional<K> paged, single;
    };
    // A model of two kinds shows the order. By itself it is a Switch, the kind tried first. With a
    // number delegate the search goes on past Switch to Number, and with a timer delegate it runs
    // out of kinds. Trying Number first would change what a paged dialog shows for such a model.
    const Case cases[] = {
        { "switch", sw.get(), &all, K::Switch, K::Switch },
        { "selector opens with any delegate", sel.get(), &any, K::Selector, K::Selector },
        { "number", num.get(), &all, K::Number, K::Number },
        { "colour", col.get(), &all, K::Colours, K::Colours },
        { "two sliders", two.get(), &all, K::SaturabilityIntensity, K::SaturabilityIntensity },
        { "three sliders", three.get(), &all, K::ColoursSaturabilityIntensity, K::ColoursSaturabilityIntensity },
        { "timer", timer.get(), &timerd, K::Timer, K::Timer },
        { "switch and number, switch delegate", both.get(), &swd, K::Switch, K::Switch },
        { "switch and number, number delegate", both.get(), &numd, K::Switch, K::Number },
        { "switch and number, timer delegate", both.get(), &timerd, K::Switch, std::nullopt },
        { "number with a bare delegate", num.get(), &any, K::Number, std::nullopt },
        { "no kind", none.get(), &all, std::nullopt, std::nullopt },
        { "no model", nullptr, &all, std::nullopt, std::nullopt },
        { "no delegate", sw.get(), nullptr, K::Switch, std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JVSmartActionDialogPageKindOfModel(c.model), c.paged) << c.name;
        EXPECT_EQ(JVSmartActionDialogPageKindOfModel(c.model, c.delegate), c.single) << c.name;
    }
}

TEST(ActionDialogModels, FreshModelsAreEmptyAndTwoSlidersProvideNoOptionalMembers)
{
    // A fresh range is 0 to 0 with step 0, and JVSmartActionDialogNumberValue does not step with a
    // step of 0, so a caller has to fill in the range before the page is of use.
    JVSmartActionDialogSliderNumberDefaultModel num;
    EXPECT_EQ(num.dialogMin(), 0);
    EXPECT_EQ(num.dialogMax(), 0);
    EXPECT_EQ(num.dialogStep(), 0);
    EXPECT_FALSE(num.needSureButton());
    EXPECT_EQ(num.selectColor(), nullptr);
    EXPECT_EQ(num.dialogTitle(), "");
    // The optional members have two layers: an empty optional means that the model does not
    // provide the member, while a provided one may still be false or an empty block. The check is
    // fatal because the next lines dereference.
    ASSERT_TRUE(num.hiddenTip().has_value()) << "the number model provides the optional members";
    EXPECT_FALSE(*num.hiddenTip());
    EXPECT_FALSE(*num.colorBlock());

    JVSmartActionDialogSingleSectionDefaultModel sel;
    EXPECT_EQ(sel.originalSelectIndex(), 0) << "a fresh selector marks option 0";

    JVSmartActionDialogTwoSliderDefaultModel two;
    EXPECT_FALSE(two.hiddenTip().has_value());
    EXPECT_FALSE(two.colorBlock().has_value());
    EXPECT_FALSE(two.leftImage().has_value());
    EXPECT_FALSE(two.rightImage().has_value());
    // The return value tells whether the block was taken, so a caller can notice the refusal.
    EXPECT_FALSE(two.setColorBlock([] { return UIColorPtr(); })) << "and takes no colour block";
}

TEST(ActionDialogModels, AThreeSliderColourBlockReachesItsSubModelsAndAnEmptyOneLeavesThem)
{
    // The test keeps its own pointers to the sub-models, because the outer model is expected to
    // write into these same objects.
    auto colours = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    auto sat = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    auto three = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    three->setColoursModel(colours);
    three->setSaturabilityModel(sat);
    // No intensity model: the call skips it.
    auto red = UIColor::colorWithHex(0xFF0000);
    // The block returns the captured pointer, so the comparisons with red go by identity: they
    // show that this very block arrived.
    three->setColorBlock([red] { return red; });
    ASSERT_TRUE(*colours->colorBlock());
    EXPECT_EQ((*colours->colorBlock())(), red);
    ASSERT_TRUE(*sat->colorBlock());
    // An empty block clears the outer model and is not passed down, so a caller who wants the
    // sub-models cleared must do it on each.
    three->setColorBlock({});
    EXPECT_FALSE(*three->colorBlock());
    ASSERT_TRUE(*colours->colorBlock()) << "the sub-models keep the old block";
    EXPECT_EQ((*sat->colorBlock())(), red);
}

TEST(ActionDialogNumberValue, SnapsAndWritesByStepAndScale)
{
    struct Case {
        // The range, step and start are given before scaling and are divided by 10 to the power of
        // scale: 160 to 300 with step 5 and scale 1 is a slider from 16 to 30 in steps of 0.5. The
        // dragged and snapped values are already scaled.
        double min, max, step, start;
        std::int64_t scale;
        float dragged;
        float snapped;
        const char* text;
    };
    // Halves go up: 35.0 gives 40 while 34.9 gives 30. With step 0.5, 22.4 lies 12.8 steps above
    // 16, so it goes to step 13, which is 22.5; 22.2 goes to step 12 and is written "22.0", since
    // the scale fixes the decimals. With step 4, 10 rounds up to 12 and is cut back to 10.
    const Case cases[] = {
        { 16, 30, 1, 22, 0, 22.4f, 22, "22" },
        { 16, 30, 1, 22, 0, 22.5f, 23, "23" },
        { 0, 100, 10, 0, 0, 34.9f, 30, "30" },
        { 0, 100, 10, 0, 0, 35.0f, 40, "40" },
        { 160, 300, 5, 225, 1, 22.4f, 22.5f, "22.5" },
        { 160, 300, 5, 225, 1, 22.2f, 22.0f, "22.0" },
        { 0, 1000, 1, 0, 2, 3.491f, 3.49f, "3.49" },
        { 0, 1000, 1, 0, 2, 10.0f, 10.0f, "10.00" },
        // The grid does not reach the maximum: the report is held at it.
        { 0, 10, 4, 0, 0, 10.0f, 10, "10" },
        { -20, 20, 1, 0, 0, -7.6f, -8, "-8" },
    };
    for (const auto& c : cases) {
        JVSmartActionDialogNumberValue v(c.min, c.max, c.step, c.start, c.scale);
        const float s = v.snapped(c.dragged);
        // Steps such as 0.01 have no exact float, so values are compared within a few units in the
        // last place; the text must match exactly.
        EXPECT_FLOAT_EQ(s, c.snapped) << c.dragged << " scale " << c.scale;
        EXPECT_EQ(v.text(s), c.text) << c.dragged << " scale " << c.scale;
    }
    JVSmartActionDialogNumberValue v(160, 300, 5, 225, 1);
    EXPECT_FLOAT_EQ(v.minimum(), 16);
    EXPECT_FLOAT_EQ(v.maximum(), 30);
    EXPECT_FLOAT_EQ(v.start(), 22.5f);
    EXPECT_FLOAT_EQ(v.step(), 0.5f);
}

TEST(ActionDialogNumberValue, StepsAreHeldAtTheEndsAndBadRangesTurnSteppingOff)
{
    // stepped takes a value and a direction and holds the result in the range: 100 and +1 would be
    // 110 and comes back as 100.
    JVSmartActionDialogNumberValue v(0, 100, 10, 0, 0);
    EXPECT_FLOAT_EQ(v.stepped(100, +1), 100);
    EXPECT_FLOAT_EQ(v.stepped(0, -1), 0);
    EXPECT_FLOAT_EQ(v.stepped(40, +1), 50);
    EXPECT_FLOAT_EQ(v.stepped(40, -1), 30);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        double min, max, step;
        std::int64_t scale;
        float in, out;
        // The text is cut, not rounded: 37.6 at scale 0 reads "37". A huge scale is capped, so the
        // text does not run to 400 decimals.
        const char* text;
    };
    // A step that cannot be used leaves the value as it is, so 37.6 stays 37.6. A range that is
    // empty, reversed or infinite gives its minimum for whatever comes in: 55 in 60 to 50 becomes
    // 60. A NaN value also falls back to the minimum.
    const Case cases[] = {
        { "zero step", 0, 100, 0, 0, 37.6f, 37.6f, "37" },
        { "negative step", 0, 100, -5, 0, 37.6f, 37.6f, "37" },
        { "min equals max", 50, 50, 5, 0, 80, 50, "50" },
        { "min above max", 60, 50, 5, 0, 55, 60, "60" },
        { "NaN value", 0, 100, 10, 0, nan, 0, "0" },
        { "NaN step", 0, 100, std::nan(""), 0, 41, 41, "41" },
        { "infinite maximum", 0, std::numeric_limits<double>::infinity(), 1, 0, 5, 0, "0" },
        { "absurd scale", 0, 100, 1, 400, 0, 0, "0.000000000000000" },
    };
    for (const auto& c : cases) {
        JVSmartActionDialogNumberValue b(c.min, c.max, c.step, 0, c.scale);
        // This speaks for a step of zero or below. NaN <= 0 is false, so the NaN step, like the
        // bad ranges, is judged by the value checks that follow.
        EXPECT_FALSE(b.steps() && c.step <= 0) << c.name;
        const float s = b.snapped(c.in);
        EXPECT_TRUE(std::isfinite(s)) << c.name;
        EXPECT_FLOAT_EQ(s, c.out) << c.name;
        EXPECT_EQ(b.text(s), c.text) << c.name;
        // stepped is given the raw input, NaN included, and must not hand it on to the slider.
        EXPECT_TRUE(std::isfinite(b.stepped(c.in, +1))) << c.name;
    }
}
