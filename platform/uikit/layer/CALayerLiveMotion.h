#pragma once
// A layer tree in live motion, moved every frame by a gesture (a pinch in
// progress): long strokes in it show from a bitmap of their last drawing,
// moved and scaled, and draw afresh once the motion ends.
//
//   CALayerSetLiveMotion(*zoomingView->layer(), true);   // pinch began
//
// Thread-safety: main thread, as layers are.

#include "platform/uikit/layer/CALayer.h"

void CALayerSetLiveMotion(CALayer& layer, bool on);
bool CALayerIsInLiveMotion(const CALayer& layer);
