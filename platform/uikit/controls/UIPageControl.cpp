/*
 * Draws centred dots and turns a finished touch into a step of one page. Both setters keep the
 * current page between 0 and the last page, or at 0 when there are none. Only a step made by touch
 * sends ValueChanged; setting the page from code just redraws.
 */
#include "platform/uikit/controls/UIPageControl.h"

#include <algorithm>

#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(UIPageControl);

namespace {
constexpr double kDot = 7, kDotGap = 9;
}

UIPageControl::UIPageControl() { setOpaque(false); }
UIPageControl::UIPageControl(const CGRect& frame) : UIPageControl() { setFrame(frame); }

void UIPageControl::setNumberOfPages(int n)
{
    m_pages = std::max(0, n);
    // Shrinking from 5 pages to 3 while on page 4 moves the current page to 2.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateHidden();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UIPageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void UIPageControl::setHidesForSinglePage(bool v)
{
    m_hidesForSinglePage = v;
    updateHidden();
}

void UIPageControl::updateHidden()
{
    if (m_hidesForSinglePage)
        setHidden(m_pages <= 1);
}

CGSize UIPageControl::sizeForNumberOfPages(int pages) const
{
    // Three pages need 3 * 7 + 2 * 9 + 16 = 55 points across. Without pages the width is 0, but
    // the height stays 26.
    return { pages > 0 ? pages * kDot + (pages - 1) * kDotGap + 16 : 0, 26 };
}

void UIPageControl::endTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    CGPoint p = touch.locationInView(this);
    // The page check also protects the clamp below, whose upper limit would be -1 with no pages.
    if (!bounds().contains(p) || m_pages == 0)
        return;
    int next = std::clamp(m_current + (p.x >= bounds().midX() ? 1 : -1), 0, m_pages - 1);
    // A step past either end is clamped back to the same page and sends no event.
    if (next == m_current)
        return;
    m_current = next;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIPageControl::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || m_pages == 0)
        return;
    CGRect b = bounds();
    // The dots alone, without the 16 extra points of the natural size, are centred in whatever
    // width the view has.
    double total = m_pages * kDot + (m_pages - 1) * kDotGap;
    double x = b.midX() - total / 2;
    for (int i = 0; i < m_pages; ++i, x += kDot + kDotGap) {
        ctx->setFillColor(i == m_current ? m_currentTint : m_dotTint);
        ctx->fillEllipseInRect(CGRect::make(x, b.midY() - kDot / 2, kDot, kDot));
    }
}
