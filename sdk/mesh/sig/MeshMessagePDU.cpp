/*
 * Turns opcodes and parameters into network PDUs ready to send, and keeps what a later
 * retransmission needs. The builders check their input, reserve a run of SEQ values from the
 * counter, form the lower transport PDUs and hand them to one shared step that wraps them with
 * consecutive SEQs. The order matters: the reservation comes before encryption because the first
 * SEQ goes into it, and after the input checks so that a refused message uses up no numbers. Proxy
 * configuration messages skip the transport layers and place opcode and parameters directly in one
 * network PDU.
 */
#include "sdk/mesh/sig/MeshMessagePDU.h"

#include "sdk/base/log/JVSDKLog.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/LowerTransportLayer.h"
#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/NetworkLayer.h"
#include "sdk/mesh/sig/UpperTransportLayer.h"

namespace {

Status checkNetwork(const MeshState& state)
{
    // Needed by each builder: a 16-byte network key, a 4-byte IV index and a 2-byte source
    // address.
    if (state.netKey.size() != 16 || state.ivIndex.size() != 4 || state.sourceAddress.size() != 2)
        return std::unexpected(
            MeshErrors::make(MeshErrors::NoKey, "The mesh state has no network key or own address"));
    return {};
}

Result<MeshOutgoingMessage> wrapInNetwork(MeshOutgoingMessage message, std::uint32_t firstSeq)
{
    for (std::size_t i = 0; i < message.lowerTransportPDUs.size(); ++i) {
        NetworkPDUFields fields;
        fields.ctl = message.ctl;
        fields.ttl = message.ttl;
        // PDU i takes firstSeq + i, so the caller must have reserved as many values as there are
        // PDUs: three PDUs from 100 use 100, 101 and 102.
        fields.seq = firstSeq + std::uint32_t(i);
        fields.src = message.src;
        fields.dst = message.dst;
        fields.transportPDU = message.lowerTransportPDUs[i];
        fields.proxyConfiguration = message.proxyConfiguration;
        auto pdu = NetworkLayer::encode(message.netKey, message.ivIndex, fields);
        if (!pdu)
            return std::unexpected(pdu.error());
        message.networkPDUs.push_back(std::move(*pdu));
        message.seqs.push_back(fields.seq);
    }
    return message;
}

MeshOutgoingMessage outgoingFrom(const MeshState& state, const Bytes& dst, bool ctl, std::uint8_t ttl)
{
    MeshOutgoingMessage message;
    message.ctl = ctl;
    // TTL is a 7-bit field, so the top bit is dropped: 0x84 becomes 4.
    message.ttl = ttl & 0x7F;
    message.src = state.sourceAddress;
    message.dst = dst;
    message.netKey = state.netKey;
    message.ivIndex = state.ivIndex;
    return message;
}

} // namespace

Result<std::vector<Bytes>> MeshOutgoingMessage::encodeAgain(const std::vector<std::size_t>& segments,
    SequenceNumber& counter) const
{
    if (segments.empty())
        return std::vector<Bytes> {};
    // All indices are checked before the reservation, so a bad one fails without spending SEQs. A
    // repeated index is allowed and is encoded again under its own SEQ.
    for (std::size_t index : segments)
        if (index >= lowerTransportPDUs.size())
            return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "No such segment"));
    // Only the network layer gets new SEQs. The stored lower transport PDUs are reused unchanged,
    // so their SeqZero still names the original message and the receiver can match the segments to
    // it.
    JV_TRY(std::uint32_t first, counter.reserve(std::uint32_t(segments.size()), src));
    std::vector<Bytes> out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        NetworkPDUFields fields;
        fields.ctl = ctl;
        fields.ttl = ttl;
        fields.seq = first + std::uint32_t(i);
        fields.src = src;
        fields.dst = dst;
        fields.transportPDU = lowerTransportPDUs[segments[i]];
        fields.proxyConfiguration = proxyConfiguration;
        // Uses the network key and IV index saved with the message, not the current state, so a
        // retransmission stays consistent with the first sending.
        JV_TRY(Bytes pdu, NetworkLayer::encode(netKey, ivIndex, fields));
        out.push_back(std::move(pdu));
    }
    return out;
}

Result<MeshOutgoingMessage> AccessMessagePDU::assemble(const Bytes& opcode, const Bytes& parameters,
    const Bytes& key, bool isAppKey, const MeshState& state, const Bytes& dst, SequenceNumber& counter,
    std::uint8_t ttl)
{
    JV_TRY_STATUS(checkNetwork(state));
    if (opcode.empty() || opcode.size() > 3)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "An opcode is 1 to 3 bytes"));
    UpperTransportParams upper;
    upper.accessPDU = opcode;
    meshAppend(upper.accessPDU, parameters);
    upper.key = key;
    upper.isAppKey = isAppKey;
    upper.ivIndex = state.ivIndex;
    upper.src = state.sourceAddress;
    upper.dst = dst;
    // Runs before the reservation, so a message refused here spends no SEQ.
    JV_TRY_STATUS(UpperTransportLayer::check(upper));
    // Parameters can carry keys (AppKey Add): only the opcode and length are logged.
    JVSDKLog(0, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, "[SIGMESH] before encode: opcode %s, %zu bytes src:%s,dst %s",
        hexEncode(opcode).c_str(), parameters.size(), hexEncode(upper.src).c_str(), hexEncode(dst).c_str());

    // The count is needed before the encrypted PDU exists, so its length is predicted: the access
    // PDU plus a 4-byte TransMIC. A 2-byte opcode with 9 parameter bytes gives 15 and goes
    // unsegmented; with 10 it gives 16 and takes two segments.
    std::size_t count = LowerTransportLayer::segmentCount(false, upper.accessPDU.size() + 4);
    JV_TRY(std::uint32_t first, counter.reserve(std::uint32_t(count), upper.src));
    upper.seq = first;
    JV_TRY(Bytes upperPDU, UpperTransportLayer::encrypt(upper));

    LowerTransportPDUParams lower;
    lower.upperTransportData = std::move(upperPDU);
    lower.ctl = false;
    lower.appKeyFlag = isAppKey;
    lower.aid = isAppKey ? MeshKeyCache::shared().aid(key) : 0;
    // The same SEQ that went into the encryption, and the one the first network PDU carries; a
    // receiver rebuilds it from SeqZero to decrypt, so the three must agree.
    lower.seqAuthSeq = first;
    JV_TRY(auto lowerPDUs, LowerTransportLayer::createPDU(lower));

    MeshOutgoingMessage message = outgoingFrom(state, dst, false, ttl);
    message.segmented = LowerTransportLayer::isSegmented(lower);
    // The low 13 bits of the first SEQ: 0x3129AB gives 0x09AB.
    message.seqZero = first & 0x1FFF;
    message.lowerTransportPDUs = std::move(lowerPDUs);
    return wrapInNetwork(std::move(message), first);
}

Result<MeshOutgoingMessage> ControlMessagePDU::assemble(std::uint8_t opcode, const Bytes& parameters,
    const MeshState& state, const Bytes& dst, SequenceNumber& counter, std::uint8_t ttl)
{
    JV_TRY_STATUS(checkNetwork(state));
    if (dst.size() != 2)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "A destination is 2 bytes"));
    LowerTransportPDUParams lower;
    lower.upperTransportData = parameters;
    lower.ctl = true;
    lower.opcode = opcode & 0x7F;
    std::size_t count = LowerTransportLayer::segmentCount(true, parameters.size());
    // Checked here, ahead of the reservation, so that an overlong message costs no SEQ.
    if (count > LowerTransportLayer::kMaxSegments)
        return std::unexpected(
            MeshErrors::make(MeshErrors::MessageTooLong, "The message needs more than 32 segments"));
    JV_TRY(std::uint32_t first, counter.reserve(std::uint32_t(count), state.sourceAddress));
    lower.seqAuthSeq = first;
    MeshOutgoingMessage message = outgoingFrom(state, dst, true, ttl);
    // Without parameters the whole lower transport PDU is one byte: a clear segmentation bit above
    // the 7-bit opcode.
    if (parameters.empty()) {
        message.lowerTransportPDUs = { Bytes { std::uint8_t(opcode & 0x7F) } };
    } else {
        JV_TRY(auto lowerPDUs, LowerTransportLayer::createPDU(lower));
        message.lowerTransportPDUs = std::move(lowerPDUs);
    }
    message.segmented = LowerTransportLayer::isSegmented(lower);
    message.seqZero = first & 0x1FFF;
    return wrapInNetwork(std::move(message), first);
}

Result<MeshOutgoingMessage> SetFilterTypeMessage::setFilterType(const MeshState& state, SequenceNumber& counter,
    FilterType type)
{
    return createData(SetFilterType, Bytes { std::uint8_t(type) }, state, counter);
}

Result<MeshOutgoingMessage> SetFilterTypeMessage::addAddresses(const MeshState& state, SequenceNumber& counter,
    const Bytes& addresses)
{
    // Refuses an empty list as well as an odd length, which would leave half an address at the
    // end.
    if (addresses.empty() || addresses.size() % 2 != 0)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "Addresses are 2 bytes each"));
    return createData(AddAddresses, addresses, state, counter);
}

Result<MeshOutgoingMessage> SetFilterTypeMessage::createData(std::uint8_t opcode, const Bytes& parameters,
    const MeshState& state, SequenceNumber& counter)
{
    JV_TRY_STATUS(checkNetwork(state));
    // One network PDU: the opcode and parameters must fit its transport PDU.
    if (1 + parameters.size() > NetworkLayer::kMaxTransportPDU - 4)
        return std::unexpected(
            MeshErrors::make(MeshErrors::MessageTooLong, "A proxy configuration message fits one PDU"));
    JV_TRY(std::uint32_t first, counter.reserve(1, state.sourceAddress));
    // Destination 0x0000, CTL set and TTL 0; the flag set next tells the network layer to encode
    // it as proxy configuration.
    MeshOutgoingMessage message = outgoingFrom(state, Bytes { 0x00, 0x00 }, true, 0);
    message.proxyConfiguration = true;
    Bytes transport { opcode };
    meshAppend(transport, parameters);
    message.lowerTransportPDUs = { std::move(transport) };
    return wrapInNetwork(std::move(message), first);
}

std::optional<SetFilterTypeMessage::Status> SetFilterTypeMessage::parseFilterStatus(const Bytes& message)
{
    // Exactly 4 bytes: opcode, filter type and a big-endian list size, so 03 00 00 02 is a white
    // list of two addresses. The type is range-checked first, so the cast below yields a named
    // value.
    if (message.size() != 4 || message[0] != FilterStatus || message[1] > BlackList)
        return std::nullopt;
    return Status { FilterType(message[1]), std::uint16_t(meshReadBE(message, 2, 2)) };
}
