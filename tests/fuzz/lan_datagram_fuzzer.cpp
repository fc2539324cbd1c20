// UDP datagrams from anyone on the network: the parser must take any bytes
// and never hand on a good record without its JSON object.

#include <cstdint>
#include <cstdlib>

#include "sdk/base/core/JVCoreLanModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes datagram(data, data + size);
    auto records = JVCoreLanModel::parseDatagram(datagram);
    for (const auto& record : records) {
        // A good record of a device carries a JSON object.
        if (record.code == 0 && record.error.empty() && !record.body.isDictionary())
            std::abort();
    }
    return 0;
}
