#pragma once
// The network status as the app classifies it, and observers of its changes.
//
//   if (JV_NetworkStatus() == kJVNetworkStatusWiFi) startLocalScan();
//
//   auto monitor = Reachability::reachabilityForInternetConnection();
//   jv_addNetworkStatusObserver(monitor, self, [weak](JVNetworkStatus status) { ... });
//
// A monitor starts listening when its first observer is added and stops on
// the first change that finds every observer gone. Observers leave only by
// going away; adding one again keeps its first handler. Handlers run on the
// main thread, where the monitor posts its changes.
//
// Thread-safety: callable from any thread.

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Reachability.h"

using JVNetworkStatus = unsigned long;
// Reachable over cellular without the cellular flag, or over a radio this
// classification does not name.
inline constexpr JVNetworkStatus kJVNetworkStatusUnknown = 0;
inline constexpr JVNetworkStatus kJVNetworkStatusNotReachable = 1;
inline constexpr JVNetworkStatus kJVNetworkStatus2G = 2;
inline constexpr JVNetworkStatus kJVNetworkStatus3G = 3;
inline constexpr JVNetworkStatus kJVNetworkStatus4G = 4;
inline constexpr JVNetworkStatus kJVNetworkStatusWiFi = 100;

using JVNetworkStatusHandler = std::function<void(JVNetworkStatus status)>;

// Each asks a new internet-connection monitor.
JVNetworkStatus JV_NetworkStatus();
bool JV_NetworkReachable();
bool JV_NetworkWWANReachable();

JVNetworkStatus jv_networkStatus(const Reachability& monitor);
void jv_addNetworkStatusObserver(const std::shared_ptr<Reachability>& monitor, const std::shared_ptr<NSObject>& observer,
    JVNetworkStatusHandler handler);
// The monitor's change notification: tells every live observer, or stops
// listening when none is left.
void jv_reachabilityChanged(const std::shared_ptr<Reachability>& monitor, const NSNotification& notification);
// Whether the monitor is listening for its observers.
bool jv_isListening(const Reachability& monitor);

void setJv_networkStatusHandler(NSObject& observer, JVNetworkStatusHandler handler);
// The handler stored on the observer; empty when none.
JVNetworkStatusHandler jv_internalNetworkStatusHandler(const NSObject& observer);
