#pragma once
// JVTransitionViewState: what the shared-element engine captures of one
// view to fly a snapshot from it or to it: the layer's position in the
// engine's overlay, the bounds size, the corner radius, the background
// colour (may be absent) and the layer's transform (captured only).

#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"

struct JVTransitionViewState {
    CGPoint position;
    CGSize size;
    double cornerRadius { 0 };
    UIColorPtr backgroundColor;
    CGAffineTransform transform;
};
