#pragma once
// The data points of the live panel's PTZ camera, as the cloud's camera
// products name them and camsim's PTZ camera starts with.

#include "tools/cloud/CloudCameraPoints.h"

namespace cameralive {
inline Value ptzSchema() { return CloudCameraPoints::schema(true); }
inline Value ptzPoints() { return CloudCameraPoints::initialPoints(true); }
} // namespace cameralive
