// JVRCTCurveChartViewManager: makes the "JVRCTCurveChartView" component and
// sets its properties; a change shows at the chart's next layout pass.
#include "features/panel/bridges/JVRCTCurveChartView.h"
#include "platform/script/ScriptViewManager.h"

class JVRCTCurveChartViewManager : public ScriptViewManager {
    JV_CLASS(JVRCTCurveChartViewManager, ScriptViewManager)
public:
    JVRCTCurveChartViewManager()
    {
        auto field = [this](const char* name, const char* type, auto member) {
            exportProperty(name, type, [member, type = std::string(type)](UIView& view, const Value& v) {
                auto& chart = static_cast<JVRCTCurveChartView&>(view);
                using T = std::remove_reference_t<decltype(chart.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    chart.*member = v.stringValue();
                else if constexpr (std::is_same_v<T, Value>)
                    chart.*member = v.isArray() ? v : Value();
                else if constexpr (std::is_same_v<T, bool>)
                    chart.*member = v.boolValue();
                else if constexpr (std::is_same_v<T, float>)
                    chart.*member = float(v.doubleValue());
                else
                    chart.*member = v.intValue();
                chart.setNeedsLayout();
            });
        };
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
        field("xAxisIntervalNum", "NSInteger", &JVRCTCurveChartView::xAxisIntervalNum);
        field("isCentigrade", "BOOL", &JVRCTCurveChartView::isCentigrade);
        (void)field;
    }
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTCurveChartView>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTCurveChartViewManager)
