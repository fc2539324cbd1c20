// The quick-operation views: the enum list's rows and report, the value
// slider's steps held at the ends, its bubble texts and timing, and no
// report without a data-point id.
#include <gtest/gtest.h>

#include "features/home/actions/JVQuickOpEnumView.h"
#include "features/home/actions/JVQuickOpValueSliderView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Keeps what a view publishes in order of arrival, so a test can check how often it reported as
// well as what.
struct Reports : JVQuickOpContentViewDelegate {
    void quickOpView_publishDps(JVQuickOpContentView&, const Value& dps) override { sent.push_back(dps); }
    std::vector<Value> sent;
};

// The default id "5" has to match the key deviceWith stores its value under, or the view would
// find no value for its point. An empty id gives a schema that names no point.
JarvoSmartSchemaModel schema(const Value& property, const char* id = "5")
{
    return JarvoSmartSchemaModel::fromValue(
        Value::dict({ { "id", id }, { "code", "mode" }, { "mode", "rw" }, { "type", "obj" }, { "property", property } }));
}

std::shared_ptr<JarvoSmartDeviceModel> deviceWith(const Value& value)
{
    auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "d1" } }));
    device->setDps(Value::dict({ { "5", value } }));
    return device;
}

Value valueRange(double min, double max, int scale = 0)
{
    return Value::dict({ { "type", "value" }, { "min", min }, { "max", max }, { "step", 1 }, { "scale", scale } });
}

struct QuickOpViewsTest : alert_test::AlertTest {
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();

    std::shared_ptr<JVQuickOpValueSliderView> slider(double min, double max, double value, long k, int scale = 0,
        const char* id = "5")
    {
        // The view is built before it gets its delegate and its window, the same order the enum
        // test follows.
        auto view = std::make_shared<JVQuickOpValueSliderView>(deviceWith(Value(value)), schema(valueRange(min, max, scale), id), k);
        view->build();
        view->setDelegate(reports);
        window->addSubview(view);
        return view;
    }
};

TEST_F(QuickOpViewsTest, TheEnumListMarksTheValueAndReportsATappedOption)
{
    auto view = std::make_shared<JVQuickOpEnumView>(deviceWith(Value("warm")),
        schema(Value::dict({ { "type", "enum" }, { "range", Value::array({ "cold", "warm", "hot" }) } })));
    view->build();
    view->setDelegate(reports);
    window->addSubview(view);
    settle();
    ASSERT_EQ(view->subItemViews().size(), 3u);
    // One row of 55 points for each of the three options. "warm" is the second of them, so the row
    // at index 1 starts out checked.
    EXPECT_DOUBLE_EQ(view->frame().size.height, 165);
    EXPECT_EQ(view->checkedView(), view->subItemViews()[1]);
    ASSERT_TRUE(UITestDriver::tapView(*view->subItemViews()[2]));
    // One tap gives exactly one report, keyed by the schema's id, and the check mark moves with it
    // so that two rows are never marked together.
    ASSERT_EQ(reports->sent.size(), 1u);
    EXPECT_EQ(reports->sent[0].toJSON(), R"({"5":"hot"})");
    EXPECT_FALSE(view->subItemViews()[1]->isChecked());
    EXPECT_TRUE(view->subItemViews()[2]->isChecked());
}

TEST_F(QuickOpViewsTest, StepsAreHeldAtTheEndsAndStillReport)
{
    // Starts at the maximum: the step up stays at 100 but is still sent, and the step down then
    // gives 99 and not 100, since the held step left nothing to take back.
    auto view = slider(0, 100, 100, -1);
    view->addAction();
    view->subAction();
    ASSERT_EQ(reports->sent.size(), 2u);
    EXPECT_EQ(reports->sent[0]["5"], Value(100));
    EXPECT_EQ(reports->sent[1]["5"], Value(99));
}

TEST_F(QuickOpViewsTest, TheBubbleShowsTheValueOrAPerCent)
{
    struct Case {
        double min, max, value;
        long k;
        int scale;
        const char* text;
    };
    // With 1 the display runs from 1 to 100 per cent, so 0 shows as "1%". With 0 it starts at 0,
    // and 128 / 255 = 50.2 shows as "50%". With -1 the number itself is shown, its decimals set by
    // scale: 235 becomes "23.5" with one.
    const Case cases[] {
        { 0, 255, 0, 1, 0, "1%" },
        { 0, 255, 255, 1, 0, "100%" },
        { 0, 255, 128, 0, 0, "50%" },
        { 0, 500, 235, -1, 1, "23.5" },
        { 0, 500, 235, -1, 0, "235" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(slider(c.min, c.max, c.value, c.k, c.scale)->valueText(), c.text) << c.value << " k=" << c.k;
}

TEST_F(QuickOpViewsTest, TheBubbleStaysUntilHalfASecondAfterTheLastChangeThenFadesOut)
{
    auto view = slider(0, 100, 50, -1);
    // A second passes without any change, which shows that building the slider does not bring up
    // the bubble by itself.
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(view->valueLabel()->isHidden());
    view->addAction();
    EXPECT_FALSE(view->valueLabel()->isHidden());
    EXPECT_FALSE(view->valueLabel()->layer()->animationKeys().empty()) << "it fades in";
    // The presentation state gives the opacity on screen during the animation, so a value below 1
    // shows that the fade has begun and not ended.
    EXPECT_LT(view->valueLabel()->layer()->presentationState().opacity, 1.0);
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    // The second change starts the half second again. Counted from the first change it would be
    // over at 0.5 s, before the check at 0.6 s.
    view->addAction();
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(view->valueLabel()->isHidden()) << "0.6 s after the first change, 0.3 s after the second";
    EXPECT_EQ(view->valueLabel()->alpha(), 1.0);
    clock->advance(0.25);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(view->valueLabel()->isHidden()) << "fading out half a second after the last change";
    // 0.55 s after the last change the fade has started: alpha already has its final 0, while the
    // label is hidden only when the animation ends. That is why both are checked.
    EXPECT_EQ(view->valueLabel()->alpha(), 0.0);
    EXPECT_EQ(view->contentView()->alpha(), 0.0);
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(view->valueLabel()->isHidden());
    EXPECT_TRUE(view->contentView()->isHidden());

    view->addAction();
    // The fade left alpha at 0, so showing the bubble again has to restore 0.8, not just unhide
    // the view.
    EXPECT_NEAR(view->contentView()->alpha(), 0.8, 1e-6) << "the bubble comes back at its own shade";
}

TEST_F(QuickOpViewsTest, ASchemaWithoutADataPointIdReportsNothing)
{
    // The device does hold a value, but the schema's id is empty. Without the guard the report
    // would go out under an empty key.
    auto view = slider(0, 100, 50, -1, 0, "");
    view->addAction();
    EXPECT_TRUE(reports->sent.empty());
}

} // namespace
