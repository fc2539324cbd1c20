/*
 * Rebuilds the whole chart on each layout pass, in an order the steps depend on. addScrollView()
 * comes first, as it makes the scroll view and the grid width that the axis steps read; the axes,
 * the polylines, the start offset and, with tips on, the tap buttons follow. All share one
 * geometry: the plot is as high as the scroll view less getBottomHeight(), and column t stands at
 * x = t * xAxisPerWidth. Between passes, doAction() opens and closes the single tip.
 */
#include "features/panel/bridges/JVRCTMultiLineChartView.h"

#include <algorithm>

#include "features/panel/bridges/JVChartDrawing.h"
#include "features/panel/bridges/JVMultiLineTipsView.h"
#include "features/panel/bridges/JVMutilAxisView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/UIViewJVFrame.h"

namespace {

std::shared_ptr<UIView> line(const CGRect& frame, const std::string& colour)
{
    auto v = UIView::make<UIView>();
    v->setFrame(frame);
    v->setBackgroundColor(jvchart::hexColor(colour));
    return v;
}

} // namespace

// Measures only one title, the longest by byte count (the first of equals), and caps its width at
// 60. addScrollView() and addYAxisView() both call it and have to get the same value, or the
// labels no longer line up with the plot.
double JVRCTMultiLineChartView::getYTextMaxWidth() const
{
    std::string candidate = jvchart::textAt(yAxisTitleArray, 0);
    for (std::size_t i = 0; i < yAxisTitleArray.count(); ++i) {
        std::string text = jvchart::textAt(yAxisTitleArray, i);
        if (text.size() > candidate.size())
            candidate = text;
    }
    auto probe = jvchart::label(CGRect::make(0, 0, 60, 40), candidate, yTextFontSize, nullptr, NSTextAlignment::Left);
    return std::min(60.0, probe->sizeThatFits({ 60, 40 }).width);
}

void JVRCTMultiLineChartView::layoutSubviews()
{
    // Every step below adds new views, so the old ones go first. Dropping the tip as well means
    // that an open tip does not outlast a layout pass and the next tap opens one.
    jv_removeAllSubviews(*this);
    m_tipsView.reset();
    m_buttons.clear();
    setBackgroundColor(UIColor::clearColor());
    addScrollView();
    addXAxisView();
    addYAxisView();
    double hp = m_axisScrollView->bounds().size.height - getBottomHeight();
    double p = xAxisPerWidth;
    double t = double(xAxisTitleArray.count());
    m_lines = UIView::make<JVMutilAxisView>();
    // t titles have t - 1 gaps between them: 5 titles at 50 give a width of 200. No titles would
    // give a negative width, which max() holds at 0.
    m_lines->setFrame(CGRect::make(0, 0, std::max(0.0, p * (t - 1)), std::max(0.0, hp)));
    m_lines->setBackgroundColor(UIColor::clearColor());
    m_lines->yAxisTitleArray = yAxisTitleArray;
    m_lines->xAxisPerWidth = xAxisPerWidth;
    m_lines->dataList = dataList;
    m_lines->lineColors = lineColors;
    m_axisScrollView->addSubview(m_lines);
    if (index >= 1)
        m_axisScrollView->setContentOffset({ p * double(index), 0 });
    if (!isShowTips)
        return;
    std::int64_t n = interval();
    float b = float(p) * float(n);
    // The buttons belong to this view's tree, so a strong pointer in their actions would keep the
    // view alive through its own children.
    std::weak_ptr<JVRCTMultiLineChartView> weak = std::static_pointer_cast<JVRCTMultiLineChartView>(shared_from_this());
    // Buttons stand on the columns that carry x labels, leaving out the first and last title. Each
    // is centred on its column: with 30 per column and n = 2, b is 60 and column 4 gets x = 60 * 2
    // - 30 = 90, so it reaches to 150 around the centre 120 = 4 * 30.
    for (std::int64_t column = n; column < std::int64_t(xAxisTitleArray.count()) - 1; column += n) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setTag(int(column));
        button->setFrame(CGRect::make(double(b) * double(column / n) - double(b) / 2, 0, b, hp));
        button->setBackgroundColor(UIColor::clearColor());
        button->addTarget([weak](UIControl& control) {
            if (auto self = weak.lock())
                self->doAction(static_cast<UIButton&>(control));
        }, UIControlEventTouchUpInside);
        m_axisScrollView->addSubview(button);
        m_buttons.push_back(button);
    }
}

void JVRCTMultiLineChartView::addScrollView()
{
    double width = bounds().size.width, height = bounds().size.height;
    double lw = getYTextMaxWidth();
    double fy = yTextFontSize, p = xAxisPerWidth;
    m_axisScrollView = UIView::make<UIScrollView>();
    // The plot starts half a font size down, which leaves room for the upper half of the label
    // beside its top edge.
    m_axisScrollView->setFrame(CGRect::make(lw + 8, fy / 2, width - lw - 8, height - fy / 2));
    double ws = m_axisScrollView->bounds().size.width, hs = m_axisScrollView->bounds().size.height;
    double content = std::max(0.0, p * (double(xAxisTitleArray.count()) - 1));
    m_axisScrollView->setContentSize({ content, hs });
    m_axisScrollView->setShowsHorizontalScrollIndicator(false);
    m_axisScrollView->setShowsVerticalScrollIndicator(false);
    m_axisScrollView->setBounces(false);
    m_axisScrollView->setClipsToBounds(true);
    m_axisScrollView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_axisScrollView);
    m_gridWidth = content < ws ? ws : content;
    if (!isShowGrid)
        return;
    double hp = hs - getBottomHeight();
    std::size_t m = yAxisTitleArray.count();
    // Only inner titles get a line, as the bottom one is the x axis: 5 titles on a height of 200
    // give lines at 50, 100 and 150.
    for (std::size_t k = 1; m > 2 && k + 1 < m; ++k)
        m_axisScrollView->addSubview(line(CGRect::make(0, double(k) * hp / double(m - 1), m_gridWidth, 0.5), gridColor));
    // The width per column is a divisor below, so zero has to stop here.
    if (p <= 0)
        return;
    auto columns = std::int64_t(std::floor(ws / p));
    auto titles = std::int64_t(xAxisTitleArray.count());
    if (titles >= columns)
        columns = titles + 1;
    std::int64_t n = interval();
    // The line is added before the test, so the last one lies past `columns`: with 11 columns and
    // n = 2 the lines stand at columns 2, 4 and so on to 12.
    for (std::int64_t j = 1; columns >= 0; ++j) {
        m_axisScrollView->addSubview(line(CGRect::make(double(j) * p * double(n) - 0.5, 0, 0.5, hp), gridColor));
        if (j * n > columns)
            break;
    }
}

void JVRCTMultiLineChartView::addXAxisView()
{
    double hs = m_axisScrollView->bounds().size.height;
    double hp = hs - getBottomHeight();
    m_axisScrollView->addSubview(line(CGRect::make(0, hp - 0.5, m_gridWidth, 0.5), axisLineColor));
    double p = xAxisPerWidth;
    double width = p > 40 ? p : 40;
    auto titles = std::int64_t(xAxisTitleArray.count());
    std::int64_t n = interval();
    // The first and last title get no label: 7 titles at interval 2 label columns 2 and 4. The
    // count is signed, so with no titles the limit is -2 and the loop does not run.
    for (std::int64_t t = n; t <= titles - 2; t += n) {
        double x = p * double(t);
        double h = double(yTextFontSize) + 2;
        m_axisScrollView->addSubview(jvchart::label(CGRect::make(x - width / 2, hs - h, width, h),
            jvchart::textAt(xAxisTitleArray, std::size_t(t)), xTextFontSize, jvchart::hexColor(xTextColor),
            NSTextAlignment::Center));
    }
}

void JVRCTMultiLineChartView::addYAxisView()
{
    double hs = m_axisScrollView->bounds().size.height;
    double hp = hs - getBottomHeight();
    m_axisScrollView->addSubview(line(CGRect::make(0, 0, 0.5, hp), axisLineColor));
    double fy = yTextFontSize, lw = getYTextMaxWidth();
    double width = bounds().size.width - (lw + 8) - 8;
    std::size_t m = yAxisTitleArray.count();
    // Titles run from bottom to top, so q counts down while k counts rows from the top: of 3
    // titles on a height of 200, title 2 lands at 0, title 1 at 100 and title 0 at 200. Testing
    // before the decrement ends the unsigned loop at 0 without wrapping.
    for (std::size_t q = m; q-- > 0;) {
        std::size_t k = m - 1 - q;
        // One title, or none between: the lone label sits at the x axis.
        double y = m > 1 ? double(k) * hp / double(m - 1) : hp;
        double bottom = fy / 2 + y + fy / 2;
        addSubview(jvchart::label(CGRect::make(lw - width, bottom - (fy + 2), width, fy + 2), jvchart::textAt(yAxisTitleArray, q),
            fy, jvchart::hexColor(yTextColor), NSTextAlignment::Right));
    }
}

void JVRCTMultiLineChartView::doAction(UIButton& button)
{
    // While a tip is open, a tap on any column only closes it; showing another column takes a
    // second tap.
    if (m_tipsView) {
        m_tipsView->removeFromSuperview();
        m_tipsView.reset();
        if (auto current = m_currentBtn.lock())
            current->setBackgroundColor(UIColor::clearColor());
        return;
    }
    m_currentBtn = std::static_pointer_cast<UIButton>(button.shared_from_this());
    button.setBackgroundColor(UIColor::colorWithHex(0xFFFFFF, 0.2));
    auto column = std::size_t(button.tag());
    Value rows = Value::array();
    if (dataList.isDictionary())
        for (const auto& [key, series] : dataList.dictionaryValue()) {
            if (!series.isArray() || series.count() <= column)
                continue;
            rows.append(Value::dict({ { "color", lineColors[key].stringValue() },
                { "text", jvchart::textAt(series, column) + yAxisUnit } }));
        }
    m_tipsView = JVMultiLineTipsView::make(jvchart::textAt(xAxisTitleArray, column), rows);
    double hs = m_axisScrollView->bounds().size.height, ws = m_axisScrollView->bounds().size.width;
    CGRect tip = m_tipsView->frame();
    double centre = button.frame().midX();
    tip.origin.y = (hs - tip.size.height) / 2;
    tip.origin.x = centre + 4 + tip.size.width <= ws ? centre + 4 : centre - 4 - tip.size.width;
    m_tipsView->setFrame(tip);
    m_axisScrollView->addSubview(m_tipsView);
    m_tipsView->setAlpha(0);
    button.setAlpha(0);
    std::weak_ptr<UIView> weakTip = m_tipsView;
    std::weak_ptr<UIButton> weakButton = m_currentBtn;
    UIView::animateWithDuration_animations(0.3, [weakButton] {
        if (auto b = weakButton.lock())
            b->setAlpha(1);
    });
    UIView::animateWithDuration_animations(0.3, [weakTip] {
        if (auto t = weakTip.lock())
            t->setAlpha(1);
    });
}
