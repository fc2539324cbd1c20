#pragma once
// JVWeakProxy: reaches an object without keeping it alive.
//
// A timer, a display link or any other strong holder talks to its owner
// through a proxy; once the owner is gone every message yields nothing (nil
// or 0) and never fails:
//
//   auto proxy = JVWeakProxy<JVRadarView>::proxyWithTarget(view);
//   int angle = proxy->send(&JVRadarView::angle);     // 0 once the view is gone
//
// The common case, a repeating timer that must not keep its page alive, has
// its own helper. When the page is gone the timer's next firing does nothing
// and invalidates the timer:
//
//   m_timer = JVWeakProxy<JVRadarView>::scheduledTimer(0.05, view, &JVRadarView::tick, true);
//
// A proxy is an NSObject, so it can travel inside a Value (a weak attached
// value is such a proxy).
//
// Thread-safety: target() and send() may be called from any thread; what
// the target does with the call is its own affair.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSObject.h"

template<class T = NSObject>
class JVWeakProxy : public NSObject {
public:
    static constexpr const char* kClassName = "JVWeakProxy";

    static std::shared_ptr<JVWeakProxy> proxyWithTarget(const std::shared_ptr<T>& target)
    {
        return std::make_shared<JVWeakProxy>(target);
    }

    // initWithTarget
    explicit JVWeakProxy(const std::shared_ptr<T>& target)
        : m_target(target)
    {
    }

    // The target, or nullptr once it is gone.
    std::shared_ptr<T> target() const { return m_target.lock(); }

    // Calls `method` on the live target with `args`; without a target the
    // result is R's default (nothing, 0, false, nullptr, empty).
    template<class R, class Owner, class... P, class... A>
    R send(R (Owner::*method)(P...), A&&... args) const
    {
        return sendTo<R>(method, std::forward<A>(args)...);
    }
    template<class R, class Owner, class... P, class... A>
    R send(R (Owner::*method)(P...) const, A&&... args) const
    {
        return sendTo<R>(method, std::forward<A>(args)...);
    }

    // Two proxies are equal when they reach the same live target.
    bool isEqual(const JVWeakProxy& other) const
    {
        auto mine = target();
        return mine && mine == other.target();
    }
    std::size_t hash() const { return std::hash<T*>()(target().get()); }
    bool isProxy() const { return true; }

    const char* className() const override { return kClassName; }
    std::string description() const override
    {
        if constexpr (std::is_base_of_v<NSObject, T>) {
            if (auto t = target())
                return t->description();
        } else if (target()) {
            return "<JVWeakProxy>";
        }
        return "<JVWeakProxy: nil>";
    }

    // A timer on `queue` (the main queue by default) that calls `action` on
    // the target. It holds the target weakly; the first firing after the
    // target is gone invalidates it.
    static std::shared_ptr<NSTimer> scheduledTimer(TimeInterval interval, const std::shared_ptr<T>& target,
        std::function<void(T&)> action, bool repeats, std::shared_ptr<DispatchQueue> queue = nullptr)
    {
        auto proxy = proxyWithTarget(target);
        auto self = std::make_shared<std::weak_ptr<NSTimer>>();
        auto timer = NSTimer::scheduledTimer(interval, repeats, queue ? std::move(queue) : DispatchQueue::main(),
            [proxy, self, action = std::move(action)] {
                auto live = proxy->target();
                if (!live) {
                    if (auto timer = self->lock())
                        timer->invalidate();
                    return;
                }
                action(*live);
            });
        *self = timer;
        return timer;
    }

private:
    template<class R, class M, class... A>
    R sendTo(M method, A&&... args) const
    {
        static_assert(!std::is_reference_v<R>, "a dead target has nothing to refer to: return by value");
        auto live = target();
        if (!live) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return std::remove_cvref_t<R> {};
        }
        return ((*live).*method)(std::forward<A>(args)...);
    }

    std::weak_ptr<T> m_target;
};
