// JVRCTMultiLineChartViewManager: makes the "JVRCTMultiLineChartView" component and
// sets its properties; a change shows at the chart's next layout pass.
#include "features/panel/bridges/JVRCTMultiLineChartView.h"
#include "platform/script/ScriptViewManager.h"

class JVRCTMultiLineChartViewManager : public ScriptViewManager {
    JV_CLASS(JVRCTMultiLineChartViewManager, ScriptViewManager)
public:
    JVRCTMultiLineChartViewManager()
    {
        auto field = [this](const char* name, const char* type, auto member) {
            exportProperty(name, type, [member, type = std::string(type)](UIView& view, const Value& v) {
                auto& chart = static_cast<JVRCTMultiLineChartView&>(view);
                using T = std::remove_reference_t<decltype(chart.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    chart.*member = v.stringValue();
                else if constexpr (std::is_same_v<T, Value>)
                    chart.*member = v.isArray() || v.isDictionary() ? v : Value();
                else if constexpr (std::is_same_v<T, bool>)
                    chart.*member = v.boolValue();
                else if constexpr (std::is_same_v<T, float>)
                    chart.*member = float(v.doubleValue());
                else
                    chart.*member = T(v.intValue());
                chart.setNeedsLayout();
            });
        };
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
        field("dataList", "NSDictionary", &JVRCTMultiLineChartView::dataList);
        field("lineColors", "NSDictionary", &JVRCTMultiLineChartView::lineColors);
        field("xAxisInterval", "NSInteger", &JVRCTMultiLineChartView::xAxisInterval);
        field("yAxisUnit", "NSString", &JVRCTMultiLineChartView::yAxisUnit);
        field("isShowTips", "BOOL", &JVRCTMultiLineChartView::isShowTips);
        (void)field;
    }
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTMultiLineChartView>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTMultiLineChartViewManager)
