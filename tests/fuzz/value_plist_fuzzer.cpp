// Value::fromPlist must turn any bytes into a value or an error; whatever it
// accepts must be writable in both formats (or refused with an error) and the
// written list must read again.

#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromPlist(Bytes(data, data + size));
    if (!value)
        return 0;
    for (auto format : { Value::PlistFormat::XML, Value::PlistFormat::Binary }) {
        auto written = value->toPlist(format);
        if (written && !Value::fromPlist(*written))
            std::abort();
    }
    return 0;
}
