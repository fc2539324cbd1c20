/*
 * Four edge distances for CGRect::inset, where positive values move an edge inward and negative
 * ones outward.
 */
#pragma once

#include "platform/uikit/geometry/CGPoint.h"

struct UIEdgeInsets {
    CGFloat top { 0 };
    CGFloat left { 0 };
    CGFloat bottom { 0 };
    CGFloat right { 0 };

    static constexpr UIEdgeInsets zero() { return {}; }
    bool operator==(const UIEdgeInsets&) const = default;
};

/* The order is top, left, bottom, right. */
inline UIEdgeInsets UIEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right)
{
    return { top, left, bottom, right };
}
