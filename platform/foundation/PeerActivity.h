#pragma once
// Whether exchanges with this process's peers (the Bluetooth air, LAN
// devices, the MQTT broker, simulated devices) are under way, as
// URLLoadActivity says it of URL loads. A transport holds a `Hold` from the
// moment it asks a peer for something until the answer has been handed on;
// a peer of the same process may add a probe that says whether it has work
// in hand. Tests move a manual clock only while nothing is under way, so a
// time-out on that clock never races a peer still working in real time.
//
//   PeerActivity::Hold waiting(PeerLink::Air);   // request sent
//   ...                                          // answer delivered: drop it
//   if (PeerActivity::runningCount() == 0) clock->advance(0.05);
//
// A hold counts for at most its real-time limit: a peer that never answers
// (a test of a time-out) stops holding the clock once that has passed.
//
// Thread-safety: safe from any thread; the count may change at once.
// Probes are called on the thread that asks, without a lock held.

#include <cstddef>
#include <cstdint>
#include <functional>

enum class PeerLink : std::uint8_t { Air, Lan, Mqtt, Simulator };

class PeerActivity {
public:
    static constexpr double kDefaultLimit = 5.0;

    class Hold {
    public:
        explicit Hold(PeerLink link, double limitSeconds = kDefaultLimit);
        ~Hold();
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        std::uint64_t m_id { 0 };
    };

    // A probe stays registered while its token lives; it answers true while
    // its peer has work in hand.
    class ProbeToken {
    public:
        ProbeToken() = default;
        explicit ProbeToken(std::uint64_t id)
            : m_id(id)
        {
        }
        ~ProbeToken();
        ProbeToken(ProbeToken&& other) noexcept;
        ProbeToken& operator=(ProbeToken&& other) noexcept;
        ProbeToken(const ProbeToken&) = delete;
        ProbeToken& operator=(const ProbeToken&) = delete;

    private:
        std::uint64_t m_id { 0 };
    };
    [[nodiscard]] static ProbeToken addProbe(PeerLink link, std::function<bool()> busy);

    // Holds within their limit plus probes that say busy.
    static std::size_t runningCount();
    static std::size_t runningCount(PeerLink link);
};
