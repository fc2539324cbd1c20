#pragma once
// A 2-D affine transform, laid out as the platform's: a point (x, y) maps
// to (a·x + c·y + tx, b·x + d·y + ty). Composition reads left to right:
// t.scaled(...) applies t first, then the scale.

#include "platform/uikit/geometry/CGRect.h"

struct CGAffineTransform {
    CGFloat a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };

    static constexpr CGAffineTransform identity() { return {}; }
    static CGAffineTransform makeTranslation(CGFloat tx, CGFloat ty) { return { 1, 0, 0, 1, tx, ty }; }
    static CGAffineTransform makeScale(CGFloat sx, CGFloat sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static CGAffineTransform makeRotation(CGFloat radians);

    bool isIdentity() const { return *this == identity(); }
    // `*this` followed by `then`.
    CGAffineTransform concat(const CGAffineTransform& then) const;
    CGAffineTransform translated(CGFloat tx, CGFloat ty) const { return makeTranslation(tx, ty).concat(*this); }
    CGAffineTransform scaled(CGFloat sx, CGFloat sy) const { return makeScale(sx, sy).concat(*this); }
    CGAffineTransform rotated(CGFloat radians) const { return makeRotation(radians).concat(*this); }
    // Identity-like result when the matrix is singular, as the platform does.
    CGAffineTransform inverted() const;
    bool isInvertible() const;

    CGPoint apply(CGPoint p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    CGSize apply(CGSize s) const { return { a * s.width + c * s.height, b * s.width + d * s.height }; }
    // Bounding box of the transformed corners.
    CGRect apply(const CGRect& r) const;

    bool operator==(const CGAffineTransform&) const = default;
};
