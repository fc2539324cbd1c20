/*
 * Scales a model's raw numbers to shown units once, in the constructor, and works from those
 * floats alone afterwards. Results of snapped and stepped leave through clamp, so callers get a
 * value inside the range. Formatting is separate: text prints what it is given, so a value has to
 * be snapped first.
 */
#include "features/panel/actiondialog/JVSmartActionDialogNumberValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"

namespace {

// A scale past what a double can show is a bad schema; hold it to what prints.
constexpr std::int64_t kMaxScale = 15;

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

} // namespace

JVSmartActionDialogNumberValue::JVSmartActionDialogNumberValue(double rawMin, double rawMax, double rawStep, double rawStart,
    std::int64_t scale)
    : m_scale(std::clamp<std::int64_t>(scale, -kMaxScale, kMaxScale))
{
    // A negative scale multiplies: raw 5 at scale -1 is 5 / 0.1 = 50.
    const double d = std::pow(10.0, double(m_scale));
    m_min = float(finiteOr0(rawMin) / d);
    m_max = float(finiteOr0(rawMax) / d);
    m_start = float(finiteOr0(rawStart) / d);
    m_step = float(finiteOr0(rawStep) / d);
}

JVSmartActionDialogNumberValue JVSmartActionDialogNumberValue::fromModel(const JVSmartActionDialogNumberModelProtocol& m)
{
    return JVSmartActionDialogNumberValue(m.dialogMin(), m.dialogMax(), m.dialogStep(), m.dialogStartValue(), m.scale());
}

bool JVSmartActionDialogNumberValue::steps() const
{
    return m_step > 0 && m_max > m_min;
}

float JVSmartActionDialogNumberValue::clamp(float value) const
{
    // Caught before std::clamp, which would hand NaN straight back; infinities go to the minimum
    // too, even the positive one.
    if (!std::isfinite(value))
        return m_min;
    // A schema with min above max holds everything at its minimum.
    return m_max >= m_min ? std::clamp(value, m_min, m_max) : m_min;
}

float JVSmartActionDialogNumberValue::snapped(float value) const
{
    if (!steps())
        return clamp(value);
    // With 16 to 30 by 0.5, 22.4 gives 12.8, rounds to 13 and lands on 22.5. The final clamp
    // matters when the range is no whole number of steps: 0 to 10 by 4 turns 10 into 12, then back
    // into 10.
    const float n = std::round((value - m_min) / m_step);
    return clamp(float(double(m_step) * double(n) + double(m_min)));
}

float JVSmartActionDialogNumberValue::stepped(float value, int direction) const
{
    if (!steps())
        return clamp(value);
    // Steps from the value as given, not from the grid: 22.4 becomes 22.9. A direction of 0 counts
    // as up.
    return clamp(value + (direction < 0 ? -m_step : m_step));
}

std::string JVSmartActionDialogNumberValue::text(float value) const
{
    char buf[64];
    if (!std::isfinite(value))
        value = 0;
    if (m_scale < 1) {
        // Cut toward zero; a value past the integer range is held at its end.
        const double cut = std::trunc(double(value));
        // Converting a double outside the range of long long is undefined, so the tests come
        // before the cast.
        const long long i = cut >= 9.2e18 ? INT64_MAX : cut <= -9.2e18 ? INT64_MIN : (long long)cut;
        std::snprintf(buf, sizeof buf, "%lld", i);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", int(m_scale), double(value));
    }
    return buf;
}
