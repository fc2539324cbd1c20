/*
 * Makes 16-byte random identifiers and converts them to and from 36-character hex text. A new one
 * is filled by fillRandom and then has its version and variant bits set over the random ones.
 * Parsing returns nullopt for a wrong length, a misplaced hyphen or a character that is not a hex
 * digit.
 */
#include "platform/foundation/NSUUID.h"

#include "platform/foundation/Hex.h"

#include <cerrno>
#include <random>
#include <sys/random.h>

namespace {

void fillRandom(std::uint8_t* out, std::size_t n)
{
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::getrandom(out + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        got += std::size_t(r);
    }
    if (got < n) {
        // Only without a usable getrandom (very old kernels); still unpredictable enough for ids.
        std::random_device rd;
        for (; got < n; ++got)
            out[got] = std::uint8_t(rd());
    }
}

} // namespace

NSUUID::NSUUID()
{
    fillRandom(m_bytes.data(), m_bytes.size());
    // The high half becomes the version and the low half stays random: 0xAB turns into 0x4B.
    m_bytes[6] = std::uint8_t((m_bytes[6] & 0x0F) | 0x40);
    m_bytes[8] = std::uint8_t((m_bytes[8] & 0x3F) | 0x80);
}

std::optional<NSUUID> NSUUID::fromString(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    Bytes16 bytes {};
    std::size_t b = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        // Reading i + 1 stays in range: pairs start at even distances from each hyphen, the last
        // at 34.
        int hi = hexDigitValue(text[i]), lo = hexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[b++] = std::uint8_t(hi << 4 | lo);
        i += 2;
    }
    return NSUUID(bytes);
}

std::string NSUUID::UUIDString() const
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += digits[m_bytes[i] >> 4];
        out += digits[m_bytes[i] & 0xF];
    }
    return out;
}
