#pragma once
// JVUIBarButtonItem: a bar button item that carries the spacing the
// navigation kit lays its item views out with: space before and after the
// view, a shift after layout, and whether it is the empty placeholder that
// keeps the left side of the bar empty.
//
//   auto item = std::make_shared<JVUIBarButtonItem>(buttonView);
//   item->setJv_leftEdge(12);
//   auto space = JVUIBarButtonItem::fixedSpace(16);
//
// Main thread only.

#include "platform/uikit/controllers/UIBarButtonItem.h"

class JVUIBarButtonItem : public UIBarButtonItem {
    JV_CLASS(JVUIBarButtonItem, UIBarButtonItem)
public:
    JVUIBarButtonItem() = default;
    explicit JVUIBarButtonItem(std::shared_ptr<UIView> customView) : UIBarButtonItem(std::move(customView)) {}
    JVUIBarButtonItem(UIBarButtonSystemItem systemItem, Action action) : UIBarButtonItem(systemItem, std::move(action)) {}

    // A fixed space of `width` points: an empty view that takes no
    // touches, since the platform's bar sizes its own system spaces.
    static std::shared_ptr<JVUIBarButtonItem> fixedSpace(CGFloat width);
    bool isFixedSpace() const { return m_fixedSpace; }

    CGFloat jv_leftEdge() const { return m_leftEdge; }
    void setJv_leftEdge(CGFloat edge) { m_leftEdge = edge; }
    CGFloat jv_rightEdge() const { return m_rightEdge; }
    void setJv_rightEdge(CGFloat edge) { m_rightEdge = edge; }
    UIOffset jv_offset() const { return m_offset; }
    void setJv_offset(UIOffset offset) { m_offset = offset; }
    bool isPlaceholder() const { return m_placeholder; }
    void setIsPlaceholder(bool placeholder) { m_placeholder = placeholder; }

private:
    UIOffset m_offset;
    CGFloat m_leftEdge { 0 };
    CGFloat m_rightEdge { 0 };
    bool m_placeholder { false };
    bool m_fixedSpace { false };
};
