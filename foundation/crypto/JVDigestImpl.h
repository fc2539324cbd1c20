#pragma once
// JVDigestImpl: digests and HMACs by the app's numeric type codes.
//
// Digest codes: 0 MD2, 1 MD4, 2 MD5, 3 SHA-1, 4 SHA-224, 5 SHA-256,
// 6 SHA-384, 7 SHA-512; any other code is MD5.
// HMAC codes differ: 1 SHA-1, 2 SHA-224, 3 SHA-256, 4 SHA-384, 5 SHA-512;
// 0 and any other code is HMAC-MD5.
//
//   Bytes d = JVDigestImpl::digestWithData(data, 5);         // SHA-256
//   Bytes m = JVDigestImpl::hmacWithData(data, key, 3);      // HMAC-SHA-256
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Bytes.h"

class JVDigestImpl {
public:
    static Bytes digestWithData(const Bytes& data, std::int64_t type);
    static Bytes hmacWithData(const Bytes& data, const Bytes& keyData, std::int64_t type);

    static MessageDigest::Algorithm digestAlgorithm(std::int64_t type);
    static MessageDigest::Algorithm hmacAlgorithm(std::int64_t type);
};
