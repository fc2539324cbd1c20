/*
 * Keeps a table of camera settings keyed by number strings and decides from it whether a moving
 * box raises an alarm. answer() tests a new value against its point's own rule, stores it only if
 * it passes, and returns whatever is stored then, so a refusal shows as the old value.
 * motionAlarm() reads the same table under the same lock and parses the stored period and area
 * texts again with the parsers that admitted them. Those parsers are static and touch no shared
 * state, so they can run while the lock is held.
 */
#include "tools/camsim/CamSimDetection.h"

#include <algorithm>
#include <cstdio>

namespace {
// Takes 5 and 5.0 but not 5.5, since the trip through a 64-bit integer drops the fraction. Both
// bounds count as inside, and a bool is refused, so true does not pass as 1.
bool isWholeNumber(const Value& v, int low, int high)
{
    if (!v.isNumber() || v.isBool())
        return false;
    double d = v.doubleValue();
    return d == double(std::int64_t(d)) && d >= low && d <= high;
}

std::optional<int> minutes(const std::string& text)
{
    // The width is fixed, so "9:30" is refused and "09:30" passes. The reads by position below
    // rely on this check.
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    for (int i : { 0, 1, 3, 4 })
        if (text[std::size_t(i)] < '0' || text[std::size_t(i)] > '9')
            return std::nullopt;
    int h = (text[0] - '0') * 10 + (text[1] - '0'), m = (text[3] - '0') * 10 + (text[4] - '0');
    if (h > 23 || m > 59)
        return std::nullopt;
    // "09:30" gives 9 * 60 + 30 = 570; results run from 0 to 1439.
    return h * 60 + m;
}

bool oneOf(const Value& v, std::initializer_list<const char*> allowed)
{
    if (!v.isString())
        return false;
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return v.stringValue() == a; });
}
} // namespace

CamSimDetection::CamSimDetection()
{
    // These keys are also the full set of points: answer() turns down a dp that is not in this
    // table, and does not add one.
    m_points = Value::dict({ { "134", true }, { "106", "1" }, { "168", false }, { "169", "" }, { "170", false },
        { "187", false }, { "198", false }, { "139", false }, { "140", "0" }, { "167", false }, { "135", false },
        { "114", "00:00|23:59" }, { "133", "1" }, { "120", false } });
}

Value CamSimDetection::initialPoints() const
{
    std::lock_guard lock(m_lock);
    return m_points;
}

Value CamSimDetection::describe() const { return initialPoints(); }

std::optional<CamSimDetection::Region> CamSimDetection::parseRegion(const std::string& text)
{
    auto object = Value::fromJSON(text);
    if (!object || !object->isDictionary() || !(*object)["region0"].isDictionary())
        return std::nullopt;
    const Value& r = (*object)["region0"];
    for (const char* key : { "x", "y", "xlen", "ylen" })
        if (!isWholeNumber(r[key], 0, 100))
            return std::nullopt;
    Region region { int(r["x"].intValue()), int(r["y"].intValue()), int(r["xlen"].intValue()), int(r["ylen"].intValue()) };
    // An area may reach the picture's edge but not pass it: x 60 with xlen 40 ends at 100 and is
    // kept, xlen 41 is not.
    if (region.xlen == 0 || region.ylen == 0 || region.x + region.xlen > 100 || region.y + region.ylen > 100)
        return std::nullopt;
    return region;
}

std::optional<std::pair<int, int>> CamSimDetection::parsePeriod(const std::string& text)
{
    auto bar = text.find('|');
    if (bar == std::string::npos || text.find('|', bar + 1) != std::string::npos)
        return std::nullopt;
    auto begin = minutes(text.substr(0, bar));
    auto end = minutes(text.substr(bar + 1));
    // A period across midnight is refused: "22:00|06:00" parses to 1320 and 360. Equal ends are
    // refused too.
    if (!begin || !end || *end <= *begin)
        return std::nullopt;
    return std::make_pair(*begin, *end);
}

std::optional<Value> CamSimDetection::answer(const std::string& dp, const Value& value)
{
    // The mutex is not recursive, and initialPoints() and describe() lock it themselves, so
    // neither may be called from here.
    std::lock_guard lock(m_lock);
    if (!m_points.contains(dp))
        return std::nullopt;
    bool keep = false;
    if (dp == "106")
        keep = oneOf(value, { "0", "1", "2" });
    else if (dp == "140")
        keep = oneOf(value, { "0", "1" });
    else if (dp == "133")
        keep = oneOf(value, { "1", "3", "5" });
    else if (dp == "169")
        keep = value.isString() && parseRegion(value.stringValue()).has_value();
    else if (dp == "114")
        keep = value.isString() && parsePeriod(value.stringValue()).has_value();
    else
        keep = value.isBool();
    if (keep)
        m_points.set(dp, value);
    return m_points[dp];
}

bool CamSimDetection::motionAlarm(const Region& object, int minuteOfDay) const
{
    std::lock_guard lock(m_lock);
    if (!m_points["134"].boolValue())
        return false;
    if (m_points["135"].boolValue()) {
        auto period = parsePeriod(m_points["114"].stringValue());
        // Both ends belong to the period: with "08:00|09:00", minute 540 can still alarm and 541
        // cannot.
        if (!period || minuteOfDay < period->first || minuteOfDay > period->second)
            return false;
    }
    if (m_points["168"].boolValue()) {
        // Without a stored area the whole picture counts.
        if (auto area = parseRegion(m_points["169"].stringValue())) {
            // The comparisons are strict, so boxes that only touch do not cross: an area from 0 to
            // 50 and an object starting at 50 share no picture.
            bool crosses = object.x < area->x + area->xlen && area->x < object.x + object.xlen
                && object.y < area->y + area->ylen && area->y < object.y + object.ylen;
            if (!crosses)
                return false;
        }
    }
    return true;
}
