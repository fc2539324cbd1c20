/*
 * Stores the titles, the selected index and the look of the control; segment rects are computed on
 * demand, not kept. The index must be -1 or valid for the title list, so code that changes
 * m_titles has to adjust m_selected with it.
 */
#pragma once
// UISegmentedControl: a row of equal-width titled segments, one selected
// (or none: -1). Touching a segment selects it and sends ValueChanged.

#include <string>
#include <vector>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/graphics/UIFont.h"

class UISegmentedControl : public UIControl {
    JV_CLASS(UISegmentedControl, UIControl)
public:
    static constexpr int kNoSegment = -1;

    UISegmentedControl();
    explicit UISegmentedControl(std::vector<std::string> items);

    // Unsigned, while the selected index is an int so that it can be -1; cast with care when
    // comparing the two.
    std::size_t numberOfSegments() const { return m_titles.size(); }
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    std::string titleForSegmentAtIndex(std::size_t index) const;
    void setTitle(std::string title, std::size_t index);
    void insertSegmentWithTitle(std::string title, std::size_t index, bool animated = false);
    void removeSegmentAtIndex(std::size_t index, bool animated = false);
    void removeAllSegments();
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool v) { m_momentary = v; }
    UIColorPtr selectedSegmentTintColor() const { return m_selectedTint; }
    void setSelectedSegmentTintColor(UIColorPtr c) { m_selectedTint = std::move(c); setNeedsDisplay(); }
    UIFontPtr font() const { return m_font; }
    // A null font restores the 13-point system font, so measuring and drawing can count on having
    // one. Title widths depend on the font, so the natural size is invalidated too.
    void setFont(UIFontPtr f) { m_font = f ? std::move(f) : UIFont::systemFontOfSize(13); invalidateIntrinsicContentSize(); }

    // The segment under a point in the control's coordinates, or -1.
    int segmentIndexAtPoint(CGPoint p) const;
    // In the control's own coordinates; empty when there are no segments.
    CGRect rectForSegmentAtIndex(std::size_t index) const;

    CGSize intrinsicContentSize() const override;
    void endTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void drawRect(const CGRect& rect) override;
    // The titles in order, joined with "|", as in "Day|Week".
    std::string visibleText() const override;

private:
    std::vector<std::string> m_titles;
    int m_selected { kNoSegment };
    bool m_momentary { false };
    UIColorPtr m_selectedTint { UIColor::whiteColor() };
    UIFontPtr m_font { UIFont::systemFontOfSize(13) };
};
