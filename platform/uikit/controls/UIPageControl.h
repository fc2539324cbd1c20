#pragma once
// UIPageControl: a row of dots, one per page, the current one highlighted.
// A tap on the right half moves one page on, on the left half one back,
// and sends ValueChanged.

#include "platform/uikit/controls/UIControl.h"

class UIPageControl : public UIControl {
    JV_CLASS(UIPageControl, UIControl)
public:
    UIPageControl();
    explicit UIPageControl(const CGRect& frame);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int n);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool v);
    UIColorPtr pageIndicatorTintColor() const { return m_dotTint; }
    void setPageIndicatorTintColor(UIColorPtr c) { m_dotTint = std::move(c); setNeedsDisplay(); }
    UIColorPtr currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(UIColorPtr c) { m_currentTint = std::move(c); setNeedsDisplay(); }

    CGSize sizeForNumberOfPages(int pages) const;
    CGSize intrinsicContentSize() const override { return sizeForNumberOfPages(m_pages); }
    void endTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void drawRect(const CGRect& rect) override;

private:
    void updateHidden();

    int m_pages { 0 };
    int m_current { 0 };
    bool m_hidesForSinglePage { false };
    UIColorPtr m_dotTint { UIColor::colorWithWhite(1, 0.35) };
    UIColorPtr m_currentTint { UIColor::whiteColor() };
};
