#pragma once
// Air: the simulated radio. Endpoints (the app's centrals, simulated nodes,
// tests) connect over loopback TCP and speak JVAirLink frames; the air
// carries advertisements to scanners and GATT between connected endpoints,
// node to node as well. Each pair of endpoints has a link with a range flag,
// an RSSI and faults tests turn on with control lines (loss, delay, a delay on a
// central's clock, cut).
// docs/protocols.md 26.8.
//
//   bleair::Air air(port);   // 0 picks a port; air.port() tells it
//   air.run();               // until stop() or SIGTERM
//
// Thread-safety: one thread runs the loop; stop() from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/bluetooth/JVAirLink.h"

namespace bleair {

struct AirLinkState {
    bool inRange { true };
    int rssi { -55 };
    double loss { 0 };
    int delayMs { 0 };
    // Counted on the clock of the link's central (what its syncs tell),
    // not real time: a test's time-out can pass while frames wait.
    int clockDelayMs { 0 };
};

class Air {
public:
    explicit Air(std::uint16_t port);
    ~Air();
    bool listening() const { return m_listenFd >= 0; }
    std::uint16_t port() const { return m_port; }
    void run();
    void stop() { m_stop = true; }

private:
    struct Endpoint {
        int fd { -1 };
        std::string address;
        JVAirLinkDecoder decoder;
        Bytes advertising;
        bool scanning { false };
        std::set<std::string> seen;
        // The clock its latest sync told (a central's), ms.
        std::optional<long long> clockMs;
    };
    struct Pending {
        long long dueMs;
        int fd;
        Bytes wire;
        // The link it travels (the two addresses, ordered).
        std::pair<std::string, std::string> link;
        // The central whose clock it waits on; empty: real time.
        std::string clockOf;
    };

    void accept();
    void readFrom(int fd);
    void drop(int fd);
    void handle(Endpoint& from, const JVAirLinkMessage& m);
    void control(Endpoint& from, const JVAirLinkMessage& m);
    Endpoint* find(const std::string& address);
    AirLinkState& link(const std::string& a, const std::string& b);
    bool connected(const std::string& a, const std::string& b) const;
    void endConnection(const std::string& a, const std::string& b, std::uint8_t reason);
    void reportTo(Endpoint& scanner, Endpoint& advertiser);
    void reportGone(Endpoint& scanner, const std::string& address);
    void refreshScanners(Endpoint& advertiser);
    // Sends through the link between `a` and `b`: its loss and delay apply.
    // `lossless`: a frame the link may delay but never drops (Sync).
    void sendOverLink(const std::string& a, const std::string& b, int fd, const JVAirLinkMessage& m,
        bool lossless = false);
    void sync(Endpoint& from, const JVAirLinkMessage& m);
    // The first due time of the frames that wait on a clock toward `fd`
    // on the link of `a` and `b`.
    std::optional<long long> clockDue(const std::string& a, const std::string& b, int fd) const;
    void releaseOnClock(const Endpoint& central);
    // The end of the link whose syncs tell a clock; empty when neither.
    std::string clockEnd(const std::string& a, const std::string& b);
    void sendNow(int fd, const JVAirLinkMessage& m);
    void flushPending();
    void repeatAdvertising();
    long long nowMs() const;

    int m_listenFd { -1 };
    std::uint16_t m_port { 0 };
    std::atomic<bool> m_stop { false };
    std::map<int, Endpoint> m_endpoints;
    std::map<std::pair<std::string, std::string>, AirLinkState> m_links;
    std::set<std::pair<std::string, std::string>> m_connections;
    std::vector<Pending> m_pending;
    std::mt19937 m_random { 1 };
    long long m_lastRepeatMs { 0 };
};

}
