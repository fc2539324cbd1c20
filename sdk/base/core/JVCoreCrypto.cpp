/*
 * Supplies the hashing, key derivation and sealing that the request signing and LAN framing code
 * build on. seal() and open() are the two ends of one format: a 16-byte IV, the ciphertext, then a
 * 32-byte tag. Both get their keys from contextFor(), which derives them with hkdf() on a miss and
 * otherwise reuses a context held by the calling thread, so the cache needs no lock. sealTag()
 * computes the tag for both directions, and open() checks it before it decrypts. Integers are
 * written and read big-endian.
 */
#include "sdk/base/core/JVCoreCrypto.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/crypto/EncryptThenMACContext.h"
#include "foundation/crypto/MessageDigest.h"
#include "foundation/helpers/NSNumberJVSDKRandom.h"

namespace {

constexpr std::size_t kIVLength = 16;
constexpr std::size_t kTagLength = 32;

// The three inputs together are the lookup key; `context` holds what was derived from them.
struct CachedKeys {
    Bytes ikm;
    Bytes salt;
    std::string label;
    std::unique_ptr<EncryptThenMACContext> context;
};

// The keyed contexts of the few key sets a thread seals and opens with,
// most recent first: deriving the keys (HKDF) and keying libcrypto cost
// far more than a message of a few hundred bytes.
EncryptThenMACContext* contextFor(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt,
    std::string_view label)
{
    constexpr std::size_t kCapacity = 16;
    // The cache owns the contexts: a returned pointer dies when later calls on the same thread
    // evict its entry, so use it at once and don't store it.
    thread_local std::vector<CachedKeys> cache;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        auto& entry = cache[i];
        if (std::ranges::equal(entry.ikm, ikm) && std::ranges::equal(entry.salt, salt) && entry.label == label) {
            // Moves the hit to the front and shifts the ones before it back by one: with A B C and
            // a hit at i = 2 the order becomes C A B. `entry` then refers to another element,
            // hence cache.front() below.
            if (i > 0)
                std::rotate(cache.begin(), cache.begin() + std::ptrdiff_t(i), cache.begin() + std::ptrdiff_t(i) + 1);
            return cache.front().context.get();
        }
    }
    Bytes okm = JVCoreCrypto::hkdf(Bytes(ikm.begin(), ikm.end()), Bytes(salt.begin(), salt.end()), bytesFromString(label), 64);
    // The 64 derived bytes are two independent 32-byte keys, one for each constructor argument.
    auto context = std::make_unique<EncryptThenMACContext>(std::span(okm).first(32), std::span(okm).subspan(32));
    std::fill(okm.begin(), okm.end(), std::uint8_t(0));
    // A context that failed to set up is not cached, so the next call tries again.
    if (!context->isValid())
        return nullptr;
    if (cache.size() >= kCapacity)
        cache.pop_back();
    cache.insert(cache.begin(),
        CachedKeys { Bytes(ikm.begin(), ikm.end()), Bytes(salt.begin(), salt.end()), std::string(label), std::move(context) });
    return cache.front().context.get();
}

// The tag covers len(aad) || aad || IV || ciphertext.
bool sealTag(EncryptThenMACContext& keys, std::span<const std::uint8_t> aad, std::span<const std::uint8_t> ivAndCipher,
    std::array<std::uint8_t, kTagLength>& tag)
{
    // The length prefix fixes where the aad ends; without it, bytes could move between aad and IV
    // under the same tag. An aad of 300 bytes gives 00 00 01 2C.
    std::uint32_t n = std::uint32_t(aad.size());
    const std::uint8_t length[4] = { std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n) };
    return keys.mac({ std::span<const std::uint8_t>(length), aad, ivAndCipher }, tag);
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
    // Extract step: the salt is the HMAC key and the input key material is the message.
    Bytes prk = hmacSHA256(salt.empty() ? Bytes(32, 0) : salt, ikm);
    Bytes okm;
    Bytes block;
    // Expand step: each block is the HMAC of the previous block (empty in the first round), info
    // and a counter from 1. A length of 64 takes two rounds; 12 takes one, cut from 32 bytes.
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
    // Differences are collected with OR and judged after the loop, so the position of a mismatch
    // does not change the running time.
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
    // Each sample adds 4 bytes: a count of 6 takes two samples, and the 8 bytes are cut to 6.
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
    // Starts from all ones and inverts at the end, so empty input gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

Bytes JVCoreCrypto::seal(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad,
    const Bytes& plaintext, const std::optional<Bytes>& fixedIV)
{
    EncryptThenMACContext* keys = contextFor(ikm, salt, label);
    if (!keys)
        return {};
    // A fixed IV of any other length is ignored and a random one used.
    Bytes iv = fixedIV && fixedIV->size() == kIVLength ? *fixedIV : randomBytes(kIVLength);
    Bytes cipher;
    if (!keys->encrypt(std::span<const std::uint8_t, kIVLength>(iv.data(), kIVLength), plaintext, cipher))
        return {};
    Bytes out;
    out.reserve(kIVLength + cipher.size() + kTagLength);
    out.insert(out.end(), iv.begin(), iv.end());
    out.insert(out.end(), cipher.begin(), cipher.end());
    std::array<std::uint8_t, kTagLength> tag;
    // `out` holds exactly IV and ciphertext here, which is what the tag must cover, so the tag is
    // appended afterwards.
    if (!sealTag(*keys, aad, out, tag))
        return {};
    out.insert(out.end(), tag.begin(), tag.end());
    return out;
}

std::optional<Bytes> JVCoreCrypto::open(const Bytes& ikm, const Bytes& salt, std::string_view label,
    const Bytes& aad, const Bytes& sealed)
{
    Bytes plain;
    if (!open(ikm, salt, label, aad, sealed, plain))
        return std::nullopt;
    return plain;
}

bool JVCoreCrypto::open(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt, std::string_view label,
    std::span<const std::uint8_t> aad, std::span<const std::uint8_t> sealed, Bytes& plain)
{
    // The smallest sealed message is 16 + 16 + 32 = 64 bytes, and the ciphertext must be whole
    // blocks: 80 passes, 70 does not. Testing the size first keeps the subtraction from wrapping.
    if (sealed.size() < kIVLength + 16 + kTagLength || (sealed.size() - kIVLength - kTagLength) % 16 != 0)
        return false;
    EncryptThenMACContext* keys = contextFor(ikm, salt, label);
    if (!keys)
        return false;
    std::size_t body = sealed.size() - kTagLength;
    std::array<std::uint8_t, kTagLength> tag;
    if (!sealTag(*keys, aad, sealed.first(body), tag))
        return false;
    auto given = sealed.subspan(body);
    // Compared in place, in constant time, to avoid the copies that constantTimeEquals() would
    // need.
    std::uint8_t diff = 0;
    for (std::size_t i = 0; i < kTagLength; ++i)
        diff |= std::uint8_t(tag[i] ^ given[i]);
    if (diff != 0)
        return false;
    // Reached only with a matching tag, so altered input never gets to the padding check; `plain`
    // is untouched until here.
    return keys->decrypt(sealed.first<kIVLength>(), sealed.subspan(kIVLength, body - kIVLength), plain);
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
    // Inverse of appendU32(); the caller must make sure that 4 bytes are readable.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void JVCoreCrypto::append(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}
