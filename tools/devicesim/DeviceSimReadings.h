#pragma once
// DeviceSimReadings: what a simulated device measures by itself, one step
// per report tick. A plug's meter follows its load while it is switched on
// (power, current and voltage; nothing drawn while off), a motion sensor
// sees a movement now and then, a climate sensor's temperature and
// humidity drift. Switches never move here: only commands move them.
//
//   DeviceSimReadings readings(profile.readings);
//   Value change = readings.tick(gateway.dps());   // {} when nothing changed
//
// The steps are a fixed cycle, so a test knows what the n-th tick reports.
//
// Thread-safety: none; one owner.

#include <cstdint>

#include "platform/foundation/Value.h"

class DeviceSimReadings {
public:
    // The meter's load in watts, step by step after the switch went on.
    static constexpr int kLoadCycle[] = { 40, 75, 120, 180, 240, 160, 90 };
    // A motion sensor sees someone every this many ticks.
    static constexpr std::uint64_t kMotionEvery = 3;

    explicit DeviceSimReadings(Value profile) : m_profile(std::move(profile)) { }

    // The points that change on this tick, given the points held now.
    Value tick(const Value& dps);

private:
    Value meterTick(const Value& meter, const Value& dps);
    Value motionTick(const Value& motion, const Value& dps);
    Value climateTick(const Value& climate, const Value& dps);

    Value m_profile;
    std::uint64_t m_ticks { 0 };
    // Ticks since the meter's switch went on.
    std::uint64_t m_onTicks { 0 };
    int m_climateDirection { 1 };
};
