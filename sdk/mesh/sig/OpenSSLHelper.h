#pragma once
// OpenSSLHelper: the security toolbox of the SIG mesh stack, over libcrypto.
//
// s1, k1 to k4, AES-CMAC, the single-block function e, AES-CCM with 4- or
// 8-byte MICs and the network header obfuscation, as the Mesh Profile
// defines them. Every mesh value is a byte string of its wire width, most
// significant byte first.
//
//   Bytes salt = OpenSSLHelper::calculateSalt(bytesFromString("smk2"));
//   MeshK2 k = OpenSSLHelper::calculateK2(netKey, Bytes { 0x00 });
//   auto sealed = OpenSSLHelper::calculateCCM(plain, k.encryptionKey, nonce, 4);
//
// A key of another length than 16 bytes gives an empty result (an error for
// CCM); nothing here throws or logs, and no key ever reaches a log line.
//
// Thread-safety: every operation is reentrant; cipher contexts are kept per
// thread.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

// k2's three results.
struct MeshK2 {
    std::uint8_t nid { 0 };
    Bytes encryptionKey;
    Bytes privacyKey;

    // NID (1 byte), encryption key (16), privacy key (16).
    Bytes toBytes() const;
};

class OpenSSLHelper {
public:
    static constexpr const char* kErrorDomain = "JVSIGMeshCryptoErrorDomain";
    enum Error : long { InvalidKey = 1, InvalidNonce = 2, InvalidMICSize = 3, CipherFailed = 4 };

    // s1(M): AES-CMAC with the all-zero key.
    static Bytes calculateSalt(const Bytes& m);
    static Bytes calculateCMAC(const Bytes& data, const Bytes& key);
    // AES-128 of one 16-byte block, no padding; e(key, data).
    static Bytes calculateECB(const Bytes& block, const Bytes& key);
    static Bytes calculateEvalue(const Bytes& block, const Bytes& key) { return calculateECB(block, key); }

    // Ciphertext followed by the MIC (4, 8 or 16 bytes). The additional
    // data is empty for every mesh nonce; it is here for the label UUID of
    // virtual destinations, which the stack refuses.
    static Result<Bytes> calculateCCM(const Bytes& plaintext, const Bytes& key, const Bytes& nonce,
        std::size_t micSize, const Bytes& additionalData = {});
    // The plaintext; nullopt when the MIC does not verify or the inputs are
    // malformed (an empty plaintext is a valid answer).
    static std::optional<Bytes> calculateDecryptedCCM(const Bytes& ciphertext, const Bytes& key, const Bytes& nonce,
        const Bytes& mic, const Bytes& additionalData = {});

    static Bytes calculateK1(const Bytes& n, const Bytes& salt, const Bytes& p);
    static MeshK2 calculateK2(const Bytes& n, const Bytes& p);
    static Bytes calculateK3(const Bytes& n);
    static std::uint8_t calculateK4(const Bytes& n);

    // The 6 obfuscated header bytes from the encrypted part (EncDST,
    // EncTransportPDU, NetMIC; at least 7 bytes), the CTL/TTL byte, SEQ (3),
    // IV index (4), privacy key and SRC (2). Empty for malformed input.
    static Bytes obfuscate(const Bytes& encryptedPart, std::uint8_t ctlTtl, const Bytes& seq, const Bytes& ivIndex,
        const Bytes& privacyKey, const Bytes& src);
    // The 6 clear header bytes (CTL/TTL, SEQ, SRC) of a whole network PDU;
    // nullopt when the PDU is shorter than 14 bytes.
    static std::optional<Bytes> deobfuscate(const Bytes& networkPDU, const Bytes& ivIndex, const Bytes& privacyKey);

    // Byte-wise exclusive or over the length of a; empty when b is shorter.
    static Bytes xorBytes(const Bytes& a, const Bytes& b);

    // Cryptographically secure random bytes.
    static Bytes randomBytes(std::size_t count);
};
