// Value::fromJSON must turn any bytes into a value or an error, and what it
// accepts must survive being written and read again unchanged.

#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = Value::fromJSON(text);
    if (!value) {
        if (value.error().code() != 3840)
            std::abort();
        return 0;
    }
    for (bool pretty : { false, true }) {
        auto again = Value::fromJSON(value->toJSON(pretty));
        if (!again || !(*again == *value))
            std::abort();
    }
    return 0;
}
