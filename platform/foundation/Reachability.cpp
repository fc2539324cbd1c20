#include "platform/foundation/Reachability.h"

#include <cstdlib>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LinuxReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_ABSTRACT_CLASS(Reachability);

namespace {

// Which monitors listen, and the one source they share. Sources call back
// on any thread; the callback only queues work on the main queue and takes
// no lock here, so stopping a source under `lock` cannot deadlock.
struct Hub {
    std::mutex lock;
    std::shared_ptr<ReachabilitySource> source;
    std::vector<std::weak_ptr<Reachability>> listeners;
    bool monitoring { false };

    std::shared_ptr<ReachabilitySource> sourceLocked()
    {
        if (!source)
            source = std::make_shared<LinuxReachabilitySource>();
        return source;
    }
};

void checkAllListeners();

void onSourceChange()
{
    DispatchQueue::main()->async(checkAllListeners);
}

void stopAtExit();

Hub& hub()
{
    // Never destroyed: a source's thread may still call in while the
    // program exits; the exit handler stops it first.
    static Hub* shared = [] {
        DispatchQueue::main();
        std::atexit(stopAtExit);
        return new Hub;
    }();
    return *shared;
}

void stopAtExit()
{
    Hub& h = hub();
    std::lock_guard lock(h.lock);
    if (h.monitoring && h.source)
        h.source->stopMonitoring();
    h.monitoring = false;
}

void checkAllListeners()
{
    std::vector<std::shared_ptr<Reachability>> live;
    {
        Hub& h = hub();
        std::lock_guard lock(h.lock);
        for (auto& weak : h.listeners)
            if (auto r = weak.lock())
                live.push_back(std::move(r));
    }
    for (auto& r : live)
        r->checkForChange();
}

// Starts or stops the shared source to match the listeners. Called with the
// hub's lock held.
void updateMonitoringLocked(Hub& h)
{
    std::erase_if(h.listeners, [](const auto& w) { return w.expired(); });
    bool wanted = !h.listeners.empty();
    if (wanted && !h.monitoring) {
        h.sourceLocked()->startMonitoring(onSourceChange);
        h.monitoring = true;
    } else if (!wanted && h.monitoring) {
        h.sourceLocked()->stopMonitoring();
        h.monitoring = false;
    }
}

bool sameReachability(const NetworkState& a, const NetworkState& b)
{
    return a.status == b.status && a.flags == b.flags;
}

} // namespace

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection()
{
    return std::make_shared<Reachability>();
}

void Reachability::setSource(std::shared_ptr<ReachabilitySource> source)
{
    Hub& h = hub();
    {
        std::lock_guard lock(h.lock);
        auto old = h.source;
        if (old == source && source)
            return;
        if (h.monitoring && old)
            old->stopMonitoring();
        h.source = std::move(source);
        if (h.monitoring)
            h.sourceLocked()->startMonitoring(onSourceChange);
    }
    DispatchQueue::main()->async(checkAllListeners);
}

std::shared_ptr<ReachabilitySource> Reachability::source()
{
    Hub& h = hub();
    std::lock_guard lock(h.lock);
    return h.sourceLocked();
}

NetworkState Reachability::currentState() const
{
    return source()->currentState();
}

bool Reachability::startNotifier()
{
    NetworkState now = currentState();
    {
        std::lock_guard lock(m_lock);
        if (m_notifying)
            return true;
        m_notifying = true;
        m_lastPosted = now;
    }
    Hub& h = hub();
    std::lock_guard lock(h.lock);
    h.listeners.push_back(std::static_pointer_cast<Reachability>(shared_from_this()));
    updateMonitoringLocked(h);
    return true;
}

void Reachability::stopNotifier()
{
    // Held until the hub's lock is released, so dropping the listener entry
    // can never run this monitor's destructor under that lock.
    auto self = shared_from_this();
    {
        std::lock_guard lock(m_lock);
        if (!m_notifying)
            return;
        m_notifying = false;
    }
    Hub& h = hub();
    std::lock_guard lock(h.lock);
    std::erase_if(h.listeners, [&self](const auto& w) {
        auto r = w.lock();
        return !r || r == self;
    });
    updateMonitoringLocked(h);
}

bool Reachability::isNotifying() const
{
    std::lock_guard lock(m_lock);
    return m_notifying;
}

void Reachability::checkForChange()
{
    NetworkState now = currentState();
    {
        std::lock_guard lock(m_lock);
        if (!m_notifying || sameReachability(now, m_lastPosted))
            return;
        m_lastPosted = now;
    }
    NSNotificationCenter::defaultCenter().postOnMain(kReachabilityChangedNotification, shared_from_this());
}

Reachability::~Reachability()
{
    bool notifying = false;
    {
        std::lock_guard lock(m_lock);
        notifying = m_notifying;
    }
    if (!notifying)
        return;
    Hub& h = hub();
    std::lock_guard lock(h.lock);
    updateMonitoringLocked(h);
}
