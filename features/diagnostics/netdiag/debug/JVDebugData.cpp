#include "features/diagnostics/netdiag/debug/JVDebugData.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>

#include "foundation/crypto/AESCipher.h"
#include "foundation/helpers/NSObjectJVSDKJSON.h"
#include "foundation/helpers/NSRegularExpressionJV.h"
#include "platform/foundation/Utf8.h"

namespace {

constexpr std::string_view kSaltedMagic = "Salted__";
constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kHeaderSize = kSaltedMagic.size() + kSaltSize;
constexpr int kPbkdf2Rounds = 10'000;
constexpr std::size_t kKeySize = 32;

struct DebugCipherKeys {
    Bytes key, iv;
};

std::optional<DebugCipherKeys> debugCipherKeys(std::string_view passphrase, const std::uint8_t* salt)
{
    std::array<std::uint8_t, kKeySize + AESCipher::kBlockSize> derived {};
    if (PKCS5_PBKDF2_HMAC(passphrase.data(), int(passphrase.size()), salt, int(kSaltSize), kPbkdf2Rounds,
            EVP_sha256(), int(derived.size()), derived.data())
        != 1)
        return std::nullopt;
    return DebugCipherKeys { Bytes(derived.begin(), derived.begin() + kKeySize),
        Bytes(derived.begin() + kKeySize, derived.end()) };
}

std::optional<Bytes> runDebugCipher(AESCipher::Operation operation, const Bytes& data, const DebugCipherKeys& keys)
{
    AESCipher::Options options { operation, AESCipher::Mode::CBC, true, kKeySize, keys.iv };
    return AESCipher::run(options, data, keys.key);
}

// The length a UTF-8 lead byte announces, or 0 for a byte that cannot lead.
std::size_t announcedLength(std::uint8_t lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    if ((lead & 0xFC) == 0xF8)
        return 5;
    if ((lead & 0xFE) == 0xFC)
        return 6;
    return 0;
}

constexpr std::array<std::uint8_t, 3> kReplacement { 0xEF, 0xBF, 0xBD };

} // namespace

std::optional<Bytes> debug_AES256EncryptWithKey(const Bytes& data, std::string_view key)
{
    Bytes out(kSaltedMagic.begin(), kSaltedMagic.end());
    out.resize(kHeaderSize);
    std::uint8_t* salt = out.data() + kSaltedMagic.size();
    if (RAND_bytes(salt, int(kSaltSize)) != 1)
        return std::nullopt;
    auto keys = debugCipherKeys(key, salt);
    if (!keys)
        return std::nullopt;
    auto sealed = runDebugCipher(AESCipher::Operation::Encrypt, data, *keys);
    if (!sealed)
        return std::nullopt;
    out.insert(out.end(), sealed->begin(), sealed->end());
    return out;
}

std::optional<Bytes> debug_AES256DecryptWithKey(const Bytes& data, std::string_view key)
{
    if (data.size() < kHeaderSize + AESCipher::kBlockSize
        || !std::equal(kSaltedMagic.begin(), kSaltedMagic.end(), data.begin()))
        return std::nullopt;
    auto keys = debugCipherKeys(key, data.data() + kSaltedMagic.size());
    if (!keys)
        return std::nullopt;
    return runDebugCipher(AESCipher::Operation::Decrypt, Bytes(data.begin() + kHeaderSize, data.end()), *keys);
}

std::string debug_UTF8String(const Bytes& data)
{
    std::string text = stringFromBytes(data);
    if (isValidUTF8(text))
        return text;
    return stringFromBytes(debug_dataByHealingUTF8Stream(data));
}

Bytes debug_dataByHealingUTF8Stream(const Bytes& data)
{
    Bytes out;
    out.reserve(data.size());
    std::size_t i = 0;
    while (i < data.size()) {
        std::uint8_t byte = data[i];
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        std::size_t length = announcedLength(byte);
        if (length == 0) {
            out.insert(out.end(), kReplacement.begin(), kReplacement.end());
            ++i;
            continue;
        }
        if (length > data.size() - i)
            break;
        std::string_view sequence(reinterpret_cast<const char*>(data.data() + i), length);
        // isValidUTF8 refuses overlong forms, surrogates, values past
        // U+10FFFF and so every five- and six-byte form.
        if (isValidUTF8(sequence))
            out.insert(out.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + length));
        else
            out.insert(out.end(), kReplacement.begin(), kReplacement.end());
        i += length;
    }
    return out;
}

Value debug_objectFromJSONString(std::string_view text)
{
    return debug_objectFromJSONString(text, kJVJSONReadingFragmentsAllowed).value_or(Value());
}

Result<Value> debug_objectFromJSONString(std::string_view text, unsigned long options)
{
    return jvsdk_objectFromJSONString_error(text, options);
}

std::optional<std::vector<std::string>> subStringsWithRegexString(std::string_view text, std::string_view pattern)
{
    if (text.empty())
        return std::nullopt;
    return jv_regexMatchPieces(pattern, text, true).value_or(std::vector<std::string> {});
}
