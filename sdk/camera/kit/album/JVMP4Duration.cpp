/*
 * Reads a recording's length in whole seconds from its MP4 boxes and formats seconds for display.
 * secondsOfFile() loads the whole file into memory and passes it to secondsOfBytes(), which calls
 * findBox() twice: over the whole buffer, then inside the payload the first call found. The
 * positions handed on are absolute offsets into that one buffer.
 */
#include "sdk/camera/kit/album/JVMP4Duration.h"

#include <fstream>

namespace {

// Big-endian: the bytes 00 00 02 58 give 600.
std::uint64_t be(const std::uint8_t* p, int n)
{
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The payload [start, end) of the first box of that type in [begin, end).
bool findBox(const Bytes& data, std::size_t begin, std::size_t end, const char* type, std::size_t& start,
    std::size_t& stop)
{
    std::size_t at = begin;
    while (at + 8 <= end) {
        std::uint64_t size = be(&data[at], 4);
        std::size_t header = 8;
        if (size == 1) {
            if (at + 16 > end)
                return false;
            size = be(&data[at + 8], 8);
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // A size below the header would stall the walk. Comparing with what is left, not adding to
        // `at`, keeps a huge 64-bit size from overflowing.
        if (size < header || size > end - at)
            return false;
        if (std::equal(type, type + 4, data.begin() + long(at + 4))) {
            start = at + header;
            stop = at + std::size_t(size);
            return true;
        }
        at += std::size_t(size);
    }
    return false;
}

} // namespace

std::optional<std::int64_t> JVMP4Duration::secondsOfBytes(const Bytes& mp4)
{
    std::size_t moovStart = 0, moovEnd = 0, start = 0, stop = 0;
    if (!findBox(mp4, 0, mp4.size(), "moov", moovStart, moovEnd) || !findBox(mp4, moovStart, moovEnd, "mvhd", start, stop))
        return std::nullopt;
    if (stop - start < 4)
        return std::nullopt;
    int version = mp4[start];
    std::uint64_t timescale = 0, duration = 0;
    if (version == 1) {
        if (stop - start < 4 + 8 + 8 + 4 + 8)
            return std::nullopt;
        // Version 1 has two 8-byte times after the 4-byte version and flags: 4 + 8 + 8 = 20.
        // Version 0 has 4-byte times: 4 + 4 + 4 = 12.
        timescale = be(&mp4[start + 20], 4);
        duration = be(&mp4[start + 24], 8);
    } else {
        if (stop - start < 4 + 4 + 4 + 4 + 4)
            return std::nullopt;
        timescale = be(&mp4[start + 12], 4);
        duration = be(&mp4[start + 16], 4);
    }
    if (timescale == 0)
        return 0;
    return std::int64_t(duration / timescale);
}

std::optional<std::int64_t> JVMP4Duration::secondsOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes data((std::istreambuf_iterator<char>(in)), {});
    return secondsOfBytes(data);
}

std::string JVMP4Duration::text(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char out[32];
    // Minutes are not folded into hours: 3675 gives "61:15".
    std::snprintf(out, sizeof out, "%02lld:%02lld", (long long)(seconds / 60), (long long)(seconds % 60));
    return out;
}
