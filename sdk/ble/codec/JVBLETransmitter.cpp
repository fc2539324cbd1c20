#include "sdk/ble/codec/JVBLETransmitter.h"

#include <algorithm>

namespace JVBLESubpackage {

void appendVarint(Bytes& out, std::uint32_t value)
{
    do {
        std::uint8_t b = value & 0x7F;
        value >>= 7;
        out.push_back(value ? std::uint8_t(b | 0x80) : b);
    } while (value);
}

std::optional<std::uint32_t> readVarint(const std::uint8_t* data, std::size_t size, std::size_t& at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kMaxVarint; ++i) {
        if (at >= size)
            return std::nullopt;
        std::uint8_t b = data[at++];
        value |= std::uint32_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80))
            return value;
    }
    return std::nullopt;
}

} // namespace JVBLESubpackage

using namespace JVBLESubpackage;

JVBLESubpackageEncoder::JVBLESubpackageEncoder(Bytes frame, std::uint8_t type, std::uint8_t sequence)
    : m_frame(std::move(frame))
    , m_header(std::uint8_t(((type & 0x0F) << 4) | (sequence & 0x0F)))
{
}

JVBLESubpackageEncoder::Code JVBLESubpackageEncoder::encode()
{
    m_sub.clear();
    if (m_frame.empty() || m_frame.size() > kMaxFrame || m_finished)
        return Error;
    appendVarint(m_sub, m_number);
    if (m_number == 0) {
        appendVarint(m_sub, std::uint32_t(m_frame.size()));
        m_sub.push_back(m_header);
    }
    std::size_t room = kMaxSubpackage - m_sub.size();
    std::size_t take = std::min(room, m_frame.size() - m_offset);
    m_sub.insert(m_sub.end(), m_frame.begin() + std::ptrdiff_t(m_offset),
        m_frame.begin() + std::ptrdiff_t(m_offset + take));
    m_offset += take;
    ++m_number;
    if (m_offset == m_frame.size()) {
        m_finished = true;
        return Done;
    }
    return More;
}

std::optional<Bytes> JVBLESubpackageEncoder::next()
{
    if (m_finished)
        return std::nullopt;
    if (encode() == Error)
        return std::nullopt;
    return m_sub;
}

std::size_t JVBLESubpackageEncoder::count() const
{
    if (m_frame.empty() || m_frame.size() > kMaxFrame)
        return 0;
    Bytes head;
    appendVarint(head, 0);
    appendVarint(head, std::uint32_t(m_frame.size()));
    std::size_t first = std::min(m_frame.size(), kMaxSubpackage - head.size() - 1);
    std::size_t left = m_frame.size() - first;
    std::size_t n = 1;
    while (left) {
        Bytes number;
        appendVarint(number, std::uint32_t(n));
        left -= std::min(left, kMaxSubpackage - number.size());
        ++n;
    }
    return n;
}

void JVBLESubpackageDecoder::reset()
{
    m_frame.clear();
    m_payload.clear();
    m_total = 0;
    m_header = 0;
    m_last.reset();
    m_inFrame = false;
}

JVBLESubpackageDecoder::Code JVBLESubpackageDecoder::decode(const std::uint8_t* data, std::size_t size)
{
    if (!data || size == 0 || size > kMaxSubpackage)
        return BadArgument;
    std::size_t at = 0;
    auto number = readVarint(data, size, at);
    if (!number)
        return BadArgument;
    if (*number == 0) {
        auto total = readVarint(data, size, at);
        if (!total || at >= size)
            return BadArgument;
        if (*total == 0 || *total > kMaxFrame)
            return LengthTooLarge;
        m_frame.clear();
        m_total = *total;
        m_header = data[at++];
        m_inFrame = true;
    } else if (m_last && *number == *m_last) {
        return MoreToCome;
    } else if (!m_inFrame || !m_last || *number != *m_last + 1) {
        return OutOfOrder;
    }
    std::size_t take = size - at;
    if (m_frame.size() + take > m_total) {
        m_inFrame = false;
        m_last.reset();
        return LengthTooLarge;
    }
    m_payload.assign(data + at, data + size);
    m_frame.insert(m_frame.end(), m_payload.begin(), m_payload.end());
    m_last = *number;
    if (m_frame.size() == m_total) {
        m_inFrame = false;
        m_last.reset();
        return Complete;
    }
    return MoreToCome;
}
