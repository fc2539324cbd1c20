/*
 * Turns the cloud's loosely typed answers into enums, texts and a fraction that the cloud-disk
 * pages can use directly. No state is kept between calls. Input that matches nothing falls back to
 * a plain result, such as None, Other or a zero share, so callers can pass an answer's fields on
 * unchecked.
 */
#include "features/camera/station/JVCloudDiskRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "platform/foundation/NSDate.h"

namespace JVCloudDiskRules {

Plan planOf(const Value& status)
{
    std::string text = jv_string(status["ServedStatus"]).value_or("");
    if (text == "activated")
        return Plan::Active;
    if (text == "nonactivated")
        return Plan::Expired;
    return Plan::None;
}

std::string gigabytes(const Value& bytes)
{
    double value = jv_double(bytes);
    if (!std::isfinite(value))
        value = 0;
    // Sized to the figure: a cloud's absurd capacity is still shown whole.
    const double gb = value / 1024 / 1024 / 1024;
    // The first snprintf only measures, and the second writes, its terminator landing in the
    // string's own end slot: 5368709120 bytes give 5.0, measured as 6 characters, "5.00GB".
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.2fGB", gb)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.2fGB", gb);
    return text;
}

double usedShare(const Value& used, const Value& capacity)
{
    double total = jv_double(capacity), part = jv_double(used);
    // Written as a negated comparison so that a NaN capacity also ends here.
    if (!(total > 0) || !std::isfinite(total) || !std::isfinite(part))
        return 0;
    return std::clamp(part / total, 0.0, 1.0);
}

Refusal refusalOf(const std::string& code)
{
    if (code == "CAMERA_STORAGE_ORDER_NOT_EXISTED")
        return Refusal::NoPlan;
    if (code == "DEVICE_OVERRUN")
        return Refusal::Overrun;
    return Refusal::Other;
}

std::string dateOf(const Value& ms)
{
    if (ms.isNilOrNull())
        return {};
    return jv_stringWithFormat(NSDate::dateWithTimeIntervalSince1970(jv_double(ms) / 1000), "yyyy/MM/dd");
}

} // namespace JVCloudDiskRules
