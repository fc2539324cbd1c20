#include "sdk/sweeper/JVSweeperBase64.h"

#include <array>

namespace {

constexpr std::array<std::int8_t, 256> kSweeperBase64Table = [] {
    std::array<std::int8_t, 256> table {};
    table.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}();

} // namespace

std::optional<Bytes> jv_sweeperBase64Decode(std::string_view text)
{
    Bytes out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t symbols = 0;
    bool padded = false;
    for (unsigned char c : text) {
        if (c == '=') {
            padded = true;
            continue;
        }
        std::int8_t v = kSweeperBase64Table[c];
        if (v < 0)
            continue;
        if (padded)
            return std::nullopt;
        buffer = buffer << 6 | std::uint32_t(v);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(std::uint8_t(buffer >> bits));
        }
    }
    if (symbols % 4 == 1)
        return std::nullopt;
    return out;
}
