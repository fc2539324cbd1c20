#pragma once
// EncryptThenMACContext: AES-256-CBC and HMAC-SHA256 keyed once, for the
// hot paths that open and seal many small messages under the same keys
// (MQTT envelopes, LAN frames). The one-shot helpers fetch the algorithms
// and build fresh libcrypto contexts on every call, which costs far more
// than the cipher work on a message of a few hundred bytes; this keeps
// the contexts and only re-initialises them per message.
//
//   EncryptThenMACContext keys(encKey, macKey);
//   std::array<std::uint8_t, 32> tag;
//   keys.mac({ lengthPrefix, aad, ivAndCipher }, tag);
//   keys.decrypt(iv, cipher, plainOut);
//
// The keys are wiped when the context goes.
//
// Thread-safety: none; one context belongs to one thread at a time.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/foundation/Bytes.h"

class EncryptThenMACContext {
public:
    static constexpr std::size_t kTagLength = 32;
    static constexpr std::size_t kBlockSize = 16;

    // `encKey` must be 32 bytes; `macKey` any length.
    EncryptThenMACContext(std::span<const std::uint8_t> encKey, std::span<const std::uint8_t> macKey);
    ~EncryptThenMACContext();
    EncryptThenMACContext(const EncryptThenMACContext&) = delete;
    EncryptThenMACContext& operator=(const EncryptThenMACContext&) = delete;

    bool isValid() const { return m_cipher && m_mac; }

    // HMAC-SHA256 over the parts one after another.
    bool mac(std::initializer_list<std::span<const std::uint8_t>> parts, std::array<std::uint8_t, kTagLength>& tag);
    // AES-256-CBC with PKCS #7 padding; `out` is replaced. False when the
    // input is not whole blocks or the padding does not check.
    bool decrypt(std::span<const std::uint8_t, kBlockSize> iv, std::span<const std::uint8_t> cipher, Bytes& out);
    bool encrypt(std::span<const std::uint8_t, kBlockSize> iv, std::span<const std::uint8_t> plain, Bytes& out);

private:
    bool run(int encrypt, std::span<const std::uint8_t, kBlockSize> iv, std::span<const std::uint8_t> in, Bytes& out);

    std::array<std::uint8_t, 32> m_encKey {};
    struct evp_cipher_ctx_st* m_cipher { nullptr };
    struct evp_mac_ctx_st* m_mac { nullptr };
};
