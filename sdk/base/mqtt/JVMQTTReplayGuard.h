#pragma once
// JVMQTTReplayGuard: remembers the envelopes the channel has already
// delivered, so that a copy played back on the broker (or a retained
// message sent again after a re-subscription) is dropped.
//
// Every sealed envelope ends in a MAC over a fresh random IV, so a device
// never sends the same bytes twice; seeing them again means a replay. The
// guard keeps the last `capacity` MACs per process, oldest forgotten first.
// Counter and time checks stay with the anti-replay service above.
//
// Thread-safety: every call is safe from any thread.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/foundation/Bytes.h"

class JVMQTTReplayGuard {
public:
    explicit JVMQTTReplayGuard(std::size_t capacity = 4096);

    // True the first time a payload is seen on a topic, false for a replay.
    bool accept(std::string_view topic, const Bytes& payload);
    void reset();
    std::size_t count() const;

private:
    mutable std::mutex m_lock;
    std::size_t m_capacity { 4096 };
    std::deque<std::string> m_order;
    std::unordered_set<std::string> m_seen;
};
