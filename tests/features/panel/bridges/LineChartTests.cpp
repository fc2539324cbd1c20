// The line and multi-line charts: geometry as tables, taps and tips, and
// reference pictures.
#include "features/panel/bridges/JVMultiLineTipsView.h"
#include "features/panel/bridges/JVMutilAxisView.h"
#include "features/panel/bridges/JVRCTLineChartView.h"
#include "features/panel/bridges/JVRCTMultiLineChartView.h"
#include "features/panel/bridges/JVXAxisView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds both kinds of chart with fixed settings, lays them out by hand and checks label texts,
// frames, yOf values and rendered pictures. lineChart and multiChart return charts that are
// already laid out, so a test that changes a property afterwards must call layoutSubviews again.
// The multi-line chart then takes up new y titles, while the line chart keeps the points and
// titles of its first layout. labelsOf turns a view's labels into strings, so texts and their
// order are compared in one step.
constexpr const char* kLineReferences = "tests/features/panel/bridges/reference";

Value texts(std::initializer_list<const char*> items)
{
    Value a = Value::array();
    for (auto* s : items)
        a.append(s);
    return a;
}

// Looks at direct subviews only and keeps their order. Labels inside a nested view need a call of
// their own, as with chart->plot().
std::vector<std::string> labelsOf(const UIView& view)
{
    std::vector<std::string> out;
    for (const auto& sub : view.subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(sub))
            out.push_back(label->text());
    return out;
}

// The frame is only 1 high because the geometry follows yAxisHeight: with 240 and four steps,
// value 0 lies at y 200 and each step takes 50. Points and titles must be set before
// layoutSubviews, as later ones have no effect.
std::shared_ptr<JVRCTLineChartView> lineChart(Value titles, Value points, float max = 100, std::int64_t num = 4)
{
    auto c = UIView::make<JVRCTLineChartView>();
    c->setFrame(CGRect::make(0, 0, 320, 1));
    c->yAxisHeight = 240;
    c->yAxisMax = max;
    c->yAxisNum = num;
    c->yTextColor = "#4A4A4A";
    c->yTextFontSize = 12;
    c->xAxisWidth = 60;
    c->xAxisTitleArray = std::move(titles);
    c->xTextColor = "#7A8FAC";
    c->pointColor = "#F5A623";
    c->pointArray = std::move(points);
    c->pointTextFontSize = 11;
    c->layoutSubviews();
    return c;
}

// Series a holds seven numbers and series b two strings, so one chart covers both kinds of value
// and a series shorter than the axis. Column i is titled i:00, counted from 0.
std::shared_ptr<JVRCTMultiLineChartView> multiChart(std::size_t titles, std::int32_t interval, float perWidth = 30)
{
    auto c = UIView::make<JVRCTMultiLineChartView>();
    c->setFrame(CGRect::make(0, 0, 320, 200));
    c->isShowGrid = true;
    c->gridColor = "#E5E5E5";
    c->axisLineColor = "#9B9B9B";
    c->yAxisTitleArray = texts({ "0", "10", "20", "30", "40", "50" });
    c->yTextColor = "#4A4A4A";
    c->yTextFontSize = 12;
    c->yAxisUnit = "W";
    c->xAxisPerWidth = perWidth;
    Value x = Value::array();
    for (std::size_t i = 0; i < titles; ++i)
        x.append(std::to_string(i) + ":00");
    c->xAxisTitleArray = x;
    c->xTextColor = "#7A8FAC";
    c->xTextFontSize = 11;
    c->xAxisInterval = interval;
    c->dataList = Value::dict({ { "a", Value::array({ 10, 25, 40, 30, 20, 35, 45 }) }, { "b", Value::array({ "5", "15" }) } });
    c->lineColors = Value::dict({ { "a", "#2374CC" }, { "b", "#ED5657" } });
    c->isShowTips = true;
    c->layoutSubviews();
    return c;
}

} // namespace

// The plot gives 200 / 100 = 2 points to each unit, so the line for 25 lies at 200 - 50 = 150. The
// string null leaves its column with an empty label.
TEST(LineChart, LabelsHangBelowTheirLinesAndTheChartIsBuiltOnce)
{
    auto chart = lineChart(texts({ "Mon", "Tue", "Wed" }), Value::array({ 25, "100", "null" }));
    EXPECT_EQ(labelsOf(*chart), (std::vector<std::string> { "25", "50", "75", "100", "0" }));
    std::vector<CGRect> frames;
    for (const auto& sub : chart->subviews())
        if (std::dynamic_pointer_cast<UILabel>(sub))
            frames.push_back(sub->frame());
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].origin.y, 150) << "25 hangs below grid line 1 (step 50)";
    EXPECT_EQ(frames[3].origin.y, 0) << "100 hangs below the top line";
    EXPECT_EQ(frames[4].origin.y, 180) << "0 sits above the bottom line";
    auto plot = chart->plot();
    EXPECT_EQ(labelsOf(*plot), (std::vector<std::string> { "Mon", "25", "Tue", "100", "Wed", "" }));
    EXPECT_EQ(plot->yOf(100), 0) << "the maximum lies on the top line";
    EXPECT_EQ(plot->yOf(0), 200);

    chart->pointArray = Value::array({ 1, 2, 3 });
    chart->xAxisTitleArray = texts({ "x" });
    chart->layoutSubviews();
    EXPECT_EQ(labelsOf(*chart->plot()), (std::vector<std::string> { "Mon", "25", "Tue", "100", "Wed", "" }))
        << "later properties never show";
}

// Six significant digits, as printf's %g gives by default, would turn 123.4567 into 123.457 and
// 1234567.5 into 1.23457e+06, and these rows would fail. A string is shown as it came.
TEST(LineChart, NumberValuesAreLabelledWithEveryDigitTheyHold)
{
    struct Case {
        Value value;
        const char* label;
    };
    for (const auto& c : { Case { Value(123.4567), "123.4567" }, Case { Value(1234567.5), "1234567.5" }, Case { Value(0.5), "0.5" },
             Case { Value(25), "25" }, Case { Value(-3.25), "-3.25" }, Case { Value("36.55"), "36.55" } }) {
        auto chart = lineChart(texts({ "Mon" }), Value::array({ c.value }));
        EXPECT_EQ(labelsOf(*chart->plot()), (std::vector<std::string> { "Mon", c.label })) << c.label;
    }
}

TEST(LineChart, BrokenLimitsDrawWithoutDividingByZero)
{
    auto noGrid = lineChart(texts({ "a", "b" }), Value::array({ 1 }), 0, 0);
    EXPECT_TRUE(labelsOf(*noGrid).empty());
    EXPECT_EQ(noGrid->plot()->yOf(5), 200) << "a maximum of 0 draws on the zero line";
    EXPECT_EQ(labelsOf(*noGrid->plot()), (std::vector<std::string> { "a", "1", "b" })) << "no value, no dot";
    // Ten titles of 60 each make 600, wider than the 320 frame, even though there are no points.
    auto scrolled = lineChart(texts({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }), Value::array({}), 100, 4);
    EXPECT_EQ(scrolled->scrollView()->contentSize().width, 600);
}

// A button's tag is its column index, and the first and last columns get none. Seven titles are
// columns 0 to 6, so interval 1 gives 1 to 5, interval 2 gives 2 and 4, and interval 0 acts like
// 1. Two titles have no inner column.
TEST(MultiLineChart, LabelsGridAndButtonsFollowTheInterval)
{
    struct Case {
        std::size_t titles;
        std::int32_t interval;
        std::vector<int> buttons;
    };
    for (const auto& c : { Case { 7, 1, { 1, 2, 3, 4, 5 } }, Case { 7, 2, { 2, 4 } }, Case { 7, 0, { 1, 2, 3, 4, 5 } },
             Case { 2, 1, {} } }) {
        auto chart = multiChart(c.titles, c.interval);
        std::vector<int> tags;
        for (const auto& b : chart->buttons())
            tags.push_back(b->tag());
        EXPECT_EQ(tags, c.buttons) << c.titles << " titles, interval " << c.interval;
    }
    auto chart = multiChart(7, 1);
    std::vector<double> xLabelWidths;
    for (const auto& sub : chart->axisScrollView()->subviews())
        if (auto l = std::dynamic_pointer_cast<UILabel>(sub))
            xLabelWidths.push_back(l->frame().size.width);
    EXPECT_EQ(xLabelWidths, std::vector<double>(5, 40)) << "labels at least 40 wide, none at the ends";
    EXPECT_EQ(labelsOf(*chart), (std::vector<std::string> { "50", "40", "30", "20", "10", "0" }));
    double hp = chart->linesView()->frame().size.height;
    EXPECT_DOUBLE_EQ(chart->linesView()->yOf(25, hp), hp / 2) << "25 of 0..50 at half the height";
}

// With 10 as first and last title the range is 10 - 10 = 0. A single title is its own first and
// last, and a null array has neither. In each case yOf answers the full height, 100, which is the
// zero line.
TEST(MultiLineChart, EqualFirstAndLastYTitlesNeverDivideByZero)
{
    auto chart = multiChart(7, 1);
    chart->yAxisTitleArray = texts({ "10", "10" });
    chart->layoutSubviews();
    EXPECT_EQ(chart->linesView()->yOf(25, 100), 100);
    chart->yAxisTitleArray = texts({ "7" });
    chart->layoutSubviews();
    EXPECT_EQ(chart->linesView()->yOf(25, 100), 100);
    chart->yAxisTitleArray = Value();
    chart->layoutSubviews();
    EXPECT_EQ(chart->linesView()->yOf(25, 100), 100);
}

// Twelve titles give ten buttons, for columns 1 to 10, so buttons[n] stands for column n + 1.
TEST(MultiLineChart, ATapShowsTheColumnsTipAndTheNextTapOnlyHidesIt)
{
    auto clock = ManualClock::install();
    auto chart = multiChart(12, 1);
    auto& buttons = chart->buttons();
    ASSERT_EQ(buttons.size(), 10u);
    chart->doAction(*buttons[0]);
    auto tip = chart->tipsView();
    ASSERT_TRUE(tip);
    EXPECT_EQ(labelsOf(*tip), (std::vector<std::string> { "1:00", "25W", "15W" })) << "both series reach column 1";
    EXPECT_EQ(tip->frame().size.height, 64);
    EXPECT_EQ(tip->frame().origin.x, buttons[0]->frame().midX() + 4) << "room on the right";
    chart->doAction(*buttons[4]);
    EXPECT_FALSE(chart->tipsView()) << "a tap while a tip shows only hides it";
    // At index 5 series a holds 35, while series b already ended at index 1.
    chart->doAction(*buttons[4]);
    ASSERT_TRUE(chart->tipsView());
    EXPECT_EQ(labelsOf(*chart->tipsView()), (std::vector<std::string> { "5:00", "35W" })) << "the short series has no row";
    // Closes the tip for column 5 first; otherwise the next tap would only hide it.
    chart->doAction(*buttons[4]);
    chart->doAction(*buttons[9]);
    ASSERT_TRUE(chart->tipsView());
    // The gap to the column's centre is 4 on either side. Opening left puts the right edge at midX
    // - 4, so the origin moves back by the tip's width of 80 as well.
    EXPECT_EQ(chart->tipsView()->frame().origin.x, buttons[9]->frame().midX() - 4 - 80) << "near the right edge it opens left";
}

TEST(Charts, LineAndMultiLineReferencePictures)
{
    auto holder = [](const std::shared_ptr<UIView>& chart, double height) {
        auto h = UIView::make<UIView>();
        h->setFrame(CGRect::make(0, 0, 320, height));
        h->setBackgroundColor(UIColor::whiteColor());
        h->addSubview(chart);
        return h;
    };
    struct Case {
        const char* name;
        Value titles;
        Value points;
    };
    for (auto& c : { Case { "line_chart_empty", Value::array(), Value::array() },
             Case { "line_chart_single", texts({ "Mon" }), Value::array({ 40 }) },
             Case { "line_chart_week", texts({ "Mon", "Tue", "Wed", "Thu", "Fri" }), Value::array({ 20, 55, 35, 80, 60 }) },
             Case { "line_chart_out_of_range", texts({ "Mon", "Tue", "Wed" }), Value::array({ -20, 50, 130 }) } }) {
        auto chart = lineChart(c.titles, c.points);
        // In the 280-high holder this leaves 30 above the chart and 10 below, so drawing that
        // crosses the chart's frame can still appear in the picture.
        chart->setFrame(CGRect::make(0, 30, 320, 240));
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder(chart, 280), 1), kLineReferences, c.name));
    }
    auto multi = multiChart(7, 1);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder(multi, 200), 1), kLineReferences, "multi_line_chart"));
    auto single = multiChart(1, 1);
    single->dataList = Value::dict({ { "a", Value::array({ 30 }) } });
    single->layoutSubviews();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder(single, 200), 1), kLineReferences,
        "multi_line_chart_single"));
}
