#pragma once
// JVRCTMultiLineChartView: the multi-line chart panels place as
// "JVRCTMultiLineChartView": named series as polylines over a scrolling x
// axis, y labels fixed on the left, an optional grid, x labels every
// `xAxisInterval` positions and, when tips are on, a tap on a labelled
// column shows each series' value there (a second tap hides it). Each
// layout pass rebuilds the chart from the properties of that moment.
//
// Script arrays are bounds-checked: an interval below 1 reads as 1, fewer
// than two y titles or equal first and last ones draw on the x axis, a
// series shorter than a column has no row in its tip.
//
// Thread rule: main queue.
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class JVMultiLineTipsView;
class JVMutilAxisView;
class UIButton;
class UIScrollView;

class JVRCTMultiLineChartView : public UIView {
    JV_CLASS(JVRCTMultiLineChartView, UIView)
public:
    std::int64_t index { 0 };
    bool isShowGrid { false };
    std::string gridColor;
    std::string axisLineColor;
    Value yAxisTitleArray;
    std::string yTextColor;
    float yTextFontSize { 0 };
    std::string yAxisUnit;
    float xAxisPerWidth { 0 };
    Value xAxisTitleArray;
    std::string xTextColor;
    float xTextFontSize { 0 };
    std::int32_t xAxisInterval { 1 };
    Value dataList;
    Value lineColors;
    bool isShowTips { false };

    void layoutSubviews() override;

    float getBottomHeight() const { return yTextFontSize + 10; }
    double getYTextMaxWidth() const;
    // The action of every tap button.
    void doAction(UIButton& button);

    std::shared_ptr<UIScrollView> axisScrollView() const { return m_axisScrollView; }
    std::shared_ptr<JVMultiLineTipsView> tipsView() const { return m_tipsView; }
    std::shared_ptr<JVMutilAxisView> linesView() const { return m_lines; }
    // The tap buttons of the last pass, by their column.
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }

private:
    std::int64_t interval() const { return xAxisInterval < 1 ? 1 : xAxisInterval; }
    void addScrollView();
    void addXAxisView();
    void addYAxisView();

    double m_gridWidth { 0 };
    std::shared_ptr<UIScrollView> m_axisScrollView;
    std::shared_ptr<JVMultiLineTipsView> m_tipsView;
    std::shared_ptr<JVMutilAxisView> m_lines;
    std::weak_ptr<UIButton> m_currentBtn;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
};
