/*
 * Plays several mesh nodes at once, each with its own socket to the simulated air, and moves two
 * kinds of input through them: air messages from a phone and MQTT commands for a gateway. The
 * caller polls the descriptors from fds() and passes the index of a ready one to readable(), which
 * feeds handle() or onGatewayCommand(). A phone must log in on the pair characteristic before its
 * commands count, because the session key made there opens commands and seals notifications. Both
 * roads end in apply(), which changes the target node and builds its answer, so a node behaves
 * alike whichever road is used. Pairing state, light state and links live in each Node, while
 * m_nodes keeps its size and order after construction.
 */
#include "tools/meshnode/MeshNode.h"

#include "platform/foundation/Hex.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

#include "platform/foundation/Base64.h"
#include "tools/bleair/AirSocket.h"

namespace meshnode {

namespace {

constexpr const char* kService = "00010203-0405-0607-0809-0A0B0C0D1910";
constexpr const char* kStatus = "00010203-0405-0607-0809-0A0B0C0D1911";
constexpr const char* kCommand = "00010203-0405-0607-0809-0A0B0C0D1912";
constexpr const char* kPair = "00010203-0405-0607-0809-0A0B0C0D1914";
constexpr const char* kFirmwarePackets = "00010203-0405-0607-0809-0A0B0C0D1913";
// These two are the standard Bluetooth numbers 180A (device information) and 2A26 (firmware
// revision string) written out as full UUIDs.
constexpr const char* kInfoService = "0000180a-0000-1000-8000-00805f9b34fb";
constexpr const char* kFirmware = "00002a26-0000-1000-8000-00805f9b34fb";
constexpr const char* kUnpaired = "out_of_mesh";

// Compares without regard to case, since UUID text may come in either case. The casts matter:
// toupper() is undefined for a negative char.
bool same(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Bytes randomBytes(std::size_t n)
{
    static std::random_device device;
    Bytes out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(std::uint8_t(device()));
    return out;
}

// Drops zero bytes wherever they stand, so a name padded with zeros to 16 bytes comes back at its
// own length, and an all-zero block gives an empty string.
std::string textOf(const Block& block)
{
    std::string out;
    for (std::uint8_t c : block)
        if (c)
            out.push_back(char(c));
    return out;
}

// Appends one advertising structure. The length byte counts the type as well as the data, so type
// 01 with the single byte 06 becomes 02 01 06.
void ad(Bytes& out, std::uint8_t type, const Bytes& data)
{
    out.push_back(std::uint8_t(data.size() + 1));
    out.push_back(type);
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

// Builds a record or returns nothing when a field that later code depends on can't be used.
// Optional fields that are absent or of the wrong type mostly keep their defaults.
std::optional<NodeRecord> NodeRecord::fromJSON(const Value& v)
{
    NodeRecord r;
    r.uuid = v["uuid"].stringValue();
    if (r.uuid.empty() || r.uuid.size() > 32)
        return std::nullopt;
    if (v["productId"].isString())
        r.productId = v["productId"].stringValue();
    // manufacturerData() copies exactly eight characters, so a shorter id is padded with spaces
    // and a longer one is cut.
    r.productId.resize(8, ' ');
    r.mac = std::uint32_t(std::strtoul(v["mac"].stringValue().c_str(), nullptr, 16));
    if (v.contains("type"))
        r.type = std::uint16_t(v["type"].intValue());
    // The number travels as one byte in frames and advertisements, so just the low eight bits are
    // kept: 257 becomes 1, and 256 becomes 0, which means unpaired.
    r.node = unsigned(v["node"].intValue()) & 0xFF;
    r.mesh = v["mesh"].stringValue();
    r.password = v["password"].stringValue();
    if (v["authKey"].isString())
        r.authKey = v["authKey"].stringValue();
    if (v["longTermKeyBases"].isString()) {
        auto bases = hexDecode(v["longTermKeyBases"].stringValue());
        if (!bases || bases->size() != 2)
            return std::nullopt;
        r.longTermKeyBases[0] = (*bases)[0];
        r.longTermKeyBases[1] = (*bases)[1];
    }
    // Other lengths leave the default, because the firmware read and manufacturerData() index both
    // characters without a check.
    if (v["version"].isString() && v["version"].stringValue().size() == 2)
        r.version = v["version"].stringValue();
    r.refuseAddress = v["refuseAddress"].boolValue();
    r.wrongProof = v["wrongProof"].boolValue();
    r.traceNetwork = v["traceNetwork"].boolValue();
    for (const auto& opcode : v["silent"].arrayValue()) {
        auto bytes = hexDecode(opcode.stringValue());
        if (!bytes || bytes->size() != 1)
            return std::nullopt;
        r.silent.insert((*bytes)[0]);
    }
    if (v["place"].isArray()) {
        // The default set holds one empty place, which must go first, or the node would also share
        // a place with nodes that name none.
        r.places.clear();
        for (const auto& p : v["place"].arrayValue())
            r.places.insert(p.stringValue());
        if (r.places.empty())
            return std::nullopt;
        r.place = v["place"].arrayValue().front().stringValue();
    } else {
        r.place = v["place"].stringValue();
        r.places = { r.place };
    }
    if (v.contains("inRange"))
        r.inRange = v["inRange"].boolValue();
    r.meshId = v["meshId"].stringValue();
    r.localKey = v["localKey"].stringValue();
    r.mqttUser = v["mqttUser"].stringValue();
    r.mqttPassword = v["mqttPassword"].stringValue();
    r.wifi = v["wifi"].boolValue();
    // Number 0 marks an unpaired node, so any mesh name or password given with it is dropped to
    // keep the three fields consistent.
    if (r.node == 0)
        r.mesh.clear(), r.password.clear();
    return r;
}

MeshWorld::MeshWorld(std::vector<NodeRecord> records, std::uint16_t airPort, Broker broker)
    : m_airPort(airPort)
    , m_broker(std::move(broker))
{
    for (auto& r : records) {
        Node node;
        node.record = std::move(r);
        m_nodes.push_back(std::move(node));
    }
}

// A descriptor is still -1 if start() stopped before reaching that node, hence the test.
MeshWorld::~MeshWorld()
{
    for (auto& node : m_nodes)
        if (node.fd >= 0)
            ::close(node.fd);
}

// Connects the nodes in order and stops at the first failure; the sockets opened until then stay
// with their nodes and are closed by the destructor. Hello goes out before the advertisement so
// that the link is introduced by its uuid first.
bool MeshWorld::start()
{
    for (auto& node : m_nodes) {
        node.fd = bleair::connectLoopback(m_airPort);
        if (node.fd < 0)
            return false;
        send(node, { .type = JVAirType::Hello, .peer = node.record.uuid });
        advertise(node);
        if (node.record.isGateway() && node.record.wifi)
            joinNetwork(node);
    }
    return true;
}

// The order is a contract with readable(): one air socket per node first, then one wake descriptor
// per linked gateway. A gateway may gain its link while the world runs, so the list can grow and
// must be fetched again before polling.
std::vector<int> MeshWorld::fds() const
{
    std::vector<int> out;
    for (const auto& node : m_nodes)
        out.push_back(node.fd);
    for (const auto& node : m_nodes)
        if (node.gateway)
            out.push_back(node.gateway->wakeFd());
    return out;
}

bool MeshWorld::readable(std::size_t index)
{
    if (index >= m_nodes.size()) {
        // Maps an index past the sockets to the k-th node that has a gateway link. With three
        // nodes, index 4 gives k = 1, the second such node. The count drops just for nodes with a
        // link, because the test on node.gateway comes first and cuts the expression short.
        std::size_t k = index - m_nodes.size();
        for (auto& node : m_nodes) {
            if (!node.gateway || k-- != 0)
                continue;
            for (const auto& command : node.gateway->take())
                onGatewayCommand(node, command);
            break;
        }
        // An index that matches no link is ignored and still counts as success; trouble on the
        // broker side doesn't end the world.
        return true;
    }
    Node& node = m_nodes.at(index);
    std::uint8_t buffer[4096];
    ssize_t n = ::recv(node.fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    // One recv() may end inside a message or bring several, so the decoder belongs to the node and
    // keeps its state between calls.
    for (const auto& m : node.decoder.append(buffer, std::size_t(n)))
        handle(node, m);
    return !node.decoder.failed();
}

void MeshWorld::send(Node& node, const JVAirLinkMessage& m)
{
    Bytes wire = JVAirLink::encode(m);
    if (!wire.empty())
        bleair::writeAll(node.fd, wire);
}

// Builds a fixed layout of 33 bytes: mac in 0-3, type in 12-13, node number in 15, product id in
// 17-24, version in 25-26 and a gateway mark in 27, with numbers high byte first and zeros
// elsewhere. It relies on fromJSON() for the lengths of productId and version.
Bytes MeshWorld::manufacturerData(const Node& node)
{
    const NodeRecord& r = node.record;
    Bytes m { std::uint8_t(r.mac >> 24), std::uint8_t(r.mac >> 16), std::uint8_t(r.mac >> 8), std::uint8_t(r.mac) };
    m.resize(12, 0);
    m.push_back(std::uint8_t(r.type >> 8));
    m.push_back(std::uint8_t(r.type));
    m.push_back(0);
    m.push_back(std::uint8_t(r.node));
    m.push_back(0);
    m.insert(m.end(), r.productId.begin(), r.productId.begin() + 8);
    m.push_back(std::uint8_t(r.version[0]));
    m.push_back(std::uint8_t(r.version[1]));
    m.push_back(r.type == 0x0108 ? 0x08 : 0x00);
    m.resize(33, 0);
    return m;
}

// Must be called again after a change to the mesh name, number or version, since the packet is a
// snapshot of the record.
void MeshWorld::advertise(Node& node)
{
    // Out of the phone's range: the phone never hears it.
    if (!node.record.inRange)
        return;
    Bytes data;
    ad(data, 0x01, { 0x06 });
    std::string name = node.record.node ? node.record.mesh : kUnpaired;
    ad(data, 0x09, Bytes(name.begin(), name.end()));
    ad(data, 0xFF, manufacturerData(node));
    send(node, { .type = JVAirType::Advertise, .value = data });
}

// An unpaired node belongs to no mesh, not even its own, so callers that mean the node itself too
// compare addresses first. Places must be shared directly: a node in A and one in B don't match
// just because a third stands in both.
bool MeshWorld::sameMesh(const Node& a, const Node& b) const
{
    return a.record.node && b.record.node && a.record.mesh == b.record.mesh && a.record.password == b.record.password
        && samePlace(a, b);
}

void MeshWorld::handle(Node& node, const JVAirLinkMessage& m)
{
    switch (m.type) {
    case JVAirType::Connected:
        // A new connection replaces whatever was stored for that central, so session, pending
        // answer and notification state start empty and the phone has to log in again.
        node.peers[m.peer] = Peer {};
        break;
    case JVAirType::Disconnect:
        node.peers.erase(m.peer);
        break;
    case JVAirType::Discover: {
        // The table reads service:characteristic/properties, with commas between characteristics
        // and a semicolon between services. The bare UUID in it must stay equal to
        // kFirmwarePackets, which the Write case matches on.
        std::string table = std::string(kService) + ":" + kStatus + "/nwW," + kCommand + "/wW,"
            + "00010203-0405-0607-0809-0A0B0C0D1913/W," + kPair + "/rwW;" + kInfoService + ":" + kFirmware + "/r";
        send(node, { .type = JVAirType::DiscoverRsp, .id = m.id, .peer = m.peer, .value = Bytes(table.begin(), table.end()) });
        break;
    }
    case JVAirType::Read: {
        Peer& peer = node.peers[m.peer];
        Bytes value;
        if (same(m.characteristic, kPair)) {
            // A read is noted once a network write has been traced, so login reads stay out of the
            // trace. It is noted before the mute test, so an unanswered read shows up as well.
            if (!peer.networkSteps.empty())
                peer.networkSteps += " r";
            if (peer.mute)
                break;
            value = peer.pairAnswer;
        }
        else if (same(m.characteristic, kFirmware))
            value = Bytes { std::uint8_t(node.record.version[0]), '.', std::uint8_t(node.record.version[1]) };
        send(node, { .type = JVAirType::ReadRsp, .id = m.id, .flags = 0, .peer = m.peer, .value = value });
        break;
    }
    case JVAirType::NotifyEnable:
        break;
    case JVAirType::Write: {
        // The acknowledgement says just that the write arrived. Whether a pair write was accepted
        // is learned by reading the pair characteristic afterwards.
        if (m.flags & 1)
            send(node, { .type = JVAirType::WriteRsp, .id = m.id, .flags = 0, .peer = m.peer });
        Peer& peer = node.peers[m.peer];
        if (same(m.characteristic, kPair)) {
            onPairWrite(node, peer, m.value);
        } else if (same(m.characteristic, kStatus)) {
            // Reports start with this write of 01 after login, not with NotifyEnable. The flag is
            // set before reportOnline(), because reportStatus() drops reports for a peer that
            // isn't notifying.
            if (peer.session && m.value == Bytes { 0x01 }) {
                peer.notifying = true;
                reportOnline(node, m.peer);
            }
        } else if (same(m.characteristic, kCommand)) {
            onCommand(node, m.peer, peer, m.value);
        } else if (same(m.characteristic, kFirmwarePackets) && peer.session) {
            // A finished image clears node.peers, which ends the life of the peer reference above,
            // so it must not be used after this call.
            onFirmware(node, m.value);
        }
        break;
    }
    case JVAirType::Sync:
        send(node, { .type = JVAirType::Sync, .id = m.id, .flags = 1, .peer = m.peer });
        break;
    default:
        break;
    }
}

namespace {

// A network written with another long-term key would leave the node unable
// to speak to the mesh: it refuses it.
Block expectedLongTermKey(const NodeRecord& record)
{
    Block key {};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = std::uint8_t(record.longTermKeyBases[i < 8 ? 0 : 1] + i);
    return key;
}

} // namespace

void MeshWorld::onPairWrite(Node& node, Peer& peer, const Bytes& value)
{
    // A silent step is taken; the read that asks how it went stays unanswered.
    peer.mute = !value.empty() && node.record.silent.contains(value[0]);
    // Login is the opcode 0C, eight random bytes and an eight-byte proof. An unpaired node checks
    // it against the name it advertises and its factory password, a paired one against its mesh.
    if (value.size() == 17 && value[0] == 0x0C) {
        peer.networkSteps.clear();
        std::string name = node.record.node ? node.record.mesh : kUnpaired;
        std::string password = node.record.node ? node.record.password : node.record.factoryPassword;
        Bytes random(value.begin() + 1, value.begin() + 9);
        std::string key(random.begin(), random.end());
        // Covers the random as well as the proof, because proof() returns both together.
        Bytes claimed(value.begin() + 1, value.end());
        // A proof over a random already used is a replay.
        if (node.seenRandoms.contains(key) || proof(name, password, random) != claimed) {
            // A refused login also ends any session this peer had, so later commands are dropped
            // until a login succeeds.
            peer.pairAnswer = { 0x0E };
            peer.session.reset();
            return;
        }
        // Kept per node and not per peer, so reconnecting doesn't make a random usable again. It
        // is stored just after a matching proof; failed attempts leave no entry.
        node.seenRandoms.insert(key);
        std::fprintf(stderr, "meshnode: %s logged in\n", node.record.uuid.c_str());
        Bytes mine = randomBytes(8);
        peer.pairAnswer = { 0x0D };
        Bytes own = proof(name, password, mine);
        if (node.record.wrongProof)
            own.back() ^= 0x01;
        peer.pairAnswer.insert(peer.pairAnswer.end(), own.begin(), own.end());
        // The key mixes the randoms of both sides, so each login gets a fresh one. The phone can
        // derive the same key after reading this node's answer.
        peer.session = sessionKey(name, password, random, mine);
        return;
    }
    // The remaining steps are 04 (mesh name), 05 (password) and 06 (long-term key), each an opcode
    // and a block sealed with the session key. Without a session they are ignored and the previous
    // answer stays readable.
    if (value.size() < 17 || !peer.session || value[0] < 4 || value[0] > 6)
        return;
    char step[4];
    std::snprintf(step, sizeof step, "%02x", value[0]);
    peer.networkSteps += (peer.networkSteps.empty() ? "" : " ") + std::string(step);
    // Runs before the key is checked, so the observer hears the steps of a refused network step
    // too.
    if (value[0] == 6 && node.record.traceNetwork && m_networkObserver)
        m_networkObserver(node.record.uuid, peer.networkSteps);
    Block sealed;
    std::memcpy(sealed.data(), value.data() + 1, 16);
    Block plain = decryptBlock(*peer.session, sealed);
    // Name and password are just set aside on the node. The record changes in step 06, and then in
    // one go, provided both texts are non-empty, an address was assigned by command E0 and the key
    // is the expected one. A half-finished pairing therefore leaves the old mesh in force.
    if (value[0] == 4)
        node.newName = textOf(plain);
    else if (value[0] == 5)
        node.newPassword = textOf(plain);
    else if (!node.newName.empty() && !node.newPassword.empty() && node.pendingNumber
        && plain == expectedLongTermKey(node.record)) {
        node.record.mesh = node.newName;
        node.record.password = node.newPassword;
        node.record.node = node.pendingNumber;
        peer.pairAnswer = { 0x07 };
        // The name has changed from the unpaired one to the mesh's, so the phone must see a new
        // packet. The current session goes on working, since its key was fixed at login.
        advertise(node);
    } else {
        peer.pairAnswer = { 0x0F };
    }
}

// Takes one packet: index (low byte first), data, then a CRC-16 over everything before it (low
// byte first). Exactly four bytes means no data, which marks the end of the image.
void MeshWorld::onFirmware(Node& node, const Bytes& packet)
{
    if (packet.size() < 4)
        return;
    unsigned index = packet[0] | unsigned(packet[1]) << 8;
    std::uint16_t crc = 0xFFFF;
    // Written as i + 2 < size so that the two CRC bytes are left out without subtracting from an
    // unsigned size.
    for (std::size_t i = 0; i + 2 < packet.size(); ++i) {
        crc ^= packet[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    bool good = (crc & 0xFF) == packet[packet.size() - 2] && (crc >> 8) == packet.back();
    // Index 0 starts a new image and forgets an earlier broken one. The checks below come after
    // this reset, so a damaged first packet still marks the new image.
    if (index == 0) {
        node.image.clear();
        node.nextPacket = 0;
        node.imageBroken = false;
    }
    // One bad or missing packet spoils the image until the next index 0. After 0, 1, 3 the flag
    // stays set even if 4 and 5 follow in order.
    if (!good || index != node.nextPacket)
        node.imageBroken = true;
    node.nextPacket = index + 1;
    if (packet.size() > 4) {
        node.image.insert(node.image.end(), packet.begin() + 2, packet.end() - 2);
        return;
    }
    // The end packet: a whole image restarts the node with the version its
    // last two bytes name; the restart drops its links.
    bool installed = !node.imageBroken && node.image.size() >= 2;
    if (installed)
        node.record.version = std::string { char(node.image[node.image.size() - 2]), char(node.image.back()) };
    node.image.clear();
    if (!installed)
        return;
    // Every central is told first, because clearing the map loses their names. With the peers go
    // their sessions, so the phone has to connect and log in again.
    for (const auto& [central, peer] : node.peers)
        send(node, { .type = JVAirType::Disconnect, .peer = central });
    node.peers.clear();
    advertise(node);
}

// Seals a frame for one logged-in central and sends it. The caller fills byte 3 (source) and bytes
// 7 to 19; bytes 0-2 and 5-6 are filled here. It needs a session but not the notifying flag, which
// lets pairing answers out before reports are turned on.
void MeshWorld::notify(Node& via, const std::string& central, Bytes frame)
{
    auto it = via.peers.find(central);
    if (it == via.peers.end() || !it->second.session)
        return;
    frame.resize(20, 0);
    // A 24-bit counter shared by all centrals of the node. The upper two bytes are kept from both
    // being zero: after FFFFFF comes 000000, which turns into 010100.
    via.sequence = (via.sequence + 1) & 0xFFFFFF;
    if ((via.sequence & 0xFFFF00) == 0)
        via.sequence |= 0x010100;
    // The sequence must be in the frame before the iv is built, since the iv takes frame bytes 0
    // to 4. Those bytes stay unencrypted, so the receiver can rebuild it.
    frame[0] = std::uint8_t(via.sequence >> 16), frame[1] = std::uint8_t(via.sequence >> 8), frame[2] = std::uint8_t(via.sequence);
    std::uint32_t mac = via.record.mac;
    std::uint8_t iv[8] = { std::uint8_t(mac >> 24), std::uint8_t(mac >> 16), std::uint8_t(mac >> 8), frame[0], frame[1], frame[2],
        frame[3], frame[4] };
    seal(*it->second.session, iv, frame.data() + 5, frame.data() + 7, 13);
    send(via, { .type = JVAirType::Notify, .peer = central, .service = kService, .characteristic = kStatus, .value = frame });
}

void MeshWorld::reportStatus(Node& via, const std::string& central, const Node& target)
{
    auto it = via.peers.find(central);
    if (it == via.peers.end() || !it->second.notifying)
        return;
    notify(via, central, statusFrame(target));
}

void MeshWorld::reportOnline(Node& via, const std::string& central)
{
    std::vector<const Node*> members;
    // The node itself is added by address, because sameMesh() is false for an unpaired node even
    // against itself.
    for (const auto& other : m_nodes)
        if (&other == &via || sameMesh(via, other))
            members.push_back(&other);
    // Each frame has room for two members, at bytes 10 and 14. Three members take two frames, the
    // second with its last slot left zero.
    for (std::size_t i = 0; i < members.size(); i += 2) {
        Bytes frame(20, 0);
        frame[3] = std::uint8_t(via.record.node);
        frame[7] = 0xDC;
        for (std::size_t k = 0; k < 2 && i + k < members.size(); ++k) {
            const Node& m = *members[i + k];
            std::size_t at = 10 + k * 4;
            frame[at] = std::uint8_t(m.record.node);
            frame[at + 1] = 1;
            frame[at + 2] = m.on ? std::max<std::uint8_t>(m.brightness, 1) : 0;
        }
        notify(via, central, frame);
    }
    for (const auto* m : members)
        reportStatus(via, central, *m);
}

// Opens a phone's frame and either handles it here or relays it. Once opened, bytes 5-6 hold the
// destination, 7 the opcode and 10 to 19 the parameters. The frame is taken by value because it is
// decrypted in place.
void MeshWorld::onCommand(Node& node, const std::string& central, Peer& peer, Bytes frame)
{
    if (!peer.session || frame.size() != 20)
        return;
    // This iv differs from the one in notify(): it uses all four mac bytes, a fixed 01 and the
    // three sequence bytes.
    std::uint32_t mac = node.record.mac;
    std::uint8_t iv[8] = { std::uint8_t(mac >> 24), std::uint8_t(mac >> 16), std::uint8_t(mac >> 8), std::uint8_t(mac), 0x01,
        frame[0], frame[1], frame[2] };
    std::uint8_t expected[2] = { frame[3], frame[4] };
    if (!open(*peer.session, iv, expected, frame.data() + 5, 15))
        return;
    // A node number sits in the first of the two bytes, so node 5 is written 05 00 and reads here
    // as 0500.
    std::uint16_t destination = std::uint16_t(frame[5] << 8 | frame[6]);
    std::uint8_t opcode = frame[7];
    std::fprintf(stderr, "meshnode: %s relays opcode %02x to %04x\n", node.record.uuid.c_str(), opcode, destination);
    // A gateway's Wi-Fi: to the gateway itself, by its number or 0.
    if (opcode == 0xF0 && (destination == 0 || (frame[6] == 0 && frame[5] == node.record.node))) {
        if (node.record.isGateway())
            onWifiChunk(node, frame.data() + 10);
        return;
    }
    // Pairing commands go to the node itself (address 0).
    if (destination == 0) {
        if (node.record.silent.contains(opcode))
            return;
        if (opcode == 0xCF) {
            const NodeRecord& r = node.record;
            // The payload is total length, key length, key, uuid length, uuid. The leading 0 holds
            // the place of the total, which counts itself and is filled in once the size is known.
            Bytes data { 0, std::uint8_t(r.authKey.size()) };
            data.insert(data.end(), r.authKey.begin(), r.authKey.end());
            data.push_back(std::uint8_t(r.uuid.size()));
            data.insert(data.end(), r.uuid.begin(), r.uuid.end());
            data[0] = std::uint8_t(data.size());
            // Cuts the payload into chunks of up to seven bytes, the last marked FF in place of
            // its index. A 16-character key and a 16-character uuid make 35 bytes, so five chunks
            // marked 0, 1, 2, 3 and FF.
            for (std::size_t at = 0, index = 0; at < data.size(); at += 7, ++index) {
                std::size_t n = std::min<std::size_t>(7, data.size() - at);
                std::uint8_t mark = at + n >= data.size() ? 0xFF : std::uint8_t(index);
                Bytes chunk(20, 0);
                chunk[7] = 0xDF;
                chunk[10] = mark;
                chunk[11] = std::uint8_t(n);
                // The checksum is the low byte of mark, length and data added up. With seven data
                // bytes it lands on byte 19, the last of the frame.
                unsigned sum = mark + n;
                for (std::size_t i = 0; i < n; ++i)
                    sum += chunk[12 + i] = data[at + i];
                chunk[12 + n] = std::uint8_t(sum);
                notify(node, central, chunk);
            }
        } else if (opcode == 0xE0) {
            unsigned number = frame[10];
            // Remembered, not applied: the node takes this number when network step 06 succeeds.
            // The answer below shows another number if the record asks for a refusal, but the
            // requested one is stored either way.
            node.pendingNumber = number;
            Bytes answer(20, 0);
            answer[3] = std::uint8_t(number);
            answer[7] = 0xE1;
            answer[10] = std::uint8_t(node.record.refuseAddress ? number + 1 : number);
            notify(node, central, answer);
        }
        return;
    }
    // Every paired node the frame addresses gets it, the relaying node included, and each answer
    // goes back through the relaying node to the phone that asked.
    for (auto& target : m_nodes) {
        if ((&target != &node && !sameMesh(node, target)) || !target.record.node || !addressed(target, frame))
            continue;
        auto answer = apply(target, frame);
        if (!answer)
            continue;
        // Status answers depend on the phone having turned reports on; other answers, such as
        // those about groups, are sent to any logged-in phone.
        if ((*answer)[7] == 0xDB)
            reportStatus(node, central, target);
        else
            notify(node, central, *answer);
    }
}

Bytes MeshWorld::statusFrame(const Node& target)
{
    Bytes frame(20, 0);
    frame[3] = std::uint8_t(target.record.node);
    frame[7] = 0xDB;
    frame[8] = std::uint8_t(target.record.type >> 8), frame[9] = std::uint8_t(target.record.type);
    frame[10] = target.r, frame[11] = target.g, frame[12] = target.b, frame[13] = target.warm, frame[14] = target.cool;
    // A lamp that is on reports at least 1, because 0 in this byte means off.
    frame[15] = target.on ? std::max<std::uint8_t>(target.brightness, 1) : 0;
    frame[17] = target.colour ? 0xE0 : 0x00;
    return frame;
}

std::optional<Bytes> MeshWorld::apply(Node& target, const Bytes& frame)
{
    const std::uint8_t* p = frame.data() + 10;
    // A group answer names the node and carries the any-category code.
    auto groupAnswer = [&](std::uint8_t opcode) {
        Bytes answer(20, 0);
        answer[3] = std::uint8_t(target.record.node);
        answer[7] = opcode;
        answer[8] = 0xFF, answer[9] = 0xFF;
        return answer;
    };
    switch (frame[7]) {
    case 0xD0:
        target.on = p[0] != 0;
        // Setting a level of 0 turns the light off and stores 0, so a later plain "on" would have
        // no level to return to and takes 255.
        if (target.on && !target.brightness)
            target.brightness = 255;
        break;
    case 0xE2:
        if (p[0] == 0x09) {
            // Parameter byte 8 tells which values count; the others keep their state. For example
            // 84 sets red and brightness and leaves the rest alone.
            std::uint8_t valid = p[8];
            if (valid & 0x80) target.r = p[1];
            if (valid & 0x40) target.g = p[2];
            if (valid & 0x20) target.b = p[3];
            if (valid & 0x10) target.warm = p[4];
            if (valid & 0x08) target.cool = p[5];
            if (valid & 0x04) {
                target.brightness = p[6];
                target.on = p[6] != 0;
            }
            // Any of red, green or blue selects colour mode, any of the two whites selects white
            // mode. If both kinds are present white wins, since it is tested last.
            if (valid & 0xE0)
                target.colour = true;
            if (valid & 0x18)
                target.colour = false;
        } else if (p[0] == 0x0A) {
            target.colour = p[1] == 0x01;
        }
        break;
    case 0xD7: {
        // Low byte first here, unlike the members question below: the bytes 01 80 name group 8001.
        std::uint16_t group = std::uint16_t(p[1] | p[2] << 8);
        if (p[0])
            target.groups.insert(group);
        else
            target.groups.erase(group);
        Bytes answer = groupAnswer(0xD4);
        answer[10] = 0xFF;
        answer[11] = 0x01;
        return answer;
    }
    case 0xE0: {
        // Members of a group: one answer per member, the node's address
        // (n × 256) and the group, low bytes first.
        std::uint16_t group = std::uint16_t(p[2] << 8 | p[3]);
        // FF FF marks the members question. The address step shares this opcode, but onCommand()
        // handles that one itself for destination 0. Nodes outside the group stay silent, so the
        // asker hears just from members.
        if (p[0] != 0xFF || p[1] != 0xFF || !target.groups.contains(group))
            return std::nullopt;
        Bytes answer = groupAnswer(0xE1);
        answer[10] = 0x00, answer[11] = std::uint8_t(target.record.node);
        answer[12] = std::uint8_t(group), answer[13] = std::uint8_t(group >> 8);
        return answer;
    }
    case 0xE3:
        // Back to unpaired. The record is cleared before advertising so that the packet carries
        // the unpaired name, and there is no answer because the node has no number left to sign it
        // with.
        target.record.node = 0;
        target.record.mesh.clear();
        target.record.password.clear();
        target.groups.clear();
        advertise(target);
        return std::nullopt;
    // A pure question: nothing changes, and the status frame below is the answer.
    case 0xDA:
        break;
    default:
        return std::nullopt;
    }
    return statusFrame(target);
}

bool MeshWorld::addressed(const Node& target, const Bytes& frame)
{
    // The same two bytes are read both ways: high byte first for the broadcast test, low byte
    // first for a group. A second byte of 00 means a node and one from 80 up a group, so 05 00 is
    // node 5 and 01 80 is group 8001.
    std::uint16_t destination = std::uint16_t(frame[5] << 8 | frame[6]);
    std::uint16_t group = std::uint16_t(frame[5] | frame[6] << 8);
    // A members question names its group high byte first; each node of
    // the mesh answers for itself.
    bool membersQuestion = frame[7] == 0xE0 && frame[10] == 0xFF && frame[11] == 0xFF;
    return destination == 0xFFFF || membersQuestion || (frame[6] == 0 && frame[5] == target.record.node)
        || (frame[6] >= 0x80 && target.groups.contains(group));
}

// Collects a gateway's Wi-Fi settings from chunks of index, length, up to seven bytes and a
// checksum. The pointer must have ten readable bytes behind it, as frame byte 10 onwards does.
void MeshWorld::onWifiChunk(Node& node, const std::uint8_t* chunk)
{
    std::uint8_t index = chunk[0], n = chunk[1];
    unsigned sum = index + n;
    for (unsigned i = 0; i < n && i < 7; ++i)
        sum += chunk[2 + i];
    bool last = index == 0xFF;
    // Chunks come in order from 0; a bad one drops what came so far.
    if (n == 0 || n > 7 || std::uint8_t(sum) != chunk[2 + n] || (!last && index != node.wifiNext)
        || (last ? n > 7 : n != 7)) {
        // The length test stands first in the condition, so the checksum is looked up inside the
        // chunk. The last chunk carries FF and no position, so a chunk lost just before it is
        // noticed later, by the total length.
        node.wifiPayload.clear();
        node.wifiNext = 0;
        return;
    }
    if (index == 0)
        node.wifiPayload.clear();
    node.wifiPayload.insert(node.wifiPayload.end(), chunk + 2, chunk + 2 + n);
    node.wifiNext = index + 1;
    // Bounds what a sender can pile up; going over it means starting again from index 0.
    if (node.wifiPayload.size() > 100) {
        node.wifiPayload.clear();
        node.wifiNext = 0;
        return;
    }
    if (!last)
        return;
    Bytes p = std::exchange(node.wifiPayload, {});
    node.wifiNext = 0;
    // [total][s][ssid][p][password][t][token]
    std::size_t at = 1;
    // Reads three texts, each behind its length byte. The texts "ab", "c" and "d" arrive as 08 02
    // a b 01 c 01 d, where 08 counts the whole payload including itself. Each length is checked
    // against what remains before it is used.
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) {
        if (at >= p.size() || at + 1 + p[at] > p.size())
            return;
        texts.emplace_back(p.begin() + long(at) + 1, p.begin() + long(at) + 1 + p[at]);
        at += 1 + p[at];
    }
    if (p.empty() || p[0] != p.size() || at != p.size())
        return;
    if (m_wifiObserver)
        m_wifiObserver(node.record.uuid, Value::dict({ { "ssid", texts[0] }, { "password", texts[1] }, { "token", texts[2] } }));
    node.record.wifi = true;
    joinNetwork(node);
}

// Reports each gateway once. The exchange comes last in the condition, so the flag is set just
// when the link is really ready; placed earlier it would swallow the later announcement.
std::vector<std::string> MeshWorld::newlyReadyGateways()
{
    std::vector<std::string> out;
    for (auto& node : m_nodes)
        if (node.gateway && node.gateway->isReady() && !std::exchange(node.gatewayAnnounced, true))
            out.push_back(node.record.uuid);
    return out;
}

// Does nothing if a link exists, no broker port is set (the default 0) or the mesh id or key is
// missing. New Wi-Fi settings therefore don't replace a running link.
void MeshWorld::joinNetwork(Node& node)
{
    if (node.gateway || m_broker.port <= 0 || node.record.meshId.empty() || node.record.localKey.empty())
        return;
    MeshGatewayLink::Options options;
    options.host = m_broker.host;
    options.port = m_broker.port;
    options.caFile = m_broker.caFile;
    options.user = node.record.mqttUser;
    options.password = node.record.mqttPassword;
    options.meshId = node.record.meshId;
    options.localKey = node.record.localKey;
    node.gateway = std::make_unique<MeshGatewayLink>(options);
    // A link that failed to start is dropped, so fds() doesn't list it and later Wi-Fi settings
    // can try again.
    if (!node.gateway->start())
        node.gateway.reset();
}

// Needs a live gateway link, which holds for calls from onGatewayCommand(), as that one is fed by
// the link. The node is named by two hex digits, so number 26 is published as "1a".
void MeshWorld::reportToGateway(Node& gateway, const Node& target)
{
    char cid[8];
    std::snprintf(cid, sizeof cid, "%02x", target.record.node);
    (void)gateway.gateway->publish(4, Value::dict({ { "devId", gateway.record.meshId }, { "cid", cid },
        { "dps", Value::dict({ { "1", target.on }, { "3", std::int64_t(target.on ? std::max<std::uint8_t>(target.brightness, 1) : 0) } }) } }));
}

// Any node of the target's mesh may hold the phone's connection, so all of them are searched and
// each notifying central is told.
void MeshWorld::reportOverBluetooth(const Node& target)
{
    for (auto& via : m_nodes) {
        if (&via != &target && !sameMesh(via, target))
            continue;
        for (const auto& [central, peer] : via.peers)
            if (peer.notifying)
                reportStatus(via, central, target);
    }
}

void MeshWorld::onGatewayCommand(Node& gateway, const MeshGatewayLink::Command& command)
{
    const Value& body = command.body;
    std::fprintf(stderr, "meshnode: gateway %s heard protocol %lld\n", gateway.record.uuid.c_str(),
        static_cast<long long>(command.protocol));
    // Selects the nodes a gateway may act on: others of its mesh and place, never itself or
    // another gateway. The pointers stay valid because m_nodes isn't resized.
    auto members = [&](auto&& wanted) {
        std::vector<Node*> out;
        for (auto& target : m_nodes)
            if (&target != &gateway && sameMesh(gateway, target) && !target.record.isGateway() && wanted(target))
                out.push_back(&target);
        return out;
    };
    if (command.protocol == 5 || command.protocol == 24) {
        // Protocol 5 changes nodes, chosen by ctype: 1 for all, 2 for a group, otherwise one node
        // number. Protocol 24 just asks for the state of one node. Ids are hex text, so "1a" is
        // node 26.
        std::string cid = command.protocol == 5 ? body["cid"].stringValue() : body["devId"].stringValue();
        unsigned number = unsigned(std::strtoul(cid.c_str(), nullptr, 16));
        std::int64_t ctype = body["ctype"].intValue();
        auto targets = members([&](const Node& t) {
            if (command.protocol == 5 && ctype == 1)
                return true;
            if (command.protocol == 5 && ctype == 2)
                return t.groups.contains(std::uint16_t(number));
            return t.record.node == number;
        });
        const Value& dps = body["dps"];
        for (Node* target : targets) {
            if (command.protocol == 5) {
                // The gateway speaks the same frames to its nodes as the phone.
                if (dps.contains("1")) {
                    // On/off is applied before the levels, so a brightness in the same message has
                    // the last word: "1" false with "3" at 128 leaves the lamp on.
                    Bytes frame(20, 0);
                    frame[7] = 0xD0;
                    frame[10] = dps["1"].boolValue() ? 1 : 0;
                    (void)apply(*target, frame);
                }
                Bytes colour(20, 0);
                colour[7] = 0xE2;
                colour[10] = 0x09;
                // The order of this table fixes the byte each value lands on and must match how
                // apply() reads opcode E2. For "101" at 300 and "3" at 128, byte 11 becomes 255,
                // byte 16 becomes 128 and byte 18 becomes 84.
                const std::pair<const char*, std::uint8_t> fields[] = { { "101", 0x80 }, { "102", 0x40 }, { "103", 0x20 },
                    { "104", 0x10 }, { "105", 0x08 }, { "3", 0x04 } };
                for (std::size_t i = 0; i < std::size(fields); ++i)
                    if (dps.contains(fields[i].first)) {
                        // Clamped before narrowing, or 300 would wrap round to 44.
                        colour[11 + i] = std::uint8_t(std::clamp<std::int64_t>(dps[fields[i].first].intValue(), 0, 255));
                        colour[18] |= fields[i].second;
                    }
                if (colour[18])
                    (void)apply(*target, colour);
                reportOverBluetooth(*target);
            }
            reportToGateway(gateway, *target);
        }
        return;
    }
    if (command.protocol == 28) {
        auto raw = base64Decode(body["raw"].stringValue());
        // The raw bytes fill the frame from byte 5, so they need at least a destination and an
        // opcode and can't exceed the 15 bytes left. Parameters that aren't given stay zero.
        if (!raw || raw->size() < 3 || raw->size() > 15)
            return;
        Bytes frame(20, 0);
        std::copy(raw->begin(), raw->end(), frame.begin() + 5);
        for (Node* target : members([&](const Node& t) { return addressed(t, frame); })) {
            // Each node answers as it would on the air; the gateway hands
            // the answer on as a raw report: source, opcode, vendor, ten
            // parameters.
            auto answer = apply(*target, frame);
            if (!answer)
                continue;
            // The phone may be watching the same node, so a status answer goes out over Bluetooth
            // as well as in the raw report.
            if ((*answer)[7] == 0xDB)
                reportOverBluetooth(*target);
            Bytes report { (*answer)[3], 0 };
            // Thirteen bytes from the opcode on, after the source and a zero, make a report of 15.
            report.insert(report.end(), answer->begin() + 7, answer->end());
            (void)gateway.gateway->publish(29, Value::dict({ { "raw", base64Encode(report) } }));
        }
    }
}

}
