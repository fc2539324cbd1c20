// The curve chart: its smooth path, its geometry as tables, reference
// pictures, and the component placed by a script.
#include "features/panel/bridges/JVBezierPathCreater.h"
#include "features/panel/bridges/JVDNSXAxisView.h"
#include "features/panel/bridges/JVRCTCurveChartView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

constexpr const char* kCurveReferences = "tests/features/panel/bridges/reference";

std::shared_ptr<JVRCTCurveChartView> chart(Value titles, Value points, std::int64_t interval = 1, bool celsius = true,
    std::int64_t index = 0)
{
    auto c = UIView::make<JVRCTCurveChartView>();
    c->setFrame(CGRect::make(0, 0, 320, 1));
    c->yAxisHeight = 240;
    c->yTextColor = "#4A4A4A";
    c->yTextFontSize = 12;
    c->xAxisWidth = 60;
    c->xAxisTitleArray = std::move(titles);
    c->xTextColor = "#7A8FAC";
    c->pointColor = "#2374CC";
    c->pointArray = std::move(points);
    c->pointTextFontSize = 11;
    c->xAxisIntervalNum = interval;
    c->isCentigrade = celsius;
    c->index = index;
    c->setBackgroundColor(UIColor::whiteColor());
    c->layoutSubviews();
    return c;
}

std::vector<std::string> texts(const UIView& view)
{
    std::vector<std::string> out;
    for (const auto& sub : view.subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(sub))
            out.push_back(label->text());
    return out;
}

Value strings(std::initializer_list<const char*> items)
{
    Value a = Value::array();
    for (auto* s : items)
        a.append(s);
    return a;
}

} // namespace

TEST(CurveChartPath, JoinsNeighboursWithCubicsPulledTowardsTheirMiddle)
{
    EXPECT_EQ(JVBezierPathCreater::pathWithPoints({}), nullptr);
    auto single = JVBezierPathCreater::pathWithPoints({ { 30, 80 } });
    ASSERT_TRUE(single);
    EXPECT_EQ(single->elements().size(), 1u) << "a start point and no segment";
    auto two = JVBezierPathCreater::pathWithPoints({ { 30, 80 }, { 90, 20 } });
    ASSERT_EQ(two->elements().size(), 2u);
    // From p2 = (30, 80) to p3 = (90, 20) with p1 = p2 and p4 = p3: the
    // first control point is pulled from the start towards the middle.
    auto control = JVBezierPathCreater::calControlPointsByP1({ 30, 80 }, { 30, 80 }, { 90, 20 }, { 90, 20 });
    EXPECT_EQ(control.c1.x, 56);
    EXPECT_EQ(control.c1.y, 55);
    EXPECT_EQ(control.c2.x, 65);
    EXPECT_EQ(control.c2.y, 46);
    // Equal neighbouring points never divide 0 by 0.
    auto flat = JVBezierPathCreater::calControlPointsByP1({ 30, 80 }, { 30, 80 }, { 30, 80 }, { 30, 80 });
    EXPECT_EQ(flat.c1.x, 30);
    EXPECT_EQ(flat.c2.y, 80);
}

TEST(CurveChart, LabelsValuesByThresholdsInSinglePrecision)
{
    struct Case {
        float value;
        bool celsius;
        const char* colour;
    };
    for (auto c : { Case { 36.5f, true, "#09d276" }, Case { 37.4f, true, "#ffbd4f" }, Case { 38.5f, true, "#ffbd4f" },
             Case { 38.6f, true, "#ED5657" }, Case { 99.4f, false, "#ffbd4f" }, Case { 99.3f, false, "#09d276" }, Case { 99.5f, false, "#ffbd4f" },
             Case { 101.3f, false, "#ED5657" }, Case { 97.0f, false, "#09d276" } })
        EXPECT_EQ(JVDNSXAxisView::valueColor(c.value, c.celsius), c.colour) << c.value;
}

TEST(CurveChart, ShowsEveryIntervalthTitleAndScrollsToTheIndex)
{
    Value titles = Value::array(), points = Value::array();
    for (int i = 0; i < 24; ++i) {
        titles.append(std::to_string(i) + "h");
        points.append("36." + std::to_string(i % 10));
    }
    struct Case {
        std::int64_t interval;
        std::int64_t index;
        std::size_t columns;
        double offset;
    };
    // 320 wide with 60-point columns: 5 fully visible.
    for (auto c : { Case { 3, 0, 8, 0 }, Case { 3, 5, 8, 0 }, Case { 3, 6, 8, 180 }, Case { 1, 10, 24, 420 },
             Case { 30, 0, 1, 0 }, Case { 0, 0, 24, 0 } }) {
        auto view = chart(titles, points, c.interval, true, c.index);
        ASSERT_TRUE(view->plot());
        EXPECT_EQ(view->plot()->xAxisTitleArray.count(), c.columns) << c.interval;
        EXPECT_EQ(view->scrollView()->contentSize().width, 60.0 * double(c.columns)) << c.interval;
        EXPECT_EQ(view->scrollView()->contentOffset().x, c.offset) << c.interval << " index " << c.index;
    }
    auto eighth = chart(titles, points, 3);
    auto labels = texts(*eighth->plot());
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[0], "0h");
    EXPECT_EQ(labels[1], "36.0") << "column 0 carries value 0";
    EXPECT_EQ(labels[2], "3h");
    EXPECT_EQ(labels[3], "36.3") << "column 1 carries value 3";
}

TEST(CurveChart, YLabelsAndUnitFollowTheUnitAndShortArraysDrawNothingMissing)
{
    auto celsius = chart(strings({ "a" }), strings({ "36.6" }));
    auto labels = texts(*celsius);
    EXPECT_EQ(labels, (std::vector<std::string> { "36.8", "38.6", "40.4", "42.2", "35.0", "℃" }));
    auto fahrenheit = chart(strings({ "a" }), strings({ "98" }), 1, false);
    EXPECT_EQ(texts(*fahrenheit), (std::vector<std::string> { "98.3", "101.6", "104.9", "108.2", "95.0", "℉" }));
    // Three titles, one value: one dot, no reads past the end.
    auto shortValues = chart(strings({ "a", "b", "c" }), strings({ "37" }));
    EXPECT_EQ(texts(*shortValues->plot()), (std::vector<std::string> { "a", "37", "b", "c" }));
    auto empty = chart(Value::array(), Value::array());
    EXPECT_EQ(empty->scrollView()->contentSize().width, 0);
    EXPECT_EQ(empty->frame().size.height, 240) << "the chart takes its height";
}

TEST(CurveChart, ReferencePictures)
{
    struct Case {
        const char* name;
        Value titles;
        Value points;
    };
    for (auto& c : { Case { "curve_chart_empty", Value::array(), Value::array() },
             Case { "curve_chart_single", strings({ "Mon" }), strings({ "37.2" }) },
             Case { "curve_chart_week", strings({ "Mon", "Tue", "Wed", "Thu", "Fri" }),
                 strings({ "36.5", "37.0", "37.6", "38.8", "37.9" }) },
             Case { "curve_chart_out_of_range", strings({ "Mon", "Tue", "Wed" }), strings({ "33.0", "36.6", "44.0" }) } }) {
        auto view = chart(c.titles, c.points);
        auto holder = UIView::make<UIView>();
        holder->setFrame(CGRect::make(0, 0, 320, 300));
        holder->setBackgroundColor(UIColor::whiteColor());
        view->setFrame(CGRect::make(0, 50, 320, 240));
        holder->addSubview(view);
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder, 1), kCurveReferences, c.name));
    }
}

using CurveChartComponent = BridgeModuleFixture;

TEST_F(CurveChartComponent, AScriptPlacesTheChartAndSetsItsProperties)
{
    open("lamp1");
    run("root_ = null; AppRegistry.registerComponent('Chart', function () { return function (props, root) {"
        "  root.render(h('JVRCTCurveChartView', { testID: 'chart', style: { width: 320, height: 240 }, yAxisHeight: 240,"
        "    xAxisWidth: 60, xAxisTitleArray: ['a', 'b'], pointArray: ['36.5', '38.9'], xAxisIntervalNum: 1,"
        "    isCentigrade: true, pointColor: '#2374CC' })); }; });");
    auto root = ScriptRootView::make(panel().bridge, "Chart", Value::dict());
    root->setFrame(CGRect::make(0, 0, 320, 480));
    settle();
    root->layoutSubviews();
    std::shared_ptr<JVRCTCurveChartView> found;
    std::function<void(UIView&)> find = [&](UIView& v) {
        for (auto& s : v.subviews()) {
            if (auto c = std::dynamic_pointer_cast<JVRCTCurveChartView>(s))
                found = c;
            find(*s);
        }
    };
    find(*root);
    ASSERT_TRUE(found) << "the component's manager made the view";
    EXPECT_EQ(found->pointArray, strings({ "36.5", "38.9" }));
    EXPECT_TRUE(found->isCentigrade);
    EXPECT_EQ(found->xAxisWidth, 60);
    EXPECT_EQ(found->accessibilityIdentifier(), "chart");
}
