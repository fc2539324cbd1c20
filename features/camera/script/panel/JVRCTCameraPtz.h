#pragma once
// JVRCTCameraPtz: the script panels' PTZ moves as the camera's data points:
// "119" = the direction ("0" up, "2" right, "4" down, "6" left) starts a
// move, "116" = true stops it. Both only for a camera whose record in the
// home cache has "119" at the time of the call; publishes report no result.
// Nothing is kept for a camera between moves: only a publish the camera
// has not yet answered (its report, or its time-out) holds its manager.
//
//   JVRCTCameraPtz::start(devId, JarvoSmartCameraPTZDirectionLeft);
//   JVRCTCameraPtz::stop(devId);
//
// Thread rule: main thread only.

#include <cstddef>
#include <string>

class JVRCTCameraPtz {
public:
    // False when nothing was sent (no such camera, or no "119").
    static bool start(const std::string& devId, const std::string& direction);
    static bool stop(const std::string& devId);
    // The camera's publishes not yet answered.
    static std::size_t waitingCount(const std::string& devId);
};
