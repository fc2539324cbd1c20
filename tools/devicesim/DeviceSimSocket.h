#pragma once
// The simulators' sockets on loopback: bound, listening where they take
// connections, and sharing their port where the world needs that.
//
//   std::uint16_t port = 0;
//   int fd = deviceSimBindSocket(SOCK_DGRAM, "127.0.0.1", 0, port, { .datagramRoom = 1 << 20 });

#include <sys/socket.h>

#include <cstdint>
#include <string>

struct DeviceSimSocketOptions {
    bool nonBlocking { false };
    int backlog { 4 };
    // Receive and send room of a datagram socket; 0 keeps the system's.
    int datagramRoom { 0 };
    // A datagram port the kernel picks is shared too once taken: the EZ
    // devices of one world join the first one's port.
    bool sharePickedPort { false };
};

// The socket bound to address:port (0: the kernel picks), with its port in
// `bound`; -1 when it cannot be made.
int deviceSimBindSocket(int type, const std::string& address, std::uint16_t port, std::uint16_t& bound,
    const DeviceSimSocketOptions& options = {});
