// What devices send the local cloud on their report topics: its envelope
// reader takes any bytes, and what opens must seal and open again to the
// same message.

#include "tests/fuzz/targets/FuzzTargets.h"
#include "tools/cloud/CloudPublisherEnvelope.h"

namespace jvfuzz {

int cloudDeviceMessage(const std::uint8_t* data, std::size_t size)
{
    Bytes payload(data, data + size);
    const CloudPublisherEnvelope::Key keys[] = {
        CloudPublisherEnvelope::Key::localKey("0123456789abcdef"),
        CloudPublisherEnvelope::Key::appMaterial(Bytes(32, 7)),
    };
    for (const auto& key : keys) {
        auto opened = CloudPublisherEnvelope::open(payload, "dev1", key);
        if (!opened)
            continue;
        auto again = CloudPublisherEnvelope::seal(*opened, "dev1", key);
        JV_FUZZ_CHECK(again);
        auto reopened = CloudPublisherEnvelope::open(*again, "dev1", key);
        JV_FUZZ_CHECK(reopened && reopened->meta == opened->meta && reopened->body == opened->body
            && reopened->direction == opened->direction);
    }
    return 0;
}

} // namespace jvfuzz
