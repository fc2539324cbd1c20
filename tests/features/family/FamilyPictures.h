#pragma once
// Whether a view shows a given bundle picture: pixel for pixel, since a
// tinted or re-rendered copy is a new image object.

#include "platform/uikit/graphics/UIImage.h"

namespace familytest {

inline bool samePicture(const UIImagePtr& a, const UIImagePtr& b)
{
    if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
        return false;
    for (int y = 0; y < a->pixelHeight(); ++y)
        for (int x = 0; x < a->pixelWidth(); ++x)
            if (a->pixelAt(x, y) != b->pixelAt(x, y))
                return false;
    return true;
}

inline bool showsPicture(const UIImagePtr& shown, const char* name)
{
    return samePicture(shown, UIImage::imageNamed(name));
}

} // namespace familytest
