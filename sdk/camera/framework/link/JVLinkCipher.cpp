/*
 * Seals and opens packet bodies for one direction, with keys derived once in the constructor.
 * seal() makes an IV and hands over to sealWithIV(), which numbers, encrypts and tags the packet;
 * open() checks size, tag and replay window in that order before it decrypts. Both paths must feed
 * the tag the same pieces in the same order: header length, header, IV, ciphertext.
 */
#include "sdk/camera/framework/link/JVLinkCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "foundation/crypto/EncryptThenMACContext.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/link/JVLinkBytes.h"

bool JVLinkReplayWindow::isFresh(std::uint32_t sequence) const
{
    // Sealing numbers packets from 1, so 0 is never a valid sequence.
    if (sequence == 0)
        return false;
    if (sequence > m_highest)
        return true;
    // With 100 as the highest, 98 has age 2 and is looked up at bit 2, while 36 has age 64 and is
    // too old.
    std::uint32_t age = m_highest - sequence;
    if (age >= kSize)
        return false;
    return ((m_seen >> age) & 1) == 0;
}

void JVLinkReplayWindow::accept(std::uint32_t sequence)
{
    if (sequence > m_highest) {
        std::uint32_t shift = sequence - m_highest;
        // Shifting a 64-bit value by 64 or more is undefined, so a big jump clears the mask
        // instead. Going from 100 to 103 moves the bit of 100 from 0 to 3, its new age.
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
    std::uint8_t ivKey[32];
    if (RAND_bytes(ivKey, sizeof ivKey) == 1) {
        m_ivCipher = EVP_CIPHER_CTX_new();
        if (m_ivCipher && EVP_EncryptInit_ex(m_ivCipher, EVP_aes_256_ecb(), nullptr, ivKey, nullptr) == 1)
            EVP_CIPHER_CTX_set_padding(m_ivCipher, 0);
        OPENSSL_cleanse(ivKey, sizeof ivKey);
    }
}

JVLinkCipher::~JVLinkCipher()
{
    EVP_CIPHER_CTX_free(m_ivCipher);
}

Bytes JVLinkCipher::seal(JVLinkPacket packet)
{
    // IV = AES-256(ivKey, counter): a generator seeded once per direction
    // from the system's (NIST SP 800-38A, appendix C); a call to the system
    // generator per packet cost more than the cipher work of its body.
    Bytes iv(16);
    // The counter fills the last 8 bytes high byte first, so 258 ends the block with 1, 2.
    // Distinct blocks encrypt to distinct IVs under one key.
    std::uint8_t block[16] {};
    for (int i = 0; i < 8; ++i)
        block[15 - i] = std::uint8_t(m_ivCounter >> (8 * i));
    ++m_ivCounter;
    int written = 0;
    if (!m_ivCipher || EVP_EncryptUpdate(m_ivCipher, iv.data(), &written, block, 16) != 1 || written != 16)
        std::abort(); // no IV generator: nothing safe to seal with
    return sealWithIV(std::move(packet), iv);
}

Bytes JVLinkCipher::sealWithIV(JVLinkPacket packet, const Bytes& iv)
{
    // The number is set before header() is built because the tag covers it. It stays spent even
    // when encryption fails and the result is empty.
    packet.sequence = m_nextSequence++;
    std::span<const std::uint8_t, 16> ivSpan(iv.data(), 16);
    if (!m_keys->encrypt(ivSpan, packet.body, m_scratch))
        return {};
    Bytes header = packet.header();
    Bytes wire;
    wire.reserve(JVLinkPacket::kHeaderSize + 16 + m_scratch.size() + 32);
    wire.insert(wire.end(), header.begin(), header.end());
    const std::uint8_t length[4] = { 0, 0, 0, std::uint8_t(JVLinkPacket::kHeaderSize) };
    std::array<std::uint8_t, 32> tag;
    m_keys->mac({ std::span(length, 4), std::span(wire.data(), JVLinkPacket::kHeaderSize), iv, m_scratch }, tag);
    wire.insert(wire.end(), iv.begin(), iv.end());
    wire.insert(wire.end(), m_scratch.begin(), m_scratch.end());
    wire.insert(wire.end(), tag.begin(), tag.end());
    return wire;
}

std::optional<JVLinkPacket> JVLinkCipher::open(const JVLinkPacket& sealed)
{
    const Bytes& body = sealed.body;
    // IV (16) and tag (32) take 48 bytes, and at least one 16-byte cipher block must lie between
    // them, hence 64.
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
    // The window moves only after the tag and the padding have passed, so a forged packet with a
    // huge sequence cannot push it ahead of real ones.
    m_window.accept(sealed.sequence);
    return plain;
}
