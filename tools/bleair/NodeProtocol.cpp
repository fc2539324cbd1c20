#include "tools/bleair/NodeProtocol.h"

#include "platform/foundation/Hex.h"
#include "tools/bleair/NodeSecure.h"

#include <algorithm>
#include <cstdio>

namespace bleair {

namespace {

void nodeVarint(Bytes& out, std::uint32_t v)
{
    while (v >= 0x80) {
        out.push_back(std::uint8_t(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    out.push_back(std::uint8_t(v));
}

std::optional<std::uint32_t> nodeReadVarint(const Bytes& in, std::size_t& at)
{
    std::uint32_t v = 0;
    for (int shift = 0; shift < 28; shift += 7) {
        if (at >= in.size())
            return std::nullopt;
        std::uint8_t b = in[at++];
        v |= std::uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
    return std::nullopt;
}

void nodeAd(Bytes& out, std::uint8_t type, const Bytes& data)
{
    out.push_back(std::uint8_t(data.size() + 1));
    out.push_back(type);
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

std::uint16_t nodeCrc16(const Bytes& data, std::size_t size)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

std::vector<Bytes> nodeSplit(const Bytes& frame, std::uint8_t type, std::uint8_t sequence)
{
    std::vector<Bytes> out;
    std::size_t at = 0;
    std::uint32_t number = 0;
    while (at < frame.size()) {
        Bytes sub;
        nodeVarint(sub, number);
        if (number == 0) {
            nodeVarint(sub, std::uint32_t(frame.size()));
            sub.push_back(std::uint8_t((type << 4) | (sequence & 0x0F)));
        }
        std::size_t take = std::min<std::size_t>(20 - sub.size(), frame.size() - at);
        sub.insert(sub.end(), frame.begin() + std::ptrdiff_t(at), frame.begin() + std::ptrdiff_t(at + take));
        at += take;
        ++number;
        out.push_back(std::move(sub));
    }
    return out;
}

std::optional<Bytes> NodeJoiner::take(const Bytes& sub)
{
    std::size_t at = 0;
    auto number = nodeReadVarint(sub, at);
    if (!number || sub.size() > 20)
        return std::nullopt;
    if (*number == 0) {
        auto total = nodeReadVarint(sub, at);
        if (!total || *total == 0 || *total > 4096 || at >= sub.size()) {
            m_open = false;
            return std::nullopt;
        }
        m_header = sub[at];
        ++at; // frame type and sequence
        m_frame.clear();
        m_total = *total;
        m_next = 0;
        m_open = true;
    } else if (!m_open || *number != m_next) {
        m_open = false;
        return std::nullopt;
    }
    m_frame.insert(m_frame.end(), sub.begin() + std::ptrdiff_t(at), sub.end());
    ++m_next;
    if (m_frame.size() > m_total) {
        m_open = false;
        return std::nullopt;
    }
    if (m_frame.size() < m_total)
        return std::nullopt;
    m_open = false;
    return m_frame;
}

Bytes nodeEncodeFrame(const NodeFrame& f)
{
    Bytes out { std::uint8_t(f.sequence >> 8), std::uint8_t(f.sequence), f.command,
        std::uint8_t(f.data.size() >> 8), std::uint8_t(f.data.size()) };
    out.insert(out.end(), f.data.begin(), f.data.end());
    std::uint16_t crc = nodeCrc16(out, out.size());
    out.push_back(std::uint8_t(crc >> 8));
    out.push_back(std::uint8_t(crc));
    return out;
}

std::optional<NodeFrame> nodeDecodeFrame(const Bytes& b)
{
    if (b.size() < 7 || b.size() != std::size_t((b[3] << 8) | b[4]) + 7)
        return std::nullopt;
    std::uint16_t crc = nodeCrc16(b, b.size() - 2);
    if (b[b.size() - 2] != (crc >> 8) || b.back() != (crc & 0xFF))
        return std::nullopt;
    return NodeFrame { std::uint16_t((b[0] << 8) | b[1]), b[2], Bytes(b.begin() + 5, b.end() - 2) };
}

int nodeBleType(const std::string& family)
{
    if (family == "plus")
        return 3;
    if (family == "plus-wifi")
        return 4;
    if (family == "secure")
        return 5;
    if (family == "secure-wifi")
        return 6;
    return 2;
}

Bytes nodeManufacturerData(const NodeFactoryRecord& r, bool bound)
{
    bool wifi = r.family.ends_with("-wifi");
    Bytes out { 0xD0, 0x07, std::uint8_t(nodeBleType(r.family)),
        std::uint8_t((bound ? 0x01 : 0) | (wifi ? 0x08 : 0)), 3 };
    unsigned m[6] = {};
    std::sscanf(r.mac.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
    for (unsigned b : m)
        out.push_back(std::uint8_t(b));
    out.push_back(std::uint8_t(r.productId.size()));
    out.insert(out.end(), r.productId.begin(), r.productId.end());
    out.push_back(std::uint8_t(r.uuid.size()));
    out.insert(out.end(), r.uuid.begin(), r.uuid.end());
    return out;
}

Bytes nodeAdvertisingData(const NodeFactoryRecord& r, bool bound)
{
    Bytes out;
    nodeAd(out, 0x01, { 0x06 });
    nodeAd(out, 0x09, Bytes(r.productId.begin(), r.productId.end()));
    bool secure = r.family.starts_with("secure");
    nodeAd(out, 0x03, secure ? Bytes { 0x12, 0x19 } : Bytes { 0x10, 0x19 });
    nodeAd(out, 0xFF, nodeManufacturerData(r, bound));
    return out;
}

std::string nodeGattTable(const std::string& family)
{
    // The plain BLE+Wi-Fi road's configuration service (docs/protocols.md 54.5).
    if (family == "plus-wifi")
        return "00001000-6A61-7276-626C-636F6E666967:00001001-6A61-7276-626C-636F6E666967/wW,"
               "00001002-6A61-7276-626C-636F6E666967/n";
    std::string service = family.starts_with("secure") ? "1912" : "1910";
    return service + ":2B10/n,2B11/wW,2B12/W;1920:2B23/n,2B24/w";
}

}

namespace bleair {

std::string nodeAuthKeyOf(const NodeFactoryRecord& r)
{
    if (r.authKey.size() == 64 && hexDecode(r.authKey))
        return r.authKey;
    std::string seed = r.uuid + ":" + r.factoryKey;
    std::string a = "auth:" + seed, b = "auth2:" + seed;
    return nodeMd5Hex(Bytes(a.begin(), a.end())) + nodeMd5Hex(Bytes(b.begin(), b.end()));
}

}
