#pragma once
// JVRCTLineChartView: the line chart panels place as "JVRCTLineChartView":
// a scrolling plot (JVXAxisView) of one column per title, dashed grid lines
// for `yAxisNum` intervals up to `yAxisMax`, and y labels fixed on the
// left. It is built once, at its first layout pass; later property changes
// do not show. A grid count below 1 draws no grid and no labels.
//
// Thread rule: main queue.
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class JVXAxisView;
class UIScrollView;

class JVRCTLineChartView : public UIView {
    JV_CLASS(JVRCTLineChartView, UIView)
public:
    bool isDrawRect { false };
    std::int64_t index { 0 };
    float yAxisHeight { 0 };
    float yAxisMax { 0 };
    std::int64_t yAxisNum { 0 };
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
    std::string shadowColor;
    float shadowColorOpacity { 0 };

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;

    std::shared_ptr<UIScrollView> scrollView() const { return m_scroll; }
    std::shared_ptr<JVXAxisView> plot() const { return m_plot; }

private:
    void addYAxisView();
    void addXAxisView();

    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<JVXAxisView> m_plot;
};
