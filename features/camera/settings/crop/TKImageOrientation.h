#pragma once
// Pictures made upright: a camera still whose bitmap was stored turned or
// mirrored comes out as it is meant to be seen (orientation up), and a
// rectangle of the upright picture can be cut out. Orientations are the
// platform's eight: 0 up, 1 down, 2 left, 3 right, 4 up mirrored, 5 down
// mirrored, 6 left mirrored, 7 right mirrored ("right": the bitmap must be
// turned a quarter clockwise to be seen upright).
//
//   auto upright = TKImageOrientation::fixOrientation(stored, TKImageOrientation::Right);
//
// Thread-safety: pure functions on immutable pictures.

#include <optional>

#include "platform/uikit/graphics/UIImage.h"

namespace TKImageOrientation {

enum Orientation { Up = 0, Down = 1, Left = 2, Right = 3, UpMirrored = 4, DownMirrored = 5, LeftMirrored = 6, RightMirrored = 7 };

// The picture itself when it is up (or the orientation unknown).
UIImagePtr fixOrientation(const UIImagePtr& image, int orientation);
// A rectangle in the upright picture's pixels; null outside it or empty.
UIImagePtr imageAtRect(const UIImagePtr& image, int orientation, int x, int y, int width, int height);

} // namespace TKImageOrientation
