#pragma once
// MeshECDH: the provisioner's ephemeral P-256 key pair and its ECDH shared
// secret, over libcrypto.
//
//   JV_TRY(auto pair, MeshECDH::generate());
//   Bytes ours = pair->publicKey();                 // X then Y, 64 bytes
//   JV_TRY(Bytes secret, pair->sharedSecret(theirs)); // 32 bytes
//
// A peer key that is not a point of the curve is an error. The private key
// never leaves the object and is never logged.
//
// Thread-safety: an object is used by one thread at a time.

#include <memory>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class MeshECDH {
public:
    static constexpr const char* kErrorDomain = "JVSIGMeshECDHErrorDomain";

    static Result<std::shared_ptr<MeshECDH>> generate();
    // A known pair (32-byte private key, 64-byte public key), as sample
    // data and tests give them.
    static Result<std::shared_ptr<MeshECDH>> fromKeyPair(const Bytes& privateKey, const Bytes& publicKey);

    // True when the 64 bytes (X then Y) are a point of P-256.
    static bool isValidPublicKey(const Bytes& publicKey);

    const Bytes& publicKey() const { return m_publicKey; }
    Result<Bytes> sharedSecret(const Bytes& peerPublicKey) const;

    struct KeyFree {
        void operator()(void* key) const;
    };
    MeshECDH(std::unique_ptr<void, KeyFree> key, Bytes publicKey);

private:
    std::unique_ptr<void, KeyFree> m_key;
    Bytes m_publicKey;
};
