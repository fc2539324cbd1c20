/*
 * Converts between bytes and hex text, with hexDigitValue() as the one digit test both decoders
 * share.
 */
#include "platform/foundation/Hex.h"

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecodeBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" fails as 0 + 2 >= 2, while "%41" passes as 2
        // < 3.
        if (i + 2 >= text.size())
            return std::nullopt;
        int hi = hexDigitValue(text[i + 1]);
        int lo = hexDigitValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65, the letter A. Output is not scanned again, so "%2541"
        // becomes "%41".
        out.push_back(char(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::string hexEncode(const Bytes& bytes, bool uppercase)
{
    const char* digits = uppercase ? "0123456789ABCDEF" : "0123456789abcdef";
    // Runs on every radio frame; size once and fill in place.
    std::string out(bytes.size() * 2, '\0');
    char* p = out.data();
    for (std::uint8_t b : bytes) {
        *p++ = digits[b >> 4];
        *p++ = digits[b & 0x0f];
    }
    return out;
}

std::optional<Bytes> hexDecode(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    // Byte i comes from characters 2i and 2i + 1. Empty text gives empty Bytes, not nullopt.
    Bytes out(text.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int hi = hexDigitValue(text[2 * i]);
        int lo = hexDigitValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out[i] = std::uint8_t((hi << 4) | lo);
    }
    return out;
}
