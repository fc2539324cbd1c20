#pragma once
// JVDiagnosisPinger: the diagnosis's ping of one address: 4 echo requests,
// one after the other, each waiting up to 3 s (platform clock) for its
// reply. Every outcome becomes one text line, handed to onLine; onEnd
// follows the last. ping() returns only when it is over, so its caller
// can write its own closing line straight after.
//
//   JVDiagnosisPinger pinger;
//   pinger.onLine = [](const std::string& line) { log(line); };
//   pinger.ping("10.0.0.1", false);
//   // "64 bytes from 10.0.0.1 icmp_seq=#0 type=ICMPv4TypeEchoReply time=1ms" ...
//
// Blocks its thread: never call it on the main queue.
//
// Thread-safety: one ping at a time per object; callbacks on the caller's
// thread.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/Dispatch.h"

class JVDiagnosisPinger {
public:
    static constexpr int kCount = 4;
    static constexpr TimeInterval kReplyTimeout = 3.0;
    static constexpr std::size_t kLargePayloadSize = 1016;

    JVDiagnosisPinger();

    std::function<void(const std::string&)> onLine;
    std::function<void()> onEnd;

    // `large` sends 1024-byte messages instead of 64.
    void ping(const std::string& address, bool large);

    std::uint16_t identifier() const { return m_identifier; }
    std::uint16_t nextSequenceNumber() const { return m_next; }

private:
    void line(const std::string& text);
    std::uint16_t m_identifier { 0 };
    std::uint16_t m_next { 0 };
    bool m_wrapped { false };
};
