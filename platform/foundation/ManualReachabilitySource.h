#pragma once
// A reachability source whose state is set by hand: for tests, simulators
// and the developer tools that fake a network.
//
//   auto net = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi({{"Home", "aa:bb:cc:dd:ee:ff"}}));
//   Reachability::setSource(net);
//   net->setState(NetworkState::notReachable());   // monitors post on the main queue
//
// Thread-safety: every call is safe from any thread; setState() calls the
// change callback on the calling thread, without the source's lock held.

#include <mutex>

#include "platform/foundation/ReachabilitySource.h"

class ManualReachabilitySource : public ReachabilitySource {
public:
    explicit ManualReachabilitySource(NetworkState state = NetworkState::notReachable()) : m_state(std::move(state)) {}

    void setState(NetworkState state);
    bool isMonitoring() const;

    NetworkState currentState() override;
    void startMonitoring(std::function<void()> onChange) override;
    void stopMonitoring() override;

private:
    mutable std::mutex m_lock;
    NetworkState m_state;
    std::function<void()> m_onChange;
};
