#pragma once
// A handle of an editing view (close, resize, turn): the kit's picture of
// it, touchable, found by its identifier and named by its label. Callers
// counter the map's zoom on it so it keeps its screen size.

#include <memory>

#include "platform/uikit/view/UIView.h"

inline constexpr double kJVRCTSweeperHandleSide = 28;

std::shared_ptr<UIView> JVRCTMakeSweeperHandle(const char* picture, const char* identifier, const char* label,
    double side = kJVRCTSweeperHandleSide);
