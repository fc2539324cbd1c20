#pragma once
// The notification centre: named notifications to observers.
//
// An observer is registered for an owner; it is removed automatically when
// the owner goes away, and a notification never reaches a dead owner.
// post() delivers synchronously on the calling thread; postOnMain() delivers
// on the main queue (at once when already on the main thread).
//
//   center.addObserver(self, "kNotificationHomeChanged", [weak](const NSNotification& n) { ... });
//   center.post("kNotificationHomeChanged", nullptr, Value::dict({{"homeId", 7}}));
//
// Thread-safety: all calls are safe from any thread; callbacks run without
// the centre's lock held, so they may add or remove observers.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"

struct NSNotification {
    std::string name;
    // The sender, when there is one.
    std::shared_ptr<NSObject> object;
    Value userInfo;
};

class NSNotificationCenter {
public:
    using Callback = std::function<void(const NSNotification&)>;
    // Identifies an observer registration for explicit removal.
    using Token = std::uint64_t;

    static NSNotificationCenter& defaultCenter();

    // `sender`, when given, limits the observer to notifications posted with
    // that object. `queue`, when given, delivers there instead of the
    // posting thread (at once when the poster is already on it). An empty
    // `name` observes every notification. Returns 0, registering nothing,
    // for a null owner or callback.
    template<class Owner>
    Token addObserver(const std::shared_ptr<Owner>& owner, std::string name, Callback callback,
        const std::shared_ptr<NSObject>& sender = nullptr, std::shared_ptr<DispatchQueue> queue = nullptr)
    {
        return addObserverImpl(std::weak_ptr<const void>(std::shared_ptr<const void>(owner)), owner.get(),
            std::move(name), std::move(callback), sender, std::move(queue));
    }

    // Removes every observer of `owner` (for `name` when it is not empty).
    void removeObserver(const void* owner, const std::string& name = {});
    void removeObserver(Token token);

    void post(const std::string& name, const std::shared_ptr<NSObject>& object = nullptr, const Value& userInfo = {});
    void postOnMain(const std::string& name, const std::shared_ptr<NSObject>& object = nullptr, const Value& userInfo = {});

    std::size_t observerCount(const std::string& name = {}) const;

private:
    struct Observer;
    Token addObserverImpl(std::weak_ptr<const void> owner, const void* ownerKey, std::string name, Callback callback,
        const std::shared_ptr<NSObject>& sender, std::shared_ptr<DispatchQueue> queue);

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<Observer>> m_observers;
    Token m_nextToken { 1 };
    // Lets a postOnMain() still queued tell that its centre is gone.
    std::shared_ptr<const bool> m_lifetime { std::make_shared<const bool>(true) };
};
