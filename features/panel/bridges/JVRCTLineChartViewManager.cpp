// JVRCTLineChartViewManager: makes the "JVRCTLineChartView" component and
// sets its properties; the chart shows those of its first layout pass.
#include "features/panel/bridges/JVRCTLineChartView.h"
#include "features/panel/bridges/JVRCTChartViewManager.h"

// A table that ties property names in panel scripts to members of the chart view. The constructor
// holds all of it, and the setters only store values; turning them into a plot is left to the
// view.
class JVRCTLineChartViewManager : public JVRCTChartViewManager<JVRCTLineChartView> {
    JV_CLASS(JVRCTLineChartViewManager, ScriptViewManager)
public:
    JVRCTLineChartViewManager()
    {
        // The first string is the name scripts use, so changing it breaks the panels that set it.
        // The type string has to suit the member: "NSInteger" goes with std::int64_t, "NSArray"
        // with a Value.
        field("index", "NSInteger", &JVRCTLineChartView::index);
        field("yAxisHeight", "float", &JVRCTLineChartView::yAxisHeight);
        field("yAxisMax", "float", &JVRCTLineChartView::yAxisMax);
        field("yAxisNum", "NSInteger", &JVRCTLineChartView::yAxisNum);
        field("yTextColor", "NSString", &JVRCTLineChartView::yTextColor);
        field("yTextFontSize", "float", &JVRCTLineChartView::yTextFontSize);
        field("xAxisWidth", "float", &JVRCTLineChartView::xAxisWidth);
        field("xAxisTitleArray", "NSArray", &JVRCTLineChartView::xAxisTitleArray);
        field("xTextColor", "NSString", &JVRCTLineChartView::xTextColor);
        field("xTextFontSize", "float", &JVRCTLineChartView::xTextFontSize);
        field("pointColor", "NSString", &JVRCTLineChartView::pointColor);
        field("pointArray", "NSArray", &JVRCTLineChartView::pointArray);
        field("pointTextColor", "NSString", &JVRCTLineChartView::pointTextColor);
        field("pointTextFontSize", "float", &JVRCTLineChartView::pointTextFontSize);
        field("shadowColor", "NSString", &JVRCTLineChartView::shadowColor);
        field("shadowColorOpacity", "float", &JVRCTLineChartView::shadowColorOpacity);
    }
    // A property the script leaves out keeps the default from the view's class, such as 0 or an
    // empty string.
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTLineChartView>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTLineChartViewManager)
