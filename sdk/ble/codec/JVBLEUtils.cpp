/*
 * Converts between hex, binary digits, dotted versions and a 62-character code, and wraps a
 * checksum, a digest and a random text. The functions share no changing state and nearly all stand
 * alone; getCustomPariseByBinary and getHexByCustomParise are opposites over one alphabet. Input
 * that can't be read is met in two ways: functions returning an optional refuse it, while several
 * others skip, cut or replace the bad part and still return text, so their callers can't tell bad
 * input from short input.
 */
#include "sdk/ble/codec/JVBLEUtils.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/ble/codec/JVBLECrc.h"

// Debug lines (level 0) of the kit's module: the texts converted are
// versions, never secrets.
#define CODEC_DEBUG_LOG(...) JVSDKLog(0, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

constexpr char kUtilsAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Gives -1 for a character that is no hex digit, so callers must test the sign before using the
// value.
int utilsHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Each pair is read as decimal digits, not as hex: "0112" gives "1.12" and "10" stays 10. An odd
// last digit is ignored.
std::string JVBLEUtils::hexStrToBCDCode(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (!out.empty())
            out += ".";
        out += std::to_string(std::atoi(hex.substr(i, 2).c_str()));
    }
    CODEC_DEBUG_LOG("hexStrToBCDCode: %s -> %s", hex.c_str(), out.c_str());
    return out;
}

std::optional<std::string> JVBLEUtils::versionStringToHexString(const std::string& version)
{
    // Each part becomes at least two hex digits, joined without dots, and the whole is padded on
    // the left: "1.2.3" gives "010203", then "00010203". An empty part counts as 0, and an empty
    // version gives eight zeros.
    std::string out;
    std::size_t at = 0;
    while (!version.empty()) {
        std::size_t dot = version.find('.', at);
        long v = std::strtol(version.substr(at, dot == std::string::npos ? std::string::npos : dot - at).c_str(), nullptr, 10);
        char part[32];
        std::snprintf(part, sizeof part, "%02lx", v < 0 ? 0 : v);
        out += part;
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    // The result is a fixed eight digits. This test must come before the padding, where 8 -
    // out.size() would wrap around for a longer text.
    if (out.size() > 8) {
        CODEC_DEBUG_LOG("versionStringToHexString: %s -> nil", version.c_str());
        return std::nullopt;
    }
    out = std::string(8 - out.size(), '0') + out;
    CODEC_DEBUG_LOG("versionStringToHexString: %s -> %s", version.c_str(), out.c_str());
    return out;
}

std::string JVBLEUtils::hexStringFromString(const std::string& text)
{
    return jvsdk_hexString(Bytes(text.begin(), text.end()));
}

std::optional<std::string> JVBLEUtils::stringFromHexString(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = utilsHexDigit(hex[i]), lo = utilsHexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        char c = char(hi * 16 + lo);
        // Digits after the first zero byte are never looked at, so a bad digit there does not fail
        // the call.
        if (c == 0)
            break;
        out.push_back(c);
    }
    // Only whole UTF-8 passes.
    for (std::size_t i = 0; i < out.size();) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // The high bits of the lead byte tell how long the character is: C3 starts two bytes, E2
        // three. Zero marks a byte that can't start one, and the size test keeps the next loop
        // inside the text.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > out.size())
            return std::nullopt;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(out[i + k]) & 0xC0) != 0x80)
                return std::nullopt;
        i += n;
    }
    return out;
}

std::string JVBLEUtils::numberWithHexString(const std::string& hex)
{
    // A number past 32 bits reads as the largest one, as a 32-bit reader would.
    unsigned long long value = std::strtoull(hex.c_str(), nullptr, 16);
    // The 32 bits are then read as signed, so "ffffffff" gives "-1", and so does any larger
    // number.
    return std::to_string(std::int32_t(std::uint32_t(std::min<unsigned long long>(value, 0xFFFFFFFFull))));
}

std::string JVBLEUtils::getBinaryByHex(const std::string& hex)
{
    std::string out;
    for (char c : hex) {
        int v = utilsHexDigit(c);
        if (v < 0)
            continue;
        for (int k = 3; k >= 0; --k)
            out.push_back(((v >> k) & 1) ? '1' : '0');
    }
    return out;
}

// Zeros are added in front to fill the last group of four, which keeps the value: "11010" becomes
// "00011010" and gives "1A". A group holding any other character is left out whole.
std::string JVBLEUtils::getHexByBinary(const std::string& binary)
{
    std::string bits = binary;
    while (bits.size() % 4 != 0)
        bits.insert(bits.begin(), '0');
    std::string out;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        int v = 0;
        bool ok = true;
        for (std::size_t k = 0; k < 4; ++k) {
            if (bits[i + k] != '0' && bits[i + k] != '1')
                ok = false;
            v = v * 2 + (bits[i + k] == '1');
        }
        if (ok)
            out.push_back("0123456789ABCDEF"[v]);
    }
    return out;
}

std::string JVBLEUtils::getCustomPariseByBinary(const std::string& binary)
{
    std::string out;
    for (std::size_t i = 0; i + 6 <= binary.size(); i += 6) {
        // Six bits can reach 63 but the alphabet ends at 61, so 62 or 63 ends the text. "001010"
        // is 10 and gives "a"; fewer than six digits at the end are ignored.
        std::int64_t v = getDecimalByBinary(binary.substr(i, 6));
        if (v >= 62)
            break;
        out.push_back(kUtilsAlphabet[v]);
    }
    return out;
}

// Returns binary digits, six for each character: "a" gives "001010". Characters outside the
// alphabet are skipped.
std::string JVBLEUtils::getHexByCustomParise(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const char* at = std::char_traits<char>::find(kUtilsAlphabet, 62, c);
        if (!at)
            continue;
        int v = int(at - kUtilsAlphabet);
        for (int k = 5; k >= 0; --k)
            out.push_back(((v >> k) & 1) ? '1' : '0');
    }
    return out;
}

// Any character but '1' counts as 0. Up to 63 digits fit the signed result.
std::int64_t JVBLEUtils::getDecimalByBinary(const std::string& binary)
{
    std::int64_t v = 0;
    for (char c : binary)
        v = v * 2 + (c == '1');
    return v;
}

std::string JVBLEUtils::convertBinaryFromDecimal(std::int64_t value)
{
    // Zero and negative values leave here, so the loop below shifts a positive value and ends.
    if (value <= 0)
        return "0";
    std::string out;
    while (value) {
        out.insert(out.begin(), (value & 1) ? '1' : '0');
        value >>= 1;
    }
    return out;
}

// At least two digits, more when needed: 5 gives "05" and 300 gives "12C".
std::string JVBLEUtils::ToHex(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X", value);
    return buffer;
}

// Putting each pair in front of the earlier ones reverses the byte order: "12345678" gives
// "78563412". An odd last digit is dropped.
std::string JVBLEUtils::dataTransfromBigOrSmall(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.insert(0, hex.substr(i, 2));
    return out;
}

std::optional<std::string> JVBLEUtils::addZero(const std::string& text, int length, bool front)
{
    // The sign is tested first because a negative length cast to size_t would become huge. Text
    // that is too long is refused, not cut.
    if (length < 0 || text.size() > std::size_t(length))
        return std::nullopt;
    std::string fill(std::size_t(length) - text.size(), '0');
    return front ? fill + text : text + fill;
}

// The sum is handed out signed, so values from 0x80000000 up appear negative.
std::int32_t JVBLEUtils::crc32(const Bytes& data)
{
    return std::int32_t(jvBLECrc32(data.data(), data.size()));
}

std::string JVBLEUtils::md5WithData(const Bytes& data)
{
    return jvsdk_md5String(data);
}

std::string JVBLEUtils::generateTradeNO(int count)
{
    static constexpr char kTrade[] = "0123456789ABCDEFGHIJKLMNOPQRST";
    std::string out;
    for (int i = 0; i < count; ++i) {
        unsigned char r = 0;
        RAND_bytes(&r, 1);
        out.push_back(kTrade[r % 30]);
    }
    return out;
}

bool JVBLEUtils::containVisiableString(const std::string& text)
{
    // Only printable ASCII passes, so any accented letter fails; an empty text passes.
    for (unsigned char c : text)
        if (c < 32 || c > 126)
            return false;
    return true;
}

std::string JVBLEUtils::jvHexString(const std::string& text)
{
    // Each UTF-16 unit of the text, so "é" is e9 and an emoji its two
    // surrogates; a byte that is no UTF-8 stands for U+FFFD.
    std::string out;
    char buffer[8];
    auto unit = [&](std::uint32_t u) {
        // Two digits are the least, not a fixed width: "A" gives 41 but U+20AC gives 20ac.
        std::snprintf(buffer, sizeof buffer, "%02x", unsigned(u));
        out += buffer;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        std::uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n != 0 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no text.
        static constexpr std::uint32_t kLeast[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // The least value for each length exposes overlong forms: C0 80 decodes to 0, below the
        // 0x80 that two bytes must reach.
        if (ok && (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (!ok) {
            unit(0xFFFD);
            // Only one byte is skipped, so a good character after a broken lead survives: C3 41
            // gives fffd and then 41.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper bits give d83d and its lower ten bits de00.
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
        i += n;
    }
    return out;
}
