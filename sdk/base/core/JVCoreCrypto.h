#pragma once
// The building blocks of the SDK core's wire formats (docs/protocols.md,
// section 1): HKDF-SHA256, HMAC-SHA256, constant-time comparison, random
// bytes, CRC-32 and JV-SEAL-1, the encrypt-then-MAC construction (AES-256-CBC
// then HMAC-SHA256) that log data, MQTT envelopes and LAN frames are sealed
// with.
//
//   Bytes sealed = JVCoreCrypto::seal(ikm, salt, "jv/mq/env/v1", aad, plain);
//   std::optional<Bytes> plain = JVCoreCrypto::open(ikm, salt, "jv/mq/env/v1", aad, sealed);
//
// Thread-safety: safe from any thread; sealing keys are cached per thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/foundation/Bytes.h"

class JVCoreCrypto {
public:
    static Bytes hmacSHA256(const Bytes& key, const Bytes& message);
    static Bytes sha256(const Bytes& data);
    // RFC 5869 with SHA-256; an empty salt stands for 32 zero bytes.
    static Bytes hkdf(const Bytes& ikm, const Bytes& salt, const Bytes& info, std::size_t length);
    // Compares in time that depends only on the lengths.
    static bool constantTimeEquals(const Bytes& a, const Bytes& b);
    static bool constantTimeEquals(std::string_view a, std::string_view b);
    // From the system's cryptographic generator.
    static Bytes randomBytes(std::size_t count);
    // IEEE 802.3 CRC-32, the value zlib's crc32() gives.
    static std::uint32_t crc32(const std::uint8_t* data, std::size_t length);

    // JV-SEAL-1: IV || AES-256-CBC(PKCS #7) || HMAC over len(aad), aad, IV
    // and ciphertext. The IV is random unless one is given (tests only).
    static Bytes seal(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad,
        const Bytes& plaintext, const std::optional<Bytes>& fixedIV = std::nullopt);
    // nullopt when the length is impossible, the tag does not check or the
    // padding is bad.
    static std::optional<Bytes> open(const Bytes& ikm, const Bytes& salt, std::string_view label, const Bytes& aad,
        const Bytes& sealed);
    // The same into `plain` without copying the input; false as above.
    // Keys derived for an (ikm, salt, label) are kept per thread, so many
    // messages under one key pay for the derivation once.
    static bool open(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt, std::string_view label,
        std::span<const std::uint8_t> aad, std::span<const std::uint8_t> sealed, Bytes& plain);

    static void appendU16(Bytes& out, std::uint16_t value);
    static void appendU32(Bytes& out, std::uint32_t value);
    static std::uint32_t readU32(const std::uint8_t* p);
    static void append(Bytes& out, std::string_view text);
};
