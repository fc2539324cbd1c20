#pragma once
// JVNavigationBarItemContainer: one view for a group of bar item views
// (the left group or the right group of a bar), laid side by side with
// each item's exact edges and offset. The outer edge of the group (the
// left group's first left edge, the right group's last right edge) is not
// part of the container; the bar places it with a fixed space.
//
//   auto group = JVNavigationBarItemContainer::containerWithItems({ back, share }, 1);
//   auto barItem = std::make_shared<JVUIBarButtonItem>(group);
//
// A tap on the container's empty area is not taken (the bar's hit-through
// then lets it fall through); item views' extended touch areas count.
// Main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/controls/UIButton.h"

class JVUIBarButtonItem;

class JVNavigationBarItemContainer : public UIButton {
    JV_CLASS(JVNavigationBarItemContainer, UIButton)
public:
    static constexpr unsigned kAlignmentLeft = 1;
    static constexpr unsigned kAlignmentRight = 2;

    JVNavigationBarItemContainer() : JVNavigationBarItemContainer({}, 0) {}
    // Items left to right, each with a custom view.
    JVNavigationBarItemContainer(const std::vector<std::shared_ptr<JVUIBarButtonItem>>& items, unsigned alignment);
    static std::shared_ptr<JVNavigationBarItemContainer> containerWithItems(
        const std::vector<std::shared_ptr<JVUIBarButtonItem>>& items, unsigned alignment);

    unsigned alignment() const { return m_alignment; }
    CGSize contentSize() const { return m_contentSize; }
    void setContentSize(CGSize size);
    UIEdgeInsets jv_layoutAlignmentInsets() const { return m_alignmentInsets; }
    void setJv_layoutAlignmentInsets(UIEdgeInsets insets) { m_alignmentInsets = insets; }
    // The platform has no alignment rectangles; the bar that shows the
    // container reads them here.
    UIEdgeInsets alignmentRectInsets() const { return m_alignmentInsets; }

    CGSize intrinsicContentSize() const override { return m_contentSize; }
    bool pointInside(CGPoint point, const UIEvent* event) const override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

private:
    CGSize m_contentSize;
    UIEdgeInsets m_alignmentInsets;
    unsigned m_alignment { 0 };
};
