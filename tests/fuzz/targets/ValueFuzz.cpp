// Value's readers take any bytes: a value or an error, never a crash. What
// they accept must survive being written and read again.

#include "platform/foundation/Value.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int valueJSON(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = Value::fromJSON(text);
    if (!value) {
        JV_FUZZ_CHECK(value.error().code() == 3840);
        return 0;
    }
    for (bool pretty : { false, true }) {
        auto again = Value::fromJSON(value->toJSON(pretty));
        JV_FUZZ_CHECK(again && *again == *value);
    }
    return 0;
}

int valuePlist(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromPlist(Bytes(data, data + size));
    if (!value)
        return 0;
    // Either format may refuse a value (with an error); what is written reads again.
    for (auto format : { Value::PlistFormat::XML, Value::PlistFormat::Binary }) {
        auto written = value->toPlist(format);
        if (written)
            JV_FUZZ_CHECK(Value::fromPlist(*written).has_value());
    }
    return 0;
}

} // namespace jvfuzz
