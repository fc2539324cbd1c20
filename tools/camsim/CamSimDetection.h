#pragma once
// CamSimDetection: a simulated camera's detection points and whether a
// moving object raises a motion alarm. It keeps motion detection (134),
// its sensitivity (106 "0"-"2"), the designated-area switch (168) and the
// area (169, {"num":1,"region0":{"x","y","xlen","ylen"}} in whole percent),
// the humanoid filter (170), pets (187), the outline (198), sound
// detection (139, sensitivity 140 "0"/"1"), crying (167), the schedule
// switch (135) and period (114 "HH:mm|HH:mm", the end after the begin),
// the alarm interval (133 "1", "3" or "5" minutes) and the siren on alarm
// (120). A value it cannot keep leaves the old one, which it reports.
// docs/protocols.md 63.17.
//
// Thread-safety: answer() runs on the MQTT library's thread, the rest on
// camsim's loop; one lock guards the state.

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class CamSimDetection {
public:
    struct Region {
        int x { 0 }, y { 0 }, xlen { 0 }, ylen { 0 };
    };

    CamSimDetection();

    Value initialPoints() const;
    // nullopt: not a detection point; else the value kept and reported.
    std::optional<Value> answer(const std::string& dp, const Value& value);
    // A moving object's box in percent of the picture at a minute of the
    // (local) day: whether the camera raises a motion alarm for it.
    bool motionAlarm(const Region& object, int minuteOfDay) const;
    // {"134", "168", "169", "135", "114", ...}: the points as kept.
    Value describe() const;

    static std::optional<Region> parseRegion(const std::string& text);
    // Minutes of the day of the period's begin and end, begin before end.
    static std::optional<std::pair<int, int>> parsePeriod(const std::string& text);

private:
    mutable std::mutex m_lock;
    Value m_points;
};
