/*
 * Packs byte buffers into single LZ4 blocks and unpacks them, with or without a four-byte length
 * in front. Both ways of unpacking end in one decoder, which takes an output size from the caller
 * or the header and limits it before allocating. No state is kept between calls.
 */
#include "sdk/sweeper/JVSweeperLZ4.h"

#include <algorithm>
#include <limits>

#include <lz4.h>

namespace {

std::optional<Bytes> decodeBlock(const std::uint8_t* in, std::size_t inSize, std::uint64_t requested)
{
    // LZ4 takes sizes as int, so a longer input would not survive the casts below. An empty input
    // is refused because even an empty buffer packs to one token byte.
    if (inSize == 0 || inSize > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    std::uint64_t capacity = jv_lz4Capacity(requested, inSize);
    // One byte at least, so the decoder always gets a real buffer.
    Bytes out(std::max<std::size_t>(1, static_cast<std::size_t>(capacity)));
    int written = LZ4_decompress_safe(reinterpret_cast<const char*>(in), reinterpret_cast<char*>(out.data()),
        static_cast<int>(inSize), static_cast<int>(capacity));
    if (written < 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

} // namespace

std::uint64_t jv_lz4Capacity(std::uint64_t requested, std::uint64_t inputSize)
{
    // Ten bytes in with 4096 requested: 10 * 255 = 2550 is below the fixed cap, so the capacity is
    // 2550.
    std::uint64_t bound = std::min<std::uint64_t>(kJVSweeperLZ4MaxOutput, inputSize * kJVSweeperLZ4MaxRatio);
    return std::min(requested, bound);
}

std::optional<Bytes> jv_compressLZ4Block(const Bytes& data)
{
    if (data.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
        return std::nullopt;
    // With the worst-case bound as output room, compression cannot fail for lack of space.
    int bound = LZ4_compressBound(static_cast<int>(data.size()));
    Bytes out(static_cast<std::size_t>(bound));
    int written = LZ4_compress_default(reinterpret_cast<const char*>(data.data()), reinterpret_cast<char*>(out.data()),
        static_cast<int>(data.size()), bound);
    if (written <= 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<Bytes> jv_compressLZ4WithLevel(const Bytes& data, std::uint64_t level)
{
    if (level != 0)
        return std::nullopt;
    auto block = jv_compressLZ4Block(data);
    if (!block)
        return std::nullopt;
    auto n = static_cast<std::uint32_t>(data.size());
    // Lowest byte first on any host: a size of 300 is written as 2C 01 00 00.
    Bytes out { static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
        static_cast<std::uint8_t>(n >> 24) };
    out.insert(out.end(), block->begin(), block->end());
    return out;
}

std::optional<Bytes> jv_compressLZ4(const Bytes& data) { return jv_compressLZ4WithLevel(data, 0); }

std::optional<Bytes> jv_decompressLZ4WithLength(const Bytes& block, std::uint64_t length)
{
    return decodeBlock(block.data(), block.size(), length);
}

std::optional<Bytes> jv_decompressLZ4(const Bytes& sized)
{
    if (sized.size() < 4)
        return std::nullopt;
    // Each byte is widened before the shift, since a top byte of 0x80 or more would not fit an int
    // once shifted by 24.
    std::uint64_t length = std::uint64_t(sized[0]) | std::uint64_t(sized[1]) << 8 | std::uint64_t(sized[2]) << 16
        | std::uint64_t(sized[3]) << 24;
    // A header naming more than the cap cannot be honoured: refuse it
    // instead of returning a truncated buffer.
    if (length > jv_lz4Capacity(length, sized.size() - 4))
        return std::nullopt;
    return decodeBlock(sized.data() + 4, sized.size() - 4, length);
}
