/*
 * Keeps a simulated card's points in one dictionary and answers reads and writes of them as the
 * card would. The constructor fills in the points the layout has, and answer() turns away any
 * other, so this set decides what the device knows. Formatting has no timer: a write starts it and
 * each query of its progress moves it on. control() changes the same state from outside, under the
 * same lock.
 */
#include "tools/camsim/CamSimSdPoints.h"

CamSimSdPoints::CamSimSdPoints(Layout layout)
    : m_layout(layout)
{
    m_points = Value::dict({ { m_layout.status, 1 }, { m_layout.capacity, m_layout.fullCapacity }, { m_layout.format, false },
        { m_layout.formatState, 0 }, { m_layout.unmount, false } });
    if (m_layout.recordPoints) {
        m_points.set("150", true);
        m_points.set("199", true);
        m_points.set("197", false);
        m_points.set("151", "1");
    }
    if (m_layout.kinds) {
        m_points.set(kSupportedKinds, 3);
        m_points.set(kCurrentKind, 1);
    }
}

Value CamSimSdPoints::initialPoints() const
{
    std::lock_guard lock(m_lock);
    return m_points;
}

// Takes no lock itself: initialPoints() does, and std::mutex can't be locked twice by one thread.
// Both give the points as they stand now, not as first set.
Value CamSimSdPoints::describe() const { return initialPoints(); }

void CamSimSdPoints::control(const Value& command)
{
    std::lock_guard lock(m_lock);
    // An absent key leaves the flag as it was. Once set, it makes each format fail until a command
    // clears it.
    if (command.contains(m_layout.failsKey))
        m_failNext = command[m_layout.failsKey].boolValue();
    if (command[m_layout.statusKey].isNumber())
        m_points.set(m_layout.status, command[m_layout.statusKey].intValue());
    if (m_layout.kinds && command["supportedStorage"].isNumber())
        m_points.set(kSupportedKinds, command["supportedStorage"].intValue());
}

std::optional<Value> CamSimSdPoints::answer(const std::string& dp, const Value& value)
{
    std::lock_guard lock(m_lock);
    if (!m_points.contains(dp))
        return std::nullopt;
    const Layout& l = m_layout;
    if (dp == l.format) {
        // Refused while the status is 5. A second true during a format starts it over from 0; any
        // other value just reports whether one is running.
        if (value.isBool() && value.boolValue() && m_points[l.status].intValue() != 5) {
            m_formatting = true;
            m_progress = 0;
            m_points.set(l.status, 4);
            m_points.set(l.formatState, 0);
        }
        return Value(m_formatting);
    }
    if (dp == l.formatState) {
        // The card moves on each time it is asked.
        if (m_formatting) {
            m_progress += 25;
            // Queries after a start give 25, 50, 75, 100; with the failure flag set they give 25,
            // then 255 and status 2. Later queries repeat the last value until a new format.
            if (m_failNext && m_progress >= 50) {
                m_formatting = false;
                m_points.set(l.formatState, 255);
                m_points.set(l.status, 2);
            } else if (m_progress >= 100) {
                m_formatting = false;
                m_points.set(l.formatState, 100);
                m_points.set(l.status, 1);
                m_points.set(l.capacity, l.emptyCapacity);
            } else {
                m_points.set(l.formatState, m_progress);
            }
        }
        return m_points[l.formatState];
    }
    if (dp == l.unmount) {
        if (value.isBool() && value.boolValue())
            m_points.set(l.status, 5);
        return Value(value.isBool() && value.boolValue());
    }
    // Read-only here: a written value is ignored and the kept one reported.
    if (dp == l.status || dp == l.capacity || (l.kinds && dp == kSupportedKinds))
        return m_points[dp];
    if (l.kinds && dp == kCurrentKind) {
        // Only a kind the station has is taken; otherwise the old one is reported.
        std::int64_t kind = value.isNumber() ? value.intValue() : 0;
        // The kinds 1 and 2 equal their bits in the supported mask, so they can be tested
        // directly: with mask 1, kind 2 gives 1 & 2 = 0 and is refused.
        if ((kind == 1 || kind == 2) && (m_points[kSupportedKinds].intValue() & kind) != 0)
            m_points.set(kCurrentKind, kind);
        return m_points[kCurrentKind];
    }
    // Only the recording points get this far. A value of the wrong type changes nothing and gets
    // the kept value back, which also serves a plain query.
    bool keep = dp == "151" ? value.isString() && (value.stringValue() == "1" || value.stringValue() == "2") : value.isBool();
    if (keep)
        m_points.set(dp, value);
    return m_points[dp];
}
