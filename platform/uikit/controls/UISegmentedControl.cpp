/*
 * Keeps a list of titles and a selected index, and derives the segment geometry from the bounds
 * whenever it is needed. Drawing and hit testing share rectForSegmentAtIndex(), so what is touched
 * matches what is drawn. Edits to the list keep the selection on the same title where it survives,
 * and refresh both the natural size and the picture. Only a finished touch sends ValueChanged;
 * changes made in code are silent.
 */
#include "platform/uikit/controls/UISegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/TextLayout.h"

JV_REGISTER_CLASS(UISegmentedControl);

UISegmentedControl::UISegmentedControl() { setOpaque(false); }

UISegmentedControl::UISegmentedControl(std::vector<std::string> items) : UISegmentedControl()
{
    m_titles = std::move(items);
    // Sizes the control to its titles once. Later title or font changes invalidate the intrinsic
    // size but leave the frame to layout.
    setFrame(CGRect { {}, intrinsicContentSize() });
}

void UISegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index outside the list, negative or too large, clears the selection instead of being
    // clamped.
    m_selected = index >= 0 && std::size_t(index) < m_titles.size() ? index : kNoSegment;
    setNeedsDisplay();
}

std::string UISegmentedControl::titleForSegmentAtIndex(std::size_t index) const
{
    return index < m_titles.size() ? m_titles[index] : std::string();
}

void UISegmentedControl::setTitle(std::string title, std::size_t index)
{
    if (index < m_titles.size()) {
        m_titles[index] = std::move(title);
        invalidateIntrinsicContentSize();
        setNeedsDisplay();
    }
}

void UISegmentedControl::insertSegmentWithTitle(std::string title, std::size_t index, bool)
{
    // An index past the end appends.
    index = std::min(index, m_titles.size());
    m_titles.insert(m_titles.begin() + std::ptrdiff_t(index), std::move(title));
    // A segment put at or before the selected one pushes it right: with 1 selected, inserting at 0
    // gives 2. No selection (-1) is below every index and stays as it is.
    if (m_selected >= int(index))
        ++m_selected;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UISegmentedControl::removeSegmentAtIndex(std::size_t index, bool)
{
    if (index >= m_titles.size())
        return;
    m_titles.erase(m_titles.begin() + std::ptrdiff_t(index));
    // Removing the selected segment leaves none selected; removing one before it shifts the index
    // down, so 2 becomes 1 when segment 0 goes.
    if (m_selected == int(index))
        m_selected = kNoSegment;
    else if (m_selected > int(index))
        --m_selected;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UISegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_selected = kNoSegment;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

CGRect UISegmentedControl::rectForSegmentAtIndex(std::size_t index) const
{
    CGRect b = bounds();
    if (m_titles.empty())
        return {};
    // Divides by the title count, hence the empty check first. The index itself isn't checked: a
    // width of 300 with three titles puts segment 1 at 100 to 200.
    double w = b.size.width / double(m_titles.size());
    return CGRect::make(b.minX() + w * double(index), b.minY(), w, b.size.height);
}

int UISegmentedControl::segmentIndexAtPoint(CGPoint p) const
{
    for (std::size_t i = 0; i < m_titles.size(); ++i)
        if (rectForSegmentAtIndex(i).contains(p))
            return int(i);
    return kNoSegment;
}

CGSize UISegmentedControl::intrinsicContentSize() const
{
    double widest = 0;
    for (const auto& t : m_titles) {
        TextLayout layout(NSAttributedString(t), { .numberOfLines = 1, .font = m_font });
        widest = std::max(widest, layout.size().width);
    }
    // All segments are as wide as the widest title needs. A widest title of 40.3 gives 65 per
    // segment, so three make 195 by 32; with no titles the width is 0.
    return { std::ceil(widest + 24) * double(m_titles.size()), 32 };
}

void UISegmentedControl::endTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    int index = segmentIndexAtPoint(touch.locationInView(this));
    if (index == kNoSegment)
        return;
    // Compared before m_selected is overwritten, so touching the segment already selected sends
    // nothing in the ordinary mode.
    bool changed = index != m_selected;
    m_selected = m_momentary ? kNoSegment : index;
    setNeedsDisplay();
    if (changed || m_momentary)
        sendActionsForControlEvents(UIControlEventValueChanged);
}

std::string UISegmentedControl::visibleText() const
{
    std::string s;
    for (std::size_t i = 0; i < m_titles.size(); ++i)
        s += (i ? "|" : "") + m_titles[i];
    return s;
}

void UISegmentedControl::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    ctx->beginPath();
    ctx->addRoundedRect(b, 8, 8, 8, 8);
    ctx->setFillColor(UIColor::colorWithWhite(0.93));
    ctx->fillPath();
    for (std::size_t i = 0; i < m_titles.size(); ++i) {
        CGRect r = rectForSegmentAtIndex(i);
        if (int(i) == m_selected) {
            ctx->beginPath();
            ctx->addRoundedRect(r.insetBy(2, 2), 7, 7, 7, 7);
            ctx->setFillColor(m_selectedTint);
            ctx->fillPath();
        }
        TextLayout layout(NSAttributedString(m_titles[i]), { .numberOfLines = 1, .lineBreakMode = NSLineBreakMode::ByTruncatingTail,
            .alignment = NSTextAlignment::Center, .font = m_font, .color = UIColor::labelColor() });
        double h = layout.size().height;
        // Centres the line vertically and keeps 4 points free on each side; a title too long for
        // that width is cut with an ellipsis at its end.
        layout.draw(*ctx, CGRect::make(r.minX() + 4, r.midY() - h / 2, r.size.width - 8, h));
    }
}
