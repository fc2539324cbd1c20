/*
 * Turns bytes into Base64 digits and back by moving bits through a small integer: three bytes of 8
 * bits make four digits of 6. Both alphabets share the same code and differ in their digit table
 * and in whether padding is written or required.
 */
#include "platform/foundation/Base64.h"

#include <array>

namespace {

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

using DecodeTable = std::array<std::int8_t, 256>;

constexpr DecodeTable makeDecodeTable(std::string_view alphabet)
{
    DecodeTable table {};
    // Unknown characters need a mark of their own, since 0 is the value of 'A'.
    table.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[std::uint8_t(alphabet[i])] = std::int8_t(i);
    return table;
}

constexpr DecodeTable kStandardTable = makeDecodeTable(kStandard);
constexpr DecodeTable kUrlSafeTable = makeDecodeTable(kUrlSafe);

} // namespace

std::string base64Encode(const Bytes& bytes, Base64Alphabet alphabet)
{
    const bool urlSafe = alphabet == Base64Alphabet::UrlSafe;
    const char* digits = urlSafe ? kUrlSafe.data() : kStandard.data();
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += digits[(n >> 6) & 63];
        out += digits[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 0)
        return out;
    // One or two bytes are left, placed at the top as in a full group. "hi" is 0x68 0x69, so n is
    // 0x686900 and the digits are 26, 6 and 36: "aGk", then one "=".
    std::uint32_t n = std::uint32_t(bytes[i]) << 16;
    if (rest == 2)
        n |= std::uint32_t(bytes[i + 1]) << 8;
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    if (rest == 2)
        out += digits[(n >> 6) & 63];
    if (!urlSafe)
        out.append(rest == 1 ? "==" : "=");
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text, Base64DecodeOptions options)
{
    const bool urlSafe = options.alphabet == Base64Alphabet::UrlSafe;
    const DecodeTable& table = urlSafe ? kUrlSafeTable : kStandardTable;

    Bytes out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t digits = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = table[std::uint8_t(c)];
        // Tested before the padding rule, so a skipped line break may follow the "=".
        if (v < 0) {
            if (options.ignoreUnknownCharacters)
                continue;
            return std::nullopt;
        }
        if (padding > 0)
            return std::nullopt; // data after the padding
        ++digits;
        bits = (bits << 6) | std::uint32_t(v);
        bitCount += 6;
        // At most one byte is complete after each digit; the mask keeps the bits not yet used. In
        // "aGk=", the second digit brings 12 bits: 0x68 goes out and 4 bits stay.
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(std::uint8_t(bits >> bitCount));
            bits &= (1u << bitCount) - 1;
        }
    }

    // A single digit over holds 6 bits, too few for a byte.
    if (digits % 4 == 1)
        return std::nullopt;
    if (padding > 0) {
        // Padding must complete the group in either alphabet: "aGk=" counts 3 + 1 and passes,
        // "aGk==" counts 5 and fails.
        if (padding > 2 || (digits + padding) % 4 != 0)
            return std::nullopt;
    } else if (!urlSafe && digits % 4 != 0) {
        return std::nullopt;
    }
    return out;
}
