/*
 * Turns the raw bytes of provisioning into checked values and keys. The Capabilities parameters
 * are parsed by offset, the network data is joined into the block to encrypt, and the exchange's
 * transcript leads through two salts to the confirmation and session keys. The functions keep no
 * state, so the caller carries each result to the next; wrong widths give nullopt or an empty
 * result where they are checked.
 */
#include "sdk/mesh/sig/MeshProvisioningData.h"

#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"

std::optional<InviteCapabilities> InviteCapabilities::parse(const Bytes& p)
{
    // Longer input is accepted and the rest ignored. The two-byte fields are big-endian: 00 01 at
    // offset 1 gives algorithm 1.
    if (p.size() < 11)
        return std::nullopt;
    InviteCapabilities caps;
    caps.elementCount = p[0];
    caps.algorithm = std::uint16_t(meshReadBE(p, 1, 2));
    caps.publicKeyAvailability = p[3];
    caps.staticOOBAvailability = p[4];
    caps.outputOOBSize = p[5];
    caps.supportedOutputActions = calculateOutputActionsFromBitMask(std::uint16_t(meshReadBE(p, 6, 2)));
    caps.inputOOBSize = p[8];
    caps.supportedInputActions = calculateInputActionsFromBitMask(std::uint16_t(meshReadBE(p, 9, 2)));
    return caps;
}

std::vector<std::uint16_t> InviteCapabilities::calculateOutputActionsFromBitMask(std::uint16_t mask)
{
    std::vector<std::uint16_t> actions;
    // Zero passes the test for every mask, so it is always listed: 0x0005 gives 0, 1, 4. Higher
    // bits are ignored, so 0x0020 gives only 0.
    for (std::uint16_t v : { 0, 1, 2, 4, 8, 16 })
        if ((mask & v) == v)
            actions.push_back(v);
    return actions;
}

std::vector<std::uint16_t> InviteCapabilities::calculateInputActionsFromBitMask(std::uint16_t mask)
{
    std::vector<std::uint16_t> actions;
    for (std::uint16_t v : { 0, 1, 2, 4, 8 })
        if ((mask & v) == v)
            actions.push_back(v);
    return actions;
}

std::optional<Bytes> ProvisioningData::plaintext() const
{
    // The widths add up to 16 + 2 + 1 + 4 + 2 = 25. The fields are joined without separators, so a
    // wrong width would shift all that follow.
    if (netKey.size() != 16 || keyIndex.size() != 2 || flags.size() != 1 || ivIndex.size() != 4
        || unicastAddr.size() != 2)
        return std::nullopt;
    Bytes out = netKey;
    meshAppend(out, keyIndex);
    meshAppend(out, flags);
    meshAppend(out, ivIndex);
    meshAppend(out, unicastAddr);
    return out;
}

Bytes MeshProvisioningCrypto::confirmationInputs(const Bytes& invite, const Bytes& capabilities, const Bytes& start,
    const Bytes& provisionerPublicKey, const Bytes& devicePublicKey)
{
    // The parts come without their PDU type bytes and make 145 bytes.
    if (invite.size() != 1 || capabilities.size() != 11 || start.size() != 5 || provisionerPublicKey.size() != 64
        || devicePublicKey.size() != 64)
        return {};
    Bytes out = invite;
    meshAppend(out, capabilities);
    meshAppend(out, start);
    meshAppend(out, provisionerPublicKey);
    meshAppend(out, devicePublicKey);
    return out;
}

Bytes MeshProvisioningCrypto::confirmationSalt(const Bytes& confirmationInputs)
{
    return OpenSSLHelper::calculateSalt(confirmationInputs);
}

Bytes MeshProvisioningCrypto::confirmationKey(const Bytes& ecdhSecret, const Bytes& confirmationSalt)
{
    return OpenSSLHelper::calculateK1(ecdhSecret, confirmationSalt, bytesFromString("prck"));
}

Bytes MeshProvisioningCrypto::confirmation(const Bytes& confirmationKey, const Bytes& random, const Bytes& authValue)
{
    // The message is random, then AuthValue. calculateCMAC takes the data first and the key
    // second.
    Bytes data = random;
    meshAppend(data, authValue);
    return OpenSSLHelper::calculateCMAC(data, confirmationKey);
}

Bytes MeshProvisioningCrypto::provisioningSalt(const Bytes& confirmationSalt, const Bytes& provisionerRandom,
    const Bytes& deviceRandom)
{
    Bytes data = confirmationSalt;
    meshAppend(data, provisionerRandom);
    meshAppend(data, deviceRandom);
    return OpenSSLHelper::calculateSalt(data);
}

// The same secret and salt give three separate values because each label differs.
MeshSessionKeys MeshProvisioningCrypto::sessionKeys(const Bytes& ecdhSecret, const Bytes& provisioningSalt)
{
    MeshSessionKeys keys;
    keys.sessionKey = OpenSSLHelper::calculateK1(ecdhSecret, provisioningSalt, bytesFromString("prsk"));
    Bytes nonce = OpenSSLHelper::calculateK1(ecdhSecret, provisioningSalt, bytesFromString("prsn"));
    // CCM takes a 13-byte nonce here, the last 13 of the 16 derived bytes. It stays empty if the
    // derivation gave another width.
    if (nonce.size() == 16)
        keys.sessionNonce = Bytes(nonce.begin() + 3, nonce.end());
    keys.deviceKey = OpenSSLHelper::calculateK1(ecdhSecret, provisioningSalt, bytesFromString("prdk"));
    return keys;
}

Result<Bytes> MeshProvisioningCrypto::encryptProvisioningData(const Bytes& plaintext, const MeshSessionKeys& keys)
{
    return OpenSSLHelper::calculateCCM(plaintext, keys.sessionKey, keys.sessionNonce, 8);
}
