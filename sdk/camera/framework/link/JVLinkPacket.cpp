/*
 * Encodes and parses the link's outer packets and cuts them out of a byte stream. A packet is a
 * 12-byte clear header followed by a body, which parse() copies as it came; opening a sealed one
 * is left to the cipher. For streams, frame() puts a length before each packet, and the receiver
 * passes what it reads to append() and then calls next() until it returns false.
 */
#include "sdk/camera/framework/link/JVLinkPacket.h"

#include "sdk/camera/framework/link/JVLinkBytes.h"

namespace {
constexpr std::uint8_t kMagic0 = 'J';
constexpr std::uint8_t kMagic1 = 'L';

// A new packet type must be listed here as well, or parse() refuses it.
bool knownType(std::uint8_t t)
{
    switch (JVLinkPacket::Type(t)) {
    case JVLinkPacket::Type::Hello:
    case JVLinkPacket::Type::Challenge:
    case JVLinkPacket::Type::Proof:
    case JVLinkPacket::Type::Accept:
    case JVLinkPacket::Type::Refuse:
    case JVLinkPacket::Type::Control:
    case JVLinkPacket::Type::Video:
    case JVLinkPacket::Type::Audio:
    case JVLinkPacket::Type::Talk:
    case JVLinkPacket::Type::KeepAlive:
    case JVLinkPacket::Type::Bye:
    case JVLinkPacket::Type::Lookup:
    case JVLinkPacket::Type::LookupAnswer:
        return true;
    }
    return false;
}
} // namespace

Bytes JVLinkPacket::header() const
{
    // Two magic bytes, version and type, then session at offset 4 and sequence at 8. The cipher's
    // tag covers these bytes, so a change of layout also changes every tag.
    Bytes out { kMagic0, kMagic1, kVersion, std::uint8_t(type) };
    jvlink::putU32(out, session);
    jvlink::putU32(out, sequence);
    return out;
}

Bytes JVLinkPacket::encode() const
{
    Bytes out = header();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Result<JVLinkPacket> JVLinkPacket::parse(std::span<const std::uint8_t> wire)
{
    // This check comes first because the reads below use fixed offsets within the header.
    if (wire.size() < kHeaderSize)
        return makeError(JVLinkCode::kDomain, JVLinkCode::kBadData,
            "link packet of " + std::to_string(wire.size()) + " bytes is shorter than its header");
    if (wire.size() > kMaxSize)
        return makeError(JVLinkCode::kDomain, JVLinkCode::kBadData,
            "link packet of " + std::to_string(wire.size()) + " bytes is longer than any packet");
    if (wire[0] != kMagic0 || wire[1] != kMagic1)
        return makeError(JVLinkCode::kDomain, JVLinkCode::kBadData, "link packet does not start with \"JL\"");
    if (wire[2] != kVersion)
        return makeError(JVLinkCode::kDomain, JVLinkCode::kBadData,
            "link packet version " + std::to_string(wire[2]) + " is not 1");
    if (!knownType(wire[3]))
        return makeError(JVLinkCode::kDomain, JVLinkCode::kBadData,
            "link packet type " + std::to_string(wire[3]) + " is unknown");
    JVLinkPacket packet;
    packet.type = Type(wire[3]);
    packet.session = jvlink::getU32(wire.data() + 4);
    packet.sequence = jvlink::getU32(wire.data() + 8);
    packet.body.assign(wire.begin() + kHeaderSize, wire.end());
    return packet;
}

// Types not listed count as clear: the handshake up to the client's proof, refusals and lookups. A
// new type that carries a sealed body has to be added here.
bool JVLinkPacket::isSealed(Type type)
{
    switch (type) {
    case Type::Accept:
    case Type::Control:
    case Type::Video:
    case Type::Audio:
    case Type::Talk:
    case Type::KeepAlive:
    case Type::Bye:
        return true;
    default:
        return false;
    }
}

Bytes JVLinkStreamFramer::frame(const Bytes& packet)
{
    Bytes out;
    // A packet of 20 bytes becomes 22: 00 14, then the packet.
    jvlink::putU16(out, std::uint16_t(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

bool JVLinkStreamFramer::append(std::span<const std::uint8_t> bytes)
{
    // A stream has no marker to find the next packet by, so one bad length ends it for good;
    // neither append() nor next() clears the flag.
    if (m_broken)
        return false;
    // m_offset counts the bytes already handed out. They are dropped when the buffer is used up or
    // more than 65536 have gathered, which spares moving the rest after each packet.
    if (m_offset > 0 && m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    } else if (m_offset > 65536) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(m_offset));
        m_offset = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    // The length is checked as soon as its two bytes are there, so a broken stream is reported
    // without waiting for a body.
    if (m_buffer.size() - m_offset >= 2) {
        std::size_t length = jvlink::getU16(m_buffer.data() + m_offset);
        if (length < JVLinkPacket::kHeaderSize || length > JVLinkPacket::kMaxSize)
            m_broken = true;
    }
    return !m_broken;
}

bool JVLinkStreamFramer::next(Bytes& packet)
{
    if (m_broken || m_buffer.size() - m_offset < 2)
        return false;
    std::size_t length = jvlink::getU16(m_buffer.data() + m_offset);
    if (length < JVLinkPacket::kHeaderSize || length > JVLinkPacket::kMaxSize) {
        m_broken = true;
        return false;
    }
    // False here only means that the packet is incomplete; the offset stays put, so a later call
    // starts again at the same length.
    if (m_buffer.size() - m_offset < 2 + length)
        return false;
    auto start = m_buffer.begin() + std::ptrdiff_t(m_offset + 2);
    packet.assign(start, start + std::ptrdiff_t(length));
    m_offset += 2 + length;
    // Looking ahead marks a bad length that was already buffered. The packet just cut out is still
    // delivered; the next call to next() or append() returns false.
    if (m_buffer.size() - m_offset >= 2) {
        std::size_t following = jvlink::getU16(m_buffer.data() + m_offset);
        if (following < JVLinkPacket::kHeaderSize || following > JVLinkPacket::kMaxSize)
            m_broken = true;
    }
    return true;
}
