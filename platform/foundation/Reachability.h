#pragma once
// Reachability: the internet-connection monitor. It answers the current
// status (not reachable, Wi-Fi, cellular) and flags, and, while its notifier
// runs, posts kReachabilityChangedNotification (object: the monitor) on the
// main queue whenever the status or flags change.
//
//   auto monitor = Reachability::reachabilityForInternetConnection();
//   center.addObserver(self, Reachability::kReachabilityChangedNotification, handler, monitor);
//   monitor->startNotifier();
//   if (monitor->currentReachabilityStatus() == NetworkStatus::ReachableViaWiFi) ...
//
// All monitors read one source (ReachabilitySource.h): this machine's
// routes unless setSource() installed another. Switching the source while
// notifiers run moves them to the new source, and a monitor whose status
// differs there posts its change.
//
// Thread-safety: every call is safe from any thread; notifications are
// posted on the main queue only.

#include <memory>
#include <mutex>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/ReachabilitySource.h"

class Reachability : public NSObject {
    JV_CLASS(Reachability, NSObject)
public:
    static constexpr const char* kReachabilityChangedNotification = "kReachabilityChangedNotification";

    // A new monitor of the internet connection.
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();

    // Installs the source every monitor reads; nullptr goes back to this
    // machine's.
    static void setSource(std::shared_ptr<ReachabilitySource> source);
    static std::shared_ptr<ReachabilitySource> source();

    NetworkState currentState() const;
    NetworkStatus currentReachabilityStatus() const { return currentState().status; }
    ReachabilityFlags reachabilityFlags() const { return currentState().flags; }
    bool isReachable() const { return currentReachabilityStatus() != NetworkStatus::NotReachable; }
    bool isReachableViaWWAN() const { return currentReachabilityStatus() == NetworkStatus::ReachableViaWWAN; }
    bool isReachableViaWiFi() const { return currentReachabilityStatus() == NetworkStatus::ReachableViaWiFi; }

    // True when notifications will follow (always, here).
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const;

    // Compares the source's state with the last one posted and posts on a
    // change. Runs on the main queue after each reported change.
    void checkForChange();

    ~Reachability() override;

private:
    mutable std::mutex m_lock;
    bool m_notifying { false };
    NetworkState m_lastPosted;
};
