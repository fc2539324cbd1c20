// A secure node's commands (docs/protocols.md 43.2): it answers under the
// kind the request came under, pairs with the first six characters of its
// factory key, and reports its points under the session key.

#include <cstdio>

#include "platform/foundation/Value.h"
#include "tools/bleair/Node.h"

namespace bleair {

namespace {

// Dispatches the opened frames of a secure connection and builds the replies. onSecureFrame opens
// a frame through the peer's session, acts on its command and replies through secureAnswer, which
// seals, splits and notifies. Pairing is kept in two places: peer.paired belongs to the connection
// and gates the point commands, while m_bound and m_devId belong to the node and show in its
// device information. Information, pairing, key 1 unbinding and Wi-Fi credentials are handled
// before the pairing check; the firmware commands make their own.
constexpr std::uint16_t kSecInfo = 0;
constexpr std::uint16_t kSecPair = 1;
constexpr std::uint16_t kSecDps = 2;
constexpr std::uint16_t kSecAllDps = 3;
constexpr std::uint16_t kSecUnbind = 5;
constexpr std::uint16_t kSecReset = 6;
constexpr std::uint16_t kSecUnbindKey1 = 20;
constexpr std::uint16_t kSecWifi = 33;
constexpr std::uint16_t kSecNetworkError = 34;
constexpr std::uint16_t kSecReport = 0x8001;
constexpr std::uint16_t kSecTimeCalendar = 0x8012;

// Leaves absent parts zero and ignores extra ones: with count 2, "3.10" gives 3, 10 and "3" gives
// 3, 0.
Bytes nodeVersion(const std::string& dotted, std::size_t count)
{
    Bytes out(count, 0);
    std::size_t part = 0, at = 0;
    while (part < count) {
        std::size_t dot = dotted.find('.', at);
        out[part++] = std::uint8_t(std::atoi(dotted.substr(at, dot == std::string::npos ? std::string::npos : dot - at).c_str()));
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return out;
}

} // namespace

// The caller must have checked that peer.secure is set. Fields are appended in wire order, so a
// new one moves all that follow.
Bytes Node::secureDeviceInfo(const Peer& peer) const
{
    Bytes out { 1, 0 };
    Bytes pv = nodeVersion(m_record.pv, 2);
    out.insert(out.end(), pv.begin(), pv.end());
    out.push_back(0x01); // flag 0: encryption type 1; family bit
    out.push_back(m_bound ? 1 : 0);
    out.insert(out.end(), peer.secure->random().begin(), peer.secure->random().end());
    out.insert(out.end(), { 1, 0 });
    Bytes auth = peer.secure->shownAuthKey();
    out.insert(out.end(), auth.begin(), auth.end());
    // atoi stops at the dot, so "3.3" counts as 3 and gets the longer answer.
    if (std::atoi(m_record.pv.c_str()) >= 3) {
        out.insert(out.end(), { 1, 0, 0, 1, 0, 0, 0, 0, 0 });
        Bytes id(m_devId.begin(), m_devId.end());
        // resize both pads and cuts, so the field stays 22 bytes even when m_devId is empty after
        // an unbind.
        id.resize(22, 0);
        out.insert(out.end(), id.begin(), id.end());
        out.insert(out.end(), { 0, 0, 0, 0, 0, 0 });
    }
    return out;
}

// Sends nothing when the central is unknown, has not subscribed or has no session, or when sealing
// yields nothing. Callers get no sign of it, so their state changes go ahead regardless.
void Node::secureAnswer(const std::string& central, std::uint16_t command, const Bytes& data, int kind)
{
    auto peer = m_peers.find(central);
    if (peer == m_peers.end() || !peer->second.notifying || !peer->second.secure)
        return;
    Bytes sealed = peer->second.secure->seal(command, data, kind);
    if (sealed.empty())
        return;
    for (const Bytes& sub : nodeSplit(sealed, 0, 0))
        send({ .type = JVAirType::Notify, .peer = central, .service = "1912", .characteristic = "2B10", .value = sub });
}

void Node::onSecureFrame(const std::string& central, const Bytes& sealed)
{
    auto it = m_peers.find(central);
    if (it == m_peers.end() || !it->second.secure)
        return;
    Peer& peer = it->second;
    auto f = peer.secure->open(sealed);
    // A command the record keeps silent on stops here, before the node acts on it, so it has no
    // effect besides the missing reply.
    if (!f || m_record.keepsSilentOn(f->command))
        return;
    const std::string password = m_record.factoryKey.substr(0, std::min<std::size_t>(6, m_record.factoryKey.size()));
    switch (f->command) {
    case kSecInfo:
        secureAnswer(central, f->command, m_record.emptyDeviceInfo ? Bytes {} : secureDeviceInfo(peer), f->kind);
        // A rejected Wi-Fi password is remembered by the kSecWifi case and told here, after the
        // next information answer; clearing it keeps it from being repeated.
        if (m_networkError) {
            secureAnswer(central, kSecNetworkError, { m_networkError }, 2);
            m_networkError = 0;
        }
        return;
    case kSecPair: {
        // [uuid][password][device id, zero-filled to 44 bytes from 3.0]
        Bytes uuid(m_record.uuid.begin(), m_record.uuid.end());
        // The size test comes first because the comparisons read that far into the data. With a
        // 16-byte uuid the frame needs 22 bytes, and the device id starts at byte 22.
        bool ok = password.size() == 6 && f->data.size() >= uuid.size() + 6
            && std::equal(uuid.begin(), uuid.end(), f->data.begin())
            && std::equal(password.begin(), password.end(), f->data.begin() + std::ptrdiff_t(uuid.size()));
        if (ok) {
            std::string id;
            for (std::size_t i = uuid.size() + 6; i < f->data.size() && f->data[i] != 0; ++i)
                id.push_back(char(f->data[i]));
            // An empty id, from a short frame or a leading zero, keeps the one the node already
            // has.
            if (!id.empty())
                m_devId = id;
            peer.paired = true;
        }
        secureAnswer(central, f->command, { std::uint8_t(ok ? 0x00 : 0x01) }, f->kind);
        if (ok && !m_bound) {
            m_bound = true;
            advertise();
        }
        return;
    }
    case kSecUnbindKey1:
        // Only under key 1, which the cloud gives for a device it reports free.
        if (f->kind != 1)
            return;
        secureAnswer(central, f->command, { 0x00 }, f->kind);
        m_bound = false;
        m_devId.clear();
        advertise();
        return;
    case kSecWifi: {
        Bytes text = f->data;
        while (!text.empty() && text.back() == 0)
            text.pop_back();
        auto json = Value::fromJSON(std::string(text.begin(), text.end()));
        bool ok = json && (*json)["ssid"].isString() && !(*json)["ssid"].stringValue().empty()
            && (*json)["token"].isString() && !(*json)["token"].stringValue().empty();
        if (ok) {
            m_credentials = json->toJSON();
            // A wrong password still gets the 0x00 reply below; the failure waits in
            // m_networkError for the next information request. An empty wifiPassword in the record
            // accepts any password.
            if (!m_record.wifiPassword.empty() && (*json)["pwd"].stringValue() != m_record.wifiPassword) {
                m_networkError = m_record.wrongPasswordReport;
            } else {
                // The network would take it: a test plays the joining and the activation.
                std::printf("blenode wifi %s %s\n", m_record.uuid.c_str(), m_credentials.c_str());
                std::fflush(stdout);
            }
        }
        secureAnswer(central, f->command, { std::uint8_t(ok ? 0x00 : 0x01) }, f->kind);
        return;
    }
    case kSecNetworkError:
        return;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        if (!peer.paired)
            return secureAnswer(central, f->command, { 0x01 }, f->kind);
        return onSecureOta(central, *f);
    default:
        break;
    }
    // From here on the connection must have paired, so an unknown command gets 0x02 before pairing
    // and 0xFF after it.
    if (!peer.paired) {
        secureAnswer(central, f->command, { 0x02 }, f->kind);
        return;
    }
    switch (f->command) {
    case kSecDps: {
        Bytes changed;
        bool ok = apply(f->data, changed);
        secureAnswer(central, f->command, { std::uint8_t(ok ? 0x00 : 0x01) }, f->kind);
        if (ok && !changed.empty())
            secureAnswer(central, kSecReport, changed, 5);
        return;
    }
    case kSecAllDps:
        secureAnswer(central, f->command, { 0x00 }, f->kind);
        secureAnswer(central, kSecReport, allPoints(), 5);
        if (m_record.asksTime)
            secureAnswer(central, kSecTimeCalendar, {}, 5);
        return;
    case kSecTimeCalendar:
        printTimeAnswer(f->data);
        return;
    case kSecUnbind:
    case kSecReset:
        // The session stays open after this, but with peer.paired false the point commands get
        // 0x02 until the central pairs again.
        secureAnswer(central, f->command, { 0x00 }, f->kind);
        m_bound = false;
        m_devId.clear();
        peer.paired = false;
        if (f->command == kSecReset) {
            m_points[1].value = { 0 };
            m_points[2].value = { 0, 0, 0, 50 };
        }
        advertise();
        return;
    default:
        secureAnswer(central, f->command, { 0xFF }, f->kind);
    }
}

}
