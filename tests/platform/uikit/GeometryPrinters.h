/*
 * GoogleTest finds these PrintTo overloads through the argument's type when a comparison fails, so
 * a mismatch shows coordinates in place of raw bytes.
 */
#pragma once
// Readable failure messages for geometry values.

#include <ostream>

#include "platform/uikit/geometry/CGRect.h"

inline void PrintTo(const CGRect& r, std::ostream* os) { *os << r.description(); }
inline void PrintTo(const CGPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CGSize& s, std::ostream* os) { *os << "(" << s.width << " x " << s.height << ")"; }
inline void PrintTo(const UIEdgeInsets& e, std::ostream* os)
{
    *os << "{" << e.top << ", " << e.left << ", " << e.bottom << ", " << e.right << "}";
}
