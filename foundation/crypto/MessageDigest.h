#pragma once
// MessageDigest: the digests and HMACs the helpers name, in one place.
//
// MD2 is computed here (libcrypto has dropped it); MD4 comes from
// libcrypto's legacy provider, loaded into a private library context so the
// rest of the process keeps the default algorithm set.
//
//   Bytes d = MessageDigest::digest(MessageDigest::Algorithm::SHA256, data);
//   Bytes m = MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, data);
//
// Thread-safety: stateless; safe from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/foundation/Bytes.h"

class MessageDigest {
public:
    enum class Algorithm { MD2, MD4, MD5, SHA1, SHA224, SHA256, SHA384, SHA512 };

    static std::size_t length(Algorithm algorithm);

    // Empty only if libcrypto cannot provide the algorithm at all.
    static Bytes digest(Algorithm algorithm, const Bytes& data);
    static Bytes digest(Algorithm algorithm, const std::uint8_t* data, std::size_t length);

    // HMAC over any algorithm but MD2, for which it is empty.
    static Bytes hmac(Algorithm algorithm, const Bytes& key, const Bytes& data);
};
