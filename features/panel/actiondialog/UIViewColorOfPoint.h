#pragma once
// The colour a view shows at a point: its layer rendered into one pixel.
// Components are the pixel's bytes / 255 as stored, that is with the
// colour premultiplied by its alpha (an opaque view reads plainly).
//
//   auto c = colorOfPoint(*bar, CGPoint { 12, 3 });   // the bar as drawn, stretched
//
// Thread-safety: main thread only, like the view.

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIView.h"

// `point` is in the view's own coordinates.
UIColorPtr colorOfPoint(UIView& view, CGPoint point);
