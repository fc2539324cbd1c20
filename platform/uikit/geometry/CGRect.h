#pragma once
// Rectangles with an origin and a size. Sizes may be negative (as the
// platform allows); standardized() turns them positive, and the edge
// readers (minX, maxX...) work on the standardised form.

#include <string>

#include "platform/uikit/geometry/CGSize.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"

struct CGRect {
    CGPoint origin;
    CGSize size;

    static constexpr CGRect zero() { return {}; }
    static CGRect make(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return { { x, y }, { w, h } }; }

    CGRect standardized() const;
    CGFloat minX() const;
    CGFloat maxX() const;
    CGFloat midX() const;
    CGFloat minY() const;
    CGFloat maxY() const;
    CGFloat midY() const;
    CGFloat width() const { return size.width < 0 ? -size.width : size.width; }
    CGFloat height() const { return size.height < 0 ? -size.height : size.height; }
    CGPoint center() const { return { midX(), midY() }; }

    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Half-open: the max edges are outside.
    bool contains(CGPoint p) const;
    bool contains(const CGRect& r) const;
    bool intersects(const CGRect& r) const;
    // The zero-size rect at the origin when the two do not meet.
    CGRect intersection(const CGRect& r) const;
    CGRect unionWith(const CGRect& r) const;
    CGRect insetBy(CGFloat dx, CGFloat dy) const;
    CGRect inset(const UIEdgeInsets& insets) const;
    CGRect offsetBy(CGFloat dx, CGFloat dy) const;
    CGRect integral() const;

    std::string description() const;
    bool operator==(const CGRect&) const = default;
};

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect::make(x, y, w, h); }
