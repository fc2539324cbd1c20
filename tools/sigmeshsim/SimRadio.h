#pragma once
// SimRadio: puts the simulated mesh on the air (tools/bleair): one air
// endpoint per node, advertising what the node advertises, answering
// discovery with the node's GATT table and carrying its writes and
// notifications. docs/protocols.md 26.8 and 44.
//
//   sim::SimRadio radio(world, airPort);
//   radio.start();                         // false when the air is not there
//   poll radio.fds(); radio.readable(fd);
//
// Thread-safety: one thread drives the radio and the world.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/bluetooth/JVAirLink.h"
#include "tools/sigmeshsim/SimNode.h"

namespace sim {

class SimRadio {
public:
    SimRadio(SimWorld& world, std::uint16_t airPort);
    ~SimRadio();
    bool start();
    std::vector<int> fds() const;
    // False once the air is gone.
    bool readable(int fd);

private:
    struct Endpoint {
        int fd { -1 };
        JVAirLinkDecoder decoder;
    };
    void handle(std::size_t node, const JVAirLinkMessage& m);
    void send(std::size_t node, const JVAirLinkMessage& m);
    void advertise(std::size_t node);

    SimWorld& m_world;
    std::uint16_t m_airPort;
    std::vector<Endpoint> m_endpoints;
};

}
