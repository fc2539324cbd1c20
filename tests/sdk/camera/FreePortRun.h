#pragma once
// A run of free loopback ports for camsim's cameras, picked at random so
// parallel test programs do not meet, and held until camsim has bound them.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <vector>

namespace camtest {

// A run of 40 ports (the rendezvous and every camera's two) below the range
// the kernel gives outgoing connections. While it lives every port is bound
// over UDP and TCP by this process, so another program's bind (a broker or
// camsim of a test running beside) fails on it; the holds share the address,
// as camsim's sockets do, so camsim binds beside them, and the datagram
// holds are connected to the discard port so they take nothing camsim is
// sent. base() is 0 when no run was free.
class FreePortRun {
public:
    static constexpr int kLength = 40;

    FreePortRun()
    {
        std::random_device seed;
        std::mt19937 pick(seed());
        std::uniform_int_distribution<int> in(20000, 31000);
        for (int attempt = 0; attempt < 200 && !m_base; ++attempt) {
            auto base = std::uint16_t(in(pick));
            bool held = true;
            for (std::uint16_t port = base; held && port < base + kLength; ++port)
                held = hold(SOCK_DGRAM, port) && hold(SOCK_STREAM, port);
            if (held)
                m_base = base;
            else
                release();
        }
    }
    ~FreePortRun() { release(); }
    FreePortRun(const FreePortRun&) = delete;
    FreePortRun& operator=(const FreePortRun&) = delete;

    std::uint16_t base() const { return m_base; }

private:
    // Bound before sharing is turned on: a port anybody holds fails here.
    bool hold(int type, std::uint16_t port)
    {
        int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return false;
        }
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (type == SOCK_DGRAM) {
            sockaddr_in discard = address;
            discard.sin_port = htons(9);
            ::connect(fd, reinterpret_cast<sockaddr*>(&discard), sizeof discard);
        }
        m_fds.push_back(fd);
        return true;
    }
    void release()
    {
        for (int fd : m_fds)
            ::close(fd);
        m_fds.clear();
    }

    std::vector<int> m_fds;
    std::uint16_t m_base { 0 };
};

} // namespace camtest
