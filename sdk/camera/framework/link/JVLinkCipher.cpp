#include "sdk/camera/framework/link/JVLinkCipher.h"

#include "foundation/crypto/EncryptThenMACContext.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/link/JVLinkBytes.h"

bool JVLinkReplayWindow::isFresh(std::uint32_t sequence) const
{
    if (sequence == 0)
        return false;
    if (sequence > m_highest)
        return true;
    std::uint32_t age = m_highest - sequence;
    if (age >= kSize)
        return false;
    return ((m_seen >> age) & 1) == 0;
}

void JVLinkReplayWindow::accept(std::uint32_t sequence)
{
    if (sequence > m_highest) {
        std::uint32_t shift = sequence - m_highest;
        m_seen = shift >= kSize ? 0 : m_seen << shift;
        m_seen |= 1;
        m_highest = sequence;
        return;
    }
    std::uint32_t age = m_highest - sequence;
    if (age < kSize)
        m_seen |= std::uint64_t(1) << age;
}

JVLinkCipher::JVLinkCipher(const Bytes& directionKey, const Bytes& transcript, std::string_view label)
{
    Bytes okm = JVCoreCrypto::hkdf(directionKey, transcript, bytesFromString(label), 64);
    m_keys = std::make_unique<EncryptThenMACContext>(std::span(okm.data(), 32), std::span(okm.data() + 32, 32));
    std::fill(okm.begin(), okm.end(), 0);
}

JVLinkCipher::~JVLinkCipher() = default;

Bytes JVLinkCipher::seal(JVLinkPacket packet)
{
    return sealWithIV(std::move(packet), JVCoreCrypto::randomBytes(16));
}

Bytes JVLinkCipher::sealWithIV(JVLinkPacket packet, const Bytes& iv)
{
    packet.sequence = m_nextSequence++;
    Bytes header = packet.header();
    Bytes cipher;
    std::span<const std::uint8_t, 16> ivSpan(iv.data(), 16);
    if (!m_keys->encrypt(ivSpan, packet.body, cipher))
        return {};
    Bytes length;
    jvlink::putU32(length, std::uint32_t(header.size()));
    std::array<std::uint8_t, 32> tag;
    m_keys->mac({ length, header, iv, cipher }, tag);
    Bytes wire = std::move(header);
    wire.reserve(wire.size() + 16 + cipher.size() + 32);
    wire.insert(wire.end(), iv.begin(), iv.end());
    wire.insert(wire.end(), cipher.begin(), cipher.end());
    wire.insert(wire.end(), tag.begin(), tag.end());
    return wire;
}

std::optional<JVLinkPacket> JVLinkCipher::open(const JVLinkPacket& sealed)
{
    const Bytes& body = sealed.body;
    if (body.size() < 64 || (body.size() - 48) % 16 != 0)
        return std::nullopt;
    Bytes header = sealed.header();
    Bytes length;
    jvlink::putU32(length, std::uint32_t(header.size()));
    std::span<const std::uint8_t> iv(body.data(), 16);
    std::span<const std::uint8_t> cipher(body.data() + 16, body.size() - 48);
    std::array<std::uint8_t, 32> tag;
    m_keys->mac({ length, header, iv, cipher }, tag);
    Bytes expected(tag.begin(), tag.end());
    Bytes given(body.end() - 32, body.end());
    if (!JVCoreCrypto::constantTimeEquals(expected, given))
        return std::nullopt;
    if (!m_window.isFresh(sealed.sequence))
        return std::nullopt;
    JVLinkPacket plain { sealed.type, sealed.session, sealed.sequence, {} };
    if (!m_keys->decrypt(std::span<const std::uint8_t, 16>(body.data(), 16), cipher, plain.body))
        return std::nullopt;
    m_window.accept(sealed.sequence);
    return plain;
}
