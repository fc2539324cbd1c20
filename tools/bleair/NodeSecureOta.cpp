// A secure node taking a firmware image (docs/protocols.md 43.6): start,
// file information with what it already holds of the same image, the
// resume offset, numbered packets with their CRC-16, and the verdict. The
// part it holds survives a disconnect.

#include <zlib.h>

#include "platform/foundation/Hex.h"
#include "tools/bleair/Node.h"

namespace bleair {

namespace {

// Receives a firmware image over commands 12 to 16 and judges it at the end. The newer exchange
// keeps its image and expectations in m_upgrade, which belongs to the node and not to the
// connection: command 13 sets the expectations, 14 picks the resume point, 15 appends and 16
// checks. With otaProtocol below 3, command 12 opens m_baseUpgrade instead and sets m_olderOta,
// which tells command 16 which image to judge. Integers on the wire are big-endian.
void otaPut32(Bytes& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(std::uint8_t(v >> s));
}

// There is no bounds check, so the caller must make sure of four bytes from at. 00 01 00 00 gives
// 65536.
std::uint32_t otaGet32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::uint32_t otaCrc32(const Bytes& b, std::size_t n)
{
    return std::uint32_t(crc32(0L, b.data(), uInt(n)));
}

} // namespace

void Node::secureOlderVerdict(const std::string& central, bool ok)
{
    // Command 16 of the node's own, under the session key: [type][00 taken].
    secureAnswer(central, 16, { m_olderOtaType, std::uint8_t(ok ? 0x00 : 0x01) }, 5);
    m_baseUpgrade = BaseUpgrade {};
    m_olderOta = false;
}

void Node::onSecureOta(const std::string& central, const NodeSecureFrame& f)
{
    const Bytes& d = f.data;
    // 0xFF stands in for the type of an empty frame, so d[0] is not read and the replies can still
    // carry a type byte.
    std::uint8_t type = d.empty() ? 0xFF : d[0];
    switch (f.command) {
    case 12: {
        if (m_record.otaProtocol < 3) {
            // The older road: a bare 00, then base packets on 0x2B12
            // (docs/protocols.md 54.7).
            m_baseUpgrade = BaseUpgrade {};
            m_baseUpgrade.open = true;
            m_olderOta = true;
            m_olderOtaType = type;
            secureAnswer(central, f.command, { 0x00 }, f.kind);
            return;
        }
        m_olderOta = false;
        // Allowed, upgrade protocol 3, the type, then the packet size.
        Bytes a { 0x00, 0x03, type, 0, 0, 0, 0 };
        a.push_back(std::uint8_t(m_record.otaPacketSize >> 8));
        a.push_back(std::uint8_t(m_record.otaPacketSize));
        secureAnswer(central, f.command, a, f.kind);
        return;
    }
    case 13: {
        // [type][product id][version 4][MD5 16][length 4][CRC-32 4]
        if (d.size() < 30)
            return secureAnswer(central, f.command, { type, 5 }, f.kind);
        // The fixed fields take 1 + 4 + 16 + 4 + 4 = 29 bytes, so the rest is the product id. A
        // 37-byte frame gives p = 8: the id is at 1, the version at 9, the MD5 at 13, the length
        // at 29 and the CRC at 33. The version is not read.
        std::size_t p = d.size() - 29;
        std::string pid(d.begin() + 1, d.begin() + 1 + std::ptrdiff_t(p));
        Bytes md5(d.begin() + std::ptrdiff_t(5 + p), d.begin() + std::ptrdiff_t(21 + p));
        std::uint32_t length = otaGet32(d, 21 + p), crc = otaGet32(d, 25 + p);
        std::uint8_t state = pid == m_record.productId ? 0 : 2;
        // The same type and MD5 keep the bytes already held, which is what makes resuming
        // possible; a different one starts from an empty image.
        if (state == 0 && (m_upgrade.type != type || m_upgrade.expectedMd5 != md5)) {
            m_upgrade = Upgrade {};
            m_upgrade.type = type;
            m_upgrade.expectedMd5 = md5;
        }
        m_upgrade.expectedLength = length;
        m_upgrade.expectedCrc = crc;
        m_upgrade.packetSize = std::uint16_t(m_record.otaPacketSize);
        Bytes a { type, state };
        a.insert(a.end(), m_upgrade.expectedMd5.begin(), m_upgrade.expectedMd5.end());
        // With no MD5 stored yet this pads the field, so the held length stays at byte 18 and its
        // CRC at byte 22.
        a.resize(18, 0);
        std::uint32_t held = std::uint32_t(m_upgrade.image.size());
        std::uint32_t heldCrc = otaCrc32(m_upgrade.image, m_upgrade.image.size());
        if (m_record.lieAboutOffsets && held > 0) {
            held += 4096;
            heldCrc ^= 0xA5A5A5A5;
        }
        otaPut32(a, held);
        otaPut32(a, heldCrc);
        secureAnswer(central, f.command, a, f.kind);
        return;
    }
    case 14: {
        // A resume point past the held bytes falls back to 0. With 3000 bytes held, asking for
        // 2048 cuts the image to 2048, while asking for 5000 empties it. Packet numbers restart at
        // 0 either way.
        std::uint32_t offset = d.size() >= 5 ? otaGet32(d, 1) : 0;
        if (offset > m_upgrade.image.size())
            offset = 0;
        m_upgrade.image.resize(offset);
        m_upgrade.nextPacket = 0;
        Bytes a { type };
        otaPut32(a, m_record.lieAboutOffsets ? offset + 4096 : offset);
        secureAnswer(central, f.command, a, f.kind);
        return;
    }
    case 15: {
        // [type][packet u16][length u16][CRC-16 u16][data]
        bool ok = d.size() >= 7;
        if (ok) {
            std::uint16_t number = std::uint16_t((d[1] << 8) | d[2]);
            std::size_t n = std::size_t((d[3] << 8) | d[4]);
            Bytes data(d.begin() + 7, d.end());
            std::uint16_t crc = nodeCrc16(data, data.size());
            // A refused packet changes neither the image nor nextPacket, so the same number is
            // expected again. The last test keeps the image within the announced length.
            ok = number == m_upgrade.nextPacket && n == data.size() && d[5] == (crc >> 8) && d[6] == (crc & 0xFF)
                && m_upgrade.image.size() + n <= m_upgrade.expectedLength;
            if (ok) {
                m_upgrade.image.insert(m_upgrade.image.end(), data.begin(), data.end());
                ++m_upgrade.nextPacket;
            }
        }
        secureAnswer(central, f.command, { type, std::uint8_t(ok ? 0x00 : 0x01) }, f.kind);
        return;
    }
    case 16: {
        // This image may be longer than its announced length, so the CRC covers the first length
        // bytes; the size test before it keeps the read inside the image.
        if (m_olderOta) {
            // The packets came in order with their CRC and the end packet checks.
            bool ok = m_baseUpgrade.open && m_baseUpgrade.ended && m_baseUpgrade.image.size() >= m_baseUpgrade.length
                && otaCrc32(m_baseUpgrade.image, m_baseUpgrade.length) == m_baseUpgrade.crc;
            secureAnswer(central, f.command, { type, std::uint8_t(ok ? 0x00 : 0x01) }, f.kind);
            m_baseUpgrade = BaseUpgrade {};
            m_olderOta = false;
            return;
        }
        bool ok = m_upgrade.image.size() == m_upgrade.expectedLength
            && otaCrc32(m_upgrade.image, m_upgrade.image.size()) == m_upgrade.expectedCrc
            && m_upgrade.expectedMd5 == hexDecode(nodeMd5Hex(m_upgrade.image)).value_or(Bytes {});
        secureAnswer(central, f.command, { type, std::uint8_t(ok ? 0x00 : 0x01) }, f.kind);
        // A failed verdict keeps the image, so command 13 can still report it as held.
        if (ok)
            m_upgrade = Upgrade {};
        return;
    }
    default:
        return;
    }
}

}
