#pragma once
// CloudSunTimes: when the sun rises and sets at a place on a local day, for
// the local cloud's daytime and night periods (libnova's solar rise and
// set, the sun's upper limb on the horizon with refraction). A day on which
// the sun never sets is all daytime; one on which it never rises, all
// night.
//
//   auto sun = CloudSunTimes::onLocalDay(31.23, 121.47, day, zone);
//   bool light = CloudSunTimes::isDaytime(31.23, 121.47, zone, cloud.now());
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>

#include "platform/foundation/NSTimeZone.h"

class CloudSunTimes {
public:
    struct Day {
        // Moments (seconds since 1970); absent on a day without that edge.
        std::optional<double> rise, set;
        // Without edges: whether the sun stays up all day.
        bool alwaysUp { false };
    };
    // `localDay`: days since 1970-01-01 of the date in `zone`.
    static Day onLocalDay(double latitude, double longitude, std::int64_t localDay, const NSTimeZone& zone);
    // Between sunrise and sunset of the moment's local day.
    static bool isDaytime(double latitude, double longitude, const NSTimeZone& zone, double moment);
};
