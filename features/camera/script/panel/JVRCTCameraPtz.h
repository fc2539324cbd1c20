#pragma once
// JVRCTCameraPtz: the script panels' PTZ moves as the camera's data points:
// "119" = the direction ("0" up, "2" right, "4" down, "6" left) starts a
// move, "116" = true stops it. Both only for a camera that has "119";
// publishes carry no result blocks.
//
//   JVRCTCameraPtz::start(devId, JarvoSmartCameraPTZDirectionLeft);
//   JVRCTCameraPtz::stop(devId);
//
// Thread rule: main thread only.

#include <string>

class JVRCTCameraPtz {
public:
    // False when nothing was sent (no such camera, or no "119").
    static bool start(const std::string& devId, const std::string& direction);
    static bool stop(const std::string& devId);
};
