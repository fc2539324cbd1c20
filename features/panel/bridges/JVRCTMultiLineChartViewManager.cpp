// JVRCTMultiLineChartViewManager: makes the "JVRCTMultiLineChartView" component and
// sets its properties; a change shows at the chart's next layout pass.
#include "features/panel/bridges/JVRCTMultiLineChartView.h"
#include "features/panel/bridges/JVRCTChartViewManager.h"

// Pairs each script property with a member of the chart view. The values are only stored here; the
// view reads them all again when it rebuilds itself, so the order in which a script sets them does
// not matter.
class JVRCTMultiLineChartViewManager : public JVRCTChartViewManager<JVRCTMultiLineChartView, true> {
    JV_CLASS(JVRCTMultiLineChartViewManager, ScriptViewManager)
public:
    JVRCTMultiLineChartViewManager()
    {
        field("index", "NSInteger", &JVRCTMultiLineChartView::index);
        field("isShowGrid", "BOOL", &JVRCTMultiLineChartView::isShowGrid);
        field("gridColor", "NSString", &JVRCTMultiLineChartView::gridColor);
        field("axisLineColor", "NSString", &JVRCTMultiLineChartView::axisLineColor);
        field("yAxisTitleArray", "NSArray", &JVRCTMultiLineChartView::yAxisTitleArray);
        field("yTextColor", "NSString", &JVRCTMultiLineChartView::yTextColor);
        field("yTextFontSize", "float", &JVRCTMultiLineChartView::yTextFontSize);
        field("xAxisPerWidth", "float", &JVRCTMultiLineChartView::xAxisPerWidth);
        field("xAxisTitleArray", "NSArray", &JVRCTMultiLineChartView::xAxisTitleArray);
        field("xTextColor", "NSString", &JVRCTMultiLineChartView::xTextColor);
        field("xTextFontSize", "float", &JVRCTMultiLineChartView::xTextFontSize);
        // Series and colours are matched by key: the tip takes the colour of series "a" from
        // lineColors["a"], so both dictionaries have to use the same keys.
        field("dataList", "NSDictionary", &JVRCTMultiLineChartView::dataList);
        field("lineColors", "NSDictionary", &JVRCTMultiLineChartView::lineColors);
        // The member is a std::int32_t, while `index` is a std::int64_t under the same type name.
        // The view reads an interval below 1 as 1.
        field("xAxisInterval", "NSInteger", &JVRCTMultiLineChartView::xAxisInterval);
        field("yAxisUnit", "NSString", &JVRCTMultiLineChartView::yAxisUnit);
        field("isShowTips", "BOOL", &JVRCTMultiLineChartView::isShowTips);
    }
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTMultiLineChartView>(); }
};

// The class is local to this file, so this registration is what makes it reachable from here.
JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTMultiLineChartViewManager)
