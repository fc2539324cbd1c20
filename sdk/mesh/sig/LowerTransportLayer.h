#pragma once
// LowerTransportLayer: cuts an upper transport PDU into the lower transport
// PDUs of the Mesh Profile, and parses one received lower transport PDU.
//
// An access PDU of up to 15 bytes goes unsegmented, a longer one in 12-byte
// segments; control parameters of up to 11 bytes go unsegmented, longer
// ones in 8-byte segments. SegN has five bits, so more than 32 segments are
// refused with an error. Reassembly of received segments is
// MeshReassembler's job.
//
//   auto pdus = LowerTransportLayer::createPDU(params);   // one per network PDU
//   auto seg = LowerTransportLayer::parse(ctl, transportPDU);
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

struct LowerTransportPDUParams {
    Bytes upperTransportData;
    bool ctl { false };
    // Access: AKF and AID; control: the 7-bit opcode.
    bool appKeyFlag { false };
    std::uint8_t aid { 0 };
    std::uint8_t opcode { 0 };
    std::uint8_t szMIC { 0 };
    // The SEQ of the first segment; its low 13 bits are SeqZero.
    std::uint32_t seqAuthSeq { 0 };
};

// One received lower transport PDU, its header read.
struct LowerTransportSegment {
    bool ctl { false };
    bool segmented { false };
    bool akf { false };
    std::uint8_t aid { 0 };
    std::uint8_t opcode { 0 };
    std::uint8_t szMIC { 0 };
    std::uint16_t seqZero { 0 };
    std::uint8_t segO { 0 };
    std::uint8_t segN { 0 };
    // The upper transport PDU of an unsegmented PDU, or this segment.
    Bytes payload;
};

class LowerTransportLayer {
public:
    static constexpr std::size_t kAccessSegment = 12;
    static constexpr std::size_t kControlSegment = 8;
    static constexpr std::size_t kMaxUnsegmentedAccess = 15;
    static constexpr std::size_t kMaxUnsegmentedControl = 11;
    static constexpr std::size_t kMaxSegments = 32;

    static bool isSegmented(const LowerTransportPDUParams& params);
    static std::size_t segmentCount(bool ctl, std::size_t upperLength);
    static Result<std::vector<Bytes>> createPDU(const LowerTransportPDUParams& params);

    // nullopt when the PDU is too short for its header, or a segment's
    // SegO is above its SegN.
    static std::optional<LowerTransportSegment> parse(bool ctl, const Bytes& transportPDU);

    // The 6 parameter bytes of a Segment Acknowledgment.
    static Bytes acknowledgement(std::uint16_t seqZero, std::uint32_t blockAck, bool onBehalfOfLowPower = false);
    struct Acknowledgement {
        bool obo { false };
        std::uint16_t seqZero { 0 };
        std::uint32_t blockAck { 0 };
    };
    static std::optional<Acknowledgement> parseAcknowledgement(const Bytes& parameters);
};
