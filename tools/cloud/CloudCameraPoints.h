#pragma once
// CloudCameraPoints: the data points a camsim camera's product names in its
// schema and the values the camera starts with (docs/protocols.md 63.15):
// every camera has privacy "105", the SD card "110" and the siren "159";
// a PTZ camera also its motor, zoom, memory-point and cruise points.

#include <string_view>

#include "platform/foundation/Value.h"

namespace CloudCameraPoints {
Value schema(bool motor);
Value initialPoints(bool motor);
// A sleeping battery doorbell (docs/protocols.md 63.17): the points above
// without the motor, plus wake "149", battery "145", power source "146",
// temperature "142", humidity "143" and the chime "165" and "166".
Value batteryDoorbellSchema();
Value batteryDoorbellPoints();
} // namespace CloudCameraPoints
