#include "sdk/base/core/JVCoreCrypto.h"

#include <array>

#include "foundation/crypto/AESCipher.h"
#include "foundation/crypto/MessageDigest.h"
#include "foundation/helpers/NSNumberJVSDKRandom.h"

namespace {

constexpr std::size_t kIVLength = 16;
constexpr std::size_t kTagLength = 32;

struct SealKeys {
    Bytes enc;
    Bytes mac;
};

SealKeys sealKeys(const Bytes& ikm, const Bytes& salt, std::string_view label)
{
    Bytes okm = JVCoreCrypto::hkdf(ikm, salt, bytesFromString(label), 64);
    return { Bytes(okm.begin(), okm.begin() + 32), Bytes(okm.begin() + 32, okm.end()) };
}

Bytes sealTag(const Bytes& macKey, const Bytes& aad, const std::uint8_t* ivAndCipher, std::size_t length)
{
    Bytes message;
    message.reserve(4 + aad.size() + length);
    JVCoreCrypto::appendU32(message, std::uint32_t(aad.size()));
    message.insert(message.end(), aad.begin(), aad.end());
    message.insert(message.end(), ivAndCipher, ivAndCipher + length);
    return JVCoreCrypto::hmacSHA256(macKey, message);
}

} // namespace

Bytes JVCoreCrypto::hmacSHA256(const Bytes& key, const Bytes& message)
{
    return MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, message);
}

Bytes JVCoreCrypto::sha256(const Bytes& data)
{
    return MessageDigest::digest(MessageDigest::Algorithm::SHA256, data);
}

Bytes JVCoreCrypto::hkdf(const Bytes& ikm, const Bytes& salt, const Bytes& info, std::size_t length)
{
    Bytes prk = hmacSHA256(salt.empty() ? Bytes(32, 0) : salt, ikm);
    Bytes okm;
    Bytes block;
    for (std::uint8_t counter = 1; okm.size() < length; ++counter) {
        Bytes input = block;
        input.insert(input.end(), info.begin(), info.end());
        input.push_back(counter);
        block = hmacSHA256(prk, input);
        okm.insert(okm.end(), block.begin(), block.end());
    }
    okm.resize(length);
    return okm;
}

bool JVCoreCrypto::constantTimeEquals(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return false;
    std::uint8_t diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= std::uint8_t(a[i] ^ b[i]);
    return diff == 0;
}

bool JVCoreCrypto::constantTimeEquals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

Bytes JVCoreCrypto::randomBytes(std::size_t count)
{
    Bytes out;
    out.reserve(count + 4);
    while (out.size() < count)
        appendU32(out, jvsdk_randomSample());
    out.resize(count);
    return out;
}

std::uint32_t JVCoreCrypto::crc32(const std::uint8_t* data, std::size_t length)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

Bytes JVCoreCrypto::seal(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad,
    const Bytes& plaintext, const std::optional<Bytes>& fixedIV)
{
    SealKeys keys = sealKeys(ikm, salt, label);
    Bytes iv = fixedIV && fixedIV->size() == kIVLength ? *fixedIV : randomBytes(kIVLength);
    AESCipher::Options options { AESCipher::Operation::Encrypt, AESCipher::Mode::CBC, true, 32, iv };
    std::optional<Bytes> cipher = AESCipher::run(options, plaintext, keys.enc);
    if (!cipher)
        return {};
    Bytes out = iv;
    out.insert(out.end(), cipher->begin(), cipher->end());
    Bytes tag = sealTag(keys.mac, aad, out.data(), out.size());
    out.insert(out.end(), tag.begin(), tag.end());
    return out;
}

std::optional<Bytes> JVCoreCrypto::open(const Bytes& ikm, const Bytes& salt, std::string_view label,
    const Bytes& aad, const Bytes& sealed)
{
    if (sealed.size() < kIVLength + 16 + kTagLength || (sealed.size() - kIVLength - kTagLength) % 16 != 0)
        return std::nullopt;
    SealKeys keys = sealKeys(ikm, salt, label);
    std::size_t body = sealed.size() - kTagLength;
    Bytes tag = sealTag(keys.mac, aad, sealed.data(), body);
    if (!constantTimeEquals(tag, Bytes(sealed.begin() + std::ptrdiff_t(body), sealed.end())))
        return std::nullopt;
    Bytes iv(sealed.begin(), sealed.begin() + kIVLength);
    Bytes cipher(sealed.begin() + kIVLength, sealed.begin() + std::ptrdiff_t(body));
    AESCipher::Options options { AESCipher::Operation::Decrypt, AESCipher::Mode::CBC, true, 32, iv };
    return AESCipher::run(options, cipher, keys.enc);
}

void JVCoreCrypto::appendU16(Bytes& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void JVCoreCrypto::appendU32(Bytes& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

std::uint32_t JVCoreCrypto::readU32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void JVCoreCrypto::append(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}
