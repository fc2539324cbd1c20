#include "foundation/helpers/JVNetworkStatus.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// The observer table and listening flag attached to a monitor.
struct ObserverTable {
    std::vector<std::weak_ptr<NSObject>> observers;
    bool listening { false };
};

const char kObserverTableKey = 0;
const char kHandlerKey = 0;

// Guards every monitor's table; the work under it is a few pointer moves.
std::mutex& tableLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<ObserverTable> tableOf(Reachability& monitor)
{
    if (auto table = monitor.attached<std::shared_ptr<ObserverTable>>(&kObserverTableKey))
        return *table;
    auto table = std::make_shared<ObserverTable>();
    monitor.setAttached(&kObserverTableKey, table);
    return table;
}

bool anyOf(std::string_view value, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return value == n; });
}

} // namespace

JVNetworkStatus jv_networkStatus(const Reachability& monitor)
{
    NetworkState state = monitor.currentState();
    if (state.status == NetworkStatus::NotReachable)
        return kJVNetworkStatusNotReachable;
    if (state.status == NetworkStatus::ReachableViaWiFi)
        return kJVNetworkStatusWiFi;
    if (!(state.flags & kReachabilityFlagsIsWWAN))
        return kJVNetworkStatusUnknown;
    const std::string& radio = state.radioAccessTechnology;
    if (radio == kRadioAccessTechnologyLTE)
        return kJVNetworkStatus4G;
    if (anyOf(radio, { kRadioAccessTechnologyHSDPA, kRadioAccessTechnologyWCDMA, kRadioAccessTechnologyHSUPA,
                         kRadioAccessTechnologyCDMAEVDORev0, kRadioAccessTechnologyCDMAEVDORevA,
                         kRadioAccessTechnologyCDMAEVDORevB, kRadioAccessTechnologyeHRPD }))
        return kJVNetworkStatus3G;
    if (anyOf(radio, { kRadioAccessTechnologyEdge, kRadioAccessTechnologyGPRS, kRadioAccessTechnologyCDMA1x }))
        return kJVNetworkStatus2G;
    return kJVNetworkStatusUnknown;
}

JVNetworkStatus JV_NetworkStatus()
{
    return jv_networkStatus(*Reachability::reachabilityForInternetConnection());
}

bool JV_NetworkReachable()
{
    return Reachability::reachabilityForInternetConnection()->isReachable();
}

bool JV_NetworkWWANReachable()
{
    return Reachability::reachabilityForInternetConnection()->isReachableViaWWAN();
}

void setJv_networkStatusHandler(NSObject& observer, JVNetworkStatusHandler handler)
{
    observer.setAttached(&kHandlerKey, std::move(handler));
}

JVNetworkStatusHandler jv_internalNetworkStatusHandler(const NSObject& observer)
{
    return observer.attached<JVNetworkStatusHandler>(&kHandlerKey).value_or(JVNetworkStatusHandler());
}

bool jv_isListening(const Reachability& monitor)
{
    std::lock_guard guard(tableLock());
    auto table = monitor.attached<std::shared_ptr<ObserverTable>>(&kObserverTableKey);
    return table && (*table)->listening;
}

void jv_addNetworkStatusObserver(const std::shared_ptr<Reachability>& monitor, const std::shared_ptr<NSObject>& observer,
    JVNetworkStatusHandler handler)
{
    if (!monitor || !observer)
        return;
    bool startListening = false;
    {
        std::lock_guard guard(tableLock());
        auto table = tableOf(*monitor);
        for (const auto& weak : table->observers)
            if (weak.lock() == observer)
                return;
        setJv_networkStatusHandler(*observer, std::move(handler));
        table->observers.push_back(observer);
        if (!table->listening) {
            table->listening = true;
            startListening = true;
        }
    }
    if (!startListening)
        return;
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(monitor.get(), Reachability::kReachabilityChangedNotification);
    std::weak_ptr<Reachability> weakMonitor = monitor;
    center.addObserver(
        monitor, Reachability::kReachabilityChangedNotification,
        [weakMonitor](const NSNotification& note) {
            if (auto live = weakMonitor.lock())
                jv_reachabilityChanged(live, note);
        },
        monitor);
    monitor->startNotifier();
}

void jv_reachabilityChanged(const std::shared_ptr<Reachability>& monitor, const NSNotification& notification)
{
    if (!monitor || notification.object != std::static_pointer_cast<NSObject>(monitor))
        return;
    JVNetworkStatus status = jv_networkStatus(*monitor);
    std::vector<std::shared_ptr<NSObject>> live;
    {
        std::lock_guard guard(tableLock());
        auto table = tableOf(*monitor);
        for (const auto& weak : table->observers)
            if (auto observer = weak.lock())
                live.push_back(std::move(observer));
        std::erase_if(table->observers, [](const auto& weak) { return weak.expired(); });
        if (live.empty())
            table->listening = false;
    }
    if (live.empty()) {
        monitor->stopNotifier();
        NSNotificationCenter::defaultCenter().removeObserver(monitor.get(), Reachability::kReachabilityChangedNotification);
        return;
    }
    for (const auto& observer : live)
        if (auto handler = jv_internalNetworkStatusHandler(*observer))
            handler(status);
}
