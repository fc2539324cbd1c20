/*
 * Keeps a path as a list of tagged elements together with the settings used to draw it. The add
 * methods append in drawing order, and elements() hands out the list for replay. Line settings
 * matter only to stroke(), while the even-odd flag steers fill(), addClip() and containsPoint().
 */
#pragma once
// UIBezierPath: a path of lines, curves and arcs in points, with its own
// line width, cap and join; fill() and stroke() draw into the current
// UIGraphics context.

#include <memory>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/CGContext.h"

// Corner bits as the platform numbers them.
enum UIRectCorner : unsigned {
    // The values combine as a mask: 1 | 2 = 3 rounds the two top corners, and 15 is all four bits
    // together.
    UIRectCornerTopLeft = 1,
    UIRectCornerTopRight = 2,
    UIRectCornerBottomLeft = 4,
    UIRectCornerBottomRight = 8,
    UIRectCornerAllCorners = 15,
};

class UIBezierPath : public NSObject {
    JV_CLASS(UIBezierPath, NSObject)
public:
    // The kind decides which fields count. Move and Line use p1; Curve has its end in p1 and its
    // controls in p2 and p3; Quad has its end in p1 and its control in p2; Arc has its centre in
    // p1 plus radius, angles and direction; Close uses none.
    struct Element {
        enum class Kind { Move, Line, Curve, Quad, Arc, Close } kind;
        CGPoint p1 {}, p2 {}, p3 {};
        CGFloat radius { 0 }, start { 0 }, end { 0 };
        bool clockwise { true };
    };

    static std::shared_ptr<UIBezierPath> bezierPath();
    static std::shared_ptr<UIBezierPath> bezierPathWithRect(const CGRect& rect);
    static std::shared_ptr<UIBezierPath> bezierPathWithOvalInRect(const CGRect& rect);
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRect(const CGRect& rect, CGFloat cornerRadius);
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRect(const CGRect& rect, unsigned corners, CGSize radii);
    static std::shared_ptr<UIBezierPath> bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
        CGFloat endAngle, bool clockwise);

    void moveToPoint(CGPoint p);
    void addLineToPoint(CGPoint p);
    void addCurveToPoint(CGPoint end, CGPoint c1, CGPoint c2);
    void addQuadCurveToPoint(CGPoint end, CGPoint c);
    void addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void closePath();
    void appendPath(const UIBezierPath& other);
    // Line settings and the fill rule survive this, so the object can be refilled and drawn in the
    // same style.
    void removeAllPoints() { m_elements.clear(); }
    // Room for `count` elements in all, for paths built point by point.
    void reserve(std::size_t count) { m_elements.reserve(count); }
    bool isEmpty() const { return m_elements.empty(); }
    // This refers to the live list, so adding elements may invalidate iterators taken from it.
    const std::vector<Element>& elements() const { return m_elements; }

    CGFloat lineWidth() const { return m_lineWidth; }
    void setLineWidth(CGFloat w) { m_lineWidth = w; }
    CGLineCap lineCapStyle() const { return m_cap; }
    void setLineCapStyle(CGLineCap c) { m_cap = c; }
    CGLineJoin lineJoinStyle() const { return m_join; }
    void setLineJoinStyle(CGLineJoin j) { m_join = j; }
    bool usesEvenOddFillRule() const { return m_evenOdd; }
    void setUsesEvenOddFillRule(bool v) { m_evenOdd = v; }

    // Draws into UIGraphicsGetCurrentContext() with its current colours.
    void fill() const;
    void stroke() const;
    void addClip() const;
    bool containsPoint(CGPoint p) const;
    CGRect bounds() const;

private:
    std::vector<Element> m_elements;
    CGFloat m_lineWidth { 1 };
    CGLineCap m_cap { CGLineCap::Butt };
    CGLineJoin m_join { CGLineJoin::Miter };
    // With two nested squares drawn in the same direction, even-odd leaves the inner one as a
    // hole, while the default winding rule fills it.
    bool m_evenOdd { false };
};
