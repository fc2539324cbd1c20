#pragma once
// CloudCameraPoints: the data points a camsim camera's product names in its
// schema and the values the camera starts with (docs/protocols.md 63.13):
// every camera has privacy "105", the SD card "110" and the siren "159";
// a PTZ camera also its motor, zoom, memory-point and cruise points. The
// panel a live camera opens with is the native "commonCamera2".

#include <string_view>

#include "platform/foundation/Value.h"

namespace CloudCameraPoints {
inline constexpr const char* kLivePanel = "commonCamera2";

Value schema(bool motor);
Value initialPoints(bool motor);
// {"uiType": "NA", "uiName": "commonCamera2"}: the product's panel, which
// the cloud hands out in each of its devices' records.
Value livePanelInfo();
} // namespace CloudCameraPoints
