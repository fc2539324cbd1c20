/*
 * Derives the cloud's keys and computes its signatures, sealed texts and MQTT logins. The
 * application secrets pass through HKDF into one application key; request signatures, data keys,
 * log sealing and MQTT passwords each derive from it again under a label of their own. Both ends
 * must build the same bytes, so labels, separators, length prefixes and field order are part of
 * the format. Nothing is kept between calls.
 */
#include "tools/cloud/CloudCrypto.h"

#include <cstdlib>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "foundation/crypto/AESCipher.h"
#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"

namespace {

void appendText(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Writes the most significant byte first whatever the host's byte order: 258 becomes 00 00 01 02.
void appendU32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// Joins the parts with zero bytes so that their borders count: "ab" with "c" and "a" with "bc"
// give different bytes, as long as no part holds a zero itself. An absent b leaves out its
// separator, so it also differs from an empty b.
Bytes labelled(std::string_view label, std::string_view a, std::optional<std::string_view> b = std::nullopt)
{
    Bytes info;
    appendText(info, label);
    info.push_back(0);
    appendText(info, a);
    if (b) {
        info.push_back(0);
        appendText(info, *b);
    }
    return info;
}

// A 20-byte key keeps its first 16 bytes; a 10-byte key gets six zeros at its end.
Bytes cutKey(std::string_view key)
{
    Bytes bytes(key.begin(), key.end());
    bytes.resize(16, 0);
    return bytes;
}

} // namespace

Bytes CloudCrypto::hmac(const Bytes& key, const Bytes& message)
{
    return MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, message);
}

Bytes CloudCrypto::hkdf(const Bytes& ikm, const Bytes& salt, const Bytes& info, std::size_t length)
{
    Bytes prk = hmac(salt.empty() ? Bytes(32, 0) : salt, ikm);
    Bytes okm;
    Bytes block;
    // Each block is the HMAC of the previous block, the info and a counter that starts at 1; the
    // first has no previous block. For 64 bytes the loop runs twice, for 12 bytes once, and the
    // surplus is cut off afterwards.
    for (std::uint8_t counter = 1; okm.size() < length; ++counter) {
        Bytes input = block;
        input.insert(input.end(), info.begin(), info.end());
        input.push_back(counter);
        block = hmac(prk, input);
        okm.insert(okm.end(), block.begin(), block.end());
    }
    okm.resize(length);
    return okm;
}

// The plain digest states (deprecated in OpenSSL 3) can be copied as values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Bytes CloudCrypto::pbkdf2Sha256(std::string_view password, const Bytes& salt, int iterations, std::size_t length)
{
    // HMAC wants a key of exactly one digest block: a longer password is replaced by its 32-byte
    // digest, a shorter one keeps its bytes, and the zeros fill the rest.
    std::uint8_t key[SHA256_CBLOCK] = {};
    if (password.size() > sizeof key)
        SHA256(reinterpret_cast<const std::uint8_t*>(password.data()), password.size(), key);
    else
        std::memcpy(key, password.data(), password.size());
    SHA256_CTX inner, outer;
    std::uint8_t pad[SHA256_CBLOCK];
    for (std::size_t i = 0; i < sizeof pad; ++i)
        pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, sizeof pad);
    for (std::size_t i = 0; i < sizeof pad; ++i)
        pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, sizeof pad);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);

    // Finishes one HMAC from copies of the two prepared states, which stay unchanged for the next
    // call. The input is absorbed before out is written, so out may be the same buffer as first,
    // as the rounds below use it.
    auto mac = [&](const std::uint8_t* first, std::size_t firstSize, const std::uint8_t* second, std::size_t secondSize,
                   std::uint8_t out[SHA256_DIGEST_LENGTH]) {
        SHA256_CTX c = inner;
        SHA256_Update(&c, first, firstSize);
        SHA256_Update(&c, second, secondSize);
        SHA256_Final(out, &c);
        c = outer;
        SHA256_Update(&c, out, SHA256_DIGEST_LENGTH);
        SHA256_Final(out, &c);
        OPENSSL_cleanse(&c, sizeof c);
    };
    Bytes derived;
    // Block numbers start at 1 and enter the first round big-endian after the salt. For 40 bytes,
    // two 32-byte blocks are made and the last 24 bytes dropped.
    for (std::uint32_t block = 1; derived.size() < length; ++block) {
        const std::uint8_t index[4] = { std::uint8_t(block >> 24), std::uint8_t(block >> 16), std::uint8_t(block >> 8),
            std::uint8_t(block) };
        std::uint8_t u[SHA256_DIGEST_LENGTH], t[SHA256_DIGEST_LENGTH];
        mac(salt.data(), salt.size(), index, sizeof index, u);
        std::memcpy(t, u, sizeof t);
        // Starts at 1 because the first round was done above: an iteration count of 1 skips this
        // loop.
        for (int round = 1; round < iterations; ++round) {
            mac(u, sizeof u, nullptr, 0, u);
            for (std::size_t i = 0; i < sizeof t; ++i)
                t[i] ^= u[i];
        }
        derived.insert(derived.end(), t, t + sizeof t);
        OPENSSL_cleanse(u, sizeof u);
        OPENSSL_cleanse(t, sizeof t);
    }
    derived.resize(length);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    return derived;
}
#pragma GCC diagnostic pop

// Different lengths return at once, so the length is not hidden; only the contents of equally long
// texts are compared in constant time.
bool CloudCrypto::equalConstantTime(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Bytes CloudCrypto::randomBytes(std::size_t count)
{
    Bytes bytes(count, 0);
    // Names, ids and secrets are made of these: zeros would repeat them.
    // The generator only fails without an entropy source; there is no safe
    // value to give then.
    if (count > 0 && RAND_bytes(bytes.data(), int(bytes.size())) != 1)
        std::abort();
    return bytes;
}

Bytes CloudCrypto::appKeyMaterial(std::string_view appSecret, const Bytes& imageSecret, std::string_view appKey,
    std::string_view bundleId)
{
    return hkdf(Bytes(appSecret.begin(), appSecret.end()), imageSecret, labelled("jv/app/v1", appKey, bundleId), 32);
}

std::string CloudCrypto::requestSignature(const Bytes& appKeyMaterial, std::string_view ecode, const Value& params,
    std::string_view payload)
{
    // The ecode enters the key, not the message, so the same parameters sign differently under
    // another ecode.
    Bytes key = hkdf(appKeyMaterial, {}, labelled("jv/sign/v1", ecode), 32);
    std::uint32_t count = 0;
    Bytes entries;
    // Lengths are counted in bytes and precede each name and text, so no text can be mistaken for
    // the next entry. The count is of signed entries only, and goes in front of them; that is why
    // they are gathered apart first.
    for (const auto& [name, value] : params.dictionaryValue()) {
        if (name == "sign" || name == "postData")
            continue;
        std::string text = value.stringValue();
        appendU32(entries, std::uint32_t(name.size()));
        appendText(entries, name);
        appendU32(entries, std::uint32_t(text.size()));
        appendText(entries, text);
        ++count;
    }
    Bytes message;
    appendText(message, "jv-sign-v1\n");
    appendU32(message, count);
    message.insert(message.end(), entries.begin(), entries.end());
    appendU32(message, std::uint32_t(payload.size()));
    appendText(message, payload);
    return hexEncode(hmac(key, message));
}

// Twelve bytes become exactly 16 base64 characters without padding, which is the length cutKey
// keeps whole. The request id is the salt, so each request id gives its own key.
std::string CloudCrypto::dataKey(const Bytes& appKeyMaterial, std::string_view ecode, std::string_view requestId)
{
    Bytes raw = hkdf(appKeyMaterial, Bytes(requestId.begin(), requestId.end()), labelled("jv/data/v1", ecode), 12);
    return base64Encode(raw, Base64Alphabet::UrlSafe);
}

std::optional<Bytes> CloudCrypto::aes128EcbEncrypt(const Bytes& plain, std::string_view key)
{
    AESCipher::Options options { AESCipher::Operation::Encrypt, AESCipher::Mode::ECB, true, 16 };
    return AESCipher::run(options, plain, cutKey(key));
}

std::optional<Bytes> CloudCrypto::aes128EcbDecrypt(const Bytes& cipher, std::string_view key)
{
    AESCipher::Options options { AESCipher::Operation::Decrypt, AESCipher::Mode::ECB, true, 16 };
    return AESCipher::run(options, cipher, cutKey(key));
}

// Returns the 16-byte IV, the ciphertext and the 32-byte tag in that order. The 64 derived bytes
// are split into an encryption key and a MAC key. The IV is random, so sealing the same text twice
// gives different results.
Bytes CloudCrypto::seal(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad, const Bytes& plaintext)
{
    Bytes okm = hkdf(ikm, salt, Bytes(label.begin(), label.end()), 64);
    Bytes encKey(okm.begin(), okm.begin() + 32);
    Bytes macKey(okm.begin() + 32, okm.end());
    Bytes iv = randomBytes(16);
    AESCipher::Options options { AESCipher::Operation::Encrypt, AESCipher::Mode::CBC, true, 32, iv };
    Bytes cipher = AESCipher::run(options, plaintext, encKey).value_or(Bytes());
    Bytes mac;
    // The length in front of aad fixes where aad ends and the IV begins; open has to rebuild
    // exactly these bytes.
    appendU32(mac, std::uint32_t(aad.size()));
    mac.insert(mac.end(), aad.begin(), aad.end());
    mac.insert(mac.end(), iv.begin(), iv.end());
    mac.insert(mac.end(), cipher.begin(), cipher.end());
    Bytes tag = hmac(macKey, mac);
    Bytes out = iv;
    out.insert(out.end(), cipher.begin(), cipher.end());
    out.insert(out.end(), tag.begin(), tag.end());
    return out;
}

std::optional<Bytes> CloudCrypto::open(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad,
    const Bytes& sealed)
{
    // 48 bytes are IV and tag, the rest whole cipher blocks. PKCS #7 pads even an empty text to
    // one block, so 16 + 16 + 32 = 64 is the smallest size. The check also keeps the iterator
    // arithmetic below in range.
    if (sealed.size() < 64 || (sealed.size() - 48) % 16 != 0)
        return std::nullopt;
    Bytes okm = hkdf(ikm, salt, Bytes(label.begin(), label.end()), 64);
    Bytes encKey(okm.begin(), okm.begin() + 32);
    Bytes macKey(okm.begin() + 32, okm.end());
    Bytes iv(sealed.begin(), sealed.begin() + 16);
    Bytes cipher(sealed.begin() + 16, sealed.end() - 32);
    Bytes tag(sealed.end() - 32, sealed.end());
    Bytes mac;
    appendU32(mac, std::uint32_t(aad.size()));
    mac.insert(mac.end(), aad.begin(), aad.end());
    mac.insert(mac.end(), iv.begin(), iv.end());
    mac.insert(mac.end(), cipher.begin(), cipher.end());
    Bytes expected = hmac(macKey, mac);
    // The tag is checked before decrypting, so altered data, another key, salt, label or aad ends
    // here and does not reach the cipher.
    if (CRYPTO_memcmp(expected.data(), tag.data(), tag.size()) != 0)
        return std::nullopt;
    AESCipher::Options options { AESCipher::Operation::Decrypt, AESCipher::Mode::CBC, true, 32, iv };
    return AESCipher::run(options, cipher, encKey);
}

std::string CloudCrypto::sealLogData(const Bytes& appKeyMaterial, std::string_view requestId, const Bytes& plaintext)
{
    Bytes out { 0x01 };
    Bytes sealed = seal(appKeyMaterial, Bytes(requestId.begin(), requestId.end()), "jv/log/v1", Bytes { 0x01 }, plaintext);
    out.insert(out.end(), sealed.begin(), sealed.end());
    return base64Encode(out);
}

std::optional<Bytes> CloudCrypto::openLogData(const Bytes& appKeyMaterial, std::string_view requestId, std::string_view text)
{
    auto raw = base64Decode(text);
    // The version byte is checked here and is also the aad, so the tag covers the version too.
    if (!raw || raw->empty() || raw->front() != 0x01)
        return std::nullopt;
    Bytes sealed(raw->begin() + 1, raw->end());
    return open(appKeyMaterial, Bytes(requestId.begin(), requestId.end()), "jv/log/v1", Bytes { 0x01 }, sealed);
}

std::string CloudCrypto::replySignature(std::string_view result, std::int64_t t, std::string_view dataKey)
{
    std::string text = "result=" + std::string(result) + "||t=" + std::to_string(t) + "||" + std::string(dataKey);
    return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, bytesFromString(text)));
}

std::string CloudCrypto::mqttUserName(std::string_view appKey, std::string_view sid)
{
    Bytes digest = MessageDigest::digest(MessageDigest::Algorithm::SHA256, Bytes(sid.begin(), sid.end()));
    return "jv1_" + std::string(appKey) + "_" + hexEncode(digest).substr(0, 32);
}

// The session id is the salt and the ecode part of the key's label, while the user name and
// partner identity are in the message. A change to any of them changes the password.
std::string CloudCrypto::mqttPassword(const Bytes& appKeyMaterial, std::string_view sid, std::string_view ecode,
    std::string_view userName, std::string_view partnerIdentity)
{
    Bytes key = hkdf(appKeyMaterial, Bytes(sid.begin(), sid.end()), labelled("jv/mqtt/v1", ecode), 32);
    return hexEncode(hmac(key, labelled("jv/mqtt/password/v1", userName, partnerIdentity)));
}
