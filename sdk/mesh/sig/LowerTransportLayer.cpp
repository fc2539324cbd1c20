#include "sdk/mesh/sig/LowerTransportLayer.h"

#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"

bool LowerTransportLayer::isSegmented(const LowerTransportPDUParams& params)
{
    return params.upperTransportData.size()
        > (params.ctl ? kMaxUnsegmentedControl : kMaxUnsegmentedAccess);
}

std::size_t LowerTransportLayer::segmentCount(bool ctl, std::size_t upperLength)
{
    if (upperLength <= (ctl ? kMaxUnsegmentedControl : kMaxUnsegmentedAccess))
        return 1;
    std::size_t size = ctl ? kControlSegment : kAccessSegment;
    return (upperLength + size - 1) / size;
}

Result<std::vector<Bytes>> LowerTransportLayer::createPDU(const LowerTransportPDUParams& params)
{
    const Bytes& upper = params.upperTransportData;
    if (upper.empty())
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "Empty upper transport PDU"));
    std::vector<Bytes> pdus;
    if (!isSegmented(params)) {
        Bytes pdu;
        if (params.ctl)
            pdu.push_back(params.opcode & 0x7F);
        else
            pdu.push_back(params.appKeyFlag ? std::uint8_t(0x40 | (params.aid & 0x3F)) : 0x00);
        meshAppend(pdu, upper);
        pdus.push_back(std::move(pdu));
        return pdus;
    }
    std::size_t count = segmentCount(params.ctl, upper.size());
    if (count > kMaxSegments)
        return std::unexpected(
            MeshErrors::make(MeshErrors::MessageTooLong, "The message needs more than 32 segments"));
    auto ranges = Range::calculateDataRanges(upper, std::int32_t(params.ctl ? kControlSegment : kAccessSegment));
    std::uint16_t seqZero = params.seqAuthSeq & 0x1FFF;
    std::uint8_t segN = std::uint8_t(ranges.size() - 1);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        auto segO = std::uint8_t(i);
        Bytes pdu;
        if (params.ctl)
            pdu.push_back(std::uint8_t(0x80 | (params.opcode & 0x7F)));
        else
            pdu.push_back(params.appKeyFlag ? std::uint8_t(0xC0 | (params.aid & 0x3F)) : 0x80);
        std::uint8_t szmic = params.ctl ? 0 : std::uint8_t(params.szMIC & 0x01);
        pdu.push_back(std::uint8_t((szmic << 7) | ((seqZero >> 6) & 0x7F)));
        pdu.push_back(std::uint8_t(((seqZero & 0x3F) << 2) | ((segO >> 3) & 0x03)));
        pdu.push_back(std::uint8_t(((segO & 0x07) << 5) | (segN & 0x1F)));
        pdu.insert(pdu.end(), upper.begin() + ranges[i].from, upper.begin() + ranges[i].to);
        pdus.push_back(std::move(pdu));
    }
    return pdus;
}

std::optional<LowerTransportSegment> LowerTransportLayer::parse(bool ctl, const Bytes& pdu)
{
    if (pdu.empty())
        return std::nullopt;
    LowerTransportSegment segment;
    segment.ctl = ctl;
    segment.segmented = (pdu[0] & 0x80) != 0;
    if (ctl)
        segment.opcode = pdu[0] & 0x7F;
    else {
        segment.akf = (pdu[0] & 0x40) != 0;
        segment.aid = pdu[0] & 0x3F;
    }
    if (!segment.segmented) {
        segment.payload = Bytes(pdu.begin() + 1, pdu.end());
        return segment;
    }
    if (pdu.size() < 5)
        return std::nullopt;
    segment.szMIC = ctl ? 0 : std::uint8_t(pdu[1] >> 7);
    segment.seqZero = std::uint16_t(((pdu[1] & 0x7F) << 6) | (pdu[2] >> 2));
    segment.segO = std::uint8_t(((pdu[2] & 0x03) << 3) | (pdu[3] >> 5));
    segment.segN = pdu[3] & 0x1F;
    if (segment.segO > segment.segN)
        return std::nullopt;
    segment.payload = Bytes(pdu.begin() + 4, pdu.end());
    return segment;
}

Bytes LowerTransportLayer::acknowledgement(std::uint16_t seqZero, std::uint32_t blockAck, bool onBehalfOfLowPower)
{
    Bytes out;
    out.push_back(std::uint8_t((onBehalfOfLowPower ? 0x80 : 0x00) | ((seqZero >> 6) & 0x7F)));
    out.push_back(std::uint8_t((seqZero & 0x3F) << 2));
    meshAppend(out, meshBE(blockAck, 4));
    return out;
}

std::optional<LowerTransportLayer::Acknowledgement> LowerTransportLayer::parseAcknowledgement(const Bytes& p)
{
    if (p.size() != 6)
        return std::nullopt;
    Acknowledgement ack;
    ack.obo = (p[0] & 0x80) != 0;
    ack.seqZero = std::uint16_t(((p[0] & 0x7F) << 6) | (p[1] >> 2));
    ack.blockAck = meshReadBE(p, 2, 4);
    return ack;
}
