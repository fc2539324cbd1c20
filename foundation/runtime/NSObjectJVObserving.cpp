#include "foundation/runtime/NSObjectJVObserving.h"

#include <mutex>
#include <vector>

namespace {

struct Observation {
    const NSObject* observedPointer;
    std::weak_ptr<NSObject> observed;
    // Empty for a block: the registration itself owns the block.
    const NSObject* observerPointer;
    std::weak_ptr<NSObject> observer;
    std::string keyPath;
    std::shared_ptr<const JVObserverBlock> handler;
};

struct Registry {
    std::mutex lock;
    std::vector<Observation> observations;
};

// Never destroyed: objects may still announce changes while the process exits.
Registry& registry()
{
    static auto* shared = new Registry();
    return *shared;
}

// A pointer alone may name a new object at a freed one's address.
bool isOf(const Observation& o, const NSObject& observed)
{
    if (o.observedPointer != &observed)
        return false;
    auto alive = o.observed.lock();
    return alive && alive.get() == &observed;
}

bool isGone(const Observation& o)
{
    return o.observed.expired() || (o.observerPointer && o.observer.expired());
}

Value plain(const Value& v)
{
    return v.isNull() ? Value() : v;
}

} // namespace

bool jv_addObserver_forKeyPath(NSObject& observed, const std::shared_ptr<NSObject>& observer, const std::string& keyPath,
    JVObserverBlock handler)
{
    std::weak_ptr<NSObject> weakObserved = observed.weak_from_this();
    if (!observer || keyPath.empty() || !handler || weakObserved.expired())
        return false;
    auto& shared = registry();
    std::lock_guard guard(shared.lock);
    std::erase_if(shared.observations, isGone);
    for (const auto& o : shared.observations)
        if (isOf(o, observed) && o.observerPointer == observer.get() && o.keyPath == keyPath)
            return false;
    shared.observations.push_back(Observation { &observed, weakObserved, observer.get(), observer, keyPath,
        std::make_shared<const JVObserverBlock>(std::move(handler)) });
    return true;
}

void jv_removeObserver_forKeyPath(NSObject& observed, const NSObject& observer, std::string_view keyPath)
{
    auto& shared = registry();
    std::lock_guard guard(shared.lock);
    std::erase_if(shared.observations, [&](const Observation& o) {
        return isGone(o) || (isOf(o, observed) && o.observerPointer == &observer && o.keyPath == keyPath);
    });
}

void jv_addObserverBlockForKeyPath(NSObject& observed, const std::string& keyPath, JVObserverBlock block)
{
    std::weak_ptr<NSObject> weakObserved = observed.weak_from_this();
    if (keyPath.empty() || !block || weakObserved.expired())
        return;
    auto& shared = registry();
    std::lock_guard guard(shared.lock);
    std::erase_if(shared.observations, isGone);
    shared.observations.push_back(Observation { &observed, weakObserved, nullptr, {}, keyPath,
        std::make_shared<const JVObserverBlock>(std::move(block)) });
}

void jv_removeObserverBlockForKeyPath(NSObject& observed, std::string_view keyPath)
{
    auto& shared = registry();
    std::lock_guard guard(shared.lock);
    std::erase_if(shared.observations, [&](const Observation& o) {
        return isGone(o) || (isOf(o, observed) && !o.observerPointer && o.keyPath == keyPath);
    });
}

void jv_didChangeValueForKey(NSObject& observed, std::string_view key, const Value& oldValue, const Value& newValue)
{
    std::vector<std::pair<std::shared_ptr<NSObject>, std::shared_ptr<const JVObserverBlock>>> due;
    {
        auto& shared = registry();
        std::lock_guard guard(shared.lock);
        for (const auto& o : shared.observations) {
            if (o.keyPath != key || !isOf(o, observed))
                continue;
            // The observer is kept alive for its call.
            auto observer = o.observer.lock();
            if (o.observerPointer && !observer)
                continue;
            due.emplace_back(std::move(observer), o.handler);
        }
    }
    const Value before = plain(oldValue), after = plain(newValue);
    for (const auto& [observer, handler] : due)
        (*handler)(observed, before, after);
}

std::size_t jv_observationCount(const NSObject& observed)
{
    auto& shared = registry();
    std::lock_guard guard(shared.lock);
    std::size_t count = 0;
    for (const auto& o : shared.observations)
        count += !isGone(o) && isOf(o, observed);
    return count;
}
