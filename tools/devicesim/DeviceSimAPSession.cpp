/*
 * Runs the device end of a short encrypted exchange over a byte stream. receive() gathers bytes
 * until a frame is whole and passes it to handleFrame(), which moves m_stage from 0 (waiting for
 * the app's key) to 1 (keys derived) to 2 (configuration opened). answer() then seals one result
 * and moves to 3. Both directions share the five-byte header, which GCM also authenticates, and
 * the two keys come from one X25519 secret through HKDF. Setting m_failed makes receive() return
 * nothing from then on.
 */
#include "tools/devicesim/DeviceSimAPSession.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <memory>

#include "platform/foundation/Value.h"

namespace {

// Bounds a frame's payload as carried, GCM tag included, so an opened configuration holds at most
// 1024 - 16 = 1008 bytes.
constexpr std::size_t kSimApMaxPayload = 1024;
constexpr std::size_t kSimApTag = 16;

Bytes simApHeader(std::uint8_t type, std::size_t length)
{
    // The length is big-endian: 300 is written as 0x01 0x2C. receive() reads it back the same way.
    return Bytes { 'K', 'V', type, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF) };
}

// Every failure gives an empty result, so the caller tells success by checking the size.
Bytes simApHkdf(const Bytes& ikm, const Bytes& salt, const std::string& info, std::size_t length)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
        EVP_PKEY_CTX_free);
    Bytes out(length);
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) != 1
        || EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), salt.data(), static_cast<int>(salt.size())) != 1
        || EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), ikm.data(), static_cast<int>(ikm.size())) != 1
        || EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), reinterpret_cast<const unsigned char*>(info.data()),
               static_cast<int>(info.size()))
            != 1
        || EVP_PKEY_derive(ctx.get(), out.data(), &length) != 1)
        return {};
    return out;
}

// AES-256-GCM under a key used once, zero nonce; `open` false seals.
std::optional<Bytes> simApGcm(bool open, const Bytes& key, const Bytes& aad, const Bytes& input)
{
    // Without this check an input shorter than the tag would wrap the subtraction that gives the
    // body size.
    if (open && input.size() < kSimApTag)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    unsigned char nonce[12] = {};
    std::size_t body = open ? input.size() - kSimApTag : input.size();
    // The spare room covers the tag and a cipher block; both paths shrink the buffer to what was
    // really written.
    Bytes out(body + kSimApTag + 16);
    int n = 0;
    int total = 0;
    // The null output pointer on the first update feeds the header in as authenticated data, which
    // has to come before the body.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce, open ? 0 : 1) != 1
        || EVP_CipherUpdate(ctx.get(), nullptr, &n, aad.data(), static_cast<int>(aad.size())) != 1
        || EVP_CipherUpdate(ctx.get(), out.data(), &n, input.data(), static_cast<int>(body)) != 1)
        return std::nullopt;
    total = n;
    if (open) {
        // The sender appends the tag, so the last 16 bytes are split off and only the rest is
        // decrypted.
        Bytes tag(input.end() - kSimApTag, input.end());
        // The tag must be set before the final call, which fails if the key, header or body
        // differs; the decrypted bytes leave this function only after that.
        if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kSimApTag, tag.data()) != 1
            || EVP_CipherFinal_ex(ctx.get(), out.data() + total, &n) != 1)
            return std::nullopt;
        out.resize(static_cast<std::size_t>(total + n));
        return out;
    }
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &n) != 1)
        return std::nullopt;
    total += n;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kSimApTag, out.data() + total) != 1)
        return std::nullopt;
    // Sealed output is ciphertext followed by tag: a 20-byte body gives 36 bytes.
    out.resize(static_cast<std::size_t>(total) + kSimApTag);
    return out;
}

} // namespace

// Makes a fresh X25519 key pair for each session. A constructor has no result to return, so
// failure is left in m_failed.
DeviceSimAPSession::DeviceSimAPSession()
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr),
        EVP_PKEY_CTX_free);
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1) {
        m_failed = true;
        return;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(raw, EVP_PKEY_free);
    std::size_t length = 32;
    m_privateKey.resize(32);
    m_publicKey.resize(32);
    if (EVP_PKEY_get_raw_private_key(key.get(), m_privateKey.data(), &length) != 1
        || EVP_PKEY_get_raw_public_key(key.get(), m_publicKey.data(), &length) != 1)
        m_failed = true;
}

DeviceSimAPSession::~DeviceSimAPSession()
{
    std::fill(m_privateKey.begin(), m_privateKey.end(), 0);
}

Bytes DeviceSimAPSession::receive(const Bytes& data)
{
    Bytes out;
    if (m_failed)
        return out;
    m_buffer.insert(m_buffer.end(), data.begin(), data.end());
    // One read may carry several frames or part of one. With 20 bytes of a 37-byte key frame
    // buffered, the loop stops and the bytes wait for the next call.
    while (!m_failed && m_buffer.size() >= 5) {
        std::size_t length = (static_cast<std::size_t>(m_buffer[3]) << 8) | m_buffer[4];
        // Checked before the payload has arrived, so a bad header fails at once instead of waiting
        // for bytes. There is no search for a later frame start.
        if (m_buffer[0] != 'K' || m_buffer[1] != 'V' || length > kSimApMaxPayload) {
            m_failed = true;
            break;
        }
        if (m_buffer.size() < 5 + length)
            break;
        std::uint8_t type = m_buffer[2];
        Bytes payload(m_buffer.begin() + 5, m_buffer.begin() + 5 + static_cast<long>(length));
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + 5 + static_cast<long>(length));
        Bytes reply = handleFrame(type, payload);
        // Replies to frames handled before a failing one are still returned.
        out.insert(out.end(), reply.begin(), reply.end());
    }
    return out;
}

Bytes DeviceSimAPSession::handleFrame(std::uint8_t type, const Bytes& payload)
{
    if (m_stage == 0 && type == 1 && payload.size() == 32) {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> mine(
            EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, m_privateKey.data(), 32), EVP_PKEY_free);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> theirs(
            EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, payload.data(), 32), EVP_PKEY_free);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            mine ? EVP_PKEY_CTX_new(mine.get(), nullptr) : nullptr, EVP_PKEY_CTX_free);
        Bytes shared(32);
        std::size_t length = 32;
        // An all-zero secret results from a degenerate peer key and would make the session keys
        // predictable from public values, so it counts as failure.
        if (!theirs || !ctx || EVP_PKEY_derive_init(ctx.get()) != 1
            || EVP_PKEY_derive_set_peer(ctx.get(), theirs.get()) != 1
            || EVP_PKEY_derive(ctx.get(), shared.data(), &length) != 1
            || std::all_of(shared.begin(), shared.end(), [](std::uint8_t b) { return b == 0; })) {
            m_failed = true;
            return {};
        }
        // The salt is the app's public key, then the device's. The app must join them in the same
        // order or its keys will differ.
        Bytes salt = payload;
        salt.insert(salt.end(), m_publicKey.begin(), m_publicKey.end());
        Bytes keys = simApHkdf(shared, salt, "kalvor/ap-config/v1", 64);
        if (keys.size() != 64) {
            m_failed = true;
            return {};
        }
        // Bytes 0-31 protect app to device and 32-63 device to app, so the fixed nonce is not
        // shared by two directions under one key.
        m_appToDevice.assign(keys.begin(), keys.begin() + 32);
        m_deviceToApp.assign(keys.begin() + 32, keys.end());
        m_stage = 1;
        Bytes frame = simApHeader(2, 32);
        frame.insert(frame.end(), m_publicKey.begin(), m_publicKey.end());
        return frame;
    }
    if (m_stage == 1 && type == 3) {
        // The header is rebuilt from type and length rather than kept; it equals the five bytes
        // receive() removed.
        auto plain = simApGcm(true, m_appToDevice, simApHeader(3, payload.size()), payload);
        // A payload that fails to open becomes an error result, so it takes the same exit as
        // malformed JSON.
        auto json = plain ? Value::fromJSON(stringFromBytes(*plain)) : Result<Value>(std::unexpected(NSError()));
        if (!json || !json->isDictionary()) {
            m_failed = true;
            return {};
        }
        // Filled by position: the order must follow the struct's fields, with "token" landing in
        // registerString.
        m_config = DeviceSimAPConfig { (*json)["ssid"].stringValue(), (*json)["passwd"].stringValue(),
            (*json)["token"].stringValue() };
        m_stage = 2;
        return {};
    }
    // Reached by an unknown type, a key of the wrong size, a repeated key frame, or a frame that
    // comes after the configuration.
    m_failed = true;
    return {};
}

Bytes DeviceSimAPSession::answer(bool ok, const std::string& reason)
{
    if (m_stage != 2)
        return {};
    // Moved on before sealing, so a second call returns nothing and m_deviceToApp never encrypts
    // two messages under the same nonce.
    m_stage = 3;
    Value body = Value::dict({ { "ok", ok } });
    if (!ok)
        body.set("reason", reason);
    Bytes plain = bytesFromString(body.toJSON());
    // The authenticated length must be the one sent, so the tag's 16 bytes are added before the
    // sealed size exists.
    auto sealed = simApGcm(false, m_deviceToApp, simApHeader(4, plain.size() + kSimApTag), plain);
    if (!sealed)
        return {};
    Bytes frame = simApHeader(4, sealed->size());
    frame.insert(frame.end(), sealed->begin(), sealed->end());
    return frame;
}
