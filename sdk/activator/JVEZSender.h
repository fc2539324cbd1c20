#pragma once
// JVEZSender: plays an EZ sequence into the air until stopped: one round
// of broadcast lengths and one of multicast addresses every 100 ms on the
// platform clock, all from the Wi-Fi interface's address.
//
//   auto sender = JVEZSender::start(*sequence, options, [](const NSError& e) { ... });
//   sender->stop();
//
// The failure callback runs at most once, on the main queue, when the
// broadcast cannot leave ("no route"); the sender stops then. Multicast
// that finds no route is left out: broadcast alone carries everything.
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/net/JVDatagramSender.h"
#include "sdk/activator/JVEZSequence.h"

struct JVEZSenderTargets {
    std::string interfaceAddress;
    std::string broadcastHost { "255.255.255.255" };
    std::uint16_t broadcastPort { JVEZSequence::kBroadcastPort };
    bool multicast { true };
    std::uint16_t multicastPort { JVEZSequence::kMulticastPort };
};

class JVEZSender : public std::enable_shared_from_this<JVEZSender> {
public:
    static constexpr double kRoundInterval = 0.1;
    using Failure = std::function<void(const NSError&)>;

    static Result<std::shared_ptr<JVEZSender>> start(JVEZSequence sequence, JVEZSenderTargets targets, Failure failure);
    ~JVEZSender();
    void stop();
    bool isRunning() const { return m_timer != nullptr; }
    std::size_t roundsSent() const { return m_rounds; }

private:
    JVEZSender() = default;
    void sendRound();

    JVEZSequence m_sequence;
    JVEZSenderTargets m_targets;
    Failure m_failure;
    std::unique_ptr<JVDatagramSender> m_socket;
    std::shared_ptr<NSTimer> m_timer;
    std::size_t m_rounds { 0 };
};
