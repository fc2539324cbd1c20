/*
 * Keeps one boolean behind a lock: answer() stores a boolean sent to its point and reports what is
 * held, while sounding() and initialPoints() read it.
 */
#include "tools/camsim/CamSimStationSiren.h"

Value CamSimStationSiren::initialPoints() const
{
    return Value::dict({ { kPoint, sounding() } });
}

std::optional<Value> CamSimStationSiren::answer(const std::string& dp, const Value& value)
{
    if (dp != kPoint)
        return std::nullopt;
    std::lock_guard lock(m_lock);
    if (value.isBool())
        m_sounding = value.boolValue();
    return Value(m_sounding);
}

bool CamSimStationSiren::sounding() const
{
    std::lock_guard lock(m_lock);
    return m_sounding;
}
