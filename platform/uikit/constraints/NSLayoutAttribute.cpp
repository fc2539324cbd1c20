/*
 * Turns attributes into the short names used in constraint descriptions and sorts them by size and
 * by axis.
 */
#include "platform/uikit/constraints/NSLayoutAttribute.h"

std::string_view layoutAttributeName(NSLayoutAttribute a)
{
    switch (a) {
    case NSLayoutAttribute::NotAnAttribute: return "none";
    case NSLayoutAttribute::Left: return "left";
    case NSLayoutAttribute::Right: return "right";
    case NSLayoutAttribute::Top: return "top";
    case NSLayoutAttribute::Bottom: return "bottom";
    case NSLayoutAttribute::Leading: return "leading";
    case NSLayoutAttribute::Trailing: return "trailing";
    case NSLayoutAttribute::Width: return "width";
    case NSLayoutAttribute::Height: return "height";
    case NSLayoutAttribute::CenterX: return "centerX";
    case NSLayoutAttribute::CenterY: return "centerY";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

bool isSizeAttribute(NSLayoutAttribute a) { return a == NSLayoutAttribute::Width || a == NSLayoutAttribute::Height; }

// Width is horizontal here and also a size attribute, so the two tests overlap. NotAnAttribute
// ends in the default branch, so false does not by itself mean vertical.
bool isHorizontalAttribute(NSLayoutAttribute a)
{
    switch (a) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Leading:
    case NSLayoutAttribute::Trailing:
    case NSLayoutAttribute::Width:
    case NSLayoutAttribute::CenterX:
        return true;
    default:
        return false;
    }
}
