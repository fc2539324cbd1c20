// LAN frames from the network: the stream splitter and the frame parser
// must take any bytes, in any cutting, and the splitter must account for
// every byte it was given.

#include <cstdint>
#include <cstdlib>

#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/lan/JVLanFrameSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the stream is cut into reads.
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
                if (!record.body.isNil() && !record.body.isDictionary())
                    std::abort();
        }
    }
    if (handedOn + splitter.buffered() != stream.size())
        std::abort();
    return 0;
}
