#include "tools/camsim/CamSimSdPoints.h"

CamSimSdPoints::CamSimSdPoints()
{
    m_points = Value::dict({ { "110", 1 }, { "109", kFullCapacity }, { "111", false }, { "117", 0 }, { "112", false },
        { "150", true }, { "199", true }, { "197", false }, { "151", "1" } });
}

Value CamSimSdPoints::initialPoints() const
{
    std::lock_guard lock(m_lock);
    return m_points;
}

Value CamSimSdPoints::describe() const { return initialPoints(); }

void CamSimSdPoints::control(const Value& command)
{
    std::lock_guard lock(m_lock);
    if (command.contains("sdFormatFails"))
        m_failNext = command["sdFormatFails"].boolValue();
    if (command["sdStatus"].isNumber())
        m_points.set("110", command["sdStatus"].intValue());
}

std::optional<Value> CamSimSdPoints::answer(const std::string& dp, const Value& value)
{
    std::lock_guard lock(m_lock);
    if (!m_points.contains(dp))
        return std::nullopt;
    if (dp == "111") {
        if (value.isBool() && value.boolValue() && m_points["110"].intValue() != 5) {
            m_formatting = true;
            m_progress = 0;
            m_points.set("110", 4);
            m_points.set("117", 0);
        }
        return Value(m_formatting);
    }
    if (dp == "117") {
        // The card moves on each time it is asked.
        if (m_formatting) {
            m_progress += 25;
            if (m_failNext && m_progress >= 50) {
                m_formatting = false;
                m_points.set("117", 255);
                m_points.set("110", 2);
            } else if (m_progress >= 100) {
                m_formatting = false;
                m_points.set("117", 100);
                m_points.set("110", 1);
                m_points.set("109", kEmptyCapacity);
            } else {
                m_points.set("117", m_progress);
            }
        }
        return m_points["117"];
    }
    if (dp == "112") {
        if (value.isBool() && value.boolValue())
            m_points.set("110", 5);
        return Value(value.isBool() && value.boolValue());
    }
    if (dp == "110" || dp == "109")
        return m_points[dp];
    bool keep = dp == "151" ? value.isString() && (value.stringValue() == "1" || value.stringValue() == "2") : value.isBool();
    if (keep)
        m_points.set(dp, value);
    return m_points[dp];
}
