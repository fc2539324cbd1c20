#include "features/camera/face/JVFaceModelReading.h"

#include <charconv>
#include <cmath>

namespace jvface {

std::string textOf(const Value& value)
{
    if (value.isString())
        return *value.asString();
    if (value.isInteger() || value.isBool())
        return std::to_string(value.intValue());
    if (value.isDouble()) {
        double d = value.doubleValue();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return std::to_string(std::int64_t(d));
        return value.stringValue();
    }
    return {};
}

std::int64_t numberOf(const Value& value)
{
    if (value.isNumber())
        return value.intValue();
    if (!value.isString())
        return 0;
    const std::string& text = *value.asString();
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

std::string encryptionKeyOf(const Value& json) { return textOf(json["encryption"]["key"]); }

} // namespace jvface
