/*
 * Plain value types for positions, with component-wise arithmetic that the rectangle, transform
 * and gesture code builds on.
 */
#pragma once
// Points and vectors in points (the platform's CGFloat is a double).

#include <cmath>

using CGFloat = double;

struct CGPoint {
    CGFloat x { 0 };
    CGFloat y { 0 };

    static constexpr CGPoint zero() { return {}; }
    constexpr CGPoint operator+(CGPoint o) const { return { x + o.x, y + o.y }; }
    constexpr CGPoint operator-(CGPoint o) const { return { x - o.x, y - o.y }; }
    constexpr CGPoint operator*(CGFloat s) const { return { x * s, y * s }; }
    // Compares the doubles exactly, so results that differ only by rounding are unequal.
    bool operator==(const CGPoint&) const = default;
};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return { x, y }; }
// Straight-line distance: (0, 0) to (3, 4) gives 5.
inline CGFloat CGPointDistance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
