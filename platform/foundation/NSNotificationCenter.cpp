/*
 * Keeps a list of observer registrations in order and hands each posted notification to the live
 * ones that match. A post copies its targets under the lock and calls them after releasing it,
 * either directly or through the queue an observer asked for. Removal takes a registration off the
 * list and also flags it, which reaches deliveries that were copied or queued earlier.
 * Registrations whose owner has died stop matching at once and are swept out at the next
 * registration.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>
#include <atomic>

#include "platform/foundation/NSObject.h"

// One registration, shared by the list and by posts under way, so it outlives its removal from the
// list until the last of them lets go.
struct NSNotificationCenter::Observer {
    Token token { 0 };
    std::weak_ptr<const void> owner;
    // Used only for comparison and never dereferenced. Unlike the weak pointer it still identifies
    // the registration once the owner has expired, as when an owner unregisters from its
    // destructor.
    const void* ownerKey { nullptr };
    std::string name; // empty: every notification
    Callback callback;
    // Kept apart from the sender, since an expired sender must go on filtering and not turn into
    // "any sender".
    bool filtersSender { false };
    std::weak_ptr<NSObject> sender;
    std::shared_ptr<DispatchQueue> queue;
    // Set on removal, so a post already under way skips it.
    std::atomic<bool> removed { false };

    bool matches(const std::string& postedName, const std::shared_ptr<NSObject>& object) const
    {
        if (!name.empty() && name != postedName)
            return false;
        if (!filtersSender)
            return true;
        // Compared by ownership, so a sender that has died matches nothing
        // (its control block outlives it, so no new object can share it).
        std::weak_ptr<NSObject> posted = object;
        // Neither ordered before the other means both share one control block. A post without an
        // object does not reach an observer that filters by sender.
        return object && !sender.owner_before(posted) && !posted.owner_before(sender);
    }

    bool isLive() const { return !removed.load() && !owner.expired(); }

    void deliver(const NSNotification& notification) const
    {
        // Checked again here because a queued delivery may run long after the post chose its
        // targets.
        if (removed.load())
            return;
        // Held for the call: the owner cannot die while it is being told.
        auto alive = owner.lock();
        if (!alive)
            return;
        callback(notification);
    }
};

NSNotificationCenter& NSNotificationCenter::defaultCenter()
{
    // Leaked on purpose: objects that die during exit still unregister.
    static auto* center = new NSNotificationCenter();
    return *center;
}

NSNotificationCenter::Token NSNotificationCenter::addObserverImpl(std::weak_ptr<const void> owner, const void* ownerKey,
    std::string name, Callback callback, const std::shared_ptr<NSObject>& sender, std::shared_ptr<DispatchQueue> queue)
{
    if (owner.expired() || !callback)
        return 0;
    // Built before the lock is taken, to keep the locked part short.
    auto observer = std::make_shared<Observer>();
    observer->owner = std::move(owner);
    observer->ownerKey = ownerKey;
    observer->name = std::move(name);
    observer->callback = std::move(callback);
    observer->filtersSender = sender != nullptr;
    observer->sender = sender;
    observer->queue = std::move(queue);

    std::vector<std::shared_ptr<Observer>> dead; // released after the lock
    std::lock_guard lock(m_lock);
    // The stable form keeps the live observers in the order they registered, which is also the
    // order a post goes through them.
    auto firstDead = std::stable_partition(m_observers.begin(), m_observers.end(),
        [](const auto& o) { return o->isLive(); });
    dead.assign(std::make_move_iterator(firstDead), std::make_move_iterator(m_observers.end()));
    m_observers.erase(firstDead, m_observers.end());
    observer->token = m_nextToken++;
    m_observers.push_back(observer);
    return observer->token;
}

// Matches by owner address, and by name unless the name is empty. It does not wait for a callback
// that has already begun.
void NSNotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    if (!owner)
        return;
    // Declared before the lock so that it is destroyed after it: freeing a callback may destroy
    // captured objects whose destructors call back into this centre.
    std::vector<std::shared_ptr<Observer>> removed;
    std::lock_guard lock(m_lock);
    auto first = std::stable_partition(m_observers.begin(), m_observers.end(),
        [&](const auto& o) { return !(o->ownerKey == owner && (name.empty() || o->name == name)); });
    for (auto it = first; it != m_observers.end(); ++it) {
        (*it)->removed = true;
        removed.push_back(std::move(*it));
    }
    m_observers.erase(first, m_observers.end());
}

void NSNotificationCenter::removeObserver(Token token)
{
    // Outlives the lock, for the same reason as in the removal by owner.
    std::shared_ptr<Observer> removed;
    std::lock_guard lock(m_lock);
    auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const auto& o) { return o->token == token; });
    if (it == m_observers.end())
        return;
    (*it)->removed = true;
    removed = std::move(*it);
    m_observers.erase(it);
}

void NSNotificationCenter::post(const std::string& name, const std::shared_ptr<NSObject>& object, const Value& userInfo)
{
    // A snapshot: an observer added by a callback does not get the current notification, while one
    // removed before its turn is skipped by deliver.
    std::vector<std::shared_ptr<Observer>> targets;
    {
        std::lock_guard lock(m_lock);
        for (const auto& observer : m_observers)
            if (observer->isLive() && observer->matches(name, object))
                targets.push_back(observer);
    }
    if (targets.empty())
        return;
    // One notification is shared by all targets. Queued blocks hold on to it, which also keeps the
    // sender alive until the last has run.
    auto notification = std::make_shared<const NSNotification>(NSNotification { name, object, userInfo });
    for (const auto& observer : targets) {
        // Already being on the observer's queue means a direct call, so the callback has finished
        // before the post goes on to the next target.
        if (!observer->queue || observer->queue->isCurrent())
            observer->deliver(*notification);
        else
            observer->queue->async([observer, notification] { observer->deliver(*notification); });
    }
}

void NSNotificationCenter::postOnMain(const std::string& name, const std::shared_ptr<NSObject>& object,
    const Value& userInfo)
{
    if (DispatchQueue::isMainThread()) {
        post(name, object, userInfo);
        return;
    }
    // Name, object and user info are captured by copy, as the caller's references may be gone by
    // the time the block runs.
    DispatchQueue::main()->async([this, alive = std::weak_ptr<const bool>(m_lifetime), name, object, userInfo] {
        if (alive.lock())
            post(name, object, userInfo);
    });
}

std::size_t NSNotificationCenter::observerCount(const std::string& name) const
{
    std::lock_guard lock(m_lock);
    // Owners that have died but are not yet swept out are not counted. An observer of every
    // notification counts only when the name asked for is empty.
    return std::size_t(std::count_if(m_observers.begin(), m_observers.end(),
        [&](const auto& o) { return o->isLive() && (name.empty() || o->name == name); }));
}
