#pragma once
// CloudCrypto: the cloud's side of the API's cryptography, written from the
// wire-format page (docs/protocols.md) and independently of the app's code,
// so that the two check each other.
//
//   Bytes kApp = CloudCrypto::appKeyMaterial(app.appSecret, imageSecret, app.appKey, app.bundleId);
//   std::string expected = CloudCrypto::requestSignature(kApp, ecode, signedParams, payload);
//   bool ok = CloudCrypto::equalConstantTime(expected, received);
//   std::string dk = CloudCrypto::dataKey(kApp, ecode, requestId);
//
// Thread-safety: stateless; safe from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class CloudCrypto {
public:
    static Bytes hmac(const Bytes& key, const Bytes& message);
    // RFC 5869 HKDF-SHA256; an empty salt is 32 zero bytes.
    static Bytes hkdf(const Bytes& ikm, const Bytes& salt, const Bytes& info, std::size_t length);
    // RFC 8018 PBKDF2 with HMAC-SHA256. Copies the keyed digest states per
    // round instead of making new ones, so no round allocates (with a
    // sanitizer's allocator, allocation is most of the library's cost).
    static Bytes pbkdf2Sha256(std::string_view password, const Bytes& salt, int iterations, std::size_t length);
    static bool equalConstantTime(std::string_view a, std::string_view b);
    // Ends the program when the generator has no entropy to give.
    static Bytes randomBytes(std::size_t count);

    // K_app of the app key, app secret, image secret and bundle identifier.
    static Bytes appKeyMaterial(std::string_view appSecret, const Bytes& imageSecret, std::string_view appKey,
        std::string_view bundleId);
    // Hex HMAC over the length-prefixed parameters (texts, ascending keys;
    // "sign" and "postData" are skipped) and the payload.
    static std::string requestSignature(const Bytes& appKeyMaterial, std::string_view ecode, const Value& params,
        std::string_view payload);
    // The 16-character data key of a request.
    static std::string dataKey(const Bytes& appKeyMaterial, std::string_view ecode, std::string_view requestId);

    // AES-128-ECB with PKCS #7 under the key text's bytes (cut or
    // zero-filled to 16).
    static std::optional<Bytes> aes128EcbEncrypt(const Bytes& plain, std::string_view key);
    static std::optional<Bytes> aes128EcbDecrypt(const Bytes& cipher, std::string_view key);

    // JV-SEAL-1.
    static Bytes seal(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad, const Bytes& plaintext);
    static std::optional<Bytes> open(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad,
        const Bytes& sealed);

    // Log data: base64(0x01 || seal(K_app, requestId, "jv/log/v1", 0x01, plaintext)).
    static std::string sealLogData(const Bytes& appKeyMaterial, std::string_view requestId, const Bytes& plaintext);
    static std::optional<Bytes> openLogData(const Bytes& appKeyMaterial, std::string_view requestId, std::string_view text);

    // MD5 hex of "result=<result>||t=<t>||<dataKey>".
    static std::string replySignature(std::string_view result, std::int64_t t, std::string_view dataKey);

    // The MQTT login of a session: "jv1_<appKey>_<first 32 hex of SHA-256(sid)>"
    // and the hex HMAC password the broker must accept for it.
    static std::string mqttUserName(std::string_view appKey, std::string_view sid);
    static std::string mqttPassword(const Bytes& appKeyMaterial, std::string_view sid, std::string_view ecode,
        std::string_view userName, std::string_view partnerIdentity);
};
