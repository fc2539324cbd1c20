// A plus or base node taking a firmware image (docs/protocols.md 58): plus
// command 12 or base 0x0A starts it; a node of upgrade protocol 3 or later takes the file
// information (13, or D1 sealed, or D2), the resume offset (11), the
// numbered packets as raw frames of type 14 and the end frame of type 15,
// keeping the part it holds across connections; an older one takes base
// packets on 0x2B12 and sends its verdict on its own as command 16.

#include <zlib.h>

#include "platform/foundation/Hex.h"
#include "tools/bleair/Node.h"

namespace bleair {

namespace {

constexpr std::uint8_t kPlusOtaStart = 12;
constexpr std::uint8_t kPlusOtaVerdict = 16;
constexpr int kPlusOtaFrameKey = 5;

void plusPutLE32(Bytes& out, std::uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        out.push_back(std::uint8_t(v >> s));
}

std::uint32_t plusGetLE32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
        | (std::uint32_t(b[at + 3]) << 24);
}

std::uint32_t plusCrc32(const Bytes& b, std::size_t n) { return std::uint32_t(crc32(0L, b.data(), uInt(n))); }

// The hex text and a zero byte, AES-128-ECB under the upgrade key.
std::optional<Bytes> plusOpenSealed(const Bytes& sealed, const Bytes& key)
{
    auto text = nodePlusEcb(false, sealed, key);
    if (!text || text->empty() || text->back() != 0)
        return std::nullopt;
    text->pop_back();
    return hexDecode(stringFromBytes(*text));
}

} // namespace

Bytes Node::upgradeKeyOf(const Peer& peer) const
{
    if (peer.plus)
        return peer.plus->upgradeKey();
    // A base node: the random its device information tells and the
    // pairing password (the factory key's start).
    if (nodeBleType(m_record.family) == 2 && m_record.factoryKey.size() >= 6)
        return nodeUpgradeKey(baseRandom(), m_record.factoryKey.substr(0, 6));
    return {};
}

bool Node::plusSealsFileInfo() const
{
    return m_record.otaEncryption == 1 && (m_record.otaEncryptId == 1 || m_record.otaEncryptId == 2);
}

bool Node::plusSealsPackets() const { return m_record.otaEncryption == 1 && m_record.otaEncryptId == 2; }

void Node::upgradeFrameAnswer(const std::string& central, std::uint8_t frameType, const Bytes& payload)
{
    auto peer = m_peers.find(central);
    if (peer == m_peers.end() || !peer->second.notifying)
        return;
    for (const Bytes& sub : nodeSplit(payload, frameType, 0))
        send({ .type = JVAirType::Notify, .peer = central, .service = "1910", .characteristic = "2B10", .value = sub });
}

Bytes Node::newerStartAnswer(bool allowed) const
{
    // Allowed, protocol 3, module type, encryption, key id, 2 bytes, packet size.
    return Bytes { std::uint8_t(allowed ? 0x00 : 0x01), 0x03, 0x00, std::uint8_t(m_record.otaEncryption),
        std::uint8_t(m_record.otaEncryptId), 0, 0, std::uint8_t(m_record.otaPacketSize),
        std::uint8_t(m_record.otaPacketSize >> 8) };
}

bool Node::onPlusOta(const std::string& central, std::uint8_t command, const Bytes& d, int kind)
{
    auto& peer = m_peers[central];
    if (command == kPlusOtaStart) {
        if (m_record.otaProtocol < 3) {
            m_baseUpgrade = BaseUpgrade {};
            m_baseUpgrade.open = peer.paired;
            m_olderOta = true;
            plusAnswer(central, command, { std::uint8_t(peer.paired ? 0x00 : 0x01) }, kind);
            return true;
        }
        m_olderOta = false;
        plusAnswer(central, command, newerStartAnswer(peer.paired), kind);
        return true;
    }
    return onNewerUpgradeCommand(central, command, d,
        [this, central, command, kind](const Bytes& a) { plusAnswer(central, command, a, kind); });
}

bool Node::onNewerUpgradeCommand(const std::string& central, std::uint8_t command, const Bytes& d,
    const std::function<void(const Bytes&)>& reply)
{
    auto& peer = m_peers[central];
    if (command == 13 || command == 0xD1 || command == 0xD2) {
        std::uint8_t expected = plusSealsFileInfo() ? 0xD1 : (m_record.otaEncryption == 2 && m_record.otaEncryptId ? 0xD2 : 13);
        std::optional<Bytes> record = d;
        if (command == 0xD1)
            record = plusOpenSealed(d, upgradeKeyOf(peer));
        std::uint8_t state = 0;
        Bytes body;
        if (command != expected || !record || record->size() < 52)
            state = 1;
        else {
            body.assign(record->begin() + 8, record->end());
            if (plusGetLE32(*record, 0) != body.size() * 2 || plusGetLE32(*record, 4) != plusCrc32(body, body.size()))
                state = 1;
        }
        if (state == 0) {
            std::size_t p = body.size() - 44;
            std::string pid(body.begin(), body.begin() + std::ptrdiff_t(p));
            Bytes md5(body.begin() + std::ptrdiff_t(p + 4), body.begin() + std::ptrdiff_t(p + 20));
            state = pid == m_record.productId ? 0 : 2;
            if (state == 0 && (m_upgrade.type != 0 || m_upgrade.expectedMd5 != md5)) {
                m_upgrade = Upgrade {};
                m_upgrade.type = 0;
                m_upgrade.expectedMd5 = md5;
            }
            if (state == 0) {
                m_upgrade.expectedLength = plusGetLE32(body, p + 20);
                m_upgrade.expectedCrc = plusGetLE32(body, p + 24);
                m_upgrade.packetSize = std::uint16_t(m_record.otaPacketSize);
            }
        }
        Bytes held = m_upgrade.expectedMd5;
        held.resize(16, 0);
        std::uint32_t length = std::uint32_t(m_upgrade.image.size());
        std::uint32_t crc = plusCrc32(m_upgrade.image, m_upgrade.image.size());
        if (m_record.lieAboutOffsets && length > 0) {
            length += 4096;
            crc ^= 0xA5A5A5A5;
        }
        plusPutLE32(held, length);
        plusPutLE32(held, crc);
        Bytes a { state };
        plusPutLE32(a, std::uint32_t(held.size()));
        plusPutLE32(a, plusCrc32(held, held.size()));
        a.insert(a.end(), held.begin(), held.end());
        reply(a);
        return true;
    }
    if (command == 11) {
        std::uint32_t offset = d.size() >= 4 ? plusGetLE32(d, 0) : 0;
        if (offset > m_upgrade.image.size())
            offset = 0;
        m_upgrade.image.resize(offset);
        m_upgrade.nextPacket = 0;
        Bytes a { 0x00 };
        plusPutLE32(a, m_record.lieAboutOffsets ? offset + 4096 : offset);
        reply(a);
        return true;
    }
    return false;
}

void Node::onUpgradeFrame(const std::string& central, const Bytes& frame, std::uint8_t type)
{
    auto& peer = m_peers[central];
    // A plus node upgrades on a connection it paired; a base node once bound.
    if (m_plus ? !peer.paired : !m_bound)
        return;
    if (type == 15) {
        bool ok = frame == Bytes { 0x00 } && m_upgrade.image.size() == m_upgrade.expectedLength
            && plusCrc32(m_upgrade.image, m_upgrade.image.size()) == m_upgrade.expectedCrc
            && m_upgrade.expectedMd5 == hexDecode(nodeMd5Hex(m_upgrade.image)).value_or(Bytes {});
        upgradeFrameAnswer(central, 15, { 0x00, std::uint8_t(ok ? 0x00 : 0x01) });
        if (ok)
            m_upgrade = Upgrade {};
        return;
    }
    std::optional<Bytes> p = frame;
    if (plusSealsPackets())
        p = plusOpenSealed(frame, upgradeKeyOf(peer));
    // [packet u16][length u16][CRC-32 u32][data]
    bool ok = p && p->size() >= 8;
    std::uint16_t number = ok ? std::uint16_t((*p)[0] | ((*p)[1] << 8)) : 0;
    if (ok) {
        std::size_t n = std::size_t((*p)[2] | ((*p)[3] << 8));
        Bytes data(p->begin() + 8, p->end());
        ok = number == m_upgrade.nextPacket && n == data.size() && plusGetLE32(*p, 4) == plusCrc32(data, data.size())
            && m_upgrade.image.size() + n <= m_upgrade.expectedLength;
        if (ok) {
            m_upgrade.image.insert(m_upgrade.image.end(), data.begin(), data.end());
            ++m_upgrade.nextPacket;
        }
    }
    upgradeFrameAnswer(central, 14, { std::uint8_t(ok ? 0x00 : 0x01), std::uint8_t(number), std::uint8_t(number >> 8) });
}

void Node::plusOlderVerdict(const std::string& central, bool ok)
{
    plusAnswer(central, kPlusOtaVerdict, { std::uint8_t(ok ? 0x00 : 0x01) }, kPlusOtaFrameKey);
    m_baseUpgrade = BaseUpgrade {};
    m_olderOta = false;
}

}
