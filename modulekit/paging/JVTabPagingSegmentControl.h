#pragma once
// JVTabPagingSegmentControl: a row of segment titles, each as wide as its
// title plus 18 points either side, with a short stripe under the selected
// one. A tap on a title selects it and sends UIControlEventValueChanged.
// The hover view of the paging container is built on it.
//
// Thread-safety: main thread only.

#include <string>
#include <vector>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"

class JVTabPagingSegmentControl : public UIControl {
    JV_CLASS(JVTabPagingSegmentControl, UIControl)
public:
    static constexpr double kEdgeInset = 18;
    static constexpr double kIndicatorWidth = 26;
    static constexpr double kIndicatorHeight = 3;

    JVTabPagingSegmentControl();

    const std::vector<std::string>& titles() const { return m_titles; }
    void setTitles(std::vector<std::string> titles);
    std::size_t selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(std::size_t index, bool animated);
    UIColorPtr indicatorColor() const { return m_indicator->backgroundColor(); }
    void setIndicatorColor(UIColorPtr color) { m_indicator->setBackgroundColor(std::move(color)); }
    // Shifts the stripe horizontally from its title's centre.
    void setIndicatorOffset(double offset) { m_indicatorOffset = offset; setNeedsLayout(); }
    // The title's frame, in the control's coordinates.
    CGRect rectForSegmentAtIndex(std::size_t index) const;
    std::shared_ptr<UIView> indicatorView() const { return m_indicator; }

    void layoutSubviews() override;

private:
    void styleLabels();

    std::vector<std::string> m_titles;
    std::vector<std::shared_ptr<UILabel>> m_labels;
    std::shared_ptr<UIView> m_indicator;
    std::size_t m_selected { 0 };
    double m_indicatorOffset { 0 };
};
