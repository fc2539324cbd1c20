// JVRCTCurveChartViewManager: makes the "JVRCTCurveChartView" component and
// sets its properties; a change shows at the chart's next layout pass.
#include "features/panel/bridges/JVRCTCurveChartView.h"
#include "features/panel/bridges/JVRCTChartViewManager.h"

// Binds script properties straight to the chart's public members; the member's type selects the
// conversion in field(). The axis range and step count are not exported, since the chart sets them
// itself from the unit on each pass.
class JVRCTCurveChartViewManager : public JVRCTChartViewManager<JVRCTCurveChartView> {
    JV_CLASS(JVRCTCurveChartViewManager, ScriptViewManager)
public:
    JVRCTCurveChartViewManager()
    {
        // Read on each layout pass, so any later property change also scrolls the plot back to the
        // place this index gives.
        field("index", "NSInteger", &JVRCTCurveChartView::index);
        field("yAxisHeight", "float", &JVRCTCurveChartView::yAxisHeight);
        field("yTextColor", "NSString", &JVRCTCurveChartView::yTextColor);
        field("yTextFontSize", "float", &JVRCTCurveChartView::yTextFontSize);
        field("xAxisWidth", "float", &JVRCTCurveChartView::xAxisWidth);
        field("xAxisTitleArray", "NSArray", &JVRCTCurveChartView::xAxisTitleArray);
        field("xTextColor", "NSString", &JVRCTCurveChartView::xTextColor);
        field("xTextFontSize", "float", &JVRCTCurveChartView::xTextFontSize);
        field("pointColor", "NSString", &JVRCTCurveChartView::pointColor);
        field("pointTextColor", "NSString", &JVRCTCurveChartView::pointTextColor);
        field("pointArray", "NSArray", &JVRCTCurveChartView::pointArray);
        field("pointTextFontSize", "float", &JVRCTCurveChartView::pointTextFontSize);
        // Zero and negative values are stored as they come; the chart reads them as 1.
        field("xAxisIntervalNum", "NSInteger", &JVRCTCurveChartView::xAxisIntervalNum);
        // Until the script sets this it is false, and the chart shows the Fahrenheit range.
        field("isCentigrade", "BOOL", &JVRCTCurveChartView::isCentigrade);
    }
    // field() casts to the chart type without a check, so this must return that type or one
    // derived from it.
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTCurveChartView>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTCurveChartViewManager)
