#include "tools/devicesim/DeviceSimSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

int deviceSimBindSocket(int type, const std::string& address, std::uint16_t port, std::uint16_t& bound,
    const DeviceSimSocketOptions& options)
{
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC | (options.nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0)
        return -1;
    // A listener comes back on its port at once after a restart, and a
    // chosen port is shared with whoever holds it for us. A datagram port
    // the kernel picks is taken alone first: with sharing on, Linux may
    // pick one another program's sharing socket already receives on.
    int one = 1;
    const bool picked = type == SOCK_DGRAM && port == 0;
    if (!picked)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (type == SOCK_DGRAM && options.datagramRoom > 0) {
        // The air's loss is what the simulators model; one the scheduler
        // left waiting must not lose whole rounds on top of it.
        int room = options.datagramRoom;
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room) != 0)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    }
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1
        || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || (type == SOCK_STREAM && ::listen(fd, options.backlog) != 0)) {
        ::close(fd);
        return -1;
    }
    if (picked && options.sharePickedPort)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    bound = ntohs(addr.sin_port);
    return fd;
}
