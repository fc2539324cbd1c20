#include "tools/sigmeshsim/SimRadio.h"

#include <sys/socket.h>
#include <unistd.h>

#include "tools/bleair/AirSocket.h"

namespace sim {

SimRadio::SimRadio(SimWorld& world, std::uint16_t airPort)
    : m_world(world)
    , m_airPort(airPort)
{
}

SimRadio::~SimRadio()
{
    for (auto& e : m_endpoints)
        if (e.fd >= 0)
            ::close(e.fd);
}

bool SimRadio::start()
{
    m_endpoints.resize(m_world.size());
    for (std::size_t i = 0; i < m_world.size(); ++i) {
        m_endpoints[i].fd = bleair::connectLoopback(m_airPort);
        if (m_endpoints[i].fd < 0)
            return false;
        bleair::setNoDelay(m_endpoints[i].fd);
        send(i, { .type = JVAirType::Hello, .peer = m_world.node(i).record().name });
        advertise(i);
    }
    m_world.setNotifier([this](std::size_t node, const std::string& central, const std::string& service,
                            const std::string& characteristic, const Bytes& value) {
        send(node, { .type = JVAirType::Notify, .peer = central, .service = service, .characteristic = characteristic,
            .value = value });
    });
    m_world.setAdvertisingChanged([this](std::size_t node) { advertise(node); });
    m_world.setDisconnecter([this](std::size_t node, const std::string& central) {
        send(node, { .type = JVAirType::Disconnect, .peer = central });
    });
    return true;
}

std::vector<int> SimRadio::fds() const
{
    std::vector<int> out;
    for (const auto& e : m_endpoints)
        out.push_back(e.fd);
    return out;
}

bool SimRadio::readable(int fd)
{
    for (std::size_t i = 0; i < m_endpoints.size(); ++i) {
        if (m_endpoints[i].fd != fd)
            continue;
        std::uint8_t buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        for (const auto& m : m_endpoints[i].decoder.append(buffer, std::size_t(n)))
            handle(i, m);
        return !m_endpoints[i].decoder.failed();
    }
    return true;
}

void SimRadio::send(std::size_t node, const JVAirLinkMessage& m)
{
    Bytes wire = JVAirLink::encode(m);
    if (!wire.empty())
        bleair::writeAll(m_endpoints.at(node).fd, wire);
}

void SimRadio::advertise(std::size_t node)
{
    send(node, { .type = JVAirType::Advertise, .value = m_world.node(node).advertisingData() });
}

void SimRadio::handle(std::size_t i, const JVAirLinkMessage& m)
{
    SimNode& node = m_world.node(i);
    switch (m.type) {
    case JVAirType::Connected:
        node.centralConnected(m.peer);
        break;
    case JVAirType::Disconnect:
        node.centralDisconnected(m.peer);
        break;
    case JVAirType::Discover:
        send(i, { .type = JVAirType::DiscoverRsp, .id = m.id, .peer = m.peer,
            .value = bytesFromString(node.servedGattTable()) });
        break;
    case JVAirType::Read:
        if (auto value = node.gattRead(m.characteristic))
            send(i, { .type = JVAirType::ReadRsp, .id = m.id, .peer = m.peer, .value = *value });
        else
            send(i, { .type = JVAirType::ReadRsp, .id = m.id, .flags = 1, .peer = m.peer });
        break;
    case JVAirType::NotifyEnable:
        node.notifyEnabled(m.peer, m.characteristic, m.flags != 0);
        break;
    case JVAirType::Write:
        if (m.flags & 1)
            send(i, { .type = JVAirType::WriteRsp, .id = m.id, .peer = m.peer });
        node.gattWrite(m.peer, m.characteristic, m.value);
        break;
    case JVAirType::Sync:
        send(i, { .type = JVAirType::Sync, .id = m.id, .flags = 1, .peer = m.peer });
        break;
    default:
        break;
    }
}

}
