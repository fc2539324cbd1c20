/*
 * Converts a colour between its hex text, its integer parts and the pages' positions.
 */
#include "features/home/actions/JVHomeColourValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

std::optional<JVHomeColourValue> JVHomeColourValue::parse(const std::string& text)
{
    if (text.size() != 12 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    auto part = [&](std::size_t at) { return int(std::stoul(text.substr(at, 4), nullptr, 16)); };
    // Ranges are not checked here: "ffff" as hue gives 65535, which format later clamps to 360.
    return JVHomeColourValue { part(0), part(4), part(8) };
}

std::string JVHomeColourValue::format(const JVHomeColourValue& colour)
{
    char text[16];
    // Clamping keeps each part to four digits, so twelve characters and the terminator fit the
    // buffer.
    std::snprintf(text, sizeof text, "%04x%04x%04x", std::clamp(colour.hue, 0, 360), std::clamp(colour.saturation, 0, 1000),
        std::clamp(colour.value, 0, 1000));
    return text;
}

JVHomeColourValue JVHomeColourValue::fromProgress(double hue, double saturation, double value)
{
    // Rounds rather than truncates: hue 33.3 gives 119.88, stored as 120.
    auto scaled = [](double progress, double top) { return int(std::lround(std::clamp(progress, 0.0, 100.0) * top / 100)); };
    return { scaled(hue, 360), scaled(saturation, 1000), scaled(value, 1000) };
}
