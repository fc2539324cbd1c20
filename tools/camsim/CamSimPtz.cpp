/*
 * Keeps the head's position and works out how it changes over time. Direction and zoom commands
 * only set a step of -1, 0 or 1 in answer(); tick() turns the steps into degrees and zoom through
 * move(), by the time since the last tick. Presets, memory points and setPose() set the position
 * directly. tick() also starts, runs and ends the cruise and reports a change of its state. The
 * private helpers take no lock: their callers already hold m_lock, and locking it again would
 * deadlock.
 */
#include "tools/camsim/CamSimPtz.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {
// Minutes since midnight: "07:30" gives 7 * 60 + 30 = 450. Text without two numbers around a colon
// gives -1, which callers take as unreadable.
int minutesOf(const std::string& text)
{
    int h = 0, m = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &h, &m) != 2)
        return -1;
    return h * 60 + m;
}
} // namespace

CamSimPtz::CamSimPtz(bool motor)
    : m_motor(motor)
{
}

Value CamSimPtz::initialPoints() const
{
    std::lock_guard lock(m_lock);
    Value dps = Value::dict({ { "105", m_private }, { "159", m_siren } });
    // Without a motor the camera has just the privacy and siren points.
    if (!m_motor)
        return dps;
    dps.set("116", false);
    dps.set("119", "0");
    dps.set("161", m_tracking);
    dps.set("163", "0");
    dps.set("164", false);
    dps.set("174", m_cruiseOn);
    dps.set("175", m_cruiseMode);
    dps.set("176", m_timeMode);
    dps.set("177", Value::dict({ { "t_start", m_windowStart }, { "t_end", m_windowEnd } }).toJSON());
    dps.set("178", "");
    dps.set("179", cruiseStateLocked());
    dps.set("190", "1");
    dps.set("191", "1");
    return dps;
}

void CamSimPtz::setPublisher(std::function<void(const Value&)> publisher)
{
    std::lock_guard lock(m_lock);
    m_publisher = std::move(publisher);
}

bool CamSimPtz::windowHolds(const std::string& start, const std::string& end, int minute)
{
    int a = minutesOf(start), b = minutesOf(end);
    if (a < 0 || b < 0)
        return false;
    // Both ends belong to the window. "22:00" to "06:00" gives a = 1320 and b = 360, so the second
    // form applies: 1380 (23:00) and 100 (01:40) are inside, 720 (noon) is not.
    return a <= b ? minute >= a && minute <= b : minute >= a || minute <= b;
}

bool CamSimPtz::cruiseWanted(std::int64_t nowMs) const
{
    if (!m_cruiseOn)
        return false;
    // The window counts only in time mode "1"; in the other mode the cruise runs all day. The
    // minute is taken in the process's local time zone.
    if (m_timeMode != "1")
        return true;
    std::time_t t = std::time_t(nowMs / 1000);
    std::tm local {};
    localtime_r(&t, &local);
    return windowHolds(m_windowStart, m_windowEnd, local.tm_hour * 60 + local.tm_min);
}

// 0 cruising, 1 tracking motion, 2 at rest: memory points change only at rest.
std::int64_t CamSimPtz::cruiseStateLocked() const
{
    // A running cruise hides tracking: with both on, the state is 0.
    if (m_cruiseSinceMs > 0)
        return 0;
    return m_tracking ? 1 : 2;
}

std::optional<Value> CamSimPtz::answer(const std::string& dp, const Value& value, std::int64_t nowMs)
{
    std::lock_guard lock(m_lock);
    // Tested before anything else, so a command to a deaf point changes no state.
    if (std::find(m_deaf.begin(), m_deaf.end(), dp) != m_deaf.end())
        return Value();
    if (dp == "105") {
        m_private = value.boolValue();
        return std::nullopt;
    }
    if (dp == "159") {
        m_siren = value.boolValue();
        return std::nullopt;
    }
    // From here on the points need a motor. Without one the commanded value is reported back, but
    // nothing is stored.
    if (!m_motor)
        return std::nullopt;
    if (dp == "119") {
        std::string d = value.stringValue();
        // Calibrating also stops a move that is already under way.
        if (m_calibrating) {
            m_panStep = m_tiltStep = 0;
            return Value("9");
        }
        // A head already at the end of its range in that direction stays.
        bool atLimit = (d == "2" && m_pan >= 180) || (d == "6" && m_pan <= -180) || (d == "0" && m_tilt >= 90)
            || (d == "4" && m_tilt <= -90);
        // The refusal stops the other axis too: with pan at 180, a "2" sent during a tilt ends the
        // tilt.
        if (atLimit) {
            m_panStep = m_tiltStep = 0;
            return Value("8");
        }
        // One direction at a time: a pan command clears the tilt step and the other way round. A
        // value that is none of the four stops both.
        m_panStep = d == "2" ? 1 : d == "6" ? -1 : 0;
        m_tiltStep = d == "0" ? 1 : d == "4" ? -1 : 0;
        return std::nullopt;
    }
    if (dp == "116") {
        m_panStep = m_tiltStep = 0;
        return std::nullopt;
    }
    if (dp == "163") {
        m_zoomStep = value.stringValue() == "1" ? 1 : -1;
        return std::nullopt;
    }
    if (dp == "164") {
        m_zoomStep = 0;
        // Zoom passes through fractions while it runs, so stopping settles it on a whole step: 3.4
        // becomes 3.
        m_zoom = std::round(m_zoom);
        return std::nullopt;
    }
    if (dp == "161") {
        m_tracking = value.boolValue();
        return std::nullopt;
    }
    if (dp == "174") {
        // Only the wish is stored. The next tick() starts or ends the cruise, and the change of
        // "179" is reported from there.
        m_cruiseOn = value.boolValue();
        (void)nowMs;
        return std::nullopt;
    }
    if (dp == "175") {
        m_cruiseMode = value.stringValue() == "1" ? "1" : "0";
        // Returns the value kept, not the one sent: an unknown mode is stored and reported as "0".
        return Value(m_cruiseMode);
    }
    if (dp == "176") {
        m_timeMode = value.stringValue() == "1" ? "1" : "0";
        return Value(m_timeMode);
    }
    if (dp == "177") {
        Value window = Value::fromJSON(value.stringValue()).value_or(Value());
        std::string start = window["t_start"].stringValue(), end = window["t_end"].stringValue();
        // A window the camera cannot read keeps the old one.
        if (minutesOf(start) >= 0 && minutesOf(end) >= 0) {
            m_windowStart = start;
            m_windowEnd = end;
        }
        // Reports the window now in force, whether or not the command replaced it.
        return Value(Value::dict({ { "t_start", m_windowStart }, { "t_end", m_windowEnd } }).toJSON());
    }
    if (dp == "178")
        return Value(focusAnswer(Value::fromJSON(value.stringValue()).value_or(Value())).toJSON());
    if (dp == "190" || dp == "191")
        return presetAnswer(dp, value.stringValue());
    return std::nullopt;
}

// A slot outside 1 to kPresetSlots changes nothing and is not reported
// (the app's write times out); going to an empty slot keeps the pose.
std::optional<Value> CamSimPtz::presetAnswer(const std::string& dp, const std::string& slot)
{
    int number = 0;
    // sscanf skips leading blanks and ignores what follows the number, so the text is compared as
    // well: "2" passes, while " 2", "02" and "2x" do not.
    if (std::sscanf(slot.c_str(), "%d", &number) != 1 || std::to_string(number) != slot || number < 1 || number > kPresetSlots)
        return Value();
    if (dp == "190") {
        // Storing again under the same slot replaces the old pose. Positions are rounded, so a pan
        // of 12.6 is kept as 13.
        m_presets[slot] = MemoryPoint { slot, slot, std::int16_t(std::lround(m_pan)), std::int16_t(std::lround(m_tilt)),
            std::uint8_t(std::lround(m_zoom)) };
    } else if (auto it = m_presets.find(slot); it != m_presets.end()) {
        m_pan = it->second.pan;
        m_tilt = it->second.tilt;
        m_zoom = it->second.zoom;
        // Without this, a move still under way would carry the head off the recalled pose at the
        // next tick.
        m_panStep = m_tiltStep = m_zoomStep = 0;
    }
    return Value(slot);
}

// Type 1 stores the current pose, 2 deletes points and 3 goes to one. The answer repeats the type,
// and "error" 0 means success.
Value CamSimPtz::focusAnswer(const Value& command)
{
    std::int64_t type = command["type"].intValue();
    const Value& data = command["data"];
    auto answer = [type](Value body) { return Value::dict({ { "type", type }, { "data", body } }); };
    if (type == 1) {
        // States 0 and 1 mean that the cruise or tracking has the head, so no pose is stored then.
        if (cruiseStateLocked() < 2)
            return answer(Value::dict({ { "error", kErrorCruising } }));
        if (m_points.size() >= kMaxPoints)
            return answer(Value::dict({ { "error", kErrorTooMany } }));
        // Ids only count up, so a deleted point's id is not given out again. A refused command
        // uses up no id.
        MemoryPoint point { std::to_string(m_nextMpId++), data["name"].stringValue(), std::int16_t(std::lround(m_pan)),
            std::int16_t(std::lround(m_tilt)), std::uint8_t(std::lround(m_zoom)) };
        m_points.push_back(point);
        return answer(Value::dict({ { "mpId", point.mpId }, { "name", point.name }, { "error", 0 } }));
    }
    if (type == 2) {
        Value gone = Value::array();
        for (const auto& set : data["sets"].arrayValue()) {
            std::string mpId = set["mpId"].stringValue();
            auto it = std::find_if(m_points.begin(), m_points.end(), [&](const MemoryPoint& p) { return p.mpId == mpId; });
            // Unknown ids are passed over, and an id listed twice counts once, since the first
            // pass erases it. If 1 and 9 are asked for and only 1 exists, the answer has "num" 1
            // and "error" 0; the error appears only when nothing was removed.
            if (it != m_points.end()) {
                m_points.erase(it);
                gone.append(Value::dict({ { "mpId", mpId } }));
            }
        }
        std::int64_t removed = std::int64_t(gone.count());
        return answer(Value::dict({ { "num", removed }, { "sets", gone }, { "error", removed ? 0 : kErrorNoSuchPoint } }));
    }
    if (type == 3) {
        std::string mpId = data["mpId"].stringValue();
        auto it = std::find_if(m_points.begin(), m_points.end(), [&](const MemoryPoint& p) { return p.mpId == mpId; });
        if (it == m_points.end())
            return answer(Value::dict({ { "mpId", mpId }, { "error", kErrorNoSuchPoint } }));
        m_pan = it->pan;
        m_tilt = it->tilt;
        m_zoom = it->zoom;
        m_panStep = m_tiltStep = m_zoomStep = 0;
        return answer(Value::dict({ { "mpId", mpId }, { "error", 0 } }));
    }
    return answer(Value::dict({ { "error", kErrorNoSuchPoint } }));
}

// Speed times time, held within the range: from pan 170, half a second to the right adds 30 and
// stops at 180.
void CamSimPtz::move(double seconds)
{
    m_pan = std::clamp(m_pan + m_panStep * kPanSpeed * seconds, -180.0, 180.0);
    m_tilt = std::clamp(m_tilt + m_tiltStep * kTiltSpeed * seconds, -90.0, 90.0);
    m_zoom = std::clamp(m_zoom + m_zoomStep * kZoomSpeed * seconds, 1.0, 8.0);
}

void CamSimPtz::tick(std::int64_t nowMs)
{
    std::optional<Value> report;
    std::function<void(const Value&)> publisher;
    {
        std::lock_guard lock(m_lock);
        // The first tick has no predecessor and moves nothing. Later gaps are held to 0 to 1
        // second, so a stalled loop turns the head by at most 60 degrees and a clock set back does
        // not reverse it.
        double seconds = m_ticked ? std::clamp(double(nowMs - m_lastTickMs) / 1000, 0.0, 1.0) : 0;
        m_lastTickMs = nowMs;
        m_ticked = true;
        if (m_motor) {
            bool wanted = cruiseWanted(nowMs);
            // m_cruiseSinceMs is both the start time and the running flag, with 0 for not running,
            // so nowMs has to be above 0.
            if (wanted && !m_cruiseSinceMs) {
                m_cruiseSinceMs = nowMs;
                m_cruiseAt = 0;
            } else if (!wanted && m_cruiseSinceMs) {
                m_cruiseSinceMs = 0;
                // Ends the sweep; otherwise the last pan step would keep turning the head after
                // the cruise.
                m_panStep = 0;
            }
            if (m_cruiseSinceMs && m_cruiseMode == "1" && m_points.size() >= 2) {
                // From point to point, a dwell at each.
                std::size_t at = std::size_t((nowMs - m_cruiseSinceMs) / kCruiseDwellMs) % m_points.size();
                // The pose is set on arrival only. The second test covers the tick that starts the
                // cruise, where m_cruiseAt is already 0 and the first point would otherwise be
                // skipped.
                if (at != m_cruiseAt || nowMs == m_cruiseSinceMs) {
                    m_cruiseAt = at;
                    m_pan = m_points[at].pan;
                    m_tilt = m_points[at].tilt;
                    m_zoom = m_points[at].zoom;
                }
            } else if (m_cruiseSinceMs) {
                // Panoramic: the whole pan range, back and forth.
                m_panStep = m_sweep;
                // The sign is tested along with the limit so that the sweep turns once: at 180
                // with +1 it becomes -1, and a next tick still at 180 leaves it alone.
                if ((m_pan >= 180 && m_sweep > 0) || (m_pan <= -180 && m_sweep < 0))
                    m_panStep = m_sweep = -m_sweep;
            }
            move(seconds);
            std::int64_t state = cruiseStateLocked();
            if (state != m_reportedState) {
                // m_reportedState starts at -1, so the first tick only records the state, which
                // initialPoints() already gives.
                if (m_reportedState >= 0)
                    report = Value::dict({ { "179", state } });
                m_reportedState = state;
            }
        }
        // Copied under the lock and called after its release, so a publisher may call back into
        // this object without deadlock.
        publisher = m_publisher;
    }
    if (report && publisher)
        publisher(*report);
}

CamSimSceneState CamSimPtz::pose() const
{
    std::lock_guard lock(m_lock);
    CamSimSceneState state;
    state.pan = std::int16_t(std::lround(m_pan));
    state.tilt = std::int16_t(std::lround(m_tilt));
    state.zoom = std::uint8_t(std::lround(m_zoom));
    return state;
}

// Values left out stay as they are. The steps are not touched, so a moving head goes on from the
// new pose.
void CamSimPtz::setPose(std::optional<std::int64_t> pan, std::optional<std::int64_t> tilt, std::optional<std::int64_t> zoom)
{
    std::lock_guard lock(m_lock);
    if (pan)
        m_pan = double(std::clamp<std::int64_t>(*pan, -180, 180));
    if (tilt)
        m_tilt = double(std::clamp<std::int64_t>(*tilt, -90, 90));
    if (zoom)
        m_zoom = double(std::clamp<std::int64_t>(*zoom, 1, 8));
}

// Replaces the whole list; an empty one makes every point answer again.
void CamSimPtz::setDeafPoints(std::vector<std::string> points)
{
    std::lock_guard lock(m_lock);
    m_deaf = std::move(points);
}

bool CamSimPtz::isDeaf(const std::string& dp) const
{
    std::lock_guard lock(m_lock);
    return std::find(m_deaf.begin(), m_deaf.end(), dp) != m_deaf.end();
}

bool CamSimPtz::isPrivate() const
{
    std::lock_guard lock(m_lock);
    return m_private;
}

void CamSimPtz::setPrivate(bool on)
{
    std::lock_guard lock(m_lock);
    m_private = on;
}

Value CamSimPtz::describe() const
{
    std::lock_guard lock(m_lock);
    Value points = Value::array();
    for (const auto& p : m_points)
        points.append(Value::dict({ { "mpId", p.mpId }, { "name", p.name }, { "pan", std::int64_t(p.pan) },
            { "tilt", std::int64_t(p.tilt) }, { "zoom", std::int64_t(p.zoom) } }));
    Value presets = Value::dict();
    for (const auto& [slot, p] : m_presets)
        presets.set(slot, Value::dict({ { "pan", std::int64_t(p.pan) }, { "tilt", std::int64_t(p.tilt) },
            { "zoom", std::int64_t(p.zoom) } }));
    // "moving" looks at the steps alone. A cruise from point to point jumps without setting any,
    // so "cruising" can be true while "moving" is false.
    return Value::dict({ { "pan", std::int64_t(std::lround(m_pan)) }, { "tilt", std::int64_t(std::lround(m_tilt)) },
        { "zoom", std::int64_t(std::lround(m_zoom)) }, { "private", m_private }, { "siren", m_siren },
        { "moving", m_panStep != 0 || m_tiltStep != 0 || m_zoomStep != 0 }, { "cruising", m_cruiseSinceMs > 0 },
        { "points", points }, { "presets", presets } });
}
