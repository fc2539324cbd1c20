#pragma once
// Effects a layer casts beyond its own drawing: the shape its shadow falls
// from, and a blur of what lies behind it.
//
// Without a shadow path, a layer with an opaque background casts its shadow
// from that background's shape; any other layer casts it from what it
// composites (its background, contents and sublayers, by their alpha), as a
// transparent holder of an opaque card does. A shadow path casts in place
// of either. A layer whose own drawing casts its shadow (a filled shape, a
// path shadow layer) is not cast a second time.
//
// A backdrop blur smears, over that many points, the pixels already painted
// under the layer's bounds before the layer paints itself.
//
//   CALayerSetShadowPath(*card->layer(), UIBezierPath::bezierPathWithRect(card->bounds()));
//   CALayerSetBackdropBlurRadius(*sheet->layer(), 20);
//
// Thread-safety: main thread, as layers are.

#include <memory>

#include "platform/uikit/layer/CALayer.h"

class UIBezierPath;

void CALayerSetShadowPath(CALayer& layer, std::shared_ptr<UIBezierPath> path);
std::shared_ptr<UIBezierPath> CALayerShadowPath(const CALayer& layer);
void CALayerSetBackdropBlurRadius(CALayer& layer, double radius);
double CALayerBackdropBlurRadius(const CALayer& layer);
// Whether the shadow of `presented` is cast from the composite or a path,
// rather than from the opaque background's shape.
bool CALayerCastsCompositeShadow(const CALayer& layer, const CALayer::State& presented);
