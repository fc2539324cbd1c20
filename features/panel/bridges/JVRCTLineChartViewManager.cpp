// JVRCTLineChartViewManager: makes the "JVRCTLineChartView" component and
// sets its properties; the chart shows those of its first layout pass.
#include "features/panel/bridges/JVRCTLineChartView.h"
#include "platform/script/ScriptViewManager.h"

class JVRCTLineChartViewManager : public ScriptViewManager {
    JV_CLASS(JVRCTLineChartViewManager, ScriptViewManager)
public:
    JVRCTLineChartViewManager()
    {
        auto field = [this](const char* name, const char* type, auto member) {
            exportProperty(name, type, [member, type = std::string(type)](UIView& view, const Value& v) {
                auto& chart = static_cast<JVRCTLineChartView&>(view);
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
        (void)field;
    }
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTLineChartView>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTLineChartViewManager)
