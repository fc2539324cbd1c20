/*
 * Maps numeric type codes to algorithms and hands the work to MessageDigest. Digests and HMACs use
 * separate tables, so a code must stay with its own call: 3 is SHA-1 as a digest but SHA-256 as an
 * HMAC.
 */
#include "foundation/crypto/JVDigestImpl.h"

MessageDigest::Algorithm JVDigestImpl::digestAlgorithm(std::int64_t type)
{
    using A = MessageDigest::Algorithm;
    switch (type) {
    case 0: return A::MD2;
    case 1: return A::MD4;
    case 3: return A::SHA1;
    case 4: return A::SHA224;
    case 5: return A::SHA256;
    case 6: return A::SHA384;
    case 7: return A::SHA512;
    // Code 2 lands here together with the unknown codes.
    default: return A::MD5;
    }
}

MessageDigest::Algorithm JVDigestImpl::hmacAlgorithm(std::int64_t type)
{
    using A = MessageDigest::Algorithm;
    switch (type) {
    case 1: return A::SHA1;
    case 2: return A::SHA224;
    case 3: return A::SHA256;
    case 4: return A::SHA384;
    case 5: return A::SHA512;
    default: return A::MD5;
    }
}

Bytes JVDigestImpl::digestWithData(const Bytes& data, std::int64_t type)
{
    return MessageDigest::digest(digestAlgorithm(type), data);
}

Bytes JVDigestImpl::hmacWithData(const Bytes& data, const Bytes& keyData, std::int64_t type)
{
    // The key goes before the data here, the reverse of this method's own parameters.
    return MessageDigest::hmac(hmacAlgorithm(type), keyData, data);
}
