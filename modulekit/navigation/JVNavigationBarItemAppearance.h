/*
 * Holds one set of fallback looks and spacing as plain stored values, with no link back to the
 * items that read them. A setter here only replaces a field: unlike the setters of
 * JVNavigationBarItem it marks no proxy, so changing a default does not by itself ask a bar to
 * refresh. The edges are plain numbers and not optionals, so a position has a definite default for
 * an item that left its own edge unset.
 */
#pragma once
// JVNavigationBarItemAppearance: the defaults of one bar position (back,
// left, centre, right). A bar item merges them into whatever it left
// unset when the bar shows it (JVNavigationBarItem::_mergeWithAppearance).
//
//   auto right = JVNavigationBarAppearance::shareAppearance()->naviBarRightItem();
//   right->setNormalTintColor(JV_HexColor(0x2374CC));
//
// Main thread only.

#include <memory>
#include <optional>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSAttributedString.h"

// Fonts and colours are held by shared pointer, so a getter hands out the same object that is
// stored here, not a copy of it.
class JVNavigationBarItemAppearance : public NSObject {
    JV_CLASS(JVNavigationBarItemAppearance, NSObject)
public:
    JVNavigationBarItemAppearance();

    UIFontPtr titleFont() const { return m_titleFont; }
    void setTitleFont(UIFontPtr font) { m_titleFont = std::move(font); }
    const std::optional<NSTextAttributes>& normalTitleAttribute() const { return m_normalTitleAttribute; }
    void setNormalTitleAttribute(std::optional<NSTextAttributes> a) { m_normalTitleAttribute = std::move(a); }
    const std::optional<NSTextAttributes>& selectTitleAttribute() const { return m_selectTitleAttribute; }
    void setSelectTitleAttribute(std::optional<NSTextAttributes> a) { m_selectTitleAttribute = std::move(a); }
    const std::optional<NSTextAttributes>& disableTitleAttribute() const { return m_disableTitleAttribute; }
    void setDisableTitleAttribute(std::optional<NSTextAttributes> a) { m_disableTitleAttribute = std::move(a); }
    UIColorPtr normalTintColor() const { return m_normalTintColor; }
    // Does not touch the disable tint, which the constructor derived from the first normal tint.
    // To recolour a position fully, set the disable tint as well.
    void setNormalTintColor(UIColorPtr color) { m_normalTintColor = std::move(color); }
    // Null until it is set, since the constructor gives only the normal and disable tints a value.
    UIColorPtr selectTintColor() const { return m_selectTintColor; }
    void setSelectTintColor(UIColorPtr color) { m_selectTintColor = std::move(color); }
    UIColorPtr disableTintColor() const { return m_disableTintColor; }
    void setDisableTintColor(UIColorPtr color) { m_disableTintColor = std::move(color); }
    CGFloat leftEdge() const { return m_leftEdge; }
    // Stored as given, with no range check, so a negative edge is kept too.
    void setLeftEdge(CGFloat edge) { m_leftEdge = edge; }
    CGFloat rightEdge() const { return m_rightEdge; }
    void setRightEdge(CGFloat edge) { m_rightEdge = edge; }
    UIEdgeInsets hitExtend() const { return m_hitExtend; }
    void setHitExtend(UIEdgeInsets insets) { m_hitExtend = insets; }

private:
    UIFontPtr m_titleFont;
    // The three attribute sets start empty, which is distinct from holding a set with no entries
    // in it.
    std::optional<NSTextAttributes> m_normalTitleAttribute;
    std::optional<NSTextAttributes> m_selectTitleAttribute;
    std::optional<NSTextAttributes> m_disableTitleAttribute;
    UIColorPtr m_normalTintColor;
    UIColorPtr m_selectTintColor;
    UIColorPtr m_disableTintColor;
    CGFloat m_leftEdge { 0 };
    CGFloat m_rightEdge { 0 };
    UIEdgeInsets m_hitExtend;
};

using JVNavigationBarItemAppearancePtr = std::shared_ptr<JVNavigationBarItemAppearance>;
