/*
 * A plain width and height pair.
 */
#pragma once

#include "platform/uikit/geometry/CGPoint.h"

struct CGSize {
    CGFloat width { 0 };
    CGFloat height { 0 };

    static constexpr CGSize zero() { return {}; }
    /* Negative sides count as empty here, while CGRect::isEmpty looks only for zero. */
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const CGSize&) const = default;
};

inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return { w, h }; }
