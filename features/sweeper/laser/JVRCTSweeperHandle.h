#pragma once
// The round handle of an editing view (close, resize): a mark on the
// editing colour, touchable, found by its identifier. Callers counter the
// map's zoom on it so it keeps its screen size.

#include <memory>

#include "platform/uikit/view/UIView.h"

inline constexpr double kJVRCTSweeperHandleSide = 22;

std::shared_ptr<UIView> JVRCTMakeSweeperHandle(const char* mark, const char* identifier, double side = kJVRCTSweeperHandleSide);
