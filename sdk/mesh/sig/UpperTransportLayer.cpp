/*
 * Encrypts and decrypts access messages with AES-CCM under an application or device key. Both
 * directions choose the nonce by key kind and build it from the SEQ, the addresses and the IV
 * index, so a message verifies only if both ends agree on all of these. Outgoing messages pass
 * check() first; received ones that cannot be read come back as errors in kDropDomain with a
 * DropReason.
 */
#include "sdk/mesh/sig/UpperTransportLayer.h"

#include "sdk/mesh/sig/MeshAddressTypes.h"
#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"
#include "sdk/mesh/sig/TransportNonce.h"

Status UpperTransportLayer::check(const UpperTransportParams& params)
{
    auto type = MeshAddressTypes::convertTypeFromData(params.dst);
    if (type == MeshAddressTypes::Unassigned)
        return std::unexpected(MeshErrors::make(MeshErrors::UnassignedDestination,
            "Unassigned cannot be used for Application messages"));
    if (type == MeshAddressTypes::Virtual)
        return std::unexpected(
            MeshErrors::make(MeshErrors::VirtualDestination, "Virtual destinations are not supported"));
    // Each node has its own device key, so a group could not read such a message; application-key
    // messages may go to unicast or group addresses.
    if (!params.isAppKey && type != MeshAddressTypes::Unicast)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument,
            "A device key message goes to one node's unicast address"));
    // The limit is 32 x 12 - 4 = 380 bytes, the last 4 being left for the TransMIC: 380 passes,
    // 381 is refused. An empty PDU gets the same error.
    if (params.accessPDU.empty() || params.accessPDU.size() > kMaxAccessPDU)
        return std::unexpected(
            MeshErrors::make(MeshErrors::MessageTooLong, "The access message does not fit in 32 segments"));
    if (params.key.size() != 16)
        return std::unexpected(MeshErrors::make(MeshErrors::NoKey, "No key for the message"));
    return {};
}

Result<Bytes> UpperTransportLayer::encrypt(const UpperTransportParams& params)
{
    JV_TRY_STATUS(check(params));
    Bytes seq = meshBE(params.seq, 3);
    // The false and 0 keep the size flag in the nonce clear, which must agree with the 4-byte
    // TransMIC asked for below, even if the result is later sent in segments. A SEQ must not be
    // used twice with the same key, source and IV index, since CCM loses its protection when a
    // nonce repeats.
    TransportNonce nonce = params.isAppKey
        ? TransportNonce::appNonce(params.ivIndex, false, 0, seq, params.src, params.dst)
        : TransportNonce::deviceNonce(params.ivIndex, false, 0, seq, params.src, params.dst);
    return OpenSSLHelper::calculateCCM(params.accessPDU, params.key, nonce.data(), 4);
}

Result<Bytes> UpperTransportLayer::decrypt(const UpperTransportIncoming& in, const MeshState& state)
{
    auto drop = [](DropReason reason, const char* message) {
        return std::unexpected(NSError(kDropDomain, reason, message));
    };
    // The same condition sets the flag in the nonce, so the two must change together.
    std::size_t micSize = in.segmented && in.szMIC == 1 ? 8 : 4;
    // At least one encrypted byte must remain; this also keeps the iterator arithmetic below
    // inside the buffer.
    if (in.upperTransportPDU.size() <= micSize)
        return drop(TooShort, "The PDU is not longer than its TransMIC");
    Bytes key;
    if (in.akf) {
        key = state.appKey();
        if (key.size() != 16)
            return drop(NoKey, "No application key");
        // The AID is a short hint derived from the key, so a match does not prove the right key;
        // the TransMIC decides that.
        if (MeshKeyCache::shared().aid(key) != in.aid)
            return drop(AIDMismatch, "The AID is not our application key's");
    } else {
        auto deviceKey = state.deviceKeyForUnicast(in.src);
        if (!deviceKey || deviceKey->size() != 16)
            return drop(NoKey, "No device key for the source");
        key = *deviceKey;
    }
    Bytes seq = meshBE(in.seqAuth, 3);
    TransportNonce nonce = in.akf
        ? TransportNonce::appNonce(in.ivIndex, in.segmented, in.szMIC, seq, in.src, in.dst)
        : TransportNonce::deviceNonce(in.ivIndex, in.segmented, in.szMIC, seq, in.src, in.dst);
    // The TransMIC is the tail: a 20-byte segmented PDU with szMIC 1 splits into 12 encrypted
    // bytes and 8 of TransMIC.
    Bytes encrypted(in.upperTransportPDU.begin(), in.upperTransportPDU.end() - long(micSize));
    Bytes mic(in.upperTransportPDU.end() - long(micSize), in.upperTransportPDU.end());
    auto plain = OpenSSLHelper::calculateDecryptedCCM(encrypted, key, nonce.data(), mic);
    if (!plain)
        return drop(TransMICFailed, "The TransMIC did not verify");
    return *plain;
}
