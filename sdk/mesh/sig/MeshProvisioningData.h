#pragma once
// The records and derivations of provisioning: the parsed Capabilities PDU
// (InviteCapabilities), the values the Provisioning Data PDU distributes
// (ProvisioningData), and the Mesh Profile's provisioning key derivations
// (MeshProvisioningCrypto).
//
//   auto caps = InviteCapabilities::parse(capabilityBytes);       // 11 bytes
//   Bytes salt = MeshProvisioningCrypto::confirmationSalt(inputs);
//   auto session = MeshProvisioningCrypto::sessionKeys(ecdh, salt, randomP, randomD);
//
// Thread-safety: pure functions and values. Keys are never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

struct InviteCapabilities {
    std::int32_t elementCount { 0 };
    std::uint16_t algorithm { 0 };
    std::uint8_t publicKeyAvailability { 0 };
    std::uint8_t staticOOBAvailability { 0 };
    std::uint8_t outputOOBSize { 0 };
    std::uint8_t inputOOBSize { 0 };
    std::vector<std::uint16_t> supportedOutputActions;
    std::vector<std::uint16_t> supportedInputActions;

    // From the 11 parameter bytes of a Capabilities PDU; nullopt when short.
    static std::optional<InviteCapabilities> parse(const Bytes& parameters);
    // 0 (none) first, then each of 1, 2, 4, 8, 16 (output) or 1, 2, 4, 8
    // (input) that the mask holds.
    static std::vector<std::uint16_t> calculateOutputActionsFromBitMask(std::uint16_t mask);
    static std::vector<std::uint16_t> calculateInputActionsFromBitMask(std::uint16_t mask);
};

struct ProvisioningData {
    Bytes netKey;
    Bytes keyIndex;
    Bytes flags;
    Bytes ivIndex;
    Bytes unicastAddr;
    // Kept, never transmitted.
    std::string friendlyName;

    // The 25 bytes the Data PDU encrypts; nullopt when a field has a wrong width.
    std::optional<Bytes> plaintext() const;
};

struct MeshSessionKeys {
    Bytes sessionKey;
    Bytes sessionNonce;
    Bytes deviceKey;
};

class MeshProvisioningCrypto {
public:
    // Invite (1), capabilities (11), start (5), provisioner key (64),
    // device key (64); empty when a part has a wrong width.
    static Bytes confirmationInputs(const Bytes& invite, const Bytes& capabilities, const Bytes& start,
        const Bytes& provisionerPublicKey, const Bytes& devicePublicKey);
    static Bytes confirmationSalt(const Bytes& confirmationInputs);
    static Bytes confirmationKey(const Bytes& ecdhSecret, const Bytes& confirmationSalt);
    static Bytes confirmation(const Bytes& confirmationKey, const Bytes& random, const Bytes& authValue);
    static Bytes provisioningSalt(const Bytes& confirmationSalt, const Bytes& provisionerRandom,
        const Bytes& deviceRandom);
    static MeshSessionKeys sessionKeys(const Bytes& ecdhSecret, const Bytes& provisioningSalt);
    // The encrypted 25 bytes followed by the 8-byte MIC.
    static Result<Bytes> encryptProvisioningData(const Bytes& plaintext, const MeshSessionKeys& keys);
};
