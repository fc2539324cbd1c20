/*
 * Fills a point-map cell from a loosely typed value, cutting its coordinates to ints before they
 * are stored, and renders the cell as text.
 */
#include "features/sweeper/util/JVRCTSweeperPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int JVRCTSweeperPath::truncatedInt(const Value& v)
{
    double d = v.isString() ? std::strtod(v.stringValue().c_str(), nullptr) : v.isNumber() ? v.doubleValue() : 0;
    // NaN and the infinities become 0 here. Finite values beyond the int range are pinned to its
    // ends below, since casting them would be undefined: 3e9 gives 2147483647.
    if (!std::isfinite(d))
        return 0;
    return int(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}

void JVRCTSweeperPath::setupParams(const Value& cell)
{
    m_point = { double(truncatedInt(cell["x"])), double(truncatedInt(cell["y"])) };
    m_color = cell["color"].isString() ? std::optional(cell["color"].stringValue()) : std::nullopt;
}

std::string JVRCTSweeperPath::description() const
{
    char out[160];
    std::snprintf(out, sizeof out, "<JVRCTSweeperPath: %p> {%d, %d} %s", static_cast<const void*>(this), x(), y(),
        m_color ? m_color->c_str() : "(null)");
    return out;
}
