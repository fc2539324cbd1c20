/*
 * Plays one device: it decodes air frames from its socket and answers them by the family in its
 * factory record. readable feeds the decoder, handle routes each message, and onWrite joins
 * subpackages and passes whole frames to the secure, plus, upgrade or base handler. Base replies
 * go back through answer, which splits them into notifications. Sessions, joiners and notify
 * switches are kept per central, while the bound flag, the data points and the base upgrade are
 * shared by all centrals. start must succeed before the descriptor is polled.
 */
#include "tools/bleair/Node.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "platform/foundation/Hex.h"
#include "tools/bleair/AirSocket.h"

namespace bleair {

namespace {

constexpr std::uint8_t kNodeDeviceInfo = 0x00;
constexpr std::uint8_t kNodeQueryDps = 0x04;
constexpr std::uint8_t kNodePair = 0x05;
constexpr std::uint8_t kNodePublishDps = 0x06;
constexpr std::uint8_t kNodeReportDps = 0x07;
constexpr std::uint8_t kNodeUnbind = 0x08;
constexpr std::uint8_t kNodeReset = 0x09;
constexpr std::uint8_t kNodeUpgradeStart = 0x0A;
constexpr std::uint8_t kNodeUpgradeResult = 0x0B;
constexpr std::uint8_t kNodeTimeRequest = 0x12;

// Reflected CRC-32, one bit at a time, over the first n bytes. It stops quietly at the end of a
// shorter buffer, so callers compare the size themselves first.
std::uint32_t nodeCrc32(const Bytes& b, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n && i < b.size(); ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

} // namespace

// m_bound reads m_record, not the parameter, which has been moved from by then. This relies on
// m_record being declared before m_bound.
Node::Node(NodeFactoryRecord record, std::uint16_t airPort)
    : m_record(std::move(record))
    , m_airPort(airPort)
    , m_bound(m_record.bound)
{
    // The base family shows the first half of the factory auth key.
    Bytes auth = hexDecode(nodeAuthKeyOf(m_record)).value_or(Bytes(32, 0));
    m_authKey.assign(auth.begin(), auth.begin() + 16);
    m_secure = m_record.family.starts_with("secure");
    m_plus = m_record.family == "plus";
    // A lamp's points: 1 switch (bool), 2 brightness (value).
    m_points[1] = { 1, { 0 } };
    // kNodeReset writes these same starting values back, so the two places must agree.
    m_points[2] = { 2, { 0, 0, 0, 50 } };
}

Node::~Node()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Node::start()
{
    m_fd = connectLoopback(m_airPort);
    if (m_fd < 0)
        return false;
    send({ .type = JVAirType::Hello, .peer = m_record.uuid });
    advertise();
    return true;
}

void Node::send(const JVAirLinkMessage& m)
{
    Bytes wire = JVAirLink::encode(m);
    if (!wire.empty())
        writeAll(m_fd, wire);
}

void Node::advertise()
{
    send({ .type = JVAirType::Advertise, .value = nodeAdvertisingData(m_record, m_bound) });
}

// Called when poll reports data, since recv would otherwise block. One read can complete no frame
// or several, as TCP keeps no frame bounds, which is why the decoder is a member and outlives the
// call.
bool Node::readable()
{
    std::uint8_t buffer[4096];
    ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    for (const auto& m : m_decoder.append(buffer, std::size_t(n)))
        handle(m);
    // Tested after the loop, so messages decoded before the stream broke are still handled.
    return !m_decoder.failed();
}

void Node::handle(const JVAirLinkMessage& m)
{
    switch (m.type) {
    case JVAirType::Connected: {
        // A fresh Peer replaces whatever an earlier connection left, so half-joined frames,
        // sessions and notify switches start over.
        Peer peer;
        // The session gets at most the first six characters of the factory key, the same prefix
        // that kNodePair compares on base nodes.
        if (m_secure)
            peer.secure = std::make_shared<NodeSecureSession>(nodeAuthKeyOf(m_record), m_record.pv,
                m_record.factoryKey.substr(0, std::min<std::size_t>(6, m_record.factoryKey.size())));
        if (m_plus)
            peer.plus = std::make_shared<NodePlusSession>(nodeAuthKeyOf(m_record),
                m_record.factoryKey.substr(0, std::min<std::size_t>(6, m_record.factoryKey.size())));
        m_peers[m.peer] = std::move(peer);
        break;
    }
    case JVAirType::Disconnect:
        m_peers.erase(m.peer);
        break;
    case JVAirType::Discover:
        send({ .type = JVAirType::DiscoverRsp, .id = m.id, .peer = m.peer,
            .value = bytesFromString(m_record.gatt ? *m_record.gatt : nodeGattTable(m_record.family)) });
        break;
    case JVAirType::Read:
        send({ .type = JVAirType::ReadRsp, .id = m.id, .flags = 1, .peer = m.peer });
        break;
    // Each switch belongs to one central and one characteristic. Until 2B10 is enabled, answer
    // drops every frame for that central.
    case JVAirType::NotifyEnable:
        if (m.characteristic == "2B10")
            m_peers[m.peer].notifying = m.flags != 0;
        else if (m.characteristic == "2B23")
            m_peers[m.peer].channelNotifying = m.flags != 0;
        else if (m.characteristic == "00001002-6A61-7276-626C-636F6E666967")
            m_peers[m.peer].wifiNotifying = m.flags != 0;
        break;
    case JVAirType::Write:
        onWrite(m.peer, m);
        break;
    case JVAirType::Sync:
        // Everything the central sent before it has been answered.
        send({ .type = JVAirType::Sync, .id = m.id, .flags = 1, .peer = m.peer });
        break;
    default:
        break;
    }
}

// The order of the tests matters: secure and plus nodes take their 2B11 writes first, and the base
// path at the end sees only what they left.
void Node::onWrite(const std::string& central, const JVAirLinkMessage& m)
{
    bool wifiConfig = m.characteristic == "00001001-6A61-7276-626C-636F6E666967" && m_record.family == "plus-wifi";
    bool known = m.characteristic == "2B11" || m.characteristic == "2B12" || m.characteristic == "2B24" || wifiConfig;
    // The response goes out before the content is looked at, so it tells only whether the
    // characteristic is known (0) or not (1), not whether the command worked.
    if (m.flags & 1)
        send({ .type = JVAirType::WriteRsp, .id = m.id, .flags = std::uint8_t(known ? 0 : 1), .peer = central });
    if (m.characteristic == "2B24") {
        // The beacon channel answers every request with "1" and what it did.
        if (m_peers[central].channelNotifying)
            send({ .type = JVAirType::Notify, .peer = central, .service = "1920", .characteristic = "2B23",
                .value = bytesFromString("1" + stringFromBytes(m.value)) });
        return;
    }
    if (m.characteristic == "2B11" && m_secure) {
        // take yields a value only when a frame is whole; until then the write just adds to this
        // central's joiner.
        if (auto frame = m_peers[central].joiner.take(m.value))
            onSecureFrame(central, *frame);
        return;
    }
    if (wifiConfig) {
        onWifiConfigWrite(central, m.value);
        return;
    }
    if (m.characteristic == "2B11" && m_plus) {
        auto& joiner = m_peers[central].joiner;
        if (auto frame = joiner.take(m.value)) {
            // Frame types 14 and 15 carry upgrade frames, not plus frames.
            if (joiner.frameType() == 14 || joiner.frameType() == 15)
                onUpgradeFrame(central, *frame, joiner.frameType());
            else
                onPlusFrame(central, *frame, joiner.frameType());
        }
        return;
    }
    // Packets on 2B12 skip the joiner: one write is one packet.
    if (m.characteristic == "2B12" && (nodeBleType(m_record.family) == 2 || ((m_secure || m_plus) && m_olderOta))) {
        onBasePacket(central, m.value);
        return;
    }
    if (m.characteristic != "2B11" || nodeBleType(m_record.family) != 2)
        return;
    auto& joiner = m_peers[central].joiner;
    auto frame = joiner.take(m.value);
    if (!frame)
        return;
    if (joiner.frameType() == 14 || joiner.frameType() == 15)
        return onUpgradeFrame(central, *frame, joiner.frameType());
    if (auto decoded = nodeDecodeFrame(*frame))
        onFrame(central, *decoded);
}

// Runs one base command. Replies repeat the request's sequence number, while frames the node
// starts itself take the next m_sequence.
void Node::onFrame(const std::string& central, const NodeFrame& f)
{
    // Returning before the switch means a silenced command also changes no state.
    if (m_record.keepsSilentOn(f.command))
        return;
    switch (f.command) {
    case kNodeDeviceInfo: {
        // Five leading bytes, the last being the bound flag, then six random bytes. With the auth
        // key come 32 more, the 16 kept bytes padded with zeros: 43 bytes in all, or 11 without
        // it.
        Bytes info { 1, 0, 2, 0, std::uint8_t(m_bound ? 1 : 0) };
        Bytes random = baseRandom();
        info.insert(info.end(), random.begin(), random.end());
        // The auth key says nothing of the factory key, whose start pairs.
        if (!m_record.noAuthKey)
            for (std::size_t i = 0; i < 32; ++i)
                info.push_back(i < m_authKey.size() ? m_authKey[i] : 0);
        answer(central, f.sequence, f.command, info);
        break;
    }
    case kNodePair: {
        // The size test is needed because substr of a shorter key gives fewer than six characters,
        // and a body just as short would then match.
        bool ok = m_record.factoryKey.size() >= 6 && f.data == bytesFromString(m_record.factoryKey.substr(0, 6));
        answer(central, f.sequence, f.command, { std::uint8_t(ok ? 0 : 1) });
        if (ok && !m_bound) {
            m_bound = true;
            advertise();
        }
        break;
    }
    case kNodeQueryDps:
        // This answer is only a status, 2 when unbound. The points follow as a separate report
        // with its own sequence number.
        answer(central, f.sequence, f.command, { std::uint8_t(m_bound ? 0 : 2) });
        if (m_bound)
            report(central, allPoints());
        if (m_bound && m_record.asksTime)
            answer(central, ++m_sequence, kNodeTimeRequest, {});
        break;
    case kNodeTimeRequest:
        // The app's answer to the node's own request: nothing goes back.
        printTimeAnswer(f.data);
        break;
    case kNodePublishDps: {
        if (!m_bound) {
            answer(central, f.sequence, f.command, { 2 });
            break;
        }
        Bytes changed;
        bool ok = apply(f.data, changed);
        answer(central, f.sequence, f.command, { std::uint8_t(ok ? 0 : 1) });
        // After a failure `changed` may still hold the records ahead of the bad one, so it is
        // reported only on success.
        if (ok)
            report(central, changed);
        break;
    }
    case kNodeUpgradeStart:
        if (m_record.otaProtocol >= 3) {
            answer(central, f.sequence, f.command, newerStartAnswer(m_bound));
            break;
        }
        // Starting over drops the remains of an unfinished upgrade. An unbound node leaves it
        // closed, so onBasePacket ignores the packets that follow.
        m_baseUpgrade = BaseUpgrade {};
        m_baseUpgrade.open = m_bound;
        answer(central, f.sequence, f.command, { std::uint8_t(m_bound ? 0 : 1) });
        break;
    case kNodeUpgradeResult: {
        // On the newer road 0x0B is the resume offset, not the verdict ask.
        if (m_record.otaProtocol >= 3) {
            onNewerUpgradeCommand(central, f.command, f.data,
                [this, central, f](const Bytes& a) { answer(central, f.sequence, f.command, a); });
            break;
        }
        bool ok = m_baseUpgrade.open && m_baseUpgrade.ended && m_baseUpgrade.image.size() >= m_baseUpgrade.length
            && nodeCrc32(m_baseUpgrade.image, m_baseUpgrade.length) == m_baseUpgrade.crc;
        answer(central, f.sequence, f.command, { std::uint8_t(ok ? 0 : 1) });
        // Cleared whatever the verdict, so asking a second time answers 1.
        m_baseUpgrade = BaseUpgrade {};
        break;
    }
    case kNodeUnbind:
    case kNodeReset:
        answer(central, f.sequence, f.command, { 0 });
        // Both commands end the binding, but only reset restores the points. Advertising comes
        // last because its data is built from m_bound.
        m_bound = false;
        if (f.command == kNodeReset) {
            m_points[1].value = { 0 };
            m_points[2].value = { 0, 0, 0, 50 };
        }
        advertise();
        break;
    default:
        // False means the command is not an upgrade one either, and the node answers the single
        // byte 0xFF.
        if (!onNewerUpgradeCommand(central, f.command, f.data,
                [this, central, f](const Bytes& a) { answer(central, f.sequence, f.command, a); }))
            answer(central, f.sequence, f.command, { 0xFF });
    }
}

void Node::onBasePacket(const std::string& central, const Bytes& p)
{
    // The end packet has 16 bytes and a data packet 20; anything shorter is dropped without
    // closing the upgrade.
    if (!m_baseUpgrade.open || p.size() < 16)
        return;
    // A plus node judges the image itself and tells the app on its own.
    auto judged = [this] {
        return m_baseUpgrade.open && m_baseUpgrade.ended && m_baseUpgrade.image.size() >= m_baseUpgrade.length
            && nodeCrc32(m_baseUpgrade.image, m_baseUpgrade.length) == m_baseUpgrade.crc;
    };
    if (p[0] == 0xAA && p[1] == 0x55 && p[2] == 0xFF && p[3] == 0x00) {
        // aa 55 ff 00, count u16, length u32, CRC-32 u32, CRC-16
        std::uint16_t crc = nodeCrc16(p, 14);
        // The checksum covers the first 14 bytes, high byte first. A mismatch ignores the packet
        // but leaves the upgrade open.
        if (p[14] != (crc >> 8) || p[15] != (crc & 0xFF))
            return;
        // High byte first: 00 01 00 10 gives a length of 65552.
        m_baseUpgrade.length = (std::uint32_t(p[6]) << 24) | (std::uint32_t(p[7]) << 16) | (std::uint32_t(p[8]) << 8) | p[9];
        m_baseUpgrade.crc = (std::uint32_t(p[10]) << 24) | (std::uint32_t(p[11]) << 16) | (std::uint32_t(p[12]) << 8) | p[13];
        m_baseUpgrade.ended = true;
        // Other nodes stay quiet here and give their verdict when kNodeUpgradeResult asks for it.
        if (m_plus)
            plusOlderVerdict(central, judged());
        else if (m_secure)
            secureOlderVerdict(central, judged());
        return;
    }
    if (p.size() != 20)
        return;
    std::uint16_t number = std::uint16_t((p[0] << 8) | p[1]);
    std::uint16_t crc = nodeCrc16(p, 18);
    // Numbers must run from 0 without a gap or repeat: when 5 is expected, 6 or a second 4 closes
    // the upgrade, and later packets stop at the open test above.
    if (number != m_baseUpgrade.next || p[18] != (crc >> 8) || p[19] != (crc & 0xFF)) {
        // A lost or broken packet: the image will not check.
        m_baseUpgrade.open = false;
        if (m_plus)
            plusOlderVerdict(central, false);
        else if (m_secure)
            secureOlderVerdict(central, false);
        return;
    }
    // Each packet adds 16 bytes, the last one too, so a 20-byte image is stored as 32 and only its
    // announced length is checksummed.
    m_baseUpgrade.image.insert(m_baseUpgrade.image.end(), p.begin() + 2, p.begin() + 18);
    ++m_baseUpgrade.next;
}

// Edits a copy and moves it in at the end, so one bad record leaves every point as it was. A
// record is id, type, two-byte length and value: 02 02 00 04 00 00 00 64 sets point 2 to 100 and
// moves on by 8. An empty body succeeds and changes nothing.
bool Node::apply(const Bytes& klv, Bytes& changed)
{
    std::map<std::uint8_t, Point> next = m_points;
    std::size_t at = 0;
    while (at < klv.size()) {
        if (klv.size() - at < 4)
            return false;
        std::uint8_t id = klv[at];
        std::uint8_t type = klv[at + 1];
        std::size_t n = (std::size_t(klv[at + 2]) << 8) | klv[at + 3];
        // The header check above guarantees four bytes, so this subtraction cannot wrap.
        if (klv.size() - at - 4 < n || id == 0 || type > 5)
            return false;
        Bytes value(klv.begin() + std::ptrdiff_t(at + 4), klv.begin() + std::ptrdiff_t(at + 4 + n));
        // A known point keeps its type, while a new id adds a point. If an id comes twice, the
        // later value stays and both records land in `changed`.
        auto known = next.find(id);
        if (known != next.end() && known->second.type != type)
            return false;
        next[id] = { type, value };
        changed.insert(changed.end(), klv.begin() + std::ptrdiff_t(at), klv.begin() + std::ptrdiff_t(at + 4 + n));
        at += 4 + n;
    }
    m_points = std::move(next);
    return true;
}

// Writes the record layout that apply reads, in rising id order. The starting lamp gives 13 bytes,
// 5 for the switch and 8 for the brightness.
Bytes Node::allPoints() const
{
    Bytes out;
    for (const auto& [id, p] : m_points) {
        out.push_back(id);
        out.push_back(p.type);
        out.push_back(std::uint8_t(p.value.size() >> 8));
        out.push_back(std::uint8_t(p.value.size()));
        out.insert(out.end(), p.value.begin(), p.value.end());
    }
    return out;
}

void Node::answer(const std::string& central, std::uint16_t sequence, std::uint8_t command, Bytes data)
{
    // find, not operator[], so that answering a central that has left does not create a Peer for
    // it.
    auto peer = m_peers.find(central);
    if (peer == m_peers.end() || !peer->second.notifying)
        return;
    Bytes frame = nodeEncodeFrame({ sequence, command, std::move(data) });
    for (const Bytes& sub : nodeSplit(frame, 0, std::uint8_t(sequence)))
        send({ .type = JVAirType::Notify, .peer = central, .service = m_record.family.starts_with("secure") ? "1912" : "1910",
            .characteristic = "2B10", .value = sub });
}

void Node::printTimeAnswer(const Bytes& body) const
{
    std::printf("blenode time %s %s\n", m_record.uuid.c_str(), hexEncode(body).c_str());
    // Flushed at once so that a program reading this through a pipe gets the line without waiting
    // for the buffer to fill.
    std::fflush(stdout);
}

void Node::report(const std::string& central, const Bytes& klv)
{
    // A publish without records still gets its status, but no empty report follows.
    if (klv.empty())
        return;
    answer(central, ++m_sequence, kNodeReportDps, klv);
}

}
