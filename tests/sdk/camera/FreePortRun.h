#pragma once
// A run of free loopback ports for camsim's cameras, picked at random so
// parallel test programs do not meet.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <random>

namespace camtest {

// Whether nobody holds `port` now, over UDP and over TCP.
inline bool portFree(std::uint16_t port)
{
    for (int type : { SOCK_DGRAM, SOCK_STREAM }) {
        int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (!bound)
            return false;
    }
    return true;
}

// A run of 40 ports nobody holds now (the rendezvous and every camera's
// two), below the range the kernel gives outgoing connections, where a
// busy machine's connections cannot take one before camsim binds it.
inline std::uint16_t freeBase()
{
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<int> in(20000, 31000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto base = std::uint16_t(in(pick));
        bool free = true;
        for (std::uint16_t port = base; free && port < base + 40; ++port)
            free = portFree(port);
        if (free)
            return base;
    }
    return 0;
}

} // namespace camtest
