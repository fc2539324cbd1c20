/*
 * Frames outgoing mesh PDUs as GATT writes that each start with a SAR-and-type octet, and joins
 * incoming values back into whole messages. Segmenting keeps no state, while the reassembler holds
 * one unfinished message, so values must be appended in arrival order. A message comes out only on
 * a complete or last segment.
 */
#include "sdk/mesh/sig/MeshProxyPDU.h"

#include "sdk/mesh/sig/MeshBytes.h"

std::vector<Bytes> MeshProxyPDU::segment(Type type, const Bytes& pdu, std::size_t maxWrite)
{
    if (maxWrite < 2)
        maxWrite = 20;
    std::vector<Bytes> writes;
    if (pdu.size() + 1 <= maxWrite) {
        Bytes value { std::uint8_t(std::uint8_t(Complete) | std::uint8_t(type)) };
        meshAppend(value, pdu);
        writes.push_back(std::move(value));
        return writes;
    }
    // The header octet takes one byte of each write, so with maxWrite 20 a 29-byte PDU goes out as
    // 19 and 10 bytes. A PDU that gets here needs at least two pieces, so the First one is never
    // also the last.
    auto ranges = Range::calculateDataRanges(pdu, std::int32_t(maxWrite - 1));
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        std::uint8_t sar = i == 0 ? First : (i + 1 == ranges.size() ? Last : Continuation);
        Bytes value { std::uint8_t(sar | std::uint8_t(type)) };
        value.insert(value.end(), pdu.begin() + ranges[i].from, pdu.begin() + ranges[i].to);
        writes.push_back(std::move(value));
    }
    return writes;
}

void MeshProxyReassembler::reset()
{
    m_active = false;
    m_buffer.clear();
}

std::optional<MeshProxyReassembler::Message> MeshProxyReassembler::append(const Bytes& value)
{
    if (value.empty())
        return std::nullopt;
    auto sar = std::uint8_t(value[0] & 0xC0);
    auto type = std::uint8_t(value[0] & 0x3F);
    if (type > MeshProxyPDU::Provisioning)
        return std::nullopt;
    Bytes body(value.begin() + 1, value.end());
    switch (sar) {
    case MeshProxyPDU::Complete:
        reset();
        return Message { MeshProxyPDU::Type(type), std::move(body) };
    case MeshProxyPDU::First:
        m_active = true;
        m_type = type;
        m_buffer = std::move(body);
        return std::nullopt;
    default:
        break;
    }
    if (!m_active || type != m_type)
        return std::nullopt;
    // The reset also clears m_active, so the remaining pieces of an oversized message are ignored
    // until a new First arrives.
    if (m_buffer.size() + body.size() > kMaxMessage) {
        reset();
        return std::nullopt;
    }
    meshAppend(m_buffer, body);
    if (sar == MeshProxyPDU::Continuation)
        return std::nullopt;
    Message message { MeshProxyPDU::Type(m_type), std::move(m_buffer) };
    reset();
    return message;
}
