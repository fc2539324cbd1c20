#include "features/home/actions/JVHomeDpValueConversion.h"

#include <algorithm>
#include <cmath>

namespace {

std::int64_t clampToRange(double value, const JarvoSmartSchemaPropertyModel& p)
{
    if (!std::isfinite(value))
        return static_cast<std::int64_t>(p.min);
    double lo = std::min(p.min, p.max), hi = std::max(p.min, p.max);
    return static_cast<std::int64_t>(std::clamp(value, lo, hi));
}

} // namespace

JVHomeDpInputKind JVHomeDpValueConversion::kindOf(const std::optional<std::string>& inputType)
{
    if (!inputType)
        return JVHomeDpInputKind::Plain;
    if (*inputType == "percent")
        return JVHomeDpInputKind::Percent;
    if (*inputType == "percent1")
        return JVHomeDpInputKind::Percent1;
    if (inputType->starts_with("countdown"))
        return JVHomeDpInputKind::Countdown;
    return JVHomeDpInputKind::Plain;
}

double JVHomeDpValueConversion::pageValue(JVHomeDpInputKind kind, double v, const JarvoSmartSchemaPropertyModel& p)
{
    double span = p.max - p.min;
    switch (kind) {
    case JVHomeDpInputKind::Percent: {
        if (span == 0)
            return 0;
        // The device's value in single precision, its offset cut to an integer.
        float offset = std::trunc(static_cast<float>(v) - static_cast<float>(p.min));
        return std::round(static_cast<float>(offset / (span / 100)));
    }
    case JVHomeDpInputKind::Percent1:
        if (span == 0)
            return 1;
        return (v - p.min) / span * 99 + 1;
    case JVHomeDpInputKind::Plain:
    case JVHomeDpInputKind::Countdown:
        break;
    }
    return v;
}

std::int64_t JVHomeDpValueConversion::rawValue(JVHomeDpInputKind kind, double x, const JarvoSmartSchemaPropertyModel& p)
{
    double span = p.max - p.min;
    switch (kind) {
    case JVHomeDpInputKind::Percent:
        // A small allowance keeps a product such as 0.29 * 100 from falling
        // below the integer it stands for.
        return clampToRange(std::trunc(x / 100 * span + p.min + 1e-9), p);
    case JVHomeDpInputKind::Percent1:
        return clampToRange(std::round((x - 1) / 99 * span + p.min), p);
    case JVHomeDpInputKind::Plain:
    case JVHomeDpInputKind::Countdown:
        break;
    }
    // The page divided by 10^scale; multiplying back must land on the
    // integer it came from, not one below it.
    double raw = std::round(x * std::pow(10.0, static_cast<double>(std::max<std::int64_t>(p.scale, 0))));
    return span > 0 ? clampToRange(raw, p) : static_cast<std::int64_t>(raw);
}
