/*
 * Keeps one label per title and derives every position from measured title widths. Taps and
 * callers both select through setSelectedSegmentIndex, which restyles the labels and requests a
 * layout; layoutSubviews then places the labels and the stripe. Only the tap path sends the
 * value-changed event. m_titles and m_labels must stay the same length, because they are read by
 * the same index.
 */
#include "modulekit/paging/JVTabPagingSegmentControl.h"

#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVTabPagingSegmentControl);

namespace {

constexpr std::uint32_t kTitleColor = 0x444444;
constexpr std::uint32_t kSelectedTitleColor = 0x22242C;
constexpr std::uint32_t kIndicatorColor = 0xFF4800;

} // namespace

JVTabPagingSegmentControl::JVTabPagingSegmentControl() : m_indicator(std::make_shared<UIView>())
{
    setBackgroundColor(UIColor::clearColor());
    m_indicator->setBackgroundColor(UIColor::colorWithHex(kIndicatorColor));
    m_indicator->layer()->setCornerRadius(kIndicatorHeight / 2);
    addSubview(m_indicator);
    // The recognizer lives and dies with this control.
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer& tap) {
        CGPoint at = tap.locationInView(this);
        for (std::size_t i = 0; i < m_labels.size(); ++i)
            if (rectForSegmentAtIndex(i).contains(at) && i != m_selected) {
                // Selected before the event goes out, so handlers read the new index. A tap on the
                // title already selected sends nothing.
                setSelectedSegmentIndex(i, true);
                sendActionsForControlEvents(UIControlEventValueChanged);
                return;
            }
    }));
}

void JVTabPagingSegmentControl::setTitles(std::vector<std::string> titles)
{
    for (auto& label : m_labels)
        label->removeFromSuperview();
    m_labels.clear();
    m_titles = std::move(titles);
    for (const auto& title : m_titles) {
        auto label = std::make_shared<UILabel>();
        label->setText(title);
        label->setTextAlignment(NSTextAlignment::Center);
        addSubview(label);
        m_labels.push_back(label);
    }
    // A selection that still fits survives new titles. With index 3 selected, a change to two
    // titles falls back to 0, without an event.
    if (m_selected >= m_titles.size())
        m_selected = 0;
    styleLabels();
    setNeedsLayout();
}

void JVTabPagingSegmentControl::styleLabels()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        bool selected = i == m_selected;
        m_labels[i]->setFont(selected ? UIFont::boldSystemFontOfSize(16) : UIFont::systemFontOfSize(13));
        m_labels[i]->setTextColor(UIColor::colorWithHex(selected ? kSelectedTitleColor : kTitleColor));
    }
}

void JVTabPagingSegmentControl::setSelectedSegmentIndex(std::size_t index, bool animated)
{
    if (index >= m_titles.size())
        return;
    m_selected = index;
    styleLabels();
    setNeedsLayout();
    // The layout requested above runs inside the animation block, so the stripe glides to its new
    // place. Without animation it moves at the next layout pass.
    if (animated)
        UIView::animateWithDuration_animations(0.25, [this] { layoutIfNeeded(); });
}

CGRect JVTabPagingSegmentControl::rectForSegmentAtIndex(std::size_t index) const
{
    // Titles measuring 40 and 50 points become 76 and 86 wide with their insets, so index 1 starts
    // at x 76. An index past the last label gives a zero rect.
    double x = 0;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        // Measured in the selected style so titles do not shift on selection.
        auto probe = std::make_shared<UILabel>();
        probe->setText(m_titles[i]);
        probe->setFont(UIFont::boldSystemFontOfSize(16));
        double width = probe->sizeThatFits({ 1e6, bounds().height() }).width + 2 * kEdgeInset;
        if (i == index)
            return CGRect::make(x, 0, width, bounds().height());
        x += width;
    }
    return CGRect::zero();
}

void JVTabPagingSegmentControl::layoutSubviews()
{
    UIControl::layoutSubviews();
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setFrame(rectForSegmentAtIndex(i));
    if (m_labels.empty()) {
        m_indicator->setHidden(true);
        return;
    }
    m_indicator->setHidden(false);
    CGRect selected = rectForSegmentAtIndex(m_selected);
    // For a title at x 76 and 86 wide, the centre is 119, so the 26 point stripe starts at 106
    // plus the offset.
    m_indicator->setFrame(CGRect::make(selected.midX() - kIndicatorWidth / 2 + m_indicatorOffset,
        bounds().height() - kIndicatorHeight, kIndicatorWidth, kIndicatorHeight));
}
