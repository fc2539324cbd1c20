// The plus family's commands as a node answers them (docs/protocols.md
// 54): device information, pair (the uuid, then the login key; 00 taken,
// 01 refused), data points and their reports, the query of all points and
// the reset. Answers go under the kind of the request, reports under the
// frame key.

#include "tools/bleair/Node.h"

namespace bleair {

namespace {

constexpr std::uint8_t kPlusDeviceInfo = 0;
constexpr std::uint8_t kPlusPair = 1;
constexpr std::uint8_t kPlusPublishDps = 2;
constexpr std::uint8_t kPlusQueryDps = 4;
constexpr std::uint8_t kPlusReset = 6;
constexpr std::uint8_t kPlusReport = 7;
constexpr std::uint8_t kPlusTimeRequest = 0x12;
constexpr int kPlusFrameKey = 5;

} // namespace

void Node::plusAnswer(const std::string& central, std::uint8_t command, const Bytes& data, int kind)
{
    auto peer = m_peers.find(central);
    if (peer == m_peers.end() || !peer->second.notifying || !peer->second.plus)
        return;
    auto sealed = peer->second.plus->seal(command, data, kind);
    if (!sealed)
        return;
    for (const Bytes& sub : nodeSplit(*sealed, std::uint8_t(kind), 0))
        send({ .type = JVAirType::Notify, .peer = central, .service = "1910", .characteristic = "2B10", .value = sub });
}

void Node::onPlusFrame(const std::string& central, const Bytes& sealed, int kind)
{
    auto& peer = m_peers[central];
    if (!peer.plus)
        return;
    auto f = peer.plus->open(sealed, kind);
    if (!f || m_record.keepsSilentOn(f->command))
        return;
    std::string password = m_record.factoryKey.substr(0, std::min<std::size_t>(6, m_record.factoryKey.size()));
    if (onPlusOta(central, f->command, f->data, kind))
        return;
    switch (f->command) {
    case kPlusDeviceInfo: {
        int major = std::atoi(m_record.pv.c_str());
        auto dot = m_record.pv.find('.');
        int minor = dot == std::string::npos ? 0 : std::atoi(m_record.pv.c_str() + dot + 1);
        Bytes info { 1, 0, std::uint8_t(major), std::uint8_t(minor), std::uint8_t(m_bound ? 1 : 0) };
        const Bytes& random = peer.plus->random();
        info.insert(info.end(), random.begin(), random.end());
        if (!m_record.noAuthKey) {
            Bytes auth = peer.plus->shownAuthKey();
            info.insert(info.end(), auth.begin(), auth.end());
        }
        plusAnswer(central, f->command, m_record.emptyDeviceInfo ? Bytes {} : info, kind);
        break;
    }
    case kPlusPair: {
        Bytes expected = bytesFromString(m_record.uuid + password);
        bool ok = password.size() == 6 && f->data == expected;
        plusAnswer(central, f->command, { std::uint8_t(ok ? 0 : 1) }, kind);
        if (ok) {
            peer.paired = true;
            if (!m_bound) {
                m_bound = true;
                advertise();
            }
        }
        break;
    }
    case kPlusQueryDps:
        plusAnswer(central, f->command, { std::uint8_t(peer.paired ? 0 : 2) }, kind);
        if (peer.paired)
            plusAnswer(central, kPlusReport, allPoints(), kPlusFrameKey);
        if (peer.paired && m_record.asksTime)
            plusAnswer(central, kPlusTimeRequest, {}, kPlusFrameKey);
        break;
    case kPlusTimeRequest:
        printTimeAnswer(f->data);
        break;
    case kPlusPublishDps: {
        if (!peer.paired) {
            plusAnswer(central, f->command, { 2 }, kind);
            break;
        }
        Bytes changed;
        bool ok = apply(f->data, changed);
        plusAnswer(central, f->command, { std::uint8_t(ok ? 0 : 1) }, kind);
        if (ok && !changed.empty())
            plusAnswer(central, kPlusReport, changed, kPlusFrameKey);
        break;
    }
    case kPlusReset:
        plusAnswer(central, f->command, { 0 }, kind);
        m_bound = false;
        peer.paired = false;
        m_points[1].value = { 0 };
        m_points[2].value = { 0, 0, 0, 50 };
        advertise();
        break;
    default:
        plusAnswer(central, f->command, { 0xFF }, kind);
    }
}

}
