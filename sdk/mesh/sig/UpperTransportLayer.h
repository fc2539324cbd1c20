#pragma once
// UpperTransportLayer: encrypts an access PDU with the application key or a
// node's device key, and decrypts a received one.
//
// Out: application-key messages use the application nonce, device-key
// messages the device nonce; both carry a 4-byte TransMIC. A virtual
// destination (no label UUID is kept), the unassigned address, a device-key
// message to anything but a unicast node and a PDU longer than 32 segments
// are refused with an error.
// In: AKF 1 takes the application key after comparing the AID with the
// key's, AKF 0 the device key of the source; a segmented message with SZMIC
// 1 has an 8-byte TransMIC and sets ASZMIC in its nonce. A TransMIC that
// fails is an error, never an empty message.
//
//   auto upper = UpperTransportLayer::encrypt(out);
//   auto access = UpperTransportLayer::decrypt(in, state);
//
// Thread-safety: pure functions.

#include <cstdint>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/mesh/sig/MeshState.h"

struct UpperTransportParams {
    // Opcode followed by parameters.
    Bytes accessPDU;
    Bytes key;
    bool isAppKey { true };
    Bytes ivIndex;
    // The SEQ of the message's first network PDU (SeqAuth).
    std::uint32_t seq { 0 };
    Bytes src;
    Bytes dst;
};

struct UpperTransportIncoming {
    Bytes upperTransportPDU;
    bool akf { false };
    std::uint8_t aid { 0 };
    std::uint8_t szMIC { 0 };
    bool segmented { false };
    std::uint32_t seqAuth { 0 };
    Bytes src;
    Bytes dst;
    Bytes ivIndex;
};

class UpperTransportLayer {
public:
    static constexpr std::size_t kMaxAccessPDU = 32 * 12 - 4;

    // The refusals of encrypt(), before any SEQ is spent on the message.
    static Status check(const UpperTransportParams& params);
    // Ciphertext followed by the TransMIC.
    static Result<Bytes> encrypt(const UpperTransportParams& params);
    // The access PDU (opcode and parameters).
    static Result<Bytes> decrypt(const UpperTransportIncoming& in, const MeshState& state);

    static constexpr const char* kDropDomain = "JVSIGMeshUpperTransportDomain";
    enum DropReason : long { NoKey = 1, AIDMismatch = 2, TransMICFailed = 3, TooShort = 4 };
};
