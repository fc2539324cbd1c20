// LAN frames and broadcast datagrams come from anyone on the network: the
// splitter and parsers take any bytes, in any cutting.

#include <algorithm>

#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/lan/JVLanFrameSplitter.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// The first byte chooses how the stream is cut into reads; the splitter must
// account for every byte it was given.
int lanFrame(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t chunk = std::size_t(data[0] % 64) + 1;
    Bytes stream(data + 1, data + size);
    const Bytes localKey = bytesFromString("0123456789abcdef");

    JVLanFrameSplitter splitter;
    std::size_t handedOn = 0;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        Bytes read(stream.begin() + std::ptrdiff_t(at),
            stream.begin() + std::ptrdiff_t(std::min(stream.size(), at + chunk)));
        Bytes frames = splitter.append(read);
        handedOn += frames.size();
        for (const Bytes& frameKey : { Bytes(), localKey }) {
            for (const auto& record : JVCoreLanModel::parse(frames, true, "gw", "3.3", "0123456789abcdef", frameKey))
                // A body, when there is one, is a JSON object.
                JV_FUZZ_CHECK(record.body.isNil() || record.body.isDictionary());
        }
    }
    JV_FUZZ_CHECK(handedOn + splitter.buffered() == stream.size());
    return 0;
}

// A good record of a device always carries its JSON object.
int lanDatagram(const std::uint8_t* data, std::size_t size)
{
    Bytes datagram(data, data + size);
    for (const auto& record : JVCoreLanModel::parseDatagram(datagram))
        JV_FUZZ_CHECK(record.code != 0 || !record.error.empty() || record.body.isDictionary());
    return 0;
}

} // namespace jvfuzz
