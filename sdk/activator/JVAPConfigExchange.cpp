/*
 * Builds, cuts and opens the frames of the exchange and does its cryptography with OpenSSL. The
 * constructor makes a fresh key pair, hello() sends its public half, and configFrame() combines
 * the private half with the device's key into two AES keys. It seals the configuration with one
 * and keeps the other, which readResult() needs, so the calls must come in that order. Each sealed
 * payload is bound to its own frame header, which both sides must therefore build byte for byte
 * alike.
 */
#include "sdk/activator/JVAPConfigExchange.h"

#include <openssl/evp.h>

#include <memory>

#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/base/core/JVCoreCrypto.h"

namespace {

using PKeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PKeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One length serves the X25519 keys, their shared secret and each AES-256 key.
constexpr std::size_t kApKeyLength = 32;
constexpr std::size_t kApTagLength = 16;

// The length goes high byte first: a payload of 300 bytes gives 1 and 44, which next() reads back
// as 1 * 256 + 44.
Bytes apHeader(std::uint8_t type, std::size_t length)
{
    return Bytes { 'K', 'V', type, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF) };
}

// Gives the raw X25519 secret, or nothing when a key cannot be loaded or the derivation fails. The
// first derive call, with a null buffer, only asks for the length.
std::optional<Bytes> apSharedSecret(const Bytes& privateKey, const Bytes& peerPublic)
{
    PKeyPtr mine(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), privateKey.size()),
        EVP_PKEY_free);
    PKeyPtr theirs(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublic.data(), peerPublic.size()),
        EVP_PKEY_free);
    if (!mine || !theirs)
        return std::nullopt;
    PKeyCtxPtr ctx(EVP_PKEY_CTX_new(mine.get(), nullptr), EVP_PKEY_CTX_free);
    std::size_t length = 0;
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), theirs.get()) != 1
        || EVP_PKEY_derive(ctx.get(), nullptr, &length) != 1)
        return std::nullopt;
    Bytes shared(length);
    if (EVP_PKEY_derive(ctx.get(), shared.data(), &length) != 1 || length != kApKeyLength)
        return std::nullopt;
    // A low-order peer key gives all zeros; nothing secret would be left.
    std::uint8_t any = 0;
    for (auto byte : shared)
        any |= byte;
    if (any == 0)
        return std::nullopt;
    return shared;
}

// Returns the ciphertext followed by its tag: 100 plain bytes give 116, with the tag in the last
// 16. The key must hold 32 bytes, since OpenSSL gets only a pointer to it. The update with a null
// output feeds the header in as authenticated data, which is not encrypted but is covered by the
// tag.
std::optional<Bytes> apSeal(const Bytes& key, const Bytes& aad, const Bytes& plain)
{
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Each key seals one message only, so a zero nonce never repeats.
    std::uint8_t nonce[12] = {};
    Bytes out(plain.size() + kApTagLength);
    int length = 0;
    int total = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &length, aad.data(), static_cast<int>(aad.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), out.data(), &length, plain.data(), static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    total = length;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &length) != 1)
        return std::nullopt;
    total += length;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kApTagLength, out.data() + total) != 1)
        return std::nullopt;
    return out;
}

// The reverse of apSeal(), with the same zero nonce and header. A wrong key, a changed header or a
// changed payload all give nothing.
std::optional<Bytes> apOpen(const Bytes& key, const Bytes& aad, const Bytes& sealed)
{
    if (sealed.size() < kApTagLength)
        return std::nullopt;
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::uint8_t nonce[12] = {};
    std::size_t cipherLength = sealed.size() - kApTagLength;
    // The spare byte keeps the output pointer non-null when only a tag arrived; OpenSSL would take
    // a null output to mean authenticated data.
    Bytes plain(cipherLength + 1);
    Bytes tag(sealed.end() - kApTagLength, sealed.end());
    int length = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &length, aad.data(), static_cast<int>(aad.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), plain.data(), &length, sealed.data(), static_cast<int>(cipherLength)) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kApTagLength, tag.data()) != 1)
        return std::nullopt;
    int last = 0;
    // The tag is checked here, so the decrypted bytes must not be used before this call succeeds.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + length, &last) != 1)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(length + last));
    return plain;
}

} // namespace

Bytes JVAPFrame::encode() const
{
    Bytes out = apHeader(type, payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

void JVAPFrameReader::append(const Bytes& data)
{
    if (!m_broken)
        m_buffer.insert(m_buffer.end(), data.begin(), data.end());
}

// Gives nothing both when more bytes are needed and when the stream is broken; broken() tells them
// apart. The header is judged before the payload is awaited, so a bad one is refused after five
// bytes. A 32-byte key frame needs 37 bytes, and with 20 buffered they simply stay for the next
// call.
std::optional<JVAPFrame> JVAPFrameReader::next()
{
    if (m_broken || m_buffer.size() < JVAPFrame::kHeader)
        return std::nullopt;
    std::size_t length = (static_cast<std::size_t>(m_buffer[3]) << 8) | m_buffer[4];
    if (m_buffer[0] != 'K' || m_buffer[1] != 'V' || length > JVAPFrame::kMaxPayload) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    if (m_buffer.size() < JVAPFrame::kHeader + length)
        return std::nullopt;
    JVAPFrame frame;
    frame.type = m_buffer[2];
    frame.payload.assign(m_buffer.begin() + JVAPFrame::kHeader, m_buffer.begin() + JVAPFrame::kHeader + length);
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + JVAPFrame::kHeader + length);
    return frame;
}

// A failure is not reported here: it leaves both keys empty, and configFrame() turns that into an
// error.
JVAPConfigExchange::JVAPConfigExchange()
{
    PKeyCtxPtr ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* raw = nullptr;
    if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 && EVP_PKEY_keygen(ctx.get(), &raw) == 1) {
        PKeyPtr key(raw, EVP_PKEY_free);
        std::size_t length = kApKeyLength;
        m_privateKey.resize(length);
        m_publicKey.resize(length);
        if (EVP_PKEY_get_raw_private_key(key.get(), m_privateKey.data(), &length) != 1
            || EVP_PKEY_get_raw_public_key(key.get(), m_publicKey.data(), &length) != 1) {
            m_privateKey.clear();
            m_publicKey.clear();
        }
    }
}

JVAPConfigExchange::~JVAPConfigExchange()
{
    std::fill(m_privateKey.begin(), m_privateKey.end(), 0);
    std::fill(m_receiveKey.begin(), m_receiveKey.end(), 0);
}

Bytes JVAPConfigExchange::hello() const
{
    return JVAPFrame { JVAPFrame::Hello, m_publicKey }.encode();
}

// Call it once per exchange. The same device key would derive the same sending key again, and a
// second sealing would repeat the zero nonce under it.
Result<Bytes> JVAPConfigExchange::configFrame(const JVAPFrame& deviceKey, std::string_view ssid,
    std::string_view password, std::string_view registerString)
{
    if (m_privateKey.empty())
        return std::unexpected(JVActivatorErrors::apExchange("no key pair"));
    if (deviceKey.type != JVAPFrame::DeviceKey || deviceKey.payload.size() != kApKeyLength)
        return std::unexpected(JVActivatorErrors::apExchange("the device sent no key"));
    auto shared = apSharedSecret(m_privateKey, deviceKey.payload);
    if (!shared)
        return std::unexpected(JVActivatorErrors::apExchange("the device's key is unusable"));
    // The app's public key comes first, then the device's; the device must use the same order to
    // reach the same keys. Of the 64 derived bytes, 0 to 31 seal the configuration and 32 to 63
    // open the result.
    Bytes salt = m_publicKey;
    salt.insert(salt.end(), deviceKey.payload.begin(), deviceKey.payload.end());
    Bytes keys = JVCoreCrypto::hkdf(*shared, salt, bytesFromString(kInfo), 2 * kApKeyLength);
    std::fill(shared->begin(), shared->end(), 0);
    Bytes sendKey(keys.begin(), keys.begin() + kApKeyLength);
    m_receiveKey.assign(keys.begin() + kApKeyLength, keys.end());
    std::fill(keys.begin(), keys.end(), 0);

    std::string plain = Value::dict({ { "ssid", std::string(ssid) }, { "passwd", std::string(password) },
                                          { "token", std::string(registerString) } })
                            .toJSON();
    // The header is authenticated, so the sealed length must be known before sealing. GCM adds
    // nothing but the tag, which leaves 1008 bytes of JSON within the 1024-byte payload limit.
    std::size_t sealedLength = plain.size() + kApTagLength;
    if (sealedLength > JVAPFrame::kMaxPayload)
        return std::unexpected(JVActivatorErrors::badArgument("the configuration is too long"));
    auto sealed = apSeal(sendKey, apHeader(JVAPFrame::Config, sealedLength), bytesFromString(plain));
    std::fill(plain.begin(), plain.end(), '\0');
    std::fill(sendKey.begin(), sendKey.end(), 0);
    if (!sealed)
        return std::unexpected(JVActivatorErrors::apExchange("sealing failed"));
    return JVAPFrame { JVAPFrame::Config, std::move(*sealed) }.encode();
}

// The receiving key is empty until configFrame() has derived it, so an earlier call fails. A
// refusal by the device still counts as a value here; the caller has to look at "ok".
Result<Value> JVAPConfigExchange::readResult(const JVAPFrame& result) const
{
    if (m_receiveKey.empty() || result.type != JVAPFrame::Result)
        return std::unexpected(JVActivatorErrors::apExchange("no result"));
    auto plain = apOpen(m_receiveKey, apHeader(JVAPFrame::Result, result.payload.size()), result.payload);
    if (!plain)
        return std::unexpected(JVActivatorErrors::apExchange("the result does not open"));
    auto value = Value::fromJSON(stringFromBytes(*plain));
    if (!value || !value->isDictionary())
        return std::unexpected(JVActivatorErrors::apExchange("the result is no JSON object"));
    return *value;
}
