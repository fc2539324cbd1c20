#pragma once
// JVRCTCurveChartView: the temperature curve chart panels place as
// "JVRCTCurveChartView": a fixed range by unit (Celsius 35.0 to 42.2,
// Fahrenheit 95.0 to 108.2) in four grid steps, three tinted fever bands, a
// horizontally scrolling plot (JVDNSXAxisView) of every `xAxisIntervalNum`-th
// title, and the y labels and unit fixed on the left. Each layout pass
// rebuilds the chart from the properties of that moment.
//
// Thread rule: main queue.
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class JVDNSXAxisView;
class UIScrollView;

class JVRCTCurveChartView : public UIView {
    JV_CLASS(JVRCTCurveChartView, UIView)
public:
    std::string shadowColor;
    float shadowColorOpacity { 0 };
    float yAxisMax { 0 };
    float yAxisMin { 0 };
    std::int64_t yAxisNum { 0 };
    std::int64_t index { 0 };
    float yAxisHeight { 0 };
    std::string yTextColor;
    float yTextFontSize { 0 };
    float xAxisWidth { 0 };
    Value xAxisTitleArray;
    std::string xTextColor;
    float xTextFontSize { 0 };
    std::string pointColor;
    Value pointArray;
    std::string pointTextColor;
    float pointTextFontSize { 0 };
    std::int64_t xAxisIntervalNum { 0 };
    bool isCentigrade { false };

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;

    // Parts of the last pass, for whoever looks (tests).
    std::shared_ptr<UIScrollView> scrollView() const { return m_scroll; }
    std::shared_ptr<JVDNSXAxisView> plot() const { return m_plot; }

private:
    void rebuild();
    void addBackground(double step);
    void addYAxisView();
    void addXAxisView(double step);

    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<JVDNSXAxisView> m_plot;
};
