/*
 * Keeps a table of point values by id and decides which written values may enter it. The
 * constructor fixes the set of ids, either the defaults or the ones a list names; later writes
 * change values but never add or remove an id. answer() passes a write through acceptable() and
 * returns whatever the table then holds, so a refusal shows only as the old value coming back. The
 * readers share that table under one lock, while acceptable() touches no state and needs none.
 */
#include "tools/camsim/CamSimClassicPoints.h"

#include <cmath>

namespace {
// Type counts as well as content: the number 1 does not match "1".
bool classicOneOf(const Value& value, std::initializer_list<const char*> allowed)
{
    if (!value.isString())
        return false;
    for (const char* a : allowed)
        if (value.stringValue() == a)
            return true;
    return false;
}

// Both bounds are inclusive. 20.0 passes and 20.5 fails; NaN fails the floor comparison and
// infinities fail the bounds.
bool classicWholeIn(const Value& value, double low, double high)
{
    if (!value.isNumber())
        return false;
    double v = value.doubleValue();
    return v == std::floor(v) && v >= low && v <= high;
}
} // namespace

// Starting values bypass acceptable(), so a camera can start with one that a write could not set:
// 147 may start at 5, though answer() refuses 5.
CamSimClassicPoints::CamSimClassicPoints(const Value& start, bool motor)
{
    m_points = Value::dict({ { "152", "1" }, { "162", false }, { "153", true }, { "101", true }, { "103", false },
        { "104", true }, { "107", false }, { "108", "0" }, { "132", false }, { "146", "0" }, { "147", 20 }, { "161", false },
        { "155", "0" }, { "156", "1" }, { "157", 50 }, { "165", 0 }, { "166", 5 } });
    // Removed before overrides and lists are read, so neither can bring 161 back on a camera with
    // a motor.
    if (motor)
        m_points.remove("161");
    // {"only": [ids], "start": {values}}: the list's points, starting there.
    const bool listed = start.isArray() || (start.isDictionary() && start["only"].isArray());
    const Value& ids = start.isArray() ? start : start["only"];
    const Value& values = listed ? start["start"] : start;
    if (values.isDictionary() && !listed)
        for (const auto& [dp, value] : values.dictionaryValue())
            if (m_points.contains(dp))
                m_points.set(dp, value);
    // A list names the only points this camera has (a mains camera has no
    // battery lock, chime or ring unit).
    // The newer pages' points only a list names: the work mode, the video
    // layout, the display and the siren.
    if (listed) {
        Value listedOnly = Value::dict({ { "189", "1" }, { "196", "0" }, { "192", 50 }, { "193", 60 }, { "194", 30 },
            { "195", 80 }, { "138", false } });
        Value kept = Value::dict();
        for (const auto& dp : ids.arrayValue()) {
            const std::string id = dp.stringValue();
            if (m_points.contains(id))
                kept.set(id, m_points[id]);
            else if (listedOnly.contains(id))
                kept.set(id, listedOnly[id]);
        }
        // Applied after the filtering, so a value for an unnamed id is dropped: only ["101",
        // "138"] with start {"138": true, "103": true} leaves 101 and 138, both true.
        if (values.isDictionary())
            for (const auto& [dp, value] : values.dictionaryValue())
                if (kept.contains(dp))
                    kept.set(dp, value);
        m_points = kept;
    }
}

// Gives the values as they stand now, accepted writes included, not those at construction.
Value CamSimClassicPoints::initialPoints() const
{
    std::lock_guard lock(m_lock);
    return m_points;
}

// Takes no lock itself: initialPoints() does, and std::mutex must not be locked twice by one
// thread.
Value CamSimClassicPoints::describe() const { return initialPoints(); }

bool CamSimClassicPoints::flipped() const
{
    std::lock_guard lock(m_lock);
    return m_points.contains("103") && m_points["103"].isBool() && m_points["103"].boolValue();
}

bool CamSimClassicPoints::lit() const
{
    std::lock_guard lock(m_lock);
    return m_points.contains("138") && m_points["138"].isBool() && m_points["138"].boolValue();
}

bool CamSimClassicPoints::acceptable(const std::string& dp, const Value& value)
{
    if (dp == "152")
        return classicOneOf(value, { "0", "1", "2", "3" });
    if (dp == "108")
        return classicOneOf(value, { "0", "1", "2" });
    if (dp == "155")
        return classicOneOf(value, { "0", "1" });
    if (dp == "156")
        return classicOneOf(value, { "1", "2", "3", "4" });
    if (dp == "165")
        return classicOneOf(value, { "1", "2", "3" });
    if (dp == "189")
        return classicOneOf(value, { "0", "1" });
    if (dp == "196")
        return classicOneOf(value, { "0", "1", "2" });
    if (dp == "192" || dp == "193")
        return classicWholeIn(value, 0, 100);
    if (dp == "194")
        return classicWholeIn(value, 10, 600);
    if (dp == "195")
        return classicWholeIn(value, 1, 100);
    if (dp == "147")
        return classicWholeIn(value, 10, 50);
    if (dp == "157")
        return classicWholeIn(value, 1, 100);
    if (dp == "166")
        return classicWholeIn(value, 5, 30);
    // Where the battery's power comes from is the camera's to say.
    if (dp == "146")
        return false;
    return value.isBool();
}

// One lock spans check, write and read, so the value returned is the one this call left.
std::optional<Value> CamSimClassicPoints::answer(const std::string& dp, const Value& value)
{
    std::lock_guard lock(m_lock);
    if (!m_points.contains(dp))
        return std::nullopt;
    if (acceptable(dp, value))
        m_points.set(dp, value);
    return m_points[dp];
}
